#include "unfold/conical/elliptical_cone_stages.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "unfold/conical/cone_cut_chord.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/developed_loop_lines.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/ellipse_lengths.h"
#include "unfold/construction/ellipse_measures.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

double q1(const EllipticConeFrame& f) { return f.quarter_angle; }
double q2(const EllipticConeFrame& f) { return 2.0 * f.quarter_angle; }
double q3(const EllipticConeFrame& f) { return 3.0 * f.quarter_angle; }

// The developed angle from the major-axis generator to the generator at
// the angle theta about the axis. Taken on the face's own cone: the neutral
// surface is the face moved along its normals, which are the same all
// along a generator, so its generators run parallel to the face's and turn
// by the same angles within the sheet's tangent planes.
double generator_developed_angle(double theta, const EllipticConeFrame& f, const ConicalDevelopState& s)
{
    const double major = s.major_axis.Length();
    const double minor = major * s.radius_ratio;
    const double parameter =
        map_ellipse_angle_to_circle(get_ellipse_radius_at_angle(major, minor, theta), theta, major);
    return get_elliptic_cone_developed_angle(major, minor, parameter, f.apex_height, elliptic_cone_steps_per_turn,
                                             q1(f), q2(f), q3(f), f.full_turn_angle);
}

// One face point: where it lies about the axis and how far from the apex.
struct ConeEnd {
    bool at_apex = false;
    double theta = 0.0;  // about the axis (towards the apex) from the major-axis direction
    GeVector3 radial;    // unit, from the axis towards the point
    double slant = 0.0;  // from the apex
};

ConeEnd locate(const GePoint4& p, const EllipticConeFrame& f, const ConicalDevelopState& s)
{
    ConeEnd e;
    const GeVector3 v = p.Subtract(f.apex);
    e.slant = snap_to_zero(v.Length());
    if (e.slant == 0.0) {
        // The apex has no generator of its own: it takes its neighbour's.
        e.at_apex = true;
        return e;
    }
    const GeVector3 u = make_unit_vector(v);
    double g = std::acos(std::clamp(u.Dot(f.apex_axis), -1.0, 1.0));
    g = snap_quarter_angle(snap_to_either(g, f.half_angle, f.minor_half_angle));
    const GePoint4 foot = f.apex.AddVector(f.apex_axis.Scaled(snap_to_zero(std::cos(g) * e.slant)));
    const GeVector3 major_direction = make_unit_vector(s.major_axis);
    const GeVector3 towards_apex = make_unit_vector(f.apex.Subtract(foot));
    e.radial = make_unit_vector(p.Subtract(foot));
    e.theta = get_angle_in_plane(major_direction, towards_apex.Cross(major_direction), e.radial, conical_tolerance);
    return e;
}

struct Polar {
    double angle = 0.0;
    double radius = 0.0;
};

// The developed angle from the major-axis generator and the developed
// distance from the apex of the end e, taken at the angle theta about the
// axis.
Polar develop_end(const ConeEnd& e, double theta, const EllipticConeFrame& f, const ConicalDevelopState& s)
{
    Polar polar;
    polar.angle = generator_developed_angle(theta, f, s);
    polar.radius = e.slant + f.neutral_slant_shift;
    return polar;
}

// The developed angle measured from the generator through the reference point.
double from_start(double psi, const EllipticConeFrame& f, const ConicalDevelopState& s)
{
    if (s.start_angle == 0.0)
        return psi;
    return get_wrapped_difference(psi, f.start_developed_angle, q1(f), q2(f), q3(f), f.full_turn_angle);
}

// A face point developed at its own angle about the axis, without the
// seam rules of pass 2.
Polar develop_point(const ConeEnd& e, const EllipticConeFrame& f, const ConicalDevelopState& s)
{
    Polar polar = develop_end(e, e.theta, f, s);
    polar.angle = from_start(polar.angle, f, s);
    return polar;
}

// Two face points developed for the completion; an end at the apex lies on
// the other end's generator.
void develop_pair(const ConeEnd& e1, const ConeEnd& e2, const EllipticConeFrame& f, const ConicalDevelopState& s,
                  GePoint4& q1, GePoint4& q2)
{
    Polar d1 = e1.at_apex ? Polar() : develop_point(e1, f, s);
    Polar d2 = e2.at_apex ? Polar() : develop_point(e2, f, s);
    if (e1.at_apex)
        d1.angle = d2.angle;
    if (e2.at_apex)
        d2.angle = d1.angle;
    q1 = make_circle_point(d1.radius, d1.angle);
    q2 = make_circle_point(d2.radius, d2.angle);
}

}  // namespace

