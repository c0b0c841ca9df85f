#pragma once

// The regeneration pass that rebuilds a part's geometry from its features.

#include "platform/services/neighbour_slot.h"

class smpart;

class RegenerationNeighbour {
public:
    virtual ~RegenerationNeighbour() = default;
    // Regenerates one part with the pass's default arguments; true when done.
    virtual bool regenerate_part(smpart*) { return false; }
    // Told after every regeneration pass over the part, whoever ran it: the
    // part's bodies are new, and what shows them has to follow.
    virtual void part_regenerated(smpart*) {}
};

inline RegenerationNeighbour& regeneration_neighbour() { return NeighbourSlot<RegenerationNeighbour>::get(); }
