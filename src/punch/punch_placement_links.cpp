/*
 * Answers dependency questions over a punch's outline flat, sketch plane and measure origin, and
 * holds small helpers for reading the origin, snapping distances and taking unit axes from a
 * transform. A null link is skipped in the dependency functions, so a partly filled PlacementLinks
 * is allowed.
 */
#include "punch/punch_placement_links.h"

#include "punch/punch_designer_options.h"

#include "model/objects/flat_object.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "sketch/grid_snap.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"


namespace punch {

void collect_placement_dependents(const PlacementLinks& links, ENTITY_LIST& list)
{
    if (links.outline != nullptr)
        links.outline->collect_if_depends(list);
    if (links.plane != nullptr)
        links.plane->collect_if_depends(list);
    if (links.measure_origin != nullptr)
        links.measure_origin->add_Source_to_list(list);
}

bool placement_depends_on(const PlacementLinks& links, const ENTITY_LIST& list)
{
    if (links.outline != nullptr && links.outline->depends_on(list))
        return true;
    if (links.plane != nullptr && links.plane->depends_on(list))
        return true;
    return links.measure_origin != nullptr && links.measure_origin->depends_on(list);
}

// Differs from placement_depends_on only in the last step, where the flag is handed on to the
// measure origin.
bool placement_references(const PlacementLinks& links, const ENTITY_LIST& list, int flag)
{
    if (links.outline != nullptr && links.outline->depends_on(list))
        return true;
    if (links.plane != nullptr && links.plane->depends_on(list))
        return true;
    return links.measure_origin != nullptr && links.measure_origin->references(list, flag);
}

bool read_measure_origin(const snap_point* origin, SPAposition& position)
{
    if (origin == nullptr)
        return false;
    // Read into a local first, so a failed call cannot disturb the caller's position.
    SPAposition p;
    if (!origin->get_LocalPosition(p))
        return false;
    position = p;
    return true;
}

double snapped_distance(const flat_object* outline, double value, bool along_x, int flag)
{
    if (flag == 0 || outline == nullptr || !designer_snap().snap)
        return value;
    const auto* plane = static_cast<const sketch_plane*>(outline->get_SketchPlane());
    // The kind is tested before any sketch plane method is called, since the cast above does not
    // check it. A flat on some other kind of plane keeps the value unrounded.
    if (plane == nullptr || !is_sketch_plane(plane) || !plane->get_SnapOn())
        return value;
    return round_to_grid(value, along_x ? plane->get_SnapSpacingX() : plane->get_SnapSpacingY());
}

namespace {

SPAvector unit_row(const SPAtransf& t, int row)
{
    const SPAvector axis = t.affine().row(row);
    const double length = axis.len();
    // A row of length zero is returned as it is, which avoids a division by zero; (0, 3, 0)
    // becomes (0, 1, 0).
    return length > 0.0 ? axis / length : axis;
}

}  // namespace

void unit_axes(const SPAtransf& t, SPAvector& x, SPAvector& y, SPAvector& z)
{
    x = unit_row(t, 0);
    y = unit_row(t, 1);
    z = unit_row(t, 2);
}

}  // namespace punch
