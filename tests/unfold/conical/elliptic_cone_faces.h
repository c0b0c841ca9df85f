#pragma once
// Faces on the elliptical cone of axis +z whose base ellipse, of semi-axes
// R (along x) and k R, lies in z = 0 and whose apex lies below it: the
// section at height z has the semi-axes (R + z tan a)(1, k), a being the
// half angle at the end of the major axis. Built curve by curve as the face
// converter hands them to the development.

#include <cmath>
#include <memory>

#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"

namespace elliptic_cone_faces {

struct EllipticCone {
    double base_major = 20.0;
    double ratio = 0.5;
    double half_angle = M_PI / 6.0;

    double major_at(double z) const { return base_major + z * std::tan(half_angle); }
    // The point at ellipse parameter u of the section at height z.
    GePoint4 at(double u, double z) const { return {major_at(z) * std::cos(u), ratio * major_at(z) * std::sin(u), z}; }
    double apex_z() const { return -base_major / std::tan(half_angle); }
    std::unique_ptr<GeConicalSurface> surface() const
    {
        return std::make_unique<GeConicalSurface>(GePoint4(), GeVector3(0, 0, 1), GeVector3(base_major, 0, 0), ratio,
                                                  GeVector3(std::sin(half_angle), std::cos(half_angle), 0));
    }
    GeEllipse section(double z, double u0, double u1) const
    {
        return GeEllipse(GePoint4(0, 0, z), GeVector3(major_at(z), 0, 0), GeVector3(0, 0, 1), u0, u1, ratio);
    }
    // Length of the section at height z from parameter u0 to u1 (fine chords).
    double section_length(double z, double u0, double u1) const
    {
        const int n = 200000;
        double length = 0.0;
        GePoint4 last = at(u0, z);
        for (int i = 1; i <= n; ++i) {
            const GePoint4 next = at(u0 + (u1 - u0) * i / n, z);
            length += next.DistanceTo(last);
            last = next;
        }
        return length;
    }
};

// The frustum piece between the parameters u0 < u1 and the heights z0 < z1:
// two section arcs joined by generators (a whole band cut along the
// generator at u0 when u1 - u0 = 2pi).
inline std::unique_ptr<GeConicalSurface> frustum_piece(const EllipticCone& cone, double u0, double u1, double z0,
                                                       double z1)
{
    auto face = cone.surface();
    auto loop = std::make_unique<GeBoundedCurve>();
    const GeEllipse low = cone.section(z0, u0, u1);
    const GeEllipse high = cone.section(z1, u0, u1);
    loop->AddCurve(low.CloneCurve());
    loop->AddCurve(std::make_unique<GeLine>(low.ComputeEndPoint(), high.ComputeEndPoint()));
    loop->AddCurve(high.CloneCurve());
    loop->AddCurve(std::make_unique<GeLine>(high.ComputeStartPoint(), low.ComputeStartPoint()));
    face->AddLoop(std::move(loop));
    return face;
}

}  // namespace elliptic_cone_faces
