/*
 * Lays the segments, cross-section arcs and circles of a circular cylinder's face flat as straight
 * lines in the shared state's developed loop. The ends of a segment or arc are first turned into
 * an angle from the cut and a height; these angles decide whether it stays whole or is split at
 * the edges x = 0 and x = L. The images of the ends then go to the point mapping, which acts in
 * pass 2. Pass 2 relies on the seam sides and developed length left by pass 1, so the order of the
 * passes matters.
 */
#include "unfold/conical/cylinder_stages.h"

#include <cmath>
#include <memory>

#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/developed_loop_lines.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/mapped_points.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Derived from the developed length at each call, so the radius follows when the end of pass 1
// resizes the development.
double neutral_radius(const ConicalDevelopState& s) { return s.developed_length / ge::two_pi; }

}  // namespace

bool is_on_cut(double angle)
{
    return within_conical_tolerance(angle, 0.0) || within_conical_tolerance(angle, ge::two_pi);
}

GePoint4 mirrored_in_x(const GePoint4& p) { return GePoint4(-p.x, p.y, p.z, p.w); }

CylinderPosition develop_cylinder_position(const GePoint4& p, const ConicalDevelopState& s)
{
    const GePlaneRef cross_section(s.centre, s.axis);
    GePoint4 pp;
    cross_section.ProjectPoint(pp, p, conical_tolerance);
    GePoint4 mp;
    cross_section.ProjectPoint(mp, s.centre.AddVector(s.major_axis), conical_tolerance);
    const GeVector3 u0 = mp.Subtract(s.centre).Normalized();
    CylinderPosition position;
    position.radial = pp.Subtract(s.centre).Normalized();
    double a = u0.GetSignedAngle(position.radial, s.axis, conical_tolerance);
    a = apply_seam_rule(a, s);
    // The rule is applied again because subtracting the start angle can bring a point onto the
    // cut: with the start angle at pi/2, a point at pi/2 becomes 0.
    position.angle = apply_seam_rule(get_angle_difference(a, s.start_angle, conical_tolerance), s);
    const GeVector3 along = p.Subtract(pp);
    position.axial = along.Length();
    // Below the tolerance the direction of this vector means nothing, so the sign test is skipped.
    if (position.axial >= conical_tolerance && !along.Normalized().IsEqual(s.axis, ge::point_tol))
        position.axial = -position.axial;
    return position;
}

GePoint4 cylinder_flat_point(double angle, double axial, const ConicalDevelopState& s)
{
    double x = neutral_radius(s) * angle;
    if (within_conical_tolerance(x, s.developed_length))
        x = s.developed_length;
    return {x, axial, 0.0};
}

void map_cylinder_points(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                         ConicalDevelopState& s)
{
    if (s.pass != 2)
        return;
    replace_mapped_points(s.points_to_map.GetSize(), no_point_marker, s.points_to_map, s.mapped_points, pa, pb, qa, qb,
                          s.wrap_shifted ? 1 : 0, s.shifted_end_points, GePointArray(), 0.0, s.developed_length, 0, 1);
}

void develop_cylinder_segment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& s, bool chord,
                              int curve_number)
{
    const int tag = chord ? curve_number : 0;
    const CylinderPosition c1 = develop_cylinder_position(p1, s);
    const CylinderPosition c2 = develop_cylinder_position(p2, s);
    const double d1 = c1.angle;
    const double d2 = c2.angle;
    const bool same_generator = within_conical_tolerance(d1, d2);
    // Two directions are at most pi apart, so a larger difference of developed angles means the
    // chord runs over the cut: 0.1 and 6.2 differ by 6.1, yet their directions are about 0.18
    // apart. The looser second tolerance keeps whole a chord that the first one narrowly misses.
    const bool direct = same_generator || is_angle_equal_to_difference(c1.radial, c2.radial, d1, d2, 1e-5) ||
                        is_angle_equal_to_difference(c1.radial, c2.radial, d1, d2, 1e-3);
    const GePoint4 q1 = cylinder_flat_point(d1, c1.axial, s);
    const GePoint4 q2 = cylinder_flat_point(d2, c2.axial, s);

    if (direct) {
        // In pass 1 a generator on the cut adds nothing. In pass 2 an open face needs it as an
        // edge, while a tube gets its seam edges at completion and would have them doubled by a
        // line here.
        const bool generator_on_cut = same_generator && (is_on_cut(d1) || is_on_cut(d2));
        if (!generator_on_cut) {
            append_developed_line(s, q1, q2, tag);
            map_cylinder_points(p1, p2, q1, q2, s);
        } else if (s.pass == 2 && !s.full_turn) {
            append_developed_line(s, q1, q2, tag);
            map_cylinder_points(p1, p2, q1, q2, s);
        } else if (s.pass == 2) {
            // A seam generator of a tube: its images go onto the start or
            // end edge, wherever pass 1 found its seam interval.
            map_cylinder_points(p1, p2, q1, q2, s);
            place_seam_points(s.points_to_map.GetSize(), s.points_to_map, s.mapped_points, p1, p2, q1, q2, ge::two_pi,
                              s.developed_length, 0, s.start_seam_points, s.end_seam_points);
        }
        return;
    }

    // The chord crosses the cut: it leaves through the end edge and comes
    // back through the start edge at the same height.
    const bool first_high = d1 >= d2;
    // From here the ends are sorted by angle, so the pieces run from high to low even when p1 is
    // the low end; the points are swapped too, so that each keeps its own image.
    const CylinderPosition& high = first_high ? c1 : c2;
    const CylinderPosition& low = first_high ? c2 : c1;
    const GePoint4& p_high = first_high ? p1 : p2;
    const GePoint4& p_low = first_high ? p2 : p1;
    const double ah = high.angle;
    const double al = low.angle;
    const double zh = high.axial;
    const double zl = low.axial;
    const double r = neutral_radius(s);
    const double dh = (ge::two_pi - ah) * r;
    const double dl = al * r;
    double phi = std::atan(std::fabs(zh - zl) / (dl + dh));
    if (zh > zl)
        phi = -phi;
    const double length = s.developed_length;
    const bool high_on_cut = within_conical_tolerance(ah, ge::two_pi);
    const bool low_on_cut = within_conical_tolerance(al, 0.0) || within_conical_tolerance(al, ge::two_pi);
    if (!high_on_cut && !low_on_cut) {
        // With L = 100, a high end at (90, 10) and a low end at (5, 25), the run over the cut is
        // 15 and the slope 1, so y = 20: the pieces are (90, 10) to (100, 20) and (0, 20) to (5,
        // 25).
        const double y = zh + dh * std::tan(phi);
        const GePoint4 high_flat(ah * r, zh, 0.0);
        const GePoint4 low_flat(dl, y + dl * std::tan(phi), 0.0);
        append_developed_line(s, high_flat, GePoint4(length, y, 0.0), tag);
        append_developed_line(s, GePoint4(0.0, y, 0.0), low_flat, tag);
        map_cylinder_points(p_high, p_low, high_flat, low_flat, s);
        return;
    }
    // A high end on the cut has no run left before the end edge, so the chord becomes one line
    // that starts at x = 0.
    if (high_on_cut) {
        const GePoint4 a(0.0, zh, 0.0);
        const GePoint4 b(dl, zl, 0.0);
        append_developed_line(s, a, b, tag);
        map_cylinder_points(p_high, p_low, a, b, s);
    }
    if (low_on_cut) {
        const GePoint4 a(ah * r, zh, 0.0);
        const GePoint4 b(length, zl, 0.0);
        append_developed_line(s, a, b, tag);
        map_cylinder_points(p_high, p_low, a, b, s);
    }
}

