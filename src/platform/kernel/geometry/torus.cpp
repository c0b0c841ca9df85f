/*
 * Evaluates a torus by the angle u round the tube and the angle v round the axis, and finds both
 * angles again for a given point. When the tube reaches the axis, the u range is cut to the arc on
 * the near side of the axis, and inversion is held to that same range. The sign of minor_radius
 * decides the side of the normal and leaves positions alone, and evaluation and inversion share
 * one third axis so that they agree in mirrored frames.
 */
#include "platform/kernel/geometry/torus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kernel/geometry/geometry_numerics.h"

using std::numbers::pi;

torus::torus(const SPAposition& c, const SPAunit_vector& n, double major, double minor)
    : centre(c), normal(n), major_radius(major), minor_radius(minor), uv_oridir(perpendicular_direction(n))
{}

torus::torus(const SPAposition& c, const SPAunit_vector& n, double major, double minor, const SPAunit_vector& q,
             bool reverse)
    : centre(c), normal(n), major_radius(major), minor_radius(minor), uv_oridir(q), reverse_v(reverse)
{}

// The comparison is strict: a tube that just touches the axis, as with radii 2 and 2, is not a
// doughnut.
bool torus::is_doughnut() const { return major_radius > std::fabs(minor_radius); }

SPAvector torus::third_axis() const
{
    const SPAvector r = normal * uv_oridir;
    return reverse_v ? -r : r;
}

void torus::eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    const double r = std::fabs(minor_radius);
    const double cu = std::cos(uv.u), su = std::sin(uv.u), cv = std::cos(uv.v), sv = std::sin(uv.v);
    const SPAvector radial = cv * uv_oridir + sv * third_axis();
    const SPAvector around = cv * third_axis() - sv * uv_oridir;
    // Signed distance from the axis along radial. Where it is 0, a whole circle of v shrinks to
    // one point and the v derivative vanishes.
    const double reach = major_radius + r * cu;
    pos = centre + r * su * normal + reach * radial;
    if (first) {
        first[0] = r * cu * normal - r * su * radial;
        first[1] = reach * around;
    }
    if (second) {
        second[0] = -r * su * normal - r * cu * radial;
        second[1] = -r * su * around;
        second[2] = -reach * radial;
    }
}

SPAunit_vector torus::eval_normal(const SPApar_pos& uv) const
{
    // Built from the angles and not from Su x Sv, which vanishes where the tube meets the axis or
    // minor_radius is 0.
    const SPAvector radial = std::cos(uv.v) * uv_oridir + std::sin(uv.v) * third_axis();
    const SPAvector outward = std::sin(uv.u) * normal + std::cos(uv.u) * radial;
    return normalise(minor_radius < 0.0 ? -outward : outward);
}

void torus::point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const
{
    const SPAvector d = p - centre;
    const double x = d % uv_oridir, y = d % third_axis(), h = d % normal;
    // On the axis every v fits; 0 is chosen.
    uv.v = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);
    if (uv.v >= pi)
        uv.v -= 2.0 * pi;
    // In the half-plane through p the tube's centre lies major_radius from the axis, and u is the
    // angle about that centre. With major_radius 5 and p 8 from the axis at height 3, across is 3
    // and u is pi/4.
    const double across = std::hypot(x, y) - major_radius;
    uv.u = (across == 0.0 && h == 0.0) ? 0.0 : std::atan2(h, across);
    if (is_doughnut()) {
        // A point level with the centre and inside the tube circle can come out of atan2 as pi; it
        // is answered as -pi, the start of the range.
        if (uv.u >= pi)
            uv.u -= 2.0 * pi;
    } else {
        const SPAinterval range = param_range_u();
        // Angles past the limit belong to the part of the circle beyond the axis, so they are
        // moved to the end of the arc, where it meets the axis.
        uv.u = std::clamp(uv.u, range.start_pt(), range.end_pt());
    }
    foot = eval_position(uv);
}

SPAinterval torus::param_range_u() const
{
    if (is_doughnut())
        return SPAinterval(-pi, pi);
    const double r = std::fabs(minor_radius);
    // Solves major_radius + r cos u = 0, where the tube meets the axis: radii 1 and 2 give
    // acos(-0.5) = 2 pi/3, and -1 and 2 give pi/3. The clamp keeps acos defined when major_radius
    // is below -r, and the range then closes to 0.
    const double limit = r > 0.0 ? std::acos(std::clamp(-major_radius / r, -1.0, 1.0)) : 0.0;
    return SPAinterval(-limit, limit);
}

SPAinterval torus::param_range_v() const { return SPAinterval(-pi, pi); }

bool torus::transform(const SPAtransf& t)
{
    double scale = 1.0;
    bool reflect = false;
    if (!geometry_numerics::similarity_parts(t, scale, reflect))
        return false;
    centre *= t;
    normal = normalise(normal * t.linear());
    uv_oridir = normalise(uv_oridir * t.linear());
    major_radius *= scale;
    minor_radius *= scale;
    // A mirror turns normal x uv_oridir against its own image, so the flag toggles to keep each
    // point's v; a second mirror toggles it back.
    reverse_v = reverse_v != reflect;
    return true;
}

bool torus::operator==(const surface& other) const
{
    const auto* s = dynamic_cast<const torus*>(&other);
    return s && is_equal(centre, s->centre) && is_equal(normal, s->normal, SPAresnor) &&
           std::fabs(major_radius - s->major_radius) <= SPAresabs &&
           std::fabs(minor_radius - s->minor_radius) <= SPAresabs && is_equal(uv_oridir, s->uv_oridir, SPAresnor) &&
           reverse_v == s->reverse_v;
}
