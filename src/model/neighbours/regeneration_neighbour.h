#pragma once

// The regeneration pass that rebuilds a part's geometry from its features.

#include "platform/services/neighbour_slot.h"

class smpart;

class RegenerationNeighbour {
public:
    virtual ~RegenerationNeighbour() = default;
    // Regenerates one part with the pass's default arguments; true when done.
    virtual bool regenerate_part(smpart*) { return false; }
};

inline RegenerationNeighbour& regeneration_neighbour() { return NeighbourSlot<RegenerationNeighbour>::get(); }
