#pragma once
// The punch tool library of the active document, where a formed punch
// finds the tool (and its cached formed body) of its values. Until a
// document installs its library every question answers none, and a formed
// punch reports its formed body as a missing input.

#include "platform/services/neighbour_slot.h"

namespace punch {

class punch_tool_library;

class ActivePunchToolLibrary {
public:
    virtual ~ActivePunchToolLibrary() = default;
    virtual punch_tool_library* get_punch_tool_library() { return nullptr; }
};

using ActivePunchToolLibrarySlot = NeighbourSlot<ActivePunchToolLibrary>;

}  // namespace punch
