/*
 * Measures the angular position of points about a cylinder or cone axis, with small helpers for
 * plane points and angles. The public point-angle functions share one routine per surface and
 * differ only in a flag that picks which tiny values are zeroed. Each routine finds the foot of
 * the point on the axis and hands it to angle_about_foot, which measures the radial direction
 * through get_angle_in_plane. A point on the axis has no radial direction, so it is answered with
 * 0 before that step.
 */
#include "unfold/construction/angle_helpers.h"

#include <algorithm>
#include <cmath>

#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

double acos_of(const GeVector3& a, const GeVector3& b)
{
    // Rounding can put the cosine of parallel vectors just past 1, where acos gives NaN, hence the
    // clamp. Both vectors must have a length above zero.
    return std::acos(std::clamp(a.Dot(b) / (a.Length() * b.Length()), -1.0, 1.0));
}

GePoint4 moved(const GePoint4& p, const GeVector3& v) { return GePoint4(p.x + v.x, p.y + v.y, p.z + v.z); }

// Steps 3 to 5 shared by the cylinder and cone variants: from the foot F of
// P on the axis, the angle of the radial direction about axis_dir x u.
double angle_about_foot(const GePoint4& P, const GePoint4& F, const GeVector3& axis_dir, const GeVector3& M)
{
    const GeVector3 u = make_unit_vector(moved(F, M).Subtract(F));
    // n is a quarter turn on from u, so u x n in get_angle_in_plane gives the axis direction back.
    // With the axis along z and M along x, n is y and a point on the +y side gets pi/2.
    const GeVector3 n = copy_vector(axis_dir.Cross(u));
    const GeVector3 r = make_unit_vector(P.Subtract(F));
    return get_angle_in_plane(u, n, r, ge::zero_length);
}

double angle_on_cylinder(const GePoint4& P, const GePoint4& C, const GeVector3& A, const GeVector3& M, bool elliptic)
{
    GeVector3 v = P.Subtract(C);
    double d = v.Length();
    if (elliptic)
        d = snap_to_zero(d);
    if (d < ge::zero_length)
        return 0.0;
    v = make_unit_vector(v);
    const double g = snap_quarter_angle(acos_of(v, A));
    if (is_within_zero_length(g, 0.0) || is_within_zero_length(g, ge::pi))
        return 0.0;  // P on the axis line
    // Signed distance of the foot from C, negative when P lies behind C. For P - C = (3, 0, 4) and
    // A = z, d is 5 and cos g is 0.8, so l is 4. A must be a unit vector, because l is laid off
    // along it as a length.
    double l = is_within_zero_length(g, ge::half_pi) ? 0.0 : std::cos(g) * d;
    if (!elliptic)
        l = snap_to_zero(l);
    return angle_about_foot(P, moved(C, A.Scaled(l)), A, M);
}

double angle_on_cone(const GePoint4& P, const GePoint4& C, const GeVector3& M, const GePoint4& K, bool elliptic)
{
    GeVector3 w = P.Subtract(K);
    if (!elliptic) {
        w.x = snap_to_zero(w.x);
        w.y = snap_to_zero(w.y);
        w.z = snap_to_zero(w.z);
    }
    const double L = snap_to_zero(w.Length());
    if (L == 0.0)
        return 0.0;  // P at the apex
    w = make_unit_vector(w);
    const GeVector3 f = make_unit_vector(C.Subtract(K));
    const double g = snap_quarter_angle(acos_of(w, f));
    if (is_within_zero_length(g, 0.0) || is_within_zero_length(g, ge::pi))
        return 0.0;
    // f runs from the apex to the base centre, so l is positive on the base side. When l is 0, P
    // is level with the apex and the apex itself is the foot.
    const double l = snap_to_zero(std::cos(g) * L);
    const GePoint4 F = std::fabs(l) >= ge::zero_length ? moved(K, f.Scaled(l)) : GePoint4(K.x, K.y, K.z);
    // Measured about -f: the axis from the base towards the apex.
    return angle_about_foot(P, F, f.Negated(), M);
}

}  // namespace

double get_angle_in_plane(const GeVector3& a, const GeVector3& b, const GeVector3& c, double tol)
{
    return snap_turn_angle(a.GetSignedAngle(c, a.Cross(b), tol), tol);
}

double get_polar_angle(double x, double y)
{
    double angle = 0.0;
    // Next to a half-axis the tiny coordinate is set to exactly 0, so the general case below is
    // skipped and the exact angle stands.
    if (x > 0.0 && std::fabs(y) < ge::zero_length) {
        y = 0.0;
    } else if (y > 0.0 && std::fabs(x) < ge::zero_length) {
        x = 0.0;
        angle = ge::half_pi;
    } else if (x < 0.0 && std::fabs(y) < ge::zero_length) {
        y = 0.0;
        angle = ge::pi;
    } else if (y < 0.0 && std::fabs(x) < ge::zero_length) {
        x = 0.0;
        angle = ge::three_half_pi;
    }
    if (x != 0.0 && y != 0.0) {
        // acos covers only the upper half plane, so points below the x axis are mirrored: (-1, -1)
        // gives 3pi/4 first and then 5pi/4.
        angle = std::acos(std::clamp(x / std::sqrt(x * x + y * y), -1.0, 1.0));
        if (y < 0.0)
            angle = ge::two_pi - angle;
    }
    return snap_turn_angle(angle, ge::zero_length);
}

GePoint4 make_circle_point(double r, double a) { return GePoint4(r * std::cos(a), r * std::sin(a), 0.0); }

GePoint4 rotate_point_about_z(const GePoint4& P, double delta)
{
    const double rho = std::sqrt(P.x * P.x + P.y * P.y);
    double phi = std::acos(std::clamp(P.x / rho, -1.0, 1.0));
    if (P.y < 0.0)
        phi = ge::two_pi - phi;
    return GePoint4(rho * std::cos(phi - delta), rho * std::sin(phi - delta), P.z);
}

GePoint4 shift_point_x(const GePoint4& P, double d) { return GePoint4(P.x - d, P.y, P.z); }

GeVector3 copy_vector(const GeVector3& v) { return v; }

bool is_angle_equal_to_difference(const GeVector3& a, const GeVector3& b, double x, double y, double tol)
{
    return std::fabs(a.GetAngle(b, ge::zero_length) - std::fabs(x - y)) < tol;
}

double snap_to_either(double x, double a, double b)
{
    if (std::fabs(x - a) < ge::zero_length)
        x = a;
    // Tested on the x that may already be a, so b wins when a and b are within the tolerance of
    // each other.
    if (std::fabs(x - b) < ge::zero_length)
        x = b;
    return x;
}

double get_point_angle_on_cylinder(const GePoint4& P, const GePoint4& C, const GeVector3& A, const GeVector3& M)
{
    return angle_on_cylinder(P, C, A, M, false);
}

double get_point_angle_on_elliptic_cylinder(const GePoint4& P, const GePoint4& C, const GeVector3& A,
                                            const GeVector3& M)
{
    return angle_on_cylinder(P, C, A, M, true);
}

double get_point_angle_on_cone(const GePoint4& P, const GePoint4& C, const GeVector3&, const GeVector3& M,
                               const GePoint4& K)
{
    return angle_on_cone(P, C, M, K, false);
}

double get_point_angle_on_elliptic_cone(const GePoint4& P, const GePoint4& C, const GeVector3&, const GeVector3& M,
                                        const GePoint4& K)
{
    return angle_on_cone(P, C, M, K, true);
}
