/*
 * Brings the circle or ellipse under an edge into model coordinates and finds the angles between
 * which a circular arc runs. The owning body's transform is applied to the curve and to the edge's
 * ends before anything is measured. The result is built in a local and copied out as the last
 * step, so no caller sees a half-filled one.
 */
#include "dimensions/geometry/arc_edge_geometry.h"

#include "dimensions/geometry/dimension_tolerances.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

#include <cmath>

namespace dimensions {

namespace {


bool is_edge(const ENTITY* entity) { return dynamic_cast<const EDGE*>(entity) != nullptr; }

}  // namespace

bool get_arc_edge_geometry(ENTITY* entity, ArcEdgeGeometry& geometry)
{
    if (entity == nullptr || !is_edge(entity))
        return false;
    const auto* edge = static_cast<const EDGE*>(entity);
    if (!is_ELLIPSE(edge->geometry()))
        return false;
    const auto* ellipse = static_cast<const ELLIPSE*>(edge->geometry());

    const SPAtransf T = get_owner_body_transf(entity);
    SPAunit_vector normal = ellipse->normal() * T;
    // Turning the normal round also turns the minor direction and the sense of both angles, so
    // they follow the edge from its start to its end.
    if (edge->sense() == REVERSED)
        normal = normalise(-normal);
    const SPAvector major_axis = ellipse->major_axis() * T;

    ArcEdgeGeometry result;
    result.centre = ellipse->centre() * T;
    // Measured on the transformed axis, so a scale in the body's transform reaches the radius.
    result.major_radius = major_axis.len();
    result.radius_ratio = ellipse->radius_ratio();
    result.major_direction = normalise(major_axis);
    result.minor_direction = normalise(normal * result.major_direction);
    result.start_angle = 0.0;
    result.end_angle = two_pi;

    const SPAposition start = edge->start_pos() * T;
    const SPAposition end = edge->end_pos() * T;
    if (std::fabs(result.radius_ratio - 1.0) < dimension_tolerance && !is_equal(start, end)) {
        result.start_angle =
            compute_unit_vector_angle(result.major_direction, normalise(start - result.centre), &normal);
        result.end_angle = compute_unit_vector_angle(result.major_direction, normalise(end - result.centre), &normal);
        if (std::fabs(result.start_angle - two_pi) < dimension_tolerance && result.end_angle > 0.0)
            result.start_angle = 0.0;
        // A half circle from pi round to the major direction may measure its end as 0; read as
        // 2*pi, its span is pi and not minus pi.
        if (result.start_angle > 0.0 && std::fabs(result.end_angle) < dimension_tolerance)
            result.end_angle = two_pi;
    }
    geometry = result;
    return true;
}

}  // namespace dimensions
