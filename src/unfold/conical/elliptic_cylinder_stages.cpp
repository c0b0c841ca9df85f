/*
 * Develops the curves of an elliptical cylinder's face, where equal angles do not give equal
 * lengths, so x has to be measured as arc length on the section that make_elliptic_section derives
 * from the state. Placing a point is the common step: segments and open section arcs do it with
 * the seam rules, bend lines and point pairs without. Segments and arcs then append lines to the
 * state's developed loop, split where they pass the cut, and map the caller's points in pass 2.
 * Bend lines and point pairs just return flat points and leave the state unchanged.
 */
#include "unfold/conical/elliptic_cylinder_stages.h"

#include <cmath>
#include <memory>

#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/developed_loop_lines.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/ellipse_lengths.h"
#include "unfold/construction/ellipse_measures.h"
#include "unfold/construction/mapped_points.h"
#include "unfold/construction/measure_side.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Tests the developed length, not the angle, so the far side of the cut is the perimeter here and
// not 2pi.
bool on_cut(double x, double length) { return within_conical_tolerance(x, 0.0) || within_conical_tolerance(x, length); }

// Arc length on the middle surface's section from the major vertex to the
// point at polar angle theta of the face's base ellipse. face_radius: the
// point's own distance from the axis, taken when the ellipse agrees.
double section_length(double theta, double face_radius, const EllipticSection& e, const ConicalDevelopState& s)
{
    const double a = s.major_axis.Length();
    const double b = a * s.radius_ratio;
    double polar = get_ellipse_polar_radius(s.major_axis, s.radius_ratio, theta);
    // The measured radius replaces the computed one when the two agree, so the offset starts from
    // the point itself. A negative face_radius means there is no point to measure, as for the
    // start angle.
    if (face_radius >= 0.0 && within_conical_tolerance(polar, face_radius))
        polar = face_radius;
    const double tangent = get_ellipse_tangent_angle(polar, theta, a, b);
    double phi = 0.0;
    double rho = 0.0;
    // The point is moved from the face's ellipse to the middle surface's, which changes its polar
    // angle as well as its radius; phi and rho are then turned into the ellipse parameter u that
    // the arc length is counted in.
    offset_ellipse_point(polar, theta, a, b, e.major, e.minor, 0.0, tangent, s.thickness, s.measure_side, phi, rho);
    const double u = map_ellipse_angle_to_circle(rho, phi, e.major);
    return get_ellipse_arc_length(e.major, e.minor, u, elliptic_steps_per_turn, e.quarter, 2.0 * e.quarter,
                                  3.0 * e.quarter, e.perimeter);
}

// Pass 2: the images qa, qb of pa, pb go to the caller's list.
void map_points(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb, double length,
                ConicalDevelopState& s)
{
    if (s.pass != 2)
        return;
    replace_mapped_points(s.points_to_map.GetSize(), no_point_marker, s.points_to_map, s.mapped_points, pa, pb, qa, qb,
                          s.wrap_shifted ? 1 : 0, s.shifted_end_points, GePointArray(), 0.0, length, 0, 1);
}

GePoint4 flat(double x, double y) { return {x, y, 0.0}; }

// Height of a section's centre e along the axis from the base plane.
double section_height(const GePoint4& e, const ConicalDevelopState& s)
{
    // Returns before the offset is normalized, since a centre in the base plane gives no direction
    // to compare with the axis.
    if (e.AsVector().IsEqual(s.centre, ge::point_tol))
        return 0.0;
    const GeVector3 offset = e.Subtract(s.centre);
    const double h = snap_to_zero(offset.Length());
    return offset.Normalized().IsEqual(s.axis.Negated(), ge::point_tol) ? -h : h;
}

// Both ends of a bend line or pair, without the seam rules; the angles are
// measured from the cut.
void place_pair(const GePoint4& p1, const GePoint4& p2, const EllipticSection& e, const ConicalDevelopState& s,
                EllipticPosition& c1, EllipticPosition& c2)
{
    c1 = elliptic_cylinder_position(p1, e, s, false);
    c2 = elliptic_cylinder_position(p2, e, s, false);
}

}  // namespace

EllipticSection make_elliptic_section(const ConicalDevelopState& s)
{
    EllipticSection e;
    e.major = get_measure_side_radius(s.major_axis, s.thickness, s.measure_side);
    e.minor = get_measure_side_minor_radius(s.major_axis, s.radius_ratio, s.thickness, s.measure_side);
    e.quarter = get_ellipse_quarter_length(e.major, e.minor, elliptic_steps_per_turn);
    // Built from the quarter rather than measured separately, so the quarter marks passed to the
    // length helpers add up to the same full turn.
    e.perimeter = 4.0 * e.quarter;
    return e;
}

