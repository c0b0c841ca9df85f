/*
 * Adapts B-spline data to the curve interface by forwarding evaluation, projection, transforms and
 * comparison to the bs3_curve functions. Each object owns its data: copying duplicates it and the
 * destructor deletes it.
 */
#include "platform/kernel/geometry/intcurve.h"

intcurve::intcurve(bs3_curve bs) : bs_(bs) {}

intcurve::intcurve(const intcurve& other) : curve(other), bs_(bs3_curve_copy(other.bs_)) {}

intcurve& intcurve::operator=(const intcurve& other)
{
    if (this != &other) {
        // The copy is made before the old data is deleted, and the self-assignment test avoids
        // needless work.
        bs3_curve copy = bs3_curve_copy(other.bs_);
        bs3_curve_delete(bs_);
        bs_ = copy;
    }
    return *this;
}

intcurve::~intcurve() { bs3_curve_delete(bs_); }

bs3_curve intcurve::cur(double tol) const
{
    (void)tol;
    return bs_;
}

void intcurve::eval(double t, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    bs3_curve_eval(t, bs_, pos, first, second);
}

void intcurve::point_perp(const SPAposition& p, SPAposition& foot, double& t) const
{
    // The inversion returns the parameter and fills foot in the same call.
    t = bs3_curve_invert(p, bs_, &foot);
}

intcurve& intcurve::operator*=(const SPAtransf& t)
{
    bs3_curve_trans(bs_, t);
    return *this;
}

bool intcurve::operator==(const curve& other) const
{
    const auto* c = dynamic_cast<const intcurve*>(&other);
    return c && bs3_curve_same(bs_, c->bs_);
}
