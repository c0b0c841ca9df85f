#pragma once

// The bends of a part: its bend objects and the bend data of its designer.

#include "model/neighbours/neighbour_slot.h"

class smpart;

class BendsNeighbour {
public:
    virtual ~BendsNeighbour() = default;
    // The part's bend objects take a new thickness or radius.
    virtual bool refresh_bend_objects(smpart*) { return false; }
    // The inner radius the part's designer bend data gives for a bend of the
    // angle; false when the part has no such data.
    virtual bool designer_inner_radius(const smpart*, double /*angle_radians*/, double& /*radius*/) { return false; }
};

inline BendsNeighbour& bends_neighbour() { return NeighbourSlot<BendsNeighbour>::get(); }
