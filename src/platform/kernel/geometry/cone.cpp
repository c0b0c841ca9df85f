/*
 * Evaluates a ruled surface over a base ellipse, linear in u and following the ellipse in v. Two
 * signed rates, one for the growth of the section and one for travel along the axis, feed
 * evaluation, the u limits and the apex. Projection solves for u on chosen generators and adds
 * Newton steps only when the base is not a circle.
 */
#include "platform/kernel/geometry/cone.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/kernel/geometry/geometry_numerics.h"

using std::numbers::pi;

cone::cone(const ellipse& b, double sine, double cosine, double u_scale, bool reverse)
    : base(b), sine_angle(sine), cosine_angle(cosine), u_param_scale(u_scale != 0.0 ? u_scale : b.major_radius()),
      reverse_u(reverse)
{}

// Taking the sine with the cosine's sign makes (0.6, 0.8) and (-0.6, -0.8) give the same rate.
// With scale and major radius both 2 the rate is 0.6, so the section shrinks to nothing at u =
// -1/0.6, about -1.67. A base of zero radius gives 0, which param_range_u and apex treat like a
// cylinder.
double cone::radial_rate() const
{
    const double s = cosine_angle > 0.0 ? sine_angle : -sine_angle;
    const double scale = reverse_u ? -u_param_scale : u_param_scale;
    const double major = base.major_radius();
    return major > 0.0 ? s * scale / major : 0.0;
}

double cone::axial_rate() const
{
    const double c = cosine_angle > 0.0 ? cosine_angle : -cosine_angle;
    return c * (reverse_u ? -u_param_scale : u_param_scale);
}

void cone::eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    SPAposition on_base;
    SPAvector base_d1, base_d2;
    base.eval(uv.v, on_base, &base_d1, &base_d2);
    const SPAvector spoke = on_base - base.centre;
    const double k = radial_rate(), spread = 1.0 + k * uv.u;
    pos = base.centre + spread * spoke + (axial_rate() * uv.u) * base.normal;
    if (first) {
        first[0] = k * spoke + axial_rate() * base.normal;
        first[1] = spread * base_d1;
    }
    if (second) {
        second[0] = SPAvector();
        second[1] = k * base_d1;
        second[2] = spread * base_d2;
    }
}

SPAunit_vector cone::eval_normal(const SPApar_pos& uv) const
{
    SPAposition pos;
    SPAvector first[2];
    eval(uv, pos, first);
    SPAvector n = first[1] * first[0];
    // The product points outward when u is not reversed. reverse_u turns first[0] round, and a
    // negative cosine asks for the inward side, so the two flips cancel when both hold.
    if (reverse_u != (cosine_angle < 0.0))
        n = -n;
    return normalise(n);
}

void cone::point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const
{
    const SPAvector minor = base.minor_axis();
    const SPAvector offset = p - base.centre;
    const double x = base.major_axis.len_sq() > 0.0 ? (offset % base.major_axis) / base.major_axis.len_sq() : 0.0;
    const double y = minor.len_sq() > 0.0 ? (offset % minor) / minor.len_sq() : 0.0;
    const double polar = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);

    // The nearest point of a circular cone lies on one of the two generators
    // in the plane through the axis and p; each is a line in u.
    const SPAinterval range_u = param_range_u();
    double best_distance = std::numeric_limits<double>::infinity();
    auto try_start = [&](SPApar_pos start, bool refine) {
        SPAposition pos;
        SPAvector d1[2];
        eval(SPApar_pos(0.0, start.v), pos, d1);
        // The u derivative is constant along a generator, so one projection from the base ellipse
        // gives the exact nearest u on it.
        if (d1[0].len_sq() > 0.0)
            start.u = ((p - pos) % d1[0]) / d1[0].len_sq();
        // Stopping at the apex keeps the foot off the opposite half of the cone, where the spread
        // would be negative.
        if (range_u.bounded_below() && start.u < range_u.start_pt())
            start.u = range_u.start_pt();
        if (range_u.bounded_above() && start.u > range_u.end_pt())
            start.u = range_u.end_pt();
        if (refine)
            start = geometry_numerics::refine_surface_param(*this, p, start);
        const double distance = distance_to_point_sq(eval_position(start), p);
        if (distance < best_distance)
            best_distance = distance, uv = start;
    };
    const bool refine = !circular();
    try_start(SPApar_pos(0.0, polar), refine);
    try_start(SPApar_pos(0.0, polar + pi), refine);
    // An elliptic base can have several local minima, so eight more starts 45 degrees apart
    // compete on distance.
    if (refine)
        for (int i = 0; i < 8; ++i)
            try_start(SPApar_pos(0.0, -pi + i * pi / 4.0), true);
    // polar + pi can reach 2 pi, and refinement does not clamp v, so the winner is wrapped before
    // foot is computed from it.
    uv.v = geometry_numerics::wrap_periodic(uv.v, param_range_v(), 2.0 * pi);
    foot = eval_position(uv);
}

SPAinterval cone::param_range_u() const
{
    const double k = radial_rate();
    if (k == 0.0)
        return SPAinterval(interval_infinite);
    // The apex is where the spread 1 + k u reaches zero.
    return k > 0.0 ? SPAinterval(interval_finite_below, -1.0 / k) : SPAinterval(interval_finite_above, 0.0, -1.0 / k);
}

SPAinterval cone::param_range_v() const { return SPAinterval(-pi, pi); }

SPAposition cone::apex() const
{
    const double k = radial_rate();
    if (k == 0.0)
        return base.centre;
    // The spread is zero here, leaving only the axial term: rates of 0.6 and 1.6 put the apex
    // about 2.67 from the base centre, against the normal.
    return base.centre + (axial_rate() * (-1.0 / k)) * base.normal;
}

void cone::negate()
{
    // The sign rule of the formula keeps every point; only the normal turns.
    sine_angle = -sine_angle;
    // Both signs must change together; flipping one alone would reverse the taper.
    cosine_angle = -cosine_angle;
}

bool cone::transform(const SPAtransf& t)
{
    double scale = 1.0;
    bool reflect = false;
    // Tested before any member changes, so a refused transform leaves the cone as it was.
    if (!geometry_numerics::similarity_parts(t, scale, reflect))
        return false;
    // A mirror turns the base normal (the axis) against the image of the old
    // axis; reversing u keeps the axial term, negating the sine keeps the spread.
    base *= t;
    // The base radius has scaled by the same factor, so radial_rate stays put while axial_rate
    // scales, and each (u, v) lands on the image of its old point.
    u_param_scale *= scale;
    if (reflect) {
        reverse_u = !reverse_u;
        sine_angle = -sine_angle;
    }
    return true;
}

bool cone::operator==(const surface& other) const
{
    const auto* c = dynamic_cast<const cone*>(&other);
    return c && base == c->base && std::fabs(sine_angle - c->sine_angle) <= SPAresnor &&
           std::fabs(cosine_angle - c->cosine_angle) <= SPAresnor &&
           std::fabs(u_param_scale - c->u_param_scale) <= SPAresabs && reverse_u == c->reverse_u;
}
