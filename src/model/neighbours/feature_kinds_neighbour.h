#pragma once

// The feature kinds built above the model's common feature base; each
// question answers false for none.

#include "model/neighbours/neighbour_slot.h"

class ENTITY;

class FeatureKindsNeighbour {
public:
    virtual ~FeatureKindsNeighbour() = default;
    virtual bool is_punch_feature_kind(const ENTITY*) { return false; }
    virtual bool is_pattern_feature(const ENTITY*) { return false; }
    virtual bool is_fillet_feature(const ENTITY*) { return false; }
};

inline FeatureKindsNeighbour& feature_kinds_neighbour() { return NeighbourSlot<FeatureKindsNeighbour>::get(); }