bool make_elliptic_cone_frame(ConicalDevelopState& s, EllipticConeFrame& f)
{
    const auto* cone = dynamic_cast<const GeConicalSurface*>(s.surface);
    if (cone == nullptr || !cone->GetApex(f.apex))
        return false;
    const double major = s.major_axis.Length();
    f.half_angle = std::fabs(ge::half_pi - snap_quarter_angle(std::acos(std::clamp(s.sine, -1.0, 1.0))));
    f.apex_axis = make_unit_vector(s.centre.Subtract(f.apex));
    f.apex_height = snap_to_zero(s.centre.DistanceTo(f.apex));
    if (f.half_angle <= conical_tolerance || f.apex_height <= 0.0)
        return false;
    f.minor_half_angle = get_elliptic_cone_quarter_chord_angle(s.major_axis, s.radius_ratio, f.apex_height);
    f.quarter_angle =
        get_elliptic_cone_quarter_angle(f.apex_height, major, major * s.radius_ratio, elliptic_cone_steps_per_turn);
    f.full_turn_angle = 4.0 * f.quarter_angle;
    s.sector_angle = f.full_turn_angle;
    s.developed_length = 0.0;

    s.start_angle = get_point_angle_on_elliptic_cone(s.reference_point, s.centre, s.axis, s.major_axis, f.apex);
    if (std::fabs(s.start_angle - ge::two_pi) < conical_tolerance)
        s.start_angle = 0.0;
    f.start_developed_angle = s.start_angle != 0.0 ? generator_developed_angle(s.start_angle, f, s) : 0.0;
    return true;
}

void develop_elliptic_cone_segment(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& f,
                                   ConicalDevelopState& s, bool chord, int curve_number)
{
    const int tag = chord ? curve_number : 0;
    const double sector = f.full_turn_angle;
    ConeEnd e1 = locate(p1, f, s);
    ConeEnd e2 = locate(p2, f, s);
    if (e1.at_apex && e2.at_apex)
        return;
    if (e1.at_apex) {
        e1 = e2;
        e1.at_apex = true;
    } else if (e2.at_apex) {
        e2 = e1;
        e2.at_apex = true;
    }
    const double theta1 = apply_seam_rule(e1.theta, s);
    const double theta2 = apply_seam_rule(e2.theta, s);
    const double delta1 = apply_seam_rule(get_angle_difference(theta1, s.start_angle, conical_tolerance), s);
    const double delta2 = apply_seam_rule(get_angle_difference(theta2, s.start_angle, conical_tolerance), s);

    const bool differs = std::fabs(delta1 - delta2) >= conical_tolerance;
    const bool direct = !differs || is_angle_equal_to_difference(e1.radial, e2.radial, delta1, delta2, 1e-5);

    auto developed = [&](const ConeEnd& e, double theta) {
        Polar polar = develop_end(e, theta, f, s);
        if (s.start_angle != 0.0)
            polar.angle = choose_seam_value_fixed(from_start(polar.angle, f, s), s.pass, s.full_turn ? 1 : 0,
                                                  s.touches_end ? 1 : 0, s.touches_start ? 1 : 0, sector);
        if (e.at_apex)
            polar.radius = 0.0;
        return polar;
    };
    const Polar d1 = developed(e1, theta1);
    const Polar d2 = developed(e2, theta2);
    const GePoint4 flat1 = make_circle_point(d1.radius, d1.angle);
    const GePoint4 flat2 = make_circle_point(d2.radius, d2.angle);
    const auto on_edge = [&](double psi) {
        return std::fabs(psi) < conical_tolerance || std::fabs(psi - sector) < conical_tolerance;
    };

    if (direct) {
        append_direct_chord(p1, p2, flat1, flat2, !differs && (on_edge(d1.angle) || on_edge(d2.angle)), sector, tag, s);
        return;
    }

    // The chord crosses the cut: it leaves through the far edge and comes
    // back through the start edge at the same distance from the apex.
    const bool first_high = d1.angle > d2.angle;
    const Polar& high = first_high ? d1 : d2;
    const Polar& low = first_high ? d2 : d1;
    append_cut_chord({first_high ? p1 : p2, high.radius, high.angle}, {first_high ? p2 : p1, low.radius, low.angle},
                     within_conical_tolerance(high.angle, sector),
                     within_conical_tolerance(low.angle, 0.0) || within_conical_tolerance(low.angle, sector), sector,
                     tag, s);
}

bool develop_elliptic_cone_ruling(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& f,
                                  const ConicalDevelopState& s, GePoint4& q1, GePoint4& q2)
{
    const ConeEnd e1 = locate(p1, f, s);
    const ConeEnd e2 = locate(p2, f, s);
    if (e1.at_apex || e2.at_apex)
        return false;
    const double delta1 = get_angle_difference(e1.theta, s.start_angle, conical_tolerance);
    const double delta2 = get_angle_difference(e2.theta, s.start_angle, conical_tolerance);
    if (std::fabs(delta1) < conical_tolerance || std::fabs(delta1 - ge::two_pi) < conical_tolerance ||
        std::fabs(delta2 - delta1) >= conical_tolerance)
        return false;
    develop_pair(e1, e2, f, s, q1, q2);
    return true;
}

void develop_elliptic_cone_point_pair(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& f,
                                      const ConicalDevelopState& s, GePoint4& q1, GePoint4& q2)
{
    develop_pair(locate(p1, f, s), locate(p2, f, s), f, s, q1, q2);
}
