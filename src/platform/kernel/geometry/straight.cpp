#include "platform/kernel/geometry/straight.h"

#include <cmath>

straight::straight(const SPAposition& root, const SPAunit_vector& dir, double scale)
    : root_point(root), direction(dir), param_scale(scale)
{}

void straight::eval(double t, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    const SPAvector velocity = direction * param_scale;
    pos = root_point + t * velocity;
    if (first)
        *first = velocity;
    if (second)
        *second = SPAvector();
}

void straight::point_perp(const SPAposition& p, SPAposition& foot, double& t) const
{
    t = param_scale != 0.0 ? ((p - root_point) % direction) / param_scale : 0.0;
    foot = root_point + t * param_scale * direction;
}

double straight::length(double t0, double t1) const { return (t1 - t0) * std::fabs(param_scale); }

void straight::negate() { direction = SPAunit_vector(-direction.x(), -direction.y(), -direction.z()); }

straight& straight::operator*=(const SPAtransf& t)
{
    // The parameter of every point stays; a scaling transform changes the
    // distance travelled per unit.
    // As a plain vector, so that the scale of the transform shows in its length.
    const SPAvector velocity = static_cast<const SPAvector&>(direction) * t;
    root_point *= t;
    direction = normalise(velocity);
    param_scale *= velocity.len();
    return *this;
}

bool straight::operator==(const curve& other) const
{
    const auto* line = dynamic_cast<const straight*>(&other);
    return line && is_equal(root_point, line->root_point) &&
           is_equal(direction * param_scale, line->direction * line->param_scale,
                    SPAresnor * (1.0 + std::fabs(param_scale)));
}
