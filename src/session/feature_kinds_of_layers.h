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
    bool is_flange_bend_feature(const ENTITY* e) override;
    // Every punch kind: the older punch and the newer ones (the plain holes
    // cut their outline; the formed kinds keep it as material).
    bool is_punch_feature_kind(const ENTITY* e) override;
    // Flange bends, reliefs, punches and cut-out sketches stand for their
    // edges when picked.
    bool is_picked_feature_kind(const ENTITY* e) override;
    bool is_sketch_feature(const ENTITY* e) override;
    // Plain bend features, and flange bends without a relief of their own
    // at either end.
    bool takes_rounded_ends(const ENTITY* e) override;
    bool is_sketch_plane(const ENTITY* e) override;
    bool is_fillet_feature(const ENTITY* e) override;
    // A fillet's arc leads to its fillet feature, a chamfer's edge to the
    // chamfer feature of its corner.
    ENTITY* feature_of_edge_attribute(const ENTITY* edge) override;
    bool is_pipe(const ENTITY* entity) override;
    // Circular and rectangular patterns.
    bool is_pattern_feature(const ENTITY* e) override;
    // Patterns (and, once built, duplicates): their bend lines are the
    // copies' of the flat stage.
    bool is_reference_feature(const ENTITY* e) override;
    bool get_ReferenceBendLines(const ENTITY* feature, ENTITY_LIST& lines) override;
};

}  // namespace session
