#include "unfold/engine/contours/flat_body_curves.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "unfold/engine/contours/export_contour_builder.h"
#include "unfold/engine/contours/horizontal_face_sheets.h"

outcome convert_flat_body_curves(ENTITY_LIST& bodies, ENTITY* body, int ellipse_arcs, int spline_mode,
                                 int spline_points, double spline_tolerance, double max_arc_radius)
{
    if (!export_contour_builder_installed())
        return make_failure(KERN_NOT_AVAILABLE, "the conversion of its curves is not available");
    const ExportContourSettings settings{ellipse_arcs, spline_mode, spline_points, spline_tolerance, max_arc_radius};
    for (ENTITY* sheet : make_horizontal_face_sheets(body, settings))
        bodies.add(sheet);
    return outcome();
}
