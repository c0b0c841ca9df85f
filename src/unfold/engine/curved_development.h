#pragma once
// The run's road to the curved-surface developers. A developed face comes
// back flat in the XY plane with the images of the caller's points, the
// developed reference line and the direction the developer reports.

#include <memory>
#include <string>

#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace compensation {
class CompensationTable;
}

struct CurvedDevelopment {
    std::unique_ptr<GePlaneSurface> flat;
    GePointArray developed_points;
    GePointArray reference_line;
    GeVector3 developed_direction;
    std::string error;  // why flat is null
};

struct ConicalDevelopmentInput {
    const GeConicalSurface* surface = nullptr;
    GePointArray points;          // the points whose images are wanted
    GePointArray reference_line;  // empty unless the first face lies on a ruling
    const compensation::CompensationTable* compensation = nullptr;
    double thickness = 0.0;
    int measure_side = -1;
    GePoint4 reference_point;
};

// Null flat with the error set when the surface cannot be developed.
CurvedDevelopment develop_conical_surface(const ConicalDevelopmentInput& input);

struct SplineDevelopmentInput {
    GeSplineSurface* surface = nullptr;
    GePointArray points;          // the points whose images are wanted
    GePointArray reference_line;  // empty unless the first face lies on a ruling
    const compensation::CompensationTable* compensation = nullptr;
    double thickness = 0.0;
    int measure_side = -1;
    GePoint4 reference_point;  // on the face
};

// A spline face laid flat; a face that is in fact a circular cylinder (when
// the options ask for the test) goes to the cylinder developer. Null flat
// with the spline surface's own error text when it cannot be developed.
// measure_side tells the side the cylinder developer was given.
CurvedDevelopment develop_spline_surface(const SplineDevelopmentInput& input, int& measure_side);
