#include "platform/kernel/geometry/plane.h"

plane::plane(const SPAposition& root, const SPAunit_vector& n)
    : root_point(root), normal(n), u_deriv(perpendicular_direction(n))
{}

plane::plane(const SPAposition& root, const SPAunit_vector& n, const SPAvector& u, bool reverse)
    : root_point(root), normal(n), u_deriv(u), reverse_v(reverse)
{}

SPAvector plane::v_deriv() const
{
    const SPAvector v = normal * u_deriv;
    return reverse_v ? -v : v;
}

void plane::eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    const SPAvector dv = v_deriv();
    pos = root_point + uv.u * u_deriv + uv.v * dv;
    if (first) {
        first[0] = u_deriv;
        first[1] = dv;
    }
    if (second)
        second[0] = second[1] = second[2] = SPAvector();
}

void plane::point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const
{
    const SPAvector offset = p - root_point;
    const SPAvector dv = v_deriv();
    uv.u = u_deriv.len_sq() > 0.0 ? (offset % u_deriv) / u_deriv.len_sq() : 0.0;
    uv.v = dv.len_sq() > 0.0 ? (offset % dv) / dv.len_sq() : 0.0;
    foot = root_point + uv.u * u_deriv + uv.v * dv;
}

void plane::negate()
{
    // v_deriv() stays, so every point keeps its parameters.
    normal = SPAunit_vector(-normal.x(), -normal.y(), -normal.z());
    reverse_v = !reverse_v;
}

bool plane::transform(const SPAtransf& t)
{
    const SPAvector u = u_deriv * t;
    const SPAvector v = v_deriv() * t;
    SPAunit_vector n = normalise(u * v);
    if (is_zero(n, 0.5))
        return false;  // the plane collapses to a line
    // An affine map keeps the sides of a plane: the image of the normal still
    // points to the outside, though under a shear it is no longer normal.
    if ((n % (normal * t)) < 0.0)
        n = SPAunit_vector(-n.x(), -n.y(), -n.z());
    root_point *= t;
    normal = n;
    u_deriv = u;
    reverse_v = ((normal * u) % v) < 0.0;
    return true;
}

bool plane::operator==(const surface& other) const
{
    const auto* p = dynamic_cast<const plane*>(&other);
    return p && is_equal(root_point, p->root_point) && is_equal(normal, p->normal, SPAresnor) &&
           is_equal(u_deriv, p->u_deriv, SPAresnor) && is_equal(v_deriv(), p->v_deriv(), SPAresnor);
}
