/*
 * Turns the corners of a lip or cutout into outlines to draw and into the two dimensions its mode
 * shows. compute works in sketch coordinates and derives the model points from them; place takes
 * one of the resulting dimensions and either leaves it in the sketch or carries it into the model.
 * Both need the same Frame, or the dimensions would not sit on the outline.
 */
#include "tools/lip_cutout_tool_preview.h"

namespace lip_cutout_preview {

Preview compute(const SPAposition& side_start, const SPAposition& side_end, const lip_cutout::Corners& c,
                const Frame& frame)
{
    Preview p;
    p.valid = c.valid;
    p.sketch_points = {side_start, c.lip_start, c.outer_start, c.outer_end, c.lip_end, side_end};
    for (std::size_t i = 0; i < p.sketch_points.size(); ++i) {
        p.model_points[i] = p.sketch_points[i] * frame.sketch_to_model;
        p.offset_points[i] = p.model_points[i] + frame.thickness_offset;
    }
    const SPAvector side = side_end - side_start;
    // A side of no length has no direction, so outward stays zero instead of dividing by zero.
    // Otherwise the unit direction is turned clockwise by a quarter: a side along (1, 0) gives (0,
    // -1).
    if (side.len() > 0.0) {
        const SPAvector along = side / side.len();
        p.outward = SPAvector(along.y(), -along.x(), 0.0);
    }
    // In each mode both dimensions are shown, and their ends are points of the outline.
    switch (c.values.mode) {
    case lip_cutout::distance_and_width:
        p.first = {true, side_start, c.lip_start};
        p.second = {true, c.lip_start, c.lip_end};
        break;
    case lip_cutout::width_and_distance:
        p.first = {true, c.lip_start, c.lip_end};
        p.second = {true, c.lip_end, side_end};
        break;
    default:
        p.first = {true, side_start, c.lip_start};
        p.second = {true, c.lip_end, side_end};
        break;
    }
    return p;
}

DimensionPlacement place(const Dimension& dimension, const Preview& preview, const Frame& frame, bool flat_pattern)
{
    constexpr int flat_pattern_kind = 2;
    constexpr int model_kind = 3;
    DimensionPlacement placed;
    if (flat_pattern) {
        placed.from = dimension.from;
        placed.to = dimension.to;
        placed.offset_direction = preview.outward;
        placed.normal = SPAvector(0.0, 0.0, 1.0);
        placed.view_kind = flat_pattern_kind;
        return placed;
    }
    placed.from = dimension.from * frame.sketch_to_model;
    placed.to = dimension.to * frame.sketch_to_model;
    placed.offset_direction = preview.outward * frame.sketch_to_model;
    const double thickness = frame.thickness_offset.len();
    // With no thickness the offset has no direction, so the sketch's z axis gives the normal.
    placed.normal =
        thickness > 0.0 ? frame.thickness_offset / thickness : SPAvector(0.0, 0.0, 1.0) * frame.sketch_to_model;
    placed.view_kind = model_kind;
    return placed;
}

}  // namespace lip_cutout_preview
