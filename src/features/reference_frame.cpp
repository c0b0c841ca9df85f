/*
 * Builds a frame from two vertex references by flattening the direction between them into the xy
 * plane and taking the other axis from a cross product with z.
 */
#include "features/reference_frame.h"

#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_vector.h"

#include <cmath>

bool reference_frame(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction, int axis_to_align,
                     SPAtransf& frame)
{
    if (!origin.is_set() || !axis_direction.is_set())
        return false;
    SPAposition from;
    SPAposition to;
    if (origin.get_Position(from) == VERTEX_REFERENCE::not_found ||
        axis_direction.get_Position(to) == VERTEX_REFERENCE::not_found)
        return false;
    SPAvector along = to - from;
    // Height is dropped, so two points one above the other count as coinciding.
    along = SPAvector(along.x(), along.y(), 0.0);
    const double length = std::sqrt(along % along);
    if (length < 1e-8)
        return false;
    const SPAunit_vector axis = normalise(along);
    const SPAunit_vector across = normalise(SPAvector(0.0, 0.0, 1.0) * SPAvector(axis));
    // For a direction of (1, 0, 0), the first case gives y as (0, 1, 0); the second makes the
    // direction y and gives x as (0, -1, 0). Both keep z up.
    frame = axis_to_align == 0 ? coordinate_transf(from, axis, across)
                               : coordinate_transf(from, normalise(SPAvector(axis) * SPAvector(0.0, 0.0, 1.0)), axis);
    return true;
}
