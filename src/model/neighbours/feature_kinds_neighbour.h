#pragma once

// The feature kinds built above the model's common feature base; each
// question answers false for none.

#include "platform/services/neighbour_slot.h"

class ENTITY;

class FeatureKindsNeighbour {
public:
    virtual ~FeatureKindsNeighbour() = default;
    virtual bool is_punch_feature_kind(const ENTITY*) { return false; }
    virtual bool is_pattern_feature(const ENTITY*) { return false; }
    virtual bool is_fillet_feature(const ENTITY*) { return false; }
    virtual bool is_sketch_plane(const ENTITY*) { return false; }
    // Duplicates and arrays: features that stand for copies of others.
    virtual bool is_reference_feature(const ENTITY*) { return false; }
    // A feature a pick of its edges stands for before the flat's own
    // feature: punches, flanges, cut-out sketches, reliefs.
    virtual bool is_picked_feature_kind(const ENTITY*) { return false; }
    // The fillet or chamfer feature whose attribute the edge carries.
    virtual ENTITY* feature_of_edge_attribute(const ENTITY* /*edge*/) { return nullptr; }
    // A pipe or pipe segment: bodies mapped to them are not picked features.
    virtual bool is_pipe(const ENTITY*) { return false; }
    // Bend features and flange bends without their own reliefs collect their
    // 2D bodies with rounded ends when an export asks for a bend waist.
    virtual bool takes_rounded_ends(const ENTITY*) { return false; }
};

inline FeatureKindsNeighbour& feature_kinds_neighbour() { return NeighbourSlot<FeatureKindsNeighbour>::get(); }
