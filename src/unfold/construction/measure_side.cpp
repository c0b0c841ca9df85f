/*
 * Converts radii, points and developed x values between the measured skin of a bent sheet, its
 * middle surface and its neutral fibre. The side rule sits in by_side for radii and shift_by_side
 * for points, and their callers supply only the offset. The neutral radius and the developed
 * length build on get_inner_radius, which has a side rule of its own.
 */
#include "unfold/construction/measure_side.h"

#include <cmath>

#include "unfold/construction/angle_snapping.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// r carried by the offset towards the axis (side 1), away from it (side 2)
// or not at all (side 3); 0 for another side.
double by_side(double r, double offset, int side)
{
    switch (side) {
    case 1:
        return r - offset;
    case 2:
        return r + offset;
    case 3:
        return r;
    default:
        return 0.0;
    }
}

// D is scaled as given, so e is a true distance only when D is a unit vector.
GePoint4 shift_by_side(const GePoint4& P, const GeVector3& D, double e, int side)
{
    switch (side) {
    case 1:
        return P.AddVector(D.Scaled(e));
    case 2:
        return P.AddVector(D.Scaled(-e));
    case 3:
        return P;
    default:
        return GePoint4();
    }
}

GePointArray with_scaled_x(const GePointArray& points, double factor)
{
    GePointArray out;
    out.Reserve(points.GetSize());
    for (GePoint4 p : points.Points()) {
        p.x *= factor;
        out.Add(p);
    }
    return out;
}

}  // namespace

double get_measure_side_radius(const GeVector3& v, double t, int side) { return by_side(v.Length(), t / 2.0, side); }

double get_measure_side_minor_radius(const GeVector3& v, double k, double t, int side)
{
    return by_side(v.Length() * k, t / 2.0, side);
}

double get_cone_measure_side_radius(const GeVector3& v, double t, double a, int side)
{
    return get_cone_measure_radius(v.Length(), a, t, side);
}

// With r = 10, t = 2 and a = pi/3 the offset is 2, so side 1 gives 8 and side 2 gives 12. The
// cosine of a must not be zero.
double get_cone_measure_radius(double r, double a, double t, int side)
{
    // Half the thickness normal to the generator is t / (2 cos a) in the
    // plane normal to the axis.
    return by_side(r, t / (2.0 * std::cos(a)), side);
}

// R2 scales the radius already shifted, while get_measure_side_minor_radius scales first and
// shifts afterwards. For r = 10, k = 0.5, t = 2, a = 0 and side 1, R2 is 4.5 where the other gives
// 4.
void get_cone_measure_radii(double r, double t, double k, int side, double a, double& R1, double& R2)
{
    R1 = get_cone_measure_radius(r, a, t, side);
    R2 = R1 * k;
}

double get_inner_radius(const GeVector3& M, double t, int side)
{
    const double r = M.Length();
    switch (side) {
    case 1:
        return r - t;
    case 2:
        return r;
    case 3:
        return r - t / 2.0;
    default:
        return 0.0;
    }
}

double get_cylinder_neutral_radius(const GeVector3& M, double t, double k, int side)
{
    // Without this test an unknown side would return k t/2, added to the 0 from get_inner_radius.
    if (side < 1 || side > 3)
        return 0.0;
    return get_inner_radius(M, t, side) + k * t / 2.0;
}

double get_cylinder_developed_length(const GeVector3& M, double t, double k, int side)
{
    return ge::two_pi * get_cylinder_neutral_radius(M, t, k, side);
}

GePoint4 shift_point_by_half_thickness_sin(const GePoint4& P, const GeVector3& D, double t, double angle, int side)
{
    return shift_by_side(P, D, snap_to_zero(std::sin(angle) * t / 2.0), side);
}

GePoint4 shift_point_by_half_thickness_over_sin(const GePoint4& P, const GeVector3& D, double t, double angle, int side)
{
    // The angle must have a non-zero sine.
    return shift_by_side(P, D, snap_to_zero(t / 2.0 / std::sin(angle)), side);
}

GePoint4 offset_point_by_side(double g, const GePoint4& P, const GeVector3& v, double t, int side)
{
    return shift_point_by_half_thickness_sin(P, v, t, g, side);
}

GePointArray scale_x_to_neutral_radius(const GePointArray& points, const GeVector3& R, double k, double t, int side)
{
    if (side < 1 || side > 3)
        return points;
    const double middle = get_measure_side_radius(R, t, side);
    const double neutral = get_cylinder_neutral_radius(R, t, k, side);
    if (middle == 0.0)
        return points;
    // For |R| = 10, t = 2, side 1 and k = 0.5 the middle radius is 9 and the neutral one 8.5, so x
    // = 9 becomes 8.5.
    return with_scaled_x(points, neutral / middle);
}

GePointArray rescale_x_to_circumference(const GePointArray& points, double b, double c)
{
    // x / (b / 2pi) * (c / 2pi) is x * c / b.
    if (b == 0.0)
        return points;
    return with_scaled_x(points, c / b);
}
