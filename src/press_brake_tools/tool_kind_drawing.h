#pragma once
// The drawing a definition dialog shows of its tool kind: the outline of the
// values with one dimension line for every value, labelled with the value's
// symbol, so the user sees which field sets which dimension. Pure numbers in
// the outline's plane (x across, y up); the dialog paints them.

#include "press_brake_tools/heel_file.h"
#include "press_brake_tools/tool_outlines.h"

#include <string_view>
#include <vector>

namespace press_brake_tools {

struct ToolDrawingDimension {
    enum class Style {
        horizontal,  // from a to b along x, its line at y = at
        vertical,    // from a to b along y, its line at x = at
        aligned,     // from a to b, its line `at` to the left of a -> b
        radius,      // from the centre a to the arc's point b
        angle,       // at the apex a, between the legs towards b and c
    };
    std::string_view symbol;
    Style style = Style::horizontal;
    OutlinePoint a, b, c;
    double at = 0.0;
};

struct ToolDrawing {
    ToolOutline outline;
    std::vector<ToolDrawingDimension> dimensions;
};

// The drawing of the values; when they give no outline, that of the kind's
// defaults in the same unit system, so the dialog always shows its kind.
ToolDrawing tool_kind_drawing(const ToolValues& values, bool inches);

// The heel of a punch folder: a block standing on its width, its left side
// slanted by the angle from the vertical, its lower right corner rounded by
// the radius, with the dimensions "Angle", "Height", "Width" and "Radius".
// Values that give no such block (a zero width or height, a radius above
// either, an angle of 90 or more) draw a heel of sample values.
ToolDrawing heel_drawing(const HeelValues& values);

// Points along the chain, arcs sampled, in chain order (for painting).
std::vector<OutlinePoint> outline_polygon(const ToolOutline& outline);

}  // namespace press_brake_tools
