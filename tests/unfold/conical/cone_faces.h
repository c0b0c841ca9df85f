#pragma once
// Faces on the circular cone of axis +z whose base circle of radius R lies
// in z = 0 and whose apex lies below it (the cone widens along +z), built curve by curve as the face
// converter would hand them to the development.

#include <cmath>
#include <memory>

#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"

namespace cone_faces {

struct Cone {
    double base_radius = 10.0;
    double half_angle = M_PI / 6.0;  // between the axis and a generator

    double radius_at(double z) const { return base_radius + z * std::tan(half_angle); }
    GePoint4 at(double angle, double z) const
    {
        return {radius_at(z) * std::cos(angle), radius_at(z) * std::sin(angle), z};
    }
    std::unique_ptr<GeConicalSurface> surface() const
    {
        return std::make_unique<GeConicalSurface>(GePoint4(), GeVector3(0, 0, 1), GeVector3(base_radius, 0, 0), 1.0,
                                                  GeVector3(std::sin(half_angle), std::cos(half_angle), 0));
    }
};

// The frustum piece between the angles a0 < a1 (about +z) and the heights
// z0 < z1: the lower arc runs up in angle, the upper arc back down (about
// -z). Seen from the base towards the apex the angles run the other way:
// the development starts on the generator at a1.
inline std::unique_ptr<GeConicalSurface> frustum_patch(const Cone& cone, double a0, double a1, double z0, double z1)
{
    auto face = cone.surface();
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, z0), cone.radius_at(z0), GeVector3(0, 0, 1), a0, a1));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(a1, z0), cone.at(a1, z1)));
    // About -z the plane frame turns x over: angle a there is pi - a here.
    loop->AddCurve(
        std::make_unique<GeArc>(GePoint4(0, 0, z1), cone.radius_at(z1), GeVector3(0, 0, -1), M_PI - a1, M_PI - a0));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(a0, z1), cone.at(a0, z0)));
    face->AddLoop(std::move(loop));
    return face;
}

// A window through the face between the angles a0 < a1 and the heights
// z0 < z1, added as a further loop of the same four curves.
inline void add_window(GeConicalSurface& face, const Cone& cone, double a0, double a1, double z0, double z1)
{
    const auto piece = frustum_patch(cone, a0, a1, z0, z1);
    face.AddLoop(piece->GetLoop(0)->CloneLoop());
}

// A whole frustum band: two circles and the seam line at angle 0 stored
// once each way.
inline std::unique_ptr<GeConicalSurface> frustum_band(const Cone& cone, double z0, double z1)
{
    auto face = cone.surface();
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, z0), cone.radius_at(z0), GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(0, z0), cone.at(0, z1)));
    loop->AddCurve(std::make_unique<GeCircle>(GePoint4(0, 0, z1), cone.radius_at(z1), GeVector3(0, 0, 1)));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(0, z1), cone.at(0, z0)));
    face->AddLoop(std::move(loop));
    return face;
}

}  // namespace cone_faces
