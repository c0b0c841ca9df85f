#pragma once

// The tool manager: the interactive tools of the views.

#include "platform/services/neighbour_slot.h"

class ToolsNeighbour {
public:
    virtual ~ToolsNeighbour() = default;
    // Ends the running interactive tool and makes the pick tool current.
    virtual void activate_pick_tool() {}
};

inline ToolsNeighbour& tools_neighbour() { return NeighbourSlot<ToolsNeighbour>::get(); }
