#pragma once
// Faces on the cylinder of axis +z through the origin, built curve by curve
// as the face converter would hand them to the development.

#include <cmath>
#include <memory>

#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"

namespace cylinder_faces {

inline GePoint4 on_cylinder(double radius, double angle, double z)
{
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

inline std::unique_ptr<GeConicalSurface> cylinder(double radius)
{
    return std::make_unique<GeConicalSurface>(GePoint4(), GeVector3(0, 0, 1), GeVector3(radius, 0, 0), 1.0,
                                              GeVector3(0, 1, 0));
}

// The outline between the angles a0 < a1 (a1 - a0 < 2 pi) and the heights
// z0 < z1: the lower arc runs up in angle, the upper arc back down (about -z).
inline std::unique_ptr<GeBoundedCurve> patch_loop(double radius, double a0, double a1, double z0, double z1)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, z0), radius, GeVector3(0, 0, 1), a0, a1));
    loop->AddCurve(std::make_unique<GeLine>(on_cylinder(radius, a1, z0), on_cylinder(radius, a1, z1)));
    // About -z the plane frame turns x over: angle a there is pi - a here.
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, z1), radius, GeVector3(0, 0, -1), M_PI - a1, M_PI - a0));
    loop->AddCurve(std::make_unique<GeLine>(on_cylinder(radius, a0, z1), on_cylinder(radius, a0, z0)));
    return loop;
}

inline std::unique_ptr<GeConicalSurface> patch(double radius, double a0, double a1, double z0, double z1)
{
    auto face = cylinder(radius);
    face->AddLoop(patch_loop(radius, a0, a1, z0, z1));
    return face;
}

// A tube from z0 to z1: two circles and the seam line at angle 0 stored
// once each way.
inline std::unique_ptr<GeConicalSurface> tube(double radius, double z0, double z1)
{
    auto face = cylinder(radius);
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, z0), radius, GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(on_cylinder(radius, 0, z0), on_cylinder(radius, 0, z1)));
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, z1), radius, GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(on_cylinder(radius, 0, z1), on_cylinder(radius, 0, z0)));
    face->AddLoop(std::move(loop));
    return face;
}

}  // namespace cylinder_faces