EllipticPosition elliptic_cylinder_position(const GePoint4& p, const EllipticSection& e, const ConicalDevelopState& s,
                                            bool seam_rules)
{
    EllipticPosition position;
    const GeVector3 from_centre = p.Subtract(s.centre);
    const double d = from_centre.Length();
    double r = 0.0;
    if (d >= conical_tolerance) {
        // The angle to the axis splits the distance into radius and height: for d = 5 and cos g =
        // 0.6, r is 4 and y is 3. Beyond a right angle the cosine turns negative and gives y its
        // sign.
        const double g = snap_quarter_angle(make_unit_vector(from_centre).GetAngle(s.axis, conical_tolerance));
        r = std::sin(g) * d;
        position.y = within_conical_tolerance(g, ge::half_pi) ? 0.0 : snap_to_zero(std::cos(g) * d);
    }
    const GePoint4 foot = s.centre.AddVector(s.axis.Scaled(position.y));
    const GeVector3 mu = s.major_axis.Normalized();
    const GeVector3 nu = s.axis.Cross(mu).Normalized();
    position.radial = p.Subtract(foot).Normalized();
    // A point on the axis has no direction around it, so its angle is set to 0.
    double theta = r >= conical_tolerance ? get_angle_in_plane(mu, nu, position.radial, conical_tolerance) : 0.0;
    if (seam_rules)
        theta = apply_seam_rule(theta, s);
    position.angle = theta;

    const double length = section_length(theta, r, e, s);
    // With the cut at the major vertex the arc length already is x, and the seam rule has been
    // applied through theta.
    if (s.start_angle == 0.0) {
        position.x = length;
        return position;
    }
    const double start = section_length(s.start_angle, -1.0, e, s);
    // Lengths count from the major vertex, so the cut's own length is taken off and the result
    // wrapped: with a perimeter of 40 and the cut at 30, a point at 5 lies at x = 15. A point on
    // the cut may come out at either edge, which the seam choice below settles.
    position.x = get_wrapped_difference(length, start, e.quarter, 2.0 * e.quarter, 3.0 * e.quarter, e.perimeter);
    if (seam_rules)
        position.x = choose_seam_value(position.x, s.pass, s.full_turn ? 1 : 0, s.touches_end ? 1 : 0,
                                       s.touches_start ? 1 : 0, e.perimeter, conical_tolerance);
    return position;
}

void develop_elliptic_cylinder_segment(const GePoint4& p1, const GePoint4& p2, const EllipticSection& e,
                                       ConicalDevelopState& s, bool chord, int curve_number)
{
    const int tag = chord ? curve_number : 0;
    const double length = e.perimeter;
    const EllipticPosition c1 = elliptic_cylinder_position(p1, e, s, true);
    const EllipticPosition c2 = elliptic_cylinder_position(p2, e, s, true);
    // These angles from the cut decide whether the chord crosses it; the lines themselves are
    // drawn from the arc lengths in c1 and c2.
    const double d1 = apply_seam_rule(get_angle_difference(c1.angle, s.start_angle, conical_tolerance), s);
    const double d2 = apply_seam_rule(get_angle_difference(c2.angle, s.start_angle, conical_tolerance), s);
    const bool ruling = within_conical_tolerance(d1, d2);
    const bool direct = ruling || is_angle_equal_to_difference(c1.radial, c2.radial, d1, d2, 1e-5);
    const GePoint4 q1 = flat(c1.x, c1.y);
    const GePoint4 q2 = flat(c2.x, c2.y);

    if (direct) {
        const bool on_seam = on_cut(c1.x, length) || on_cut(c2.x, length);
        // A generator on the cut is drawn just for an open face in pass 2. A tube gets its seam
        // edges at completion, so here its points are mapped without a line.
        if (!(ruling && on_seam) || (s.pass == 2 && !s.full_turn)) {
            append_developed_line(s, q1, q2, tag);
            map_points(p1, p2, q1, q2, length, s);
        } else if (s.pass == 2) {
            // A generator on the cut of a tube: its images go onto the edge
            // whose seam interval holds them.
            map_points(p1, p2, q1, q2, length, s);
            place_seam_points(s.points_to_map.GetSize(), s.points_to_map, s.mapped_points, p1, p2, q1, q2, ge::two_pi,
                              length, 0, s.start_seam_points, s.end_seam_points);
        }
        return;
    }

    // The chord crosses the cut: it leaves through x = L and comes back
    // through x = 0 at the height interpolated over the developed run.
    const bool first_high = c1.x >= c2.x;
    const GePoint4& pa = first_high ? p1 : p2;
    const GePoint4& pb = first_high ? p2 : p1;
    const GePoint4 a = first_high ? q1 : q2;
    const GePoint4 b = first_high ? q2 : q1;
    const double to_end = length - a.x;
    double phi = std::atan(std::fabs(a.y - b.y) / (b.x + to_end));
    if (a.y > b.y)
        phi = -phi;
    if (!within_conical_tolerance(a.x, length) && !on_cut(b.x, length)) {
        // With a perimeter of 60, a = (54, 8) and b = (3, 2), the run is 6 + 3 and the slope -2/3,
        // so yc = 4: the pieces are (54, 8) to (60, 4) and (0, 4) to (3, 2).
        const double yc = a.y + std::tan(phi) * to_end;
        append_developed_line(s, a, flat(length, yc), tag);
        append_developed_line(s, flat(0.0, yc), b, tag);
        map_points(pa, pb, a, b, length, s);
        return;
    }
    // An end already on the cut needs no split; it is moved to the edge next to the other end, so
    // the line does not run back across the pattern.
    if (within_conical_tolerance(a.x, length)) {
        append_developed_line(s, flat(0.0, a.y), b, tag);
        map_points(pa, pb, flat(0.0, a.y), b, length, s);
    }
    if (on_cut(b.x, length)) {
        append_developed_line(s, a, flat(length, b.y), tag);
        map_points(pa, pb, a, flat(length, b.y), length, s);
    }
}

