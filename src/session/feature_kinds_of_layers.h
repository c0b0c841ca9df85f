#pragma once

// The one answer to "what kind of feature is this entity?" for the layers
// below the shell. The model asks through FeatureKindsNeighbour because the
// feature, sketch and pipe classes sit above it or beside it; this class
// knows them all and is installed by start_layers(). Each kind that exists
// overrides its question here; the others keep the neighbour's "none".

#include "model/neighbours/feature_kinds_neighbour.h"

namespace session {

class LayerFeatureKinds final : public FeatureKindsNeighbour {
public:
    bool is_pipe(const ENTITY* entity) override;
};

}  // namespace session
