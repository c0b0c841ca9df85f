/*
 * Hands the work to make_horizontal_face_sheets and appends its sheets to the caller's list.
 */
#include "export/contours/flat_body_curves.h"

#include "export/contours/horizontal_face_sheets.h"

outcome convert_flat_body_curves(ENTITY_LIST& bodies, ENTITY* body, int ellipse_arcs, int spline_mode,
                                 int spline_points, double spline_tolerance, double max_arc_radius)
{
    // Filled by position, so the order must match the struct's fields; swapped integers would
    // still compile.
    const ExportContourSettings settings{ellipse_arcs, spline_mode, spline_points, spline_tolerance, max_arc_radius};
    for (ENTITY* sheet : make_horizontal_face_sheets(body, settings))
        bodies.add(sheet);
    return outcome();
}
