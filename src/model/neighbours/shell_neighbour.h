#pragma once

// The shell's active view as the model sees it: whether it shows a part, and
// adding or removing a part from it. Without a view nothing is shown and
// nothing changes.

#include "model/neighbours/neighbour_slot.h"

class smpart;

class ShellNeighbour {
public:
    virtual ~ShellNeighbour() = default;
    virtual bool active_view_shows_part(smpart*) { return false; }
    virtual bool add_viewed_part(smpart*) { return false; }
    virtual bool remove_viewed_part(smpart*) { return false; }
};

inline ShellNeighbour& shell_neighbour() { return NeighbourSlot<ShellNeighbour>::get(); }
