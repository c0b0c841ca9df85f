/*
 * Replaces a corner vertex by an arc tangent to its two edges, solving first and changing topology
 * last. Each edge is read into a side, an arc or a line leaving the corner, and the pair goes to
 * the line solver here or to the arc solvers. The model-space solution then gives the outline of
 * the piece cut off, which is tested against the face's other edges. Only after that does
 * fillet_corner turn the points back into body coordinates and rebuild that piece of the loop in
 * one transaction. The caller's radius and solution are overwritten only on success.
 */
#include "features/corner_rounding.h"

#include "features/corner_face_index.h"
#include "features/corner_walk.h"
#include "features/fillet_arc_solvers.h"
#include "model/operations/model_queries.h"
#include "model/framework/model_options.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Serves as tolerance for lengths, radii, angles and the ellipse ratio alike, so a change here
// moves nearly every check below.
constexpr double fillet_zero = 1e-8;
constexpr double fillet_smallest_radius = 0.0001;
constexpr double straight_edge_tolerance = 0.05;
constexpr int fillet_intrusion_samples = 24;
// Segments of each arc of the cut-off piece's outline.
constexpr int cap_arc_segments = 48;
// The cut-off piece's box is widened by this before other edges' boxes are
// compared with it, so that an edge touching the piece is still sampled.
constexpr double cap_box_margin = 1e-6;

// Refuses NaN, infinities, negative values and anything under 1e-8, so a radius of zero is no
// fillet.
bool usable_radius(double radius) { return std::isfinite(radius) && radius >= 0.0 && std::abs(radius) >= fillet_zero; }

