/*
 * Decides, from plain numbers and without a window, the plane kind of a dimension, whether its
 * type may change and which location controls are open. The three functions keep no state, so they
 * can be called in any order. They test types by ranges, which makes the numeric order of the type
 * ids part of the rules.
 */
#include "dialogs/dimensions/reference_dimension_dialog_rules.h"

#include "dimensions/entities/reference_dimension_ids.h"

namespace dialogs {

using namespace dimensions;

namespace {
// Both ends belong to the range.
bool in(int value, int low, int high) { return value >= low && value <= high; }
}  // namespace

int reference_plane_kind(int type, int location, bool flat_pattern_view)
{
    if (type == radius_dimension || type == diameter_dimension)
        return plane_of_circle;
    if (type == face_angle_dimension || type == intersection_line_dimension)
        return plane_across_intersection;
    // The location is passed through unchanged here, so it must already be a plane kind.
    return flat_pattern_view ? plane_xy : location;
}

// Each test rejects one way of leaving a family, and what is left is allowed. Aligned to vertical
// passes even when linked, but horizontal to aligned is refused once a system is linked.
bool is_compatible_type_change(int from, int to, bool linked_to_system)
{
    if (in(from, horizontal_dimension, aligned_dimension) && !in(to, horizontal_dimension, aligned_dimension))
        return false;
    // A dimension system measures the horizontal or vertical coordinate only.
    if (in(from, horizontal_dimension, vertical_dimension) && !in(to, horizontal_dimension, vertical_dimension) &&
        linked_to_system)
        return false;
    if (in(from, radius_dimension, diameter_dimension) && !in(to, radius_dimension, diameter_dimension))
        return false;
    return !in(from, line_angle_dimension, intersection_line_dimension);
}

// Starts with the struct's defaults and only switches controls off, except for plane_pick, which
// needs the snap point location.
LocationControls location_controls(int type, int location, bool flat_pattern_view, bool dimension_shown)
{
    LocationControls c;
    c.plane_pick = location == plane_by_snap_points;
    const auto planes_off = [&c] { c.xy = c.yz = c.xz = c.defined = c.plane_pick = false; };
    if (flat_pattern_view || type == intersection_line_dimension) {
        planes_off();
        c.offset_label = c.offset_edit = c.offset_spin = c.offset_pick = c.show_plane = false;
    } else if (type == radius_dimension || type == diameter_dimension || type == face_angle_dimension) {
        planes_off();
        c.show_plane = false;
    }
    // A drawn dimension keeps its plane; its offset may still change.
    if (dimension_shown)
        planes_off();
    // Set last and apart from the plane rules, so a shown dimension or the flat pattern view does
    // not close these two.
    c.text = c.start_and_end = type != intersection_line_dimension;
    return c;
}

}  // namespace dialogs
