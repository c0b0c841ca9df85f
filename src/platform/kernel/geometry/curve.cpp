/*
 * Builds the general curve queries on what a subclass supplies: eval, point_perp and the range.
 * Both param and test_point_tol run a full projection, and length integrates the speed unless a
 * subclass overrides it.
 */
#include "platform/kernel/geometry/curve.h"

#include "platform/kernel/geometry/geometry_numerics.h"

SPAposition curve::eval_position(double t) const
{
    SPAposition pos;
    eval(t, pos);
    return pos;
}

SPAvector curve::eval_deriv(double t) const
{
    SPAposition pos;
    SPAvector first;
    eval(t, pos, &first);
    return first;
}

SPAunit_vector curve::eval_direction(double t) const { return normalise(eval_deriv(t)); }

double curve::param(const SPAposition& p) const
{
    SPAposition foot;
    double t = 0.0;
    point_perp(p, foot, t);
    return t;
}

bool curve::test_point_tol(const SPAposition& p, double tol, double* param_actual) const
{
    SPAposition foot;
    double t = 0.0;
    point_perp(p, foot, t);
    if (!is_equal(foot, p, tol))
        return false;
    if (param_actual)
        *param_actual = t;
    return true;
}

double curve::param_period() const { return periodic() ? param_range().length() : 0.0; }

double curve::length(double t0, double t1) const
{
    if (t0 == t1)
        return 0.0;
    // The integral runs over ascending bounds and the sign is applied afterwards: length(3, 1) is
    // minus the speed integrated over [1, 3].
    const double sign = t1 < t0 ? -1.0 : 1.0;
    const double a = t1 < t0 ? t1 : t0, b = t1 < t0 ? t0 : t1;
    return sign * geometry_numerics::integrate([this](double t) { return eval_deriv(t).len(); }, a, b);
}