bool is_circular_arc_edge(const EDGE* edge)
{
    if (edge == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    // A closed circle starts and ends at one point, so it has no far end to measure a side to.
    if (is_equal(edge->start_pos(), edge->end_pos()))
        return false;
    const auto* curve = static_cast<const ELLIPSE*>(edge->geometry());
    // An ellipse that is not a circle fails here and is then judged by the straightness test, like
    // any other curve.
    return std::abs(curve->def().radius_ratio - 1.0) < fillet_zero;
}

bool is_straight_corner_edge(EDGE* edge)
{
    return edge != nullptr &&
           is_edge_straight(edge, straight_edge_tolerance, current_edge_tolerance_options().check_splines);
}

// The two straight edges at the corner in model space, solved.
bool solve_line_line(const SPAposition& corner1, const SPAvector& vector1, const SPAvector& vector2, double& radius,
                     double pull_back, bool round_as_shown, FilletSolution& s)
{
    const double l1 = vector1.len();
    const double l2 = vector2.len();
    if (l1 < fillet_zero || l2 < fillet_zero)
        return false;
    const SPAunit_vector d1 = normalise(vector1);
    const SPAunit_vector d2 = normalise(vector2);
    if (biparallel(d1, d2))
        return false;
    // Rounding can take the dot product slightly past 1, where acos would give NaN; the clamp
    // prevents that.
    const double theta = std::acos(std::clamp(d1 % d2, -1.0, 1.0));
    const double half_tan = std::tan(theta / 2.0);
    // A tangent point lies radius / tan(theta / 2) from the corner, which must not pass the
    // shorter edge less pull_back. At a right angle with edges of 10 and 6 and a pull_back of
    // 0.01, the largest radius is 5.99.
    const double largest = (std::min(l1, l2) - pull_back) * half_tan;
    double used = radius;
    if (used > largest || std::abs(used - largest) < fillet_zero) {
        used = largest;
        if (round_as_shown) {
            // The limit is formatted and parsed back so that the radius used equals the text the
            // user reads. With 60 degrees, a shorter edge of 10 and a pull_back of 0.01 the limit
            // is 5.7677, which two decimals turn into 5.77. If parsing fails, the unrounded limit
            // stays.
            double shown = largest;
            if (COptionsHolder::ParseDouble(COptionsHolder::FormatValue(largest, false, false), shown))
                used = shown;
            if (used <= fillet_smallest_radius)
                used = fillet_smallest_radius;
        }
    }
    // An edge no longer than pull_back gives a limit of zero or less. With rounding it has already
    // been lifted to 0.0001; without, it is refused here.
    if (!(used > 0.0))
        return false;
    const double k = used / half_tan;
    s.corner = corner1;
    s.first_tangent = corner1 + k * SPAvector(d1);
    s.second_tangent = corner1 + k * SPAvector(d2);
    const SPAunit_vector bisector = normalise(SPAvector(d1) + SPAvector(d2));
    // Corner, tangent point and centre form a right triangle with legs k and radius, so the centre
    // lies at the hypotenuse along the bisector: 7.07 for a right angle and radius 5.
    s.centre = corner1 + std::sqrt(k * k + used * used) * SPAvector(bisector);
    // This order of the cross product makes the turn from the first tangent to the second positive
    // and below pi, which the sweep calculations below rely on.
    s.normal = normalise((s.first_tangent - s.centre) * (s.second_tangent - s.centre));
    radius = used;
    return true;
}

// One edge of a corner in model space: an arc side for a circular arc,
// else the line from the corner to the far end.
struct CornerEdgeSide {
    bool arc = false;
    FilletArcSide arc_side;
    FilletLineSide line_side;
};

bool read_corner_edge(EDGE* edge, VERTEX* corner, const SPAtransf& to_model, CornerEdgeSide& side)
{
    bool corner_is_start = false;
    if (!is_edge_start_vertex(edge, corner, corner_is_start))
        return false;
    const SPAposition at = corner->position() * to_model;
    const SPAposition far = far_vertex(edge, corner_is_start)->position() * to_model;
    if (distance_to_point(at, far) < fillet_zero)
        return false;
    // Filled for arcs too, since solve_with_arcs takes the corner point from the first edge's line
    // side whatever its kind.
    side.line_side = {at, far};
    side.arc = is_circular_arc_edge(edge);
    if (!side.arc)
        return is_straight_corner_edge(edge);
    const ellipse& circle = static_cast<const ELLIPSE*>(edge->geometry())->def();
    // Turned so that leaving the corner along the arc is a positive turn.
    SPAvector normal = SPAvector(circle.normal) * to_model;
    // A reversed edge runs against its curve, and a corner at the edge's end is left against the
    // edge. When both hold, the two flips cancel.
    if (edge->sense() == REVERSED)
        normal = -normal;
    if (!corner_is_start)
        normal = -normal;
    const SPAposition centre = circle.centre * to_model;
    const SPAunit_vector m = normalise(normal);
    return make_arc_side(centre, m, at, turn_about(at - centre, far - centre, m), side.arc_side);
}

bool read_corner_sides(VERTEX* corner, EDGE* first, EDGE* second, CornerEdgeSide& one, CornerEdgeSide& two)
{
    // One transform, that of the body owning the corner, serves both edges, so the two sides share
    // one space.
    const SPAtransf to_model = get_owner_body_transf(corner);
    return read_corner_edge(first, corner, to_model, one) && read_corner_edge(second, corner, to_model, two);
}

// Points of the arc about the side's centre, turned from the corner by
// `from` to `to`.
void append_arc_points(const FilletArcSide& arc, double from, double to, std::vector<SPAposition>& points)
{
    const SPAvector u = arc.radius * SPAvector(arc.corner_radial);
    // Normal cross u is u turned a quarter positively, so growing angles go round the normal in
    // the same sense as turn_about.
    const SPAvector v = SPAvector(arc.normal) * u;
    for (int k = 0; k <= cap_arc_segments; ++k) {
        const double a = from + (to - from) * k / cap_arc_segments;
        points.push_back(arc.centre + std::cos(a) * u + std::sin(a) * v);
    }
}

// The boundary of the piece the fillet cuts off, as a closed polygon in
// model space: along the first edge from its tangent point to the corner,
// along the second to its tangent point, back along the fillet.
std::vector<SPAposition> corner_cap_outline(const CornerEdgeSide& one, const CornerEdgeSide& two,
                                            const FilletSolution& s)
{
    // The order of the points matters, as the winding test needs one unbroken trip round. Corner
    // and tangent points may appear twice where pieces join; the resulting zero-length sides add
    // nothing to the winding.
    std::vector<SPAposition> points;
    if (one.arc) {
        const FilletArcSide& a = one.arc_side;
        append_arc_points(a, turn_about(a.corner_radial, s.first_tangent - a.centre, a.normal), 0.0, points);
    } else {
        points.push_back(s.first_tangent);
        points.push_back(s.corner);
    }
    if (two.arc) {
        const FilletArcSide& a = two.arc_side;
        append_arc_points(a, 0.0, turn_about(a.corner_radial, s.second_tangent - a.centre, a.normal), points);
    } else {
        points.push_back(s.second_tangent);
    }
    FilletArcSide fillet;
    // Built with the first tangent as its zero angle, so running from sweep down to 0 goes from
    // the second tangent back to the first and closes the outline.
    if (make_arc_side(s.centre, s.normal, s.first_tangent, 0.0, fillet)) {
        const double sweep = turn_about(s.first_tangent - s.centre, s.second_tangent - s.centre, s.normal);
        append_arc_points(fillet, sweep, 0.0, points);
    }
    return points;
}

double distance_to_segment(const SPAposition& x, const SPAposition& a, const SPAposition& b)
{
    const SPAvector ab = b - a;
    const double length2 = ab % ab;
    // Clamping measures to the nearer end when the foot falls outside: for a segment from 0 to 10
    // and a point at 12 on its line, t is 1.2, becomes 1, and the distance is 2. A zero-length
    // segment counts as its point a.
    const double t = length2 > 0.0 ? std::clamp(((x - a) % ab) / length2, 0.0, 1.0) : 0.0;
    return distance_to_point(x, a + t * ab);
}

// Inside the closed polygon (winding about the normal) or on its boundary.
bool in_outline(const SPAposition& x, const std::vector<SPAposition>& outline, const SPAunit_vector& normal)
{
    // The signed angles under which the sides are seen add up to about 2 pi either way round for a
    // point inside and to about 0 outside, so pi separates the two.
    double winding = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SPAposition& a = outline[i];
        const SPAposition& b = outline[(i + 1) % n];
        // Tested before the angle is added, because from a point on a side its ends lie in
        // opposite directions and the sign of that angle is arbitrary.
        if (distance_to_segment(x, a, b) < fillet_zero)
            return true;
        const SPAvector ua = a - x;
        const SPAvector ub = b - x;
        winding += std::atan2((ua * ub) % SPAvector(normal), ua % ub);
    }
    return std::abs(winding) > std::numbers::pi;
}