void develop_cylinder_cross_section_arc(const GeArc& arc, ConicalDevelopState& s)
{
    const GePoint4 start = arc.ComputeStartPoint();
    const GePoint4 end = arc.ComputeEndPoint();
    const CylinderPosition cs = develop_cylinder_position(start, s);
    const double ds = cs.angle;
    const double de = develop_cylinder_position(end, s).angle;
    const double z = cs.axial;
    const double length = s.developed_length;
    const double r = neutral_radius(s);
    GeVector3 normal;
    arc.GetNormal(normal);
    const bool positive = normal.Normalized().IsEqual(s.axis, ge::point_tol);

    const GePoint4 at_start(ds * r, z, 0.0);
    const GePoint4 at_end(de * r, z, 0.0);
    const GePoint4 start_edge(0.0, z, 0.0);
    const GePoint4 end_edge(length, z, 0.0);
    GePoint4 start_image = at_start;
    GePoint4 end_image = at_end;
    if (positive) {
        // Turning about the axis makes the angle rise, so a fall means the arc passed the cut.
        // With L = 100, an arc from x = 75 to x = 25 becomes 75 to 100 and 0 to 25.
        if (de >= ds) {
            append_developed_line(s, at_start, at_end, 0);
        } else if (!within_conical_tolerance(de, 0.0) && !within_conical_tolerance(ds, ge::two_pi)) {
            append_developed_line(s, at_start, end_edge, 0);
            append_developed_line(s, start_edge, at_end, 0);
        } else {
            // The end reads 0 although the arc reaches the cut from the high side, so line and
            // image both move to x = L; a split would leave an empty piece at the start edge.
            if (within_conical_tolerance(de, 0.0)) {
                append_developed_line(s, at_start, end_edge, 0);
                end_image = end_edge;
            }
            if (within_conical_tolerance(ds, ge::two_pi)) {
                append_developed_line(s, start_edge, at_end, 0);
                start_image = start_edge;
            }
        }
    } else {
        // Against the axis the cases run the other way: from x = 25 to x = 75 the pieces are 25 to
        // 0 and 100 to 75.
        if (de <= ds) {
            append_developed_line(s, at_start, at_end, 0);
        } else if (!within_conical_tolerance(ds, 0.0) && !within_conical_tolerance(de, ge::two_pi)) {
            append_developed_line(s, at_start, start_edge, 0);
            append_developed_line(s, end_edge, at_end, 0);
        } else {
            if (within_conical_tolerance(ds, 0.0)) {
                append_developed_line(s, end_edge, at_end, 0);
                start_image = end_edge;
            }
            if (within_conical_tolerance(de, ge::two_pi)) {
                append_developed_line(s, at_start, start_edge, 0);
                end_image = start_edge;
            }
        }
    }
    map_cylinder_points(start, end, start_image, end_image, s);
}

void develop_cylinder_circle(const GeCircle& circle, ConicalDevelopState& s)
{
    const GeVector3 offset = circle.GetCentre().Subtract(s.centre);
    double y = offset.Length();
    // The length carries no sign, so a centre on the far side of the base plane is recognised by
    // its angle to the axis.
    if (y >= conical_tolerance && offset.GetAngle(s.axis, conical_tolerance) >= ge::half_pi)
        y = -y;
    s.developed_loop->AddCurve(std::make_unique<GeLine>(GePoint4(0.0, y, 0.0), GePoint4(s.developed_length, y, 0.0)));
}