void develop_elliptic_cylinder_full_section(const GePoint4& centre, const EllipticSection& e, ConicalDevelopState& s)
{
    const double h = section_height(centre, s);
    s.developed_loop->AddCurve(std::make_unique<GeLine>(flat(0.0, h), flat(e.perimeter, h)));
}

void develop_elliptic_cylinder_section_arc(const GePoint4& centre, const GePoint4& start, const GePoint4& end,
                                           bool forward, const EllipticSection& e, ConicalDevelopState& s)
{
    const double h = section_height(centre, s);
    const double length = e.perimeter;
    const double xs = elliptic_cylinder_position(start, e, s, true).x;
    const double xt = elliptic_cylinder_position(end, e, s, true).x;
    const GePoint4 at_start = flat(xs, h);
    const GePoint4 at_end = flat(xt, h);
    const GePoint4 start_edge = flat(0.0, h);
    const GePoint4 end_edge = flat(length, h);
    GePoint4 start_image = at_start;
    GePoint4 end_image = at_end;
    // The arc runs up in x when forward, down when backward; past the cut it
    // goes on from the other edge.
    const bool in_one_piece = forward ? xt >= xs : xt <= xs;
    // For a crossing arc these are the ends on either side of the cut, whichever way it turns.
    // With a perimeter of 60, forward from 50 to 10 gives 50 to 60 and 0 to 10; backward from 10
    // to 50 gives 10 to 0 and 60 to 50.
    const double leave = forward ? xs : xt;  // the end nearer x = L
    const double enter = forward ? xt : xs;  // the end nearer x = 0
    if (in_one_piece) {
        append_developed_line(s, at_start, at_end, 0);
    } else if (!within_conical_tolerance(enter, 0.0) && !within_conical_tolerance(leave, length)) {
        append_developed_line(s, at_start, forward ? end_edge : start_edge, 0);
        append_developed_line(s, forward ? start_edge : end_edge, at_end, 0);
    } else if (forward) {
        // The arc arrives at the cut from below x = L, so an end that reads 0 belongs on the end
        // edge.
        if (within_conical_tolerance(xt, 0.0)) {
            append_developed_line(s, at_start, end_edge, 0);
            end_image = end_edge;
        }
        if (within_conical_tolerance(xs, length)) {
            append_developed_line(s, start_edge, at_end, 0);
            start_image = start_edge;
        }
    } else {
        if (within_conical_tolerance(xs, 0.0)) {
            append_developed_line(s, end_edge, at_end, 0);
            start_image = end_edge;
        }
        if (within_conical_tolerance(xt, length)) {
            append_developed_line(s, at_start, start_edge, 0);
            end_image = start_edge;
        }
    }
    // The moved ends are passed on, so a mapped point coincides with the end of the line drawn for
    // it.
    map_points(start, end, start_image, end_image, length, s);
}

bool develop_elliptic_cylinder_ruling(const GePoint4& p1, const GePoint4& p2, const EllipticSection& e,
                                      const ConicalDevelopState& s, GePoint4& q1, GePoint4& q2)
{
    EllipticPosition c1;
    EllipticPosition c2;
    place_pair(p1, p2, e, s, c1, c2);
    const double d1 = get_angle_difference(c1.angle, s.start_angle, conical_tolerance);
    const double d2 = get_angle_difference(c2.angle, s.start_angle, conical_tolerance);
    // Testing d1 against the cut is enough, because the last condition requires d2 to match it. On
    // false, q1 and q2 are left as the caller passed them.
    if (within_conical_tolerance(d1, 0.0) || within_conical_tolerance(d1, ge::two_pi) ||
        !within_conical_tolerance(d1, d2))
        return false;
    q1 = flat(c1.x, c1.y);
    q2 = flat(c2.x, c2.y);
    return true;
}

void develop_elliptic_cylinder_point_pair(const GePoint4& p1, const GePoint4& p2, const EllipticSection& e,
                                          const ConicalDevelopState& s, GePoint4& q1, GePoint4& q2)
{
    EllipticPosition c1;
    EllipticPosition c2;
    // There is no crossing test here: two points on opposite sides of the cut get images near
    // opposite edges of the pattern.
    place_pair(p1, p2, e, s, c1, c2);
    q1 = flat(c1.x, c1.y);
    q2 = flat(c2.x, c2.y);
}
