/*
 * Solves small line, plane, circle and angle problems in closed form, mostly from dot products (%)
 * and cross products (*). The functions are free and keep no state, so control simply runs from
 * the more complex ones down to the simpler: the perpendicular construction uses the line-plane
 * intersection twice, and the line-circle case uses the projections as well. Degenerate input is
 * tested before the division or normalising it would spoil. Where a parameter is an SPAunit_vector
 * the formulas leave out the division by its length, so a direction that is not of unit length
 * gives wrong feet and distances.
 */
#include "geometry/vector/vector_geometry.h"

#include "platform/kernel/bb/kernel_errors.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

bool is_zero_abs(double x) { return std::fabs(x) < SPAresabs; }
bool is_zero_nor(double x) { return std::fabs(x) < SPAresnor; }
bool is_zero_mch(double x) { return std::fabs(x) < std::numeric_limits<double>::epsilon(); }

}  // namespace

int locate_point_on_line(const SPAposition& P, const SPAposition& Q, const SPAvector& d, double& distance, double& t)
{
    const double m = d % d;
    if (m < SPAresabs * SPAresabs) {
        t = 0.0;
        distance = 0.0;
        return 0;
    }
    const SPAvector w = P - Q;
    const double wd = w % d;
    // t counts in lengths of d, not in model units. With P = (3,4,0), Q at the origin and d =
    // (2,0,0), m is 4 and wd is 6, so t is 1.5, the radicand is 25 - 9 = 16 and the distance is 4.
    t = wd / m;
    const double radicand = w % w - wd * t;
    // For a point on the line, rounding can leave the radicand slightly negative, and the square
    // root would then give NaN.
    distance = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    return 1;
}

SPAposition project_point_to_line(const SPAposition& P, const SPAposition& Q, const SPAunit_vector& u)
{
    return Q + ((P - Q) % u) * u;
}

SPAposition project_point_to_plane(const SPAposition& P, const SPAposition& Q, const SPAunit_vector& n)
{
    return P - ((P - Q) % n) * n;
}

double compute_unit_vector_angle(const SPAunit_vector& a, const SPAunit_vector& b, const SPAunit_vector* axis)
{
    if (axis == nullptr) {
        const double x = a % b;
        // Rounding can push the product of two unit vectors just past 1 or -1, where acos returns
        // NaN.
        if (x > 1.0)
            return 0.0;
        if (x < -1.0)
            return std::numbers::pi;
        return std::acos(x);
    }
    if (is_zero(a) || is_zero(b) || is_zero(*axis))
        return -1.0;
    // Settled early because a rounding error below zero would otherwise be wrapped to almost a
    // full turn.
    if (is_equal(a, b))
        return 0.0;
    // c lies a quarter turn ahead of a about the axis, so y and x are the components of b along c
    // and a. With a = X, axis = Z and b = -Y, c is Y, atan2(-1, 0) gives -pi/2, and the wrap makes
    // it 3*pi/2.
    const SPAunit_vector c = normalise(*axis * a);
    const double y = b % c;
    const double x = b % a;
    if (y == 0.0 && x == 0.0)
        sys_error(KERN_BAD_ARGUMENT, "angle about an axis: the vector lies along the axis");
    double angle = std::atan2(y, x);
    if (angle < 0.0)
        angle += 2 * std::numbers::pi;
    return angle;
}

double compute_vector_angle(const SPAvector& a, const SPAvector& b, const SPAvector* axis)
{
    if (axis == nullptr)
        return compute_unit_vector_angle(normalise(a), normalise(b));
    const SPAunit_vector unit_axis = normalise(*axis);
    return compute_unit_vector_angle(normalise(a), normalise(b), &unit_axis);
}

int intersect_line_plane(const SPAposition& P, const SPAvector& d, const SPAposition& Q, const SPAvector& n, double& t,
                         SPAposition& point)
{
    const double k = d % n;
    const double m = (Q - P) % n;
    // k grows with the lengths of d and n, and m with that of n, so both tolerance tests are
    // sharpest in meaning for unit vectors. In the quotient m / k the length of n cancels.
    if (is_zero_nor(k)) {
        if (!is_zero_abs(m))
            return 0;
        t = 0.0;
        point = P;
        return -1;
    }
    t = m / k;
    point = P + t * d;
    return 1;
}

int intersect_perpendiculars(const SPAposition& P, const SPAvector& u, const SPAposition& Q, const SPAvector& v,
                             SPAposition& point, SPAunit_vector& normal)
{
    const SPAvector w = u * v;
    if (is_zero_nor(w.len()))
        return 0;
    normal = normalise(w);
    // u * normal lies in the plane at right angles to u. The perpendicular to v through Q lies in
    // the plane through Q with normal v, so crossing that plane finds the corner; the second call
    // does the same from Q. For P = (1,0,0), u = X, Q = (0,2,0), v = Y both give (1,2,0).
    double t1 = 0.0;
    SPAposition first;
    if (intersect_line_plane(P, u * normal, Q, v, t1, first) == 0)
        return 0;
    double t2 = 0.0;
    SPAposition second;
    const int result = intersect_line_plane(Q, normal * v, P, u, t2, second);
    if (result != 0)
        point = interpolate(0.5, first, second);
    return result;
}

