/*
 * Develops segments, coaxial arcs and full circles of a circular cone into a flat sector about the
 * origin, measuring on the neutral surface rather than on the face itself. A point is first
 * described by its angle about the axis, its neutral radius and its slant distance; the flat angle
 * is then the axis angle times radius over slant. make_cone_frame has to succeed first, as
 * everything else divides by or projects with its half angle. The segment, arc and circle stages
 * store the sector angle in the state before adding curves, while the bend line and point
 * functions only read the state.
 */
#include "unfold/conical/cone_stages.h"

#include <cmath>
#include <memory>

#include "unfold/conical/cone_compensation.h"
#include "unfold/conical/cone_cut_chord.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/developed_loop_lines.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Angle 0 and a full turn are the same generator, so both ends of the range count as the cut.
bool on_cut(double angle)
{
    return within_conical_tolerance(angle, 0.0) || within_conical_tolerance(angle, ge::two_pi);
}

// The neutral surface of the sheet: a circle of the face of radius rho about
// the axis point f moves to radius rho' and along the axis; the apex moves
// with it. Its slant distance from the neutral apex.
struct NeutralSurface {
    GePoint4 apex;
    double base_radius = 0.0;
    GePoint4 base_centre;
};

double neutral_radius(double rho, const ConeFrame& frame, const ConicalDevelopState& s)
{
    // The offset is taken along the surface normal, whose radial part is the cosine of the half
    // angle.
    return rho + cone_neutral_offset(s) * std::cos(frame.half_angle);
}

NeutralSurface neutral_surface(const ConeFrame& frame, const ConicalDevelopState& s)
{
    const double a = frame.half_angle;
    const double big_r = s.major_axis.Length();
    NeutralSurface m;
    m.base_radius = neutral_radius(big_r, frame, s);
    // With a half angle of 45 degrees, radius 10 and offset 1, the neutral radius is 10.707 and
    // moved is -0.707. The base centre then shifts 0.707 towards the apex and the apex 1.414 away
    // from the base, which keeps the half angle: the new height is 10.707 too.
    const double moved = big_r - m.base_radius;
    m.base_centre = s.centre.AddVector(frame.apex_axis.Scaled(moved * std::tan(a)));
    m.apex = frame.apex.AddVector(frame.apex_axis.Scaled(moved / (std::cos(a) * std::sin(a))));
    return m;
}

// Slant distance of the neutral circle made from the face circle (rho, f).
double neutral_slant(double rho, const GePoint4& f, const NeutralSurface& m, const ConeFrame& frame,
                     const ConicalDevelopState& s)
{
    // The foot shifts along the axis by the same rule as the base centre in neutral_surface, so
    // every section stays on the one neutral cone.
    const double r = neutral_radius(rho, frame, s);
    const GePoint4 fc = f.AddVector(frame.apex_axis.Scaled((rho - r) * std::tan(frame.half_angle)));
    const double h = fc.DistanceTo(m.apex);
    return std::sqrt(h * h + r * r);
}

// The angle about the axis (seen from the base towards the apex) from the
// major-axis direction, and the point's neutral radius and slant.
ConePosition raw_position(const GePoint4& p, const ConeFrame& frame, const ConicalDevelopState& s)
{
    // The point is split into a distance from the axis and a foot on it. At distance 2 from the
    // apex and 30 degrees off the axis, rho is 1 and the foot lies 1.732 along the axis.
    const GeVector3 to_p = p.Subtract(frame.apex);
    const double length = to_p.Length();
    const double phi = frame.apex_axis.GetAngle(to_p.Normalized(), conical_tolerance);
    const double rho = length * std::sin(phi);
    const GePoint4 foot = frame.apex.AddVector(frame.apex_axis.Scaled(length * std::cos(phi)));
    ConePosition position;
    position.radius = neutral_radius(rho, frame, s);
    position.slant = neutral_slant(rho, foot, neutral_surface(frame, s), frame, s);
    position.radial = p.Subtract(foot).Normalized();
    // The negated axis points towards the apex, the direction develop_cone_coaxial_arc also turns
    // about; the two must agree or lines and arcs would not meet in the flat loop.
    position.angle =
        s.major_axis.Normalized().GetSignedAngle(position.radial, frame.apex_axis.Negated().Normalized(), 1e-12);
    return position;
}

double developed_angle(const ConePosition& p, double sector_angle)
{
    // A full turn returns the stored sector angle itself, so such a point lies exactly on the far
    // edge instead of a rounding error beside it. The slant test below keeps a point at the
    // neutral apex from dividing by zero.
    if (within_conical_tolerance(p.angle, ge::two_pi))
        return sector_angle;
    return p.slant > 0.0 ? p.angle * p.radius / p.slant : 0.0;
}

}  // namespace

