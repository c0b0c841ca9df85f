#pragma once

// The pattern commands of punches and flats for the layers below the shell:
// the model and the punches ask through PatternsNeighbour because the
// pattern features sit above them. Installed by start_layers().

#include "model/neighbours/patterns_neighbour.h"

namespace session {

class LayerPatterns final : public PatternsNeighbour {
public:
    // Whether the reference feature (pattern or duplicate) has the feature
    // among its sources.
    bool lists_feature(const ENTITY* pattern, const ENTITY* feature) override;
    // A punch's "Circular Pattern": one full hexagonal ring of six turned
    // copies, its ring distance fitted to the punch; in a new group
    // "Circular Pattern" at the head of the model's groups.
    bool create_circular_pattern(const ENTITY_LIST& features) override;
    // A punch's "Rectangular Pattern": a 3 x 3 grid spaced clear of the
    // punch, in a new group "Rectangular Pattern".
    bool create_rectangular_pattern(const ENTITY_LIST& features) override;
    bool create_flat_pattern(const ENTITY_LIST& features) override;
    // The pattern's own edit (its panel).
    bool edit_pattern(ENTITY* pattern) override;
};

}  // namespace session
