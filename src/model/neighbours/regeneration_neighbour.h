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
    // A regeneration run by the model alone has just ended and the caller
    // draws next: what shows the part is rebuilt at once rather than soon
    // (part_regenerated), without regenerating the part once more.
    virtual void show_regenerated_part(smpart*) {}
};

inline RegenerationNeighbour& regeneration_neighbour() { return NeighbourSlot<RegenerationNeighbour>::get(); }
