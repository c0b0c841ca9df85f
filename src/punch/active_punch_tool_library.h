#pragma once
// The punch tool library of the active document, where a formed punch
// finds the tool (and its cached formed body) of its values. Until a
// document installs its library every question answers none, and a formed
// punch reports its formed body as a missing input.

#include <vector>

#include "platform/services/neighbour_slot.h"

namespace punch {

class punch_tool_library;

class ActivePunchToolLibrary {
public:
    virtual ~ActivePunchToolLibrary() = default;
    virtual punch_tool_library* get_punch_tool_library() { return nullptr; }
    // The libraries of every open document (each reads the same file), so
    // that a change written to the file reaches all of them; none by default.
    virtual std::vector<punch_tool_library*> open_punch_tool_libraries() { return {}; }
};

using ActivePunchToolLibrarySlot = NeighbourSlot<ActivePunchToolLibrary>;

}  // namespace punch
