/*
 * Looks up the display text of a snap code in a fixed table.
 */
#include "sketch/snap_types.h"

#include <array>

namespace {

// Both ends of a line share one text, so a text does not lead back to a single code.
constexpr std::array<SnapTypeText, 15> snap_type_texts = {{
    {snap_start, 41654, "End Point"},
    {snap_mid_point, 41655, "Mid Point"},
    {snap_end, 41654, "End Point"},
    {snap_intersection, 41656, "Intersection"},
    {snap_projection, 41657, "Projection"},
    {snap_grid, 41658, "Grid"},
    {snap_vertex, 41659, "Vertex"},
    {snap_edge_reference, 41660, "Edge Reference"},
    {snap_centre, 41661, "Center"},
    {snap_quadrant_0, 41662, "Quadrant 0"},
    {snap_quadrant_90, 41663, "Quadrant 90"},
    {snap_quadrant_180, 41664, "Quadrant 180"},
    {snap_quadrant_270, 41665, "Quadrant 270"},
    {snap_join_corner, 0, ""},
    {snap_stored_position, 0, ""},
}};

}  // namespace

const SnapTypeText* find_snap_type_text(int code)
{
    // Codes are compared whole, not as bits: the union 1 | 2 = 3 matches no entry and gives null.
    for (const SnapTypeText& t : snap_type_texts)
        if (t.code == code)
            return &t;
    return nullptr;
}

std::string snap_type_text(int code)
{
    const SnapTypeText* t = find_snap_type_text(code);
    return t != nullptr ? std::string(t->text) : std::string();
}
