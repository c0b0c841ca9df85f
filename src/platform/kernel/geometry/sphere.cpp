/*
 * Evaluates a sphere by latitude and longitude, turns points back into those parameters, and
 * carries the frame through transforms. Positions and derivatives use only the size of radius,
 * while its sign decides the side of the normal, so negating the surface moves no point.
 * Evaluation and inversion take the same third axis, which keeps them in agreement in a mirrored
 * frame too.
 */
#include "platform/kernel/geometry/sphere.h"

#include <cmath>
#include <numbers>

#include "platform/kernel/geometry/geometry_numerics.h"

using std::numbers::pi;

sphere::sphere(const SPAposition& c, double r) : centre(c), radius(r) {}

sphere::sphere(const SPAposition& c, double r, const SPAunit_vector& q, const SPAunit_vector& p, bool reverse)
    : centre(c), radius(r), uv_oridir(q), pole_dir(p), reverse_v(reverse)
{}

SPAvector sphere::third_axis() const
{
    const SPAvector r = pole_dir * uv_oridir;
    return reverse_v ? -r : r;
}

void sphere::eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    const double r = std::fabs(radius);
    const double cu = std::cos(uv.u), su = std::sin(uv.u), cv = std::cos(uv.v), sv = std::sin(uv.v);
    const SPAvector radial = cv * uv_oridir + sv * third_axis();  // unit, in the equator
    const SPAvector around = cv * third_axis() - sv * uv_oridir;  // d radial / dv
    pos = centre + r * su * pole_dir + r * cu * radial;
    if (first) {
        first[0] = r * cu * pole_dir - r * su * radial;
        // Shrinks to nothing towards the poles, where cos u reaches 0 and all longitudes meet in
        // one point.
        first[1] = r * cu * around;
    }
    if (second) {
        second[0] = -r * su * pole_dir - r * cu * radial;
        second[1] = -r * su * around;
        second[2] = -r * cu * radial;
    }
}

SPAunit_vector sphere::eval_normal(const SPApar_pos& uv) const
{
    // Taken from the position and not from Su x Sv, which vanishes at the poles.
    const SPAvector outward = eval_position(uv) - centre;
    return normalise(radius < 0.0 ? -outward : outward);
}

void sphere::point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const
{
    const SPAvector d = p - centre;
    const double x = d % uv_oridir, y = d % third_axis(), z = d % pole_dir;
    // At a pole (or the centre) every longitude fits; 0 is chosen.
    uv.v = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);
    // hypot is never negative, so the latitude stays within [-pi/2, pi/2]: x = 3, y = 4, z = 5
    // gives atan2(5, 5) = pi/4.
    uv.u = (z == 0.0 && x == 0.0 && y == 0.0) ? 0.0 : std::atan2(z, std::hypot(x, y));
    // atan2 can return pi itself. The seam is answered as -pi, so x = -1, y = 0 has one longitude
    // and not two.
    if (uv.v >= pi)
        uv.v -= 2.0 * pi;
    foot = eval_position(uv);
}

SPAinterval sphere::param_range_u() const { return SPAinterval(-pi / 2.0, pi / 2.0); }
SPAinterval sphere::param_range_v() const { return SPAinterval(-pi, pi); }

bool sphere::transform(const SPAtransf& t)
{
    double scale = 1.0;
    bool reflect = false;
    // This test comes before the first write, so a refused transform leaves the sphere as it was.
    if (!geometry_numerics::similarity_parts(t, scale, reflect))
        return false;
    centre *= t;
    radius *= scale;
    uv_oridir = normalise(uv_oridir * t.linear());
    pole_dir = normalise(pole_dir * t.linear());
    // A mirror turns pole x origin the other way; reverse_v keeps each point's parameters.
    reverse_v = reverse_v != reflect;
    return true;
}

bool sphere::operator==(const surface& other) const
{
    const auto* s = dynamic_cast<const sphere*>(&other);
    // The frame counts as well as the shape: the same ball with another pole gives its points
    // other parameters and is not equal.
    return s && is_equal(centre, s->centre) && std::fabs(radius - s->radius) <= SPAresabs &&
           is_equal(uv_oridir, s->uv_oridir, SPAresnor) && is_equal(pole_dir, s->pole_dir, SPAresnor) &&
           reverse_v == s->reverse_v;
}
