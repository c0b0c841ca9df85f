#pragma once
// What a tool profile build needs of the windows: a tools view that shows the
// profile body (marked as a tool-creation model) with its reference
// dimensions, its picture, and putting everything away again. The shell
// answers; until it does the defaults stand for "not available": no view
// opens, no picture is written, and removing or closing does nothing.

#include "platform/services/neighbour_slot.h"

#include <filesystem>

class BODY;
class ENTITY;

namespace press_brake_tools {

class ToolProfileViews {
public:
    virtual ~ToolProfileViews() = default;
    // Opens the tools view and shows the body in it, front view, fitted.
    // False when no view could show it.
    virtual bool show_tool_body(BODY* /*body*/) { return false; }
    // Writes the tools view's picture; false when none was written.
    virtual bool save_tool_picture(const std::filesystem::path& /*path*/, int /*width*/, int /*height*/)
    {
        return false;
    }
    // Takes the body out of the document (it is deleted by the builder).
    virtual void remove_tool_body(BODY* /*body*/) {}
    // Erases a reference dimension the build made.
    virtual void erase_reference_dimension(ENTITY* /*dimension*/) {}
    // Closes the tools view and makes the view that was active current again.
    virtual void close_tools_view() {}
};

using ToolProfileViewsSlot = NeighbourSlot<ToolProfileViews>;

}  // namespace press_brake_tools
