/*
 * Replaces angles and differences close to a quarter turn or another given target by that exact
 * value, so that the callers' equality tests hold, and wraps negative differences by one turn or
 * period.
 */
#include "unfold/construction/angle_snapping.h"

#include <cmath>
#include <initializer_list>

#include "unfold/geometry/ge_constants.h"

double snap_quarter_angle(double x)
{
    for (const double target : {0.0, ge::half_pi, ge::pi, ge::three_half_pi, ge::two_pi})
        if (std::fabs(x - target) < ge::zero_length)
            return target;
    return x;
}

double snap_turn_angle(double x, double tol)
{
    for (const double target : {0.0, ge::half_pi, ge::pi, ge::three_half_pi})
        if (std::fabs(x - target) < tol)
            return target;
    return std::fabs(x - ge::two_pi) < tol ? 0.0 : x;
}

double snap_to_zero(double x) { return std::fabs(x) < ge::zero_length ? 0.0 : x; }

double get_angle_difference(double a, double b, double tol)
{
    double d = a - b;
    if (std::fabs(d) < tol)
        return 0.0;
    // One turn is added or taken off once, so a and b must each lie within a single turn. For a =
    // 0.1 and b = 6.2 the result is about 0.183.
    if (d < 0.0)
        d = ge::two_pi - b + a;
    else if (d > ge::two_pi)
        d -= ge::two_pi;
    if (std::fabs(d) < tol || std::fabs(d - ge::two_pi) < tol)
        return 0.0;
    for (const double target : {ge::half_pi, ge::pi, ge::three_half_pi})
        if (std::fabs(d - target) < tol)
            return target;
    return d;
}

double get_wrapped_difference(double a, double b, double c1, double c2, double c3, double P)
{
    double d = a - b;
    if (std::fabs(d) < ge::zero_length)
        return 0.0;
    // With P = 100, a = 10 and b = 90 give 20, while a = 100 and b = 0 stay at 100.
    if (d < 0.0)
        d = P - b + a;
    else if (d > P)
        d -= P;
    for (const double target : {0.0, c1, c2, c3, P})
        if (std::fabs(d - target) < ge::zero_length)
            return target;
    return d;
}
