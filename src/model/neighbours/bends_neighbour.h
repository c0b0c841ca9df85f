#pragma once

// The bends of a part: its bend objects.

#include "platform/services/neighbour_slot.h"

class smpart;

class BendsNeighbour {
public:
    virtual ~BendsNeighbour() = default;
    // The part's bend objects take a new thickness or radius.
    virtual bool refresh_bend_objects(smpart*) { return false; }
};

inline BendsNeighbour& bends_neighbour() { return NeighbourSlot<BendsNeighbour>::get(); }
