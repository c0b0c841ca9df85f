#include "platform/kernel/geometry/ellipse.h"

#include <cmath>
#include <numbers>

#include "platform/kernel/geometry/geometry_numerics.h"

using std::numbers::pi;

ellipse::ellipse(const SPAposition& c, const SPAunit_vector& n, const SPAvector& major, double ratio)
    : centre(c), normal(n), major_axis(major), radius_ratio(ratio)
{}

bool ellipse::is_circle() const { return std::fabs(radius_ratio - 1.0) <= SPAresnor; }

void ellipse::eval(double t, SPAposition& pos, SPAvector* first, SPAvector* second) const
{
    const SPAvector minor = minor_axis();
    const double c = std::cos(t), s = std::sin(t);
    pos = centre + major_axis * c + minor * s;
    if (first)
        *first = minor * c - major_axis * s;
    if (second)
        *second = -(major_axis * c + minor * s);
}

SPAinterval ellipse::param_range() const { return SPAinterval(-pi, pi); }

void ellipse::point_perp(const SPAposition& p, SPAposition& foot, double& t) const
{
    const SPAvector minor = minor_axis();
    const SPAvector offset = p - centre;
    const double along_major = major_axis.len_sq() > 0.0 ? (offset % major_axis) / major_axis.len_sq() : 0.0;
    const double along_minor = minor.len_sq() > 0.0 ? (offset % minor) / minor.len_sq() : 0.0;
    // For a circle the polar angle is the answer; for an ellipse it starts
    // Newton, and a few more starts keep it off the far-side local minimum.
    double best_t = (along_major == 0.0 && along_minor == 0.0) ? 0.0 : std::atan2(along_minor, along_major);
    if (!is_circle()) {
        double best_distance = distance_to_point_sq(eval_position(best_t), p);
        for (int start = -1; start < 8; ++start) {
            const double t0 = start < 0 ? best_t : -pi + start * pi / 4.0;
            const double candidate = geometry_numerics::refine_curve_param(*this, p, t0, param_range());
            const double distance = distance_to_point_sq(eval_position(candidate), p);
            if (distance < best_distance)
                best_distance = distance, best_t = candidate;
        }
    }
    t = geometry_numerics::wrap_periodic(best_t, param_range(), 2.0 * pi);
    foot = eval_position(t);
}

double ellipse::length(double t0, double t1) const
{
    if (is_circle())
        return (t1 - t0) * major_radius();
    return curve::length(t0, t1);
}

void ellipse::negate() { normal = SPAunit_vector(-normal.x(), -normal.y(), -normal.z()); }

ellipse& ellipse::operator*=(const SPAtransf& t)
{
    // The images of the two semi-axes span the new ellipse. A shear leaves
    // them oblique; the principal axes then lie at the parameter t0 where
    // |M cos t + N sin t| is extreme, and the parameterisation shifts by t0.
    SPAvector major = major_axis * t;
    SPAvector minor = minor_axis() * t;
    const double cross_term = 2.0 * (major % minor);
    if (std::fabs(cross_term) > SPAresnor * (major.len_sq() + minor.len_sq())) {
        const double t0 = 0.5 * std::atan2(cross_term, major.len_sq() - minor.len_sq());
        const SPAvector rotated_major = major * std::cos(t0) + minor * std::sin(t0);
        minor = minor * std::cos(t0) - major * std::sin(t0);
        major = rotated_major;
    }
    centre *= t;
    const SPAunit_vector new_normal = normalise(major * minor);
    if (!is_zero(new_normal, 0.5))
        normal = new_normal;
    major_axis = major;
    radius_ratio = major.len_sq() > 0.0 ? minor.len() / major.len() : 0.0;
    return *this;
}

bool ellipse::operator==(const curve& other) const
{
    const auto* e = dynamic_cast<const ellipse*>(&other);
    return e && is_equal(centre, e->centre) && is_equal(normal, e->normal, SPAresnor) &&
           is_equal(major_axis, e->major_axis) && std::fabs(radius_ratio - e->radius_ratio) <= SPAresnor;
}
