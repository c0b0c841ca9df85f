#pragma once

// The pattern features: circular and rectangular arrays that copy other
// features of a part. They sit above the model and the punches, which ask
// through this seam; the layers' start installs session::LayerPatterns. While
// none is installed no feature lies in a pattern, none can be made or
// edited, and every call answers false.

#include "platform/services/neighbour_slot.h"

class ENTITY;
class ENTITY_LIST;

class PatternsNeighbour {
public:
    virtual ~PatternsNeighbour() = default;
    // Whether the pattern copies the feature.
    virtual bool lists_feature(const ENTITY* /*pattern*/, const ENTITY* /*feature*/) { return false; }
    // A new pattern over the features (the first one and those that depend
    // on it), in its own group, opened for editing and regenerated, as one
    // undo step; false when none was made (and nothing changed).
    virtual bool create_circular_pattern(const ENTITY_LIST& /*features*/) { return false; }
    virtual bool create_rectangular_pattern(const ENTITY_LIST& /*features*/) { return false; }
    // A flat's "Rectangular Pattern": one row of three over the flat's
    // feature and its dependents, spaced clear of the flat, opened for
    // editing and regenerated, as one undo step (no group of its own).
    virtual bool create_flat_pattern(const ENTITY_LIST& /*features*/) { return false; }
    // Opens the pattern's panel; false when it cannot.
    virtual bool edit_pattern(ENTITY* /*pattern*/) { return false; }
};

inline PatternsNeighbour& patterns_neighbour() { return NeighbourSlot<PatternsNeighbour>::get(); }
