/*
 * Wraps an owned B-spline surface: geometry queries go to the bs3_surface functions, while the
 * sense of the normal is kept apart in a flag that only the normal, the transform and the
 * comparison consult.
 */
#include "platform/kernel/geometry/spline.h"

spline::spline(bs3_surface bs, bool reversed) : bs_(bs), reversed_(reversed) {}

spline::spline(const spline& other) : surface(other), bs_(bs3_surface_copy(other.bs_)), reversed_(other.reversed_) {}

spline& spline::operator=(const spline& other)
{
    if (this != &other) {
        // The copy is made before the old data is deleted, so an exception while copying would
        // leave this surface intact.
        bs3_surface copy = bs3_surface_copy(other.bs_);
        bs3_surface_delete(bs_);
        bs_ = copy;
        reversed_ = other.reversed_;
    }
    return *this;
}

spline::~spline() { bs3_surface_delete(bs_); }

bs3_surface spline::sur(double tol) const
{
    (void)tol;
    // Not a copy: the handle goes stale once this surface is assigned to or destroyed.
    return bs_;
}

void spline::eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    bs3_surface_eval(uv, bs_, pos, first, second);
}

SPAunit_vector spline::eval_normal(const SPApar_pos& uv) const
{
    // The base class crosses the Su and Sv from eval, which ignore reversed_, so the sense is
    // applied here.
    const SPAunit_vector n = surface::eval_normal(uv);
    return reversed_ ? SPAunit_vector(-n.x(), -n.y(), -n.z()) : n;
}

void spline::point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const
{
    uv = bs3_surface_invert(p, bs_, &foot);
}

bool spline::transform(const SPAtransf& t)
{
    // The control net carries the shape through any affine map. A mirror
    // turns Su x Sv against the image of the old normal, so the sense flips.
    bs3_surface_trans(bs_, t);
    if (t.linear().determinant() < 0.0)
        reversed_ = !reversed_;
    return true;
}

bool spline::operator==(const surface& other) const
{
    const auto* s = dynamic_cast<const spline*>(&other);
    return s && reversed_ == s->reversed_ && bs3_surface_same(bs_, s->bs_);
}
