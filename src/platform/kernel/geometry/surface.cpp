/*
 * Builds the queries common to all surfaces on the virtual eval and point_perp, so a new kind of
 * surface gets positions, parameters, a default normal and the on-surface test by supplying those
 * two.
 */
#include "platform/kernel/geometry/surface.h"

SPAposition surface::eval_position(const SPApar_pos& uv) const
{
    SPAposition pos;
    eval(uv, pos);
    return pos;
}

SPAunit_vector surface::eval_normal(const SPApar_pos& uv) const
{
    SPAposition pos;
    SPAvector first[2];
    eval(uv, pos, first);
    return normalise(first[0] * first[1]);
}

SPApar_pos surface::param(const SPAposition& p) const
{
    SPAposition foot;
    SPApar_pos uv;
    point_perp(p, foot, uv);
    return uv;
}

bool surface::test_point_tol(const SPAposition& p, double tol, SPApar_pos* param_actual) const
{
    SPAposition foot;
    SPApar_pos uv;
    point_perp(p, foot, uv);
    if (!is_equal(foot, p, tol))
        return false;
    // Written only on success; after a failed test the caller's value is untouched.
    if (param_actual)
        *param_actual = uv;
    return true;
}

double surface::param_period_u() const { return periodic_u() ? param_range_u().length() : 0.0; }

double surface::param_period_v() const { return periodic_v() ? param_range_v().length() : 0.0; }