// Use the frame only when this returns true, since a failure can leave it partly filled. A half
// angle near zero is refused because neutral_surface divides by its sine.
bool make_cone_frame(const ConicalDevelopState& s, ConeFrame& frame)
{
    const auto* cone = dynamic_cast<const GeConicalSurface*>(s.surface);
    if (cone == nullptr || !cone->GetApex(frame.apex))
        return false;
    // A sine of 0.5 gives an arc cosine of 60 degrees and so a half angle of 30. The absolute
    // value drops the sign; which way the cone opens is held by apex_axis alone.
    frame.half_angle = std::fabs(ge::half_pi - snap_quarter_angle(std::acos(s.sine)));
    frame.apex_axis = make_unit_vector(s.centre.Subtract(frame.apex));
    frame.apex_height = snap_to_zero(s.centre.DistanceTo(frame.apex));
    return frame.half_angle > conical_tolerance && frame.apex_height > 0.0;
}

double cone_sector_angle(const ConeFrame& frame, const ConicalDevelopState& s)
{
    const NeutralSurface m = neutral_surface(frame, s);
    const double h = m.apex.DistanceTo(m.base_centre);
    // Radius over slant is the sine of the half angle, so a half angle of 30 degrees gives a
    // sector of 180 degrees.
    return ge::two_pi * m.base_radius / std::sqrt(h * h + m.base_radius * m.base_radius);
}

ConePosition place_cone_point(const GePoint4& p, const ConeFrame& frame, const ConicalDevelopState& s)
{
    ConePosition position = raw_position(p, frame, s);
    // Turns the angle from one measured off the major axis into one measured off the start
    // generator, which becomes polar angle 0 in the flat. Radius and slant do not depend on it.
    position.angle = get_angle_difference(position.angle, s.start_angle, conical_tolerance);
    return position;
}

GePoint4 cone_flat_point(const ConePosition& position)
{
    const double psi = position.slant > 0.0 ? position.angle * position.radius / position.slant : 0.0;
    return make_circle_point(position.slant, psi);
}

void develop_cone_segment(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame, ConicalDevelopState& s,
                          bool chord, int curve_number)
{
    const int tag = chord ? curve_number : 0;
    // Stored before any curve is added, because map_sector_points reads the sector angle from the
    // state.
    s.sector_angle = cone_sector_angle(frame, s);
    const double sector = s.sector_angle;
    ConePosition c1 = raw_position(p1, frame, s);
    ConePosition c2 = raw_position(p2, frame, s);
    // The seam rule runs again after the subtraction, because taking off the start angle can newly
    // produce a value at 0 or a full turn.
    for (ConePosition* c : {&c1, &c2})
        c->angle =
            apply_seam_rule(get_angle_difference(apply_seam_rule(c->angle, s), s.start_angle, conical_tolerance), s);

    const bool same_generator = std::fabs(c1.angle - c2.angle) < conical_tolerance;
    // Compares the real angle between the radial directions with the difference of the cut angles.
    // Ends at 10 and 60 degrees give 50 for both and are direct; ends at 10 and 350 are 20 apart
    // but differ by 340, so the short way between them passes the cut.
    const bool direct = same_generator || is_angle_equal_to_difference(c1.radial, c2.radial, c1.angle, c2.angle, 1e-5);
    const GePoint4 d1 = make_circle_point(c1.slant, developed_angle(c1, sector));
    const GePoint4 d2 = make_circle_point(c2.slant, developed_angle(c2, sector));

    if (direct) {
        append_direct_chord(p1, p2, d1, d2, same_generator && (on_cut(c1.angle) || on_cut(c2.angle)), sector, tag, s);
        return;
    }

    // The segment crosses the cut: it leaves through the far edge and comes
    // back through the start edge at the same distance from the apex.
    const bool first_high = c1.angle > c2.angle;
    // The end with the larger angle is the one near the far edge, whichever way the segment runs.
    // Each face point must travel with its own radius and angle, or the images recorded in pass 2
    // would be swapped.
    const ConePosition& hi = first_high ? c1 : c2;
    const ConePosition& lo = first_high ? c2 : c1;
    const double psi_hi = hi.radius * hi.angle / hi.slant;
    const double psi_lo = lo.radius * lo.angle / lo.slant;
    append_cut_chord({first_high ? p1 : p2, hi.slant, psi_hi}, {first_high ? p2 : p1, lo.slant, psi_lo},
                     within_conical_tolerance(hi.angle, ge::two_pi), on_cut(lo.angle), sector, tag, s);
}