int intersect_circles(const SPAposition& C1, double r1, const SPAposition& C2, double r2, const SPAvector& n,
                      SPAposition& first, SPAposition& second)
{
    const SPAvector w = C2 - C1;
    const double c = w.len();
    if (c < SPAresabs)
        return 0;
    // a is the signed distance from C1 along the centre line to the common chord, and h is half
    // the chord. Radii of 5 and centres 6 apart give a = 3, e = 16 and h = 4.
    const double a = (c * c + r1 * r1 - r2 * r2) / (2.0 * c);
    const SPAposition M = C1 + w * (a / c);
    const double e = r1 * r1 - a * a;
    if (e < 0.0)
        return 0;
    const double h = std::sqrt(e);
    const SPAunit_vector p = normalise(w * n);
    if (h >= SPAresabs) {
        first = M + h * p;
        second = M - h * p;
        return 2;
    }
    first = M;
    second = M;
    return 1;
}

int find_closest_points_of_lines(const SPAposition& P, const SPAunit_vector& u, const SPAposition& Q,
                                 const SPAunit_vector& v, double& t, SPAposition& first, double& s, SPAposition& second)
{
    int result = 1;
    if (biparallel(u, v, SPAresnor)) {
        t = 0.0;
        first = P;
        s = (P - Q) % v;
        result = 0;
    } else {
        const SPAvector w = P - Q;
        const double k = u % v;
        // D is the squared sine of the angle between the lines; the parallel test above keeps it
        // from being zero in the divisions.
        const double D = 1.0 - k * k;
        const double vw = v % w;
        const double uw = u % w;
        t = (vw * k - uw) / D;
        s = (vw - uw * k) / D;
        first = P + t * u;
    }
    second = Q + s * v;
    return result;
}

int solve_line_line_parameters(const SPAposition& P, const SPAvector& u, const SPAposition& Q, const SPAvector& v,
                               double& t, double& s)
{
    const SPAvector w = Q - P;
    const double uu = u % u;
    const double uv = u % v;
    const double vv = v % v;
    // D is the determinant of the two conditions that the joining segment is perpendicular to u
    // and to v. For P at the origin, u = (2,0,0), Q = (4,-3,0), v = (0,3,0) it is -36, giving t =
    // 2 and s = 1.
    const double D = uv * uv - vv * uu;
    if (std::fabs(D) < SPAresnor) {
        t = 0.0;
        s = 0.0;
        return 0;
    }
    const double wv = w % v;
    const double wu = w % u;
    t = (wv * uv - wu * vv) / D;
    s = (wv * uu - wu * uv) / D;
    return 1;
}

int intersect_line_circle(const SPAposition& P, const SPAunit_vector& u, const SPAposition& C, const SPAunit_vector& n,
                          double r, SPAposition points[2])
{
    if (u % n > 0.707) {
        double t = 0.0;
        SPAposition crossing;
        if (intersect_line_plane(P, u, C, n, t, crossing) == 0)
            return 0;
        if (!is_zero_abs(distance_to_point(crossing, C) - r))
            return 0;
        points[0] = crossing;
        return 1;
    }
    const SPAposition in_plane = project_point_to_plane(P, C, n);
    // n * (u * n) is the part of u that lies in the circle's plane, so e and in_plane describe the
    // line's projection onto that plane.
    const SPAunit_vector e = normalise(n * (u * n));
    const SPAposition F = project_point_to_line(C, in_plane, e);
    const double d = (C - F).len();

    SPAposition candidates[2];
    int candidate_count = 0;
    if (r - SPAresabs > d) {
        const double radicand = r * r - d * d;
        const double h = is_zero_mch(radicand) ? 0.0 : std::sqrt(radicand);
        candidates[candidate_count++] = F - h * e;
        candidates[candidate_count++] = F + h * e;
    } else if (r + SPAresabs > d) {
        candidates[candidate_count++] = F;
    } else {
        return 0;
    }

    int count = 0;
    for (int i = 0; i < candidate_count; ++i) {
        // The candidates were found on the projected line; one is kept only if it also lies on the
        // real line.
        if (is_equal(candidates[i], project_point_to_line(candidates[i], P, u)))
            points[count++] = candidates[i];
    }
    return count;
}

int circle_through_three_points(const SPAposition& P1, const SPAposition& P2, const SPAposition& P3,
                                SPAposition& centre, SPAunit_vector& normal, double& radius)
{
    const SPAvector A = P2 - P1;
    const SPAvector B = P3 - P1;
    const SPAvector w = A * B;
    if (is_zero(w))
        return 0;
    normal = normalise(w);
    const double a = A % A;
    const double b = B % B;
    const double c = A % B;
    // The offset leads from P1 to the centre, so its length is the radius. With A = (6,0,0) and B
    // = (0,8,0) it comes to (A + B) / 2 = (3,4,0), radius 5.
    const SPAvector offset = ((a - c) * b * A + (b - c) * a * B) / (2.0 * (w % w));
    centre = P1 + offset;
    radius = offset.len();
    return 1;
}
