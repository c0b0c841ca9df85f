/*
 * Computes radii, tangent angles and offset points of an ellipse centred on the origin with
 * semi-axes A on x and B on y, and angles of a cone over such a base. Here theta and phi are polar
 * angles of a point, not the ellipse parameter. Angles within 1e-8 of a quarter turn are mostly
 * handled apart, since tan or a small root would spoil the exact value there. The polar pair phi
 * and d that offset_ellipse_point yields has the form map_ellipse_angle_to_circle takes.
 */
#include "unfold/construction/ellipse_measures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "unfold/construction/angle_snapping.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// Square roots of values that rounding took just below zero.
double root(double x) { return std::sqrt(std::max(x, 0.0)); }

}  // namespace

double get_ellipse_radius_at_angle(double A, double B, double theta)
{
    if (is_within_zero_length(theta, 0.0) || is_within_zero_length(theta, ge::two_pi) ||
        is_within_zero_length(theta, ge::pi))
        return std::fabs(A);
    if (is_within_zero_length(theta, ge::half_pi) || is_within_zero_length(theta, ge::three_half_pi))
        return std::fabs(B);
    const double tan_theta = std::tan(theta);
    // Puts y = x tan(theta) into the ellipse equation and solves for x. Signs are dropped, as the
    // radius is the same in all four quadrants. For A = 2, B = 1 and theta = pi/4, x and y are
    // both 0.894 and the radius is 1.265.
    const double x = std::fabs(std::sqrt(A * A / ((A * A) / (B * B) * tan_theta * tan_theta + 1.0)));
    const double y = std::fabs(tan_theta * x);
    return std::sqrt(x * x + y * y);
}

double get_ellipse_polar_radius(const GeVector3& M, double k, double theta)
{
    const double A = M.Length();
    return get_ellipse_radius_at_angle(A, A * k, theta);
}

double get_ellipse_tangent_angle(double rho, double theta, double A, double B)
{
    const double x = rho * std::cos(theta);
    if (is_within_zero_length(theta, 0.0) || is_within_zero_length(theta, ge::pi) ||
        is_within_zero_length(theta, ge::two_pi))
        return ge::half_pi;  // at the end of the major axis the tangent is parallel to y
    if (is_within_zero_length(theta, ge::half_pi) || is_within_zero_length(theta, ge::three_half_pi))
        return 0.0;
    const double q = B * B / (A * A);
    // The slope of the ellipse is -q x / y, with y taken from the ellipse equation, so rho must be
    // the ellipse's own radius at theta. Only the size of the angle is returned, between 0 and
    // pi/2. For A = 2, B = 1 and x = 0.894 the slope is 0.25 and the angle 0.245.
    return std::fabs(std::atan(-q * x / root(B * B - q * x * x)));
}

void offset_ellipse_point(double rho, double theta, double A, double /*B*/, double A2, double B2, double g, double tau,
                          double t, int side, double& phi, double& d)
{
    double x = 0.0;
    if (is_within_zero_length(theta, 0.0)) {
        theta = 0.0;
        x = A;
    } else if (is_within_zero_length(theta, ge::two_pi)) {
        theta = ge::two_pi;
        x = A;
    } else if (is_within_zero_length(theta, ge::half_pi) || is_within_zero_length(theta, ge::three_half_pi)) {
        theta = snap_quarter_angle(theta);
        x = 0.0;
    } else if (is_within_zero_length(theta, ge::pi)) {
        theta = ge::pi;
        x = -A;
    } else {
        x = rho * std::cos(theta);
    }

    // Only the abscissa moves: by the normal's x component of the offset
    // seen in the base plane.
    const double s = (t / 2.0) * std::sin(tau) / std::cos(g);
    double x2 = x;
    // With s positive, side 1 moves x towards the y axis and side 2 away from it; other values
    // leave it alone. For s = 1, x = -5 becomes -4 on side 1 and -6 on side 2.
    if (side == 1 || side == 2) {
        const double towards_axis = side == 1 ? -s : s;
        if (std::fabs(x) < ge::zero_length)
            x2 = 0.0;
        else
            x2 = x > 0.0 ? x + towards_axis : x - towards_axis;
    }
    // The height comes from the second ellipse (A2, B2). At its tip a rounding residue of 1e-10
    // under the root would become a height of 1e-5, so 0 is set directly.
    const double y2 = is_within_zero_length(x2, A2) || is_within_zero_length(x2, -A2)
                          ? 0.0
                          : root(B2 * B2 - (B2 * B2) / (A2 * A2) * x2 * x2);
    d = std::sqrt(x2 * x2 + y2 * y2);

    // Points on an axis keep their exact angle. This must follow the computation of d, which is an
    // output on this path too.
    for (const double quarter : {0.0, ge::half_pi, ge::pi, ge::three_half_pi, ge::two_pi})
        if (is_within_zero_length(theta, quarter)) {
            phi = quarter;
            return;
        }
    if (d == 0.0) {
        phi = theta;
        return;
    }
    phi = std::acos(std::clamp(x2 / d, -1.0, 1.0));
    // y2 carries no sign, so phi is first found in the upper half and mirrored for a theta in the
    // lower half.
    if (theta > ge::pi && theta < ge::two_pi)
        phi = ge::two_pi - phi;
}

double get_offset_ellipse_radius(double rho, double theta, double A, double B, double A2, double B2, double g,
                                 double tau, double t, int side)
{
    double phi = 0.0;
    double d = 0.0;
    offset_ellipse_point(rho, theta, A, B, A2, B2, g, tau, t, side, phi, d);
    return d;
}

double map_ellipse_angle_to_circle(double d, double phi, double r)
{
    for (const double quarter : {0.0, ge::half_pi, ge::pi, ge::three_half_pi, ge::two_pi})
        if (is_within_zero_length(phi, quarter))
            return quarter;
    // Keeps the abscissa and moves the point parallel to y onto the circle of radius r. For the
    // point (3, 2) of an ellipse with semi-axes 5 and 2.5 and r = 5, y becomes 4 and the angle
    // acos(0.6) = 0.927, which is the ellipse parameter.
    const double x = d * std::cos(phi);
    const double y = is_within_zero_length(x, r) || is_within_zero_length(x, -r) ? 0.0 : root(r * r - x * x);
    const double length = std::sqrt(x * x + y * y);
    if (length == 0.0)
        return phi;
    const double u = std::acos(std::clamp(x / length, -1.0, 1.0));
    return phi > ge::pi ? ge::two_pi - u : u;
}

double get_generator_half_angle(double rho, double theta, double h, double a, double b)
{
    const double wx = rho * std::cos(theta);
    const double wy = rho * std::sin(theta);
    // The generator runs from (0, 0, h) down to the base point: its angle to
    // (0, 0, -1).
    double angle = snap_quarter_angle(std::atan2(std::hypot(wx, wy), h));
    // Takes over the caller's a or b exactly when the angle is next to it; b is tested last and
    // wins if both are that close.
    if (is_within_zero_length(angle, a))
        angle = a;
    if (is_within_zero_length(angle, b))
        angle = b;
    return angle;
}

double get_tan_offset(double x, double a) { return snap_to_zero(std::tan(a) * x); }

// Points closer than 1e-8 give exactly 0, so a caller can test for coincidence by equality.
double get_point_distance(const GePoint4& P, const GePoint4& Q) { return snap_to_zero(P.Subtract(Q).Length()); }