void develop_cone_coaxial_arc(const GeArc& arc, const ConeFrame& frame, ConicalDevelopState& s)
{
    const double rho = arc.GetRadius();
    const GePoint4 centre = arc.GetCentre();
    const NeutralSurface m = neutral_surface(frame, s);
    s.sector_angle = cone_sector_angle(frame, s);
    const double sector = s.sector_angle;
    const double slant = neutral_slant(rho, centre, m, frame, s);
    // All points of a coaxial arc share one slant, so a single factor turns angles about the axis
    // into flat angles.
    const double scale = neutral_radius(rho, frame, s) / slant;

    const GeVector3 towards_apex = frame.apex.Subtract(centre).Normalized();
    const GeVector3 mu = s.major_axis.Normalized();
    const GeVector3 across = towards_apex.Cross(mu).Normalized();
    const GePoint4 a0 = arc.ComputeStartPoint();
    const GePoint4 a1 = arc.ComputeEndPoint();
    auto angle_from_cut = [&](const GePoint4& p) {
        const double theta =
            apply_seam_rule(get_angle_in_plane(mu, across, p.Subtract(centre).Normalized(), conical_tolerance), s);
        return apply_seam_rule(get_angle_difference(theta, s.start_angle, conical_tolerance), s);
    };
    const double d0 = angle_from_cut(a0);
    const double d1 = angle_from_cut(a1);

    // The flat arc runs counter-clockwise: follow the face's arc in the
    // sense that turns about the axis towards the apex.
    GeVector3 normal;
    arc.GetNormal(normal);
    // If the arc's normal points away from the apex it runs the other way round, so its ends are
    // exchanged for drawing.
    const bool forward = normal.Normalized().IsEqual(towards_apex, ge::point_tol);
    const double d_from = forward ? d0 : d1;
    const double d_to = forward ? d1 : d0;
    double f_from = d_from * scale;
    double f_to = d_to * scale;

    auto append_arc = [&](double from, double to) {
        s.developed_loop->AddCurve(std::make_unique<GeArc>(GePoint4(), slant, GeVector3(0.0, 0.0, 1.0), from, to));
    };
    // A start angle above the end angle means the arc passes the cut. With a scale of 0.5 and a
    // sector of 180 degrees, an arc from 300 to 60 degrees becomes the flat pieces 0 to 30 and 150
    // to 180.
    if (d_to - d_from >= 0.0) {
        append_arc(f_from, f_to);
    } else if (!(std::fabs(d_to) < conical_tolerance) && !(std::fabs(d_from - ge::two_pi) < conical_tolerance)) {
        append_arc(0.0, f_to);
        append_arc(f_from, sector);
    } else {
        // An end at 0 was reached by coming up to the cut, so it belongs on the far edge: 300 to 0
        // degrees is one piece, 150 to 180. Likewise a start at a full turn begins again at 0. The
        // flat end is moved as well, so the recorded image matches the curve drawn.
        if (std::fabs(d_to) < conical_tolerance) {
            append_arc(f_from, sector);
            f_to = sector;
        }
        if (std::fabs(d_from - ge::two_pi) < conical_tolerance) {
            append_arc(0.0, f_to);
            f_from = 0.0;
        }
    }
    // Undoes the exchange of ends, so that a0 and a1 are paired with their own images.
    const double f0 = forward ? f_from : f_to;
    const double f1 = forward ? f_to : f_from;
    map_sector_points(a0, a1, make_circle_point(slant, f0), make_circle_point(slant, f1), s, true);
}

void develop_cone_circle(const GeCircle& circle, const ConeFrame& frame, ConicalDevelopState& s)
{
    s.sector_angle = cone_sector_angle(frame, s);
    const NeutralSurface m = neutral_surface(frame, s);
    const double rho = circle.GetRadius();
    const double slant = neutral_slant(rho, circle.GetCentre(), m, frame, s);
    double end = ge::two_pi * neutral_radius(rho, frame, s) / slant;
    // Radius over slant is the same for every section of the cone, so the end should equal the
    // sector angle; snapping removes the rounding left between them and closes the arc exactly on
    // the far edge.
    if (within_conical_tolerance(end, s.sector_angle))
        end = s.sector_angle;
    s.developed_loop->AddCurve(std::make_unique<GeArc>(GePoint4(), slant, GeVector3(0.0, 0.0, 1.0), 0.0, end));
}

bool develop_cone_bend_line(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame,
                            const ConicalDevelopState& s, GePoint4& q1, GePoint4& q2)
{
    const ConePosition c1 = place_cone_point(p1, frame, s);
    const ConePosition c2 = place_cone_point(p2, frame, s);
    // Testing the first point for the cut is enough, since the second must have the same angle
    // within the tolerance. On failure q1 and q2 are left untouched.
    if (on_cut(c1.angle) || std::fabs(c1.angle - c2.angle) > conical_tolerance)
        return false;
    q1 = cone_flat_point(c1);
    q2 = cone_flat_point(c2);
    return true;
}

void develop_cone_points(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame, const ConicalDevelopState& s,
                         GePoint4& q1, GePoint4& q2)
{
    // The points are placed independently, so they may lie on different generators, and nothing is
    // refused here as it is for a bend line.
    q1 = cone_flat_point(place_cone_point(p1, frame, s));
    q2 = cone_flat_point(place_cone_point(p2, frame, s));
}