// Another edge of the face reaching into the cut-off piece would be cut.
// Edges whose boxes miss the piece's box are passed over unsampled.
bool other_edge_in_cap(const CornerWalk& walk, const SPAtransf& to_model, const CornerEdgeSide& one,
                       const CornerEdgeSide& two, const FilletSolution& s)
{
    const std::vector<SPAposition> outline = corner_cap_outline(one, two, s);
    // Quick edge boxes are in body coordinates, so the outline is taken there for the box test;
    // sampled points later go the other way, into model space.
    const SPAtransf to_body = to_model.inverse();
    SPAbox cap_box;
    for (const SPAposition& p : outline)
        cap_box |= p * to_body;
    cap_box.enlarge(cap_box_margin);
    std::vector<EDGE*> edges;
    // If the edges can't be listed the answer is true, so the fillet is refused rather than made
    // unchecked.
    if (!face_edges_meeting_box(walk.face, cap_box, edges))
        return true;
    // The piece lies between the fillet's radius r0 and the corner's distance from the centre,
    // within the sweep. These cheap limits come first and the winding test last.
    const double r0 = distance_to_point(s.centre, s.first_tangent);
    const double reach = distance_to_point(s.centre, s.corner);
    const SPAvector towards_first = s.first_tangent - s.centre;
    const double sweep = turn_about(towards_first, s.second_tangent - s.centre, s.normal);
    std::vector<SPAposition> points;
    for (EDGE* e : edges) {
        if (e == walk.first_edge || e == walk.second_edge)
            continue;
        points.clear();
        sample_edge_points(e, fillet_intrusion_samples, points);
        for (SPAposition p : points) {
            p *= to_model;
            double h = distance_to_point(p, s.centre);
            if (h < fillet_zero)
                continue;
            // Values within tolerance of a limit are snapped onto it, so a point lying on the arc
            // or level with a tangent counts as inside; touching the piece is enough to refuse.
            if (std::abs(h - r0) < fillet_zero)
                h = r0;
            if (std::abs(h - reach) < fillet_zero)
                h = reach;
            double turn = turn_about(towards_first, p - s.centre, s.normal);
            if (turn < fillet_zero || std::abs(turn - 2.0 * std::numbers::pi) < fillet_zero)
                turn = 0.0;
            if (std::abs(turn - sweep) < fillet_zero)
                turn = sweep;
            if (h >= r0 && h <= reach && turn <= sweep && in_outline(p, outline, s.normal))
                return true;
        }
    }
    return false;
}

// The fillet of a corner with an arc edge.
bool solve_with_arcs(const CornerEdgeSide& one, const CornerEdgeSide& two, double radius, FilletSolution& s)
{
    SPAposition t1, t2, centre;
    bool solved = false;
    // The arc-line solver returns the line's tangent before the arc's, so t1 and t2 swap places
    // with the order of the edges. The radius goes in by value and is never adjusted for arcs.
    if (one.arc && two.arc)
        solved = solve_fillet_arc_arc(one.arc_side, two.arc_side, radius, t1, t2, centre);
    else if (one.arc)
        solved = solve_fillet_arc_line(one.arc_side, two.line_side, radius, corner_precision_unit(), t2, t1, centre);
    else
        solved = solve_fillet_arc_line(two.arc_side, one.line_side, radius, corner_precision_unit(), t1, t2, centre);
    if (!solved)
        return false;
    s.first_tangent = t1;
    s.second_tangent = t2;
    s.centre = centre;
    s.normal = normalise((t1 - centre) * (t2 - centre));
    s.corner = one.line_side.corner;
    // A zero normal means the tangent points and the centre lie on one line, which leaves no plane
    // for the arc.
    return !is_zero(SPAvector(s.normal));
}

}  // namespace

double corner_precision_unit()
{
    // Two decimals give 0.01; none, or a negative number, give 1. Without general options two
    // decimals are assumed.
    const int decimals = COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetLengthPrecision() : 2;
    if (decimals <= 0)
        return 1.0;
    double power = 1.0;
    for (int i = 0; i < decimals; ++i)
        power *= 10.0;
    return 1.0 / power;
}

bool compute_corner_fillet(VERTEX* corner, EDGE* first, EDGE* second, double& radius, FilletSolution& solution)
{
    if (corner == nullptr || first == nullptr || second == nullptr || !usable_radius(radius))
        return false;
    CornerEdgeSide one, two;
    if (!read_corner_sides(corner, first, second, one, two))
        return false;
    // Worked out in copies, because the solvers may change their arguments before they fail.
    FilletSolution s;
    double used = radius;
    if (one.arc || two.arc) {
        if (!solve_with_arcs(one, two, used, s))
            return false;
    } else {
        const SPAposition& c1 = one.line_side.corner;
        if (!solve_line_line(c1, one.line_side.far - c1, two.line_side.far - c1, used, corner_precision_unit(), true,
                             s))
            return false;
    }
    radius = used;
    solution = s;
    return true;
}

bool compute_fillet_line_line(const SPAposition& corner1, const SPAvector& vector1, const SPAposition& corner2,
                              const SPAvector& vector2, double& radius, FilletSolution& solution)
{
    if (!usable_radius(radius) || !is_equal(corner1, corner2))
        return false;
    // Here the limit keeps 0.0001 off the shorter line and is not rounded: lines of 10 and 6 at a
    // right angle turn a radius of 8 into 5.9999.
    FilletSolution s;
    double used = radius;
    if (!solve_line_line(corner1, vector1, vector2, used, fillet_smallest_radius, false, s))
        return false;
    radius = used;
    solution = s;
    return true;
}

bool fillet_corner(VERTEX* corner, double& radius, VERTEX*& first, VERTEX*& second, EDGE*& arc)
{
    first = nullptr;
    second = nullptr;
    arc = nullptr;
    if (!is_VERTEX(corner) || !usable_radius(radius))
        return false;
    CornerWalk walk;
    if (!find_corner_walk(corner, walk))
        return false;
    double used = radius;
    FilletSolution s;
    if (!compute_corner_fillet(corner, walk.first_edge, walk.second_edge, used, s))
        return false;
    const SPAtransf to_model = get_owner_body_transf(walk.body);
    // Read again because compute_corner_fillet hands back only the solution, while the outline
    // needs the sides themselves.
    CornerEdgeSide one, two;
    if (!read_corner_sides(corner, walk.first_edge, walk.second_edge, one, two) ||
        other_edge_in_cap(walk, to_model, one, two, s))
        return false;

    // The solution is in model space; the body keeps its own coordinates.
    const SPAtransf to_body = to_model.inverse();
    const SPAposition t1 = s.first_tangent * to_body;
    const SPAposition t2 = s.second_tangent * to_body;
    const SPAposition centre = s.centre * to_body;
    // Normalised again, as a transform with scaling would change its length.
    const SPAunit_vector normal = normalise(SPAvector(s.normal) * to_body);
    VERTEX* v1 = nullptr;
    VERTEX* v2 = nullptr;
    EDGE* made = nullptr;
    const outcome changed = api_run([&] {
        v1 = new VERTEX(new APOINT(t1));
        v2 = new VERTEX(new APOINT(t2));
        COEDGE* in = walk.first_coedge;
        COEDGE* out = walk.second_coedge;
        // Taken before the loop changes, for the comparison further down.
        const COEDGE* loop_start = walk.loop->start();
        move_corner_end(walk.first_edge, walk.corner_is_first_start, corner, v1);
        move_corner_end(walk.second_edge, walk.corner_is_second_start, corner, v2);
        // The major axis points at t1 and the ratio is 1, so the circle starts there and runs
        // positively about the normal to t2. That is why the edge is FORWARD from v1 to v2.
        auto* curve = new ELLIPSE(centre, normal, t1 - centre, 1.0);
        made = new EDGE(v1, v2, curve, FORWARD);
        auto* coedge = new COEDGE(made, FORWARD, in, out);
        coedge->set_loop(walk.loop);
        if (loop_start == in || loop_start == out)
            walk.loop->set_start(coedge);
        // Lost last, inside the transaction: a rollback gives it back.
        corner->lose();
    });
    if (!changed.ok())
        return false;
    // Reached only after the transaction has succeeded, with the three coedges in loop order: into
    // the arc, the arc, out of it.
    note_changed_coedges(walk.face, {walk.first_coedge, made->coedge(), walk.second_coedge});
    radius = used;
    first = v1;
    second = v2;
    arc = made;
    return true;
}
