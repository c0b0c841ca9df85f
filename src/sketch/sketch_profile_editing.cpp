// Editing a sketch profile: vertices, mid points, centres and radii. The
// operations change the profile arrays (and for line/arc conversions the
// outline's topology); callers push the profile into the outline with
// apply_to_Body or commit_Edit.

#include "sketch/sketch_feature.h"

#include "geometry/vector/polygon_tests.h"
#include "geometry/vector/vector_geometry.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/operations/sketch_profile_checks.h"
#include "model/operations/sketch_topology_edits.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "sketch/sketch_edit_refusals.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_profile_points.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/sketch_vertex_marks.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_binding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using sketch_profile_points::middle;
using sketch_profile_points::same_point;

const SPAvector plane_normal(0.0, 0.0, 1.0);
const SPAunit_vector plane_unit_normal(0.0, 0.0, 1.0);

// Compares the sine of the angle between ab and cd with the angular tolerance, so opposite
// directions count as parallel too. A side too short to have a direction also counts as parallel,
// which lets set_VertexPosition report a vertex dropped onto its neighbour.
bool parallel(const SPAposition& a, const SPAposition& b, const SPAposition& c, const SPAposition& d)
{
    const SPAvector u = b - a;
    const SPAvector v = d - c;
    const double lu = u.len();
    const double lv = v.len();
    if (lu <= SPAresabs || lv <= SPAresabs)
        return true;
    return std::fabs(u.x() * v.y() - u.y() * v.x()) / (lu * lv) <= SPAresnor;
}

// A quarter turn counterclockwise about z: (1, 0) becomes (0, 1).
SPAvector turned_left(const SPAvector& v) { return {-v.y(), v.x(), v.z()}; }

// A zero vector stays zero instead of dividing by zero. A point built as centre plus radius times
// this direction then falls on the centre.
SPAvector unit_or_zero(const SPAvector& v)
{
    const double l = v.len();
    return l > 0.0 ? (1.0 / l) * v : SPAvector(0.0, 0.0, 0.0);
}

// The point of the circle about the centre through start that lies on the
// chord's perpendicular bisector, on the side of the previous mid point.
SPAposition arc_MidPoint(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                         const SPAposition& previous)
{
    const SPAvector chord = end - start;
    if (chord.len() <= 0.0)
        return start;
    const SPAposition q = middle(start, end);
    const double r = distance_to_point(centre, start);
    const SPAvector towards = q - centre;
    // With the centre on the chord's middle there is no direction from one to the other, so half
    // the chord is turned instead. For a chord from (0, 0) to (10, 0) the choices are (5, 5) and
    // (5, -5).
    if (towards.len() <= SPAresabs) {
        const SPAvector half = 0.5 * chord;
        const SPAposition plus = centre + turned_left(half);
        const SPAposition minus = centre - turned_left(half);
        return distance_to_point(minus, previous) <= distance_to_point(plus, previous) ? minus : plus;
    }
    // plus lies on the chord's side of the centre and is the middle of the short arc, minus that
    // of the long one. For centre (0, 0) and ends (3, 4) and (3, -4) they are (5, 0) and (-5, 0).
    // The previous mid point decides, so an arc that runs the long way round goes on doing so.
    const SPAvector u = unit_or_zero(towards);
    const SPAposition plus = centre + r * u;
    const SPAposition minus = centre - r * u;
    return distance_to_point(plus, previous) <= distance_to_point(minus, previous) ? plus : minus;
}

bool is_finite(const SPAposition& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// Moves the centre b towards or away from a until the circles (a, ra) and
// (b, rb) meet with 0.01 to spare; false when they already met.
bool keep_circles_intersecting(const SPAposition& a, double ra, SPAposition& b, double rb)
{
    // A radius of 0 stands for a straight segment, which has no circle to meet.
    if (ra == 0.0 || rb == 0.0)
        return false;
    const SPAvector apart = b - a;
    const double d = apart.len();
    // With radii 5 and 3 the distance may run from 2.01 to 7.99. Centres 9 apart are brought to
    // 7.99, centres 1 apart are pushed to 2.01, and anything between is left alone.
    double wanted = 0.0;
    if (d > ra + rb - 0.01)
        wanted = ra + rb - 0.01;
    else if (d < std::fabs(ra - rb) + 0.01)
        wanted = std::fabs(ra - rb) + 0.01;
    else
        return false;
    // Centres that coincide leave no direction: move along x.
    const SPAvector towards = d > SPAresabs ? (1.0 / d) * apart : SPAvector(1.0, 0.0, 0.0);
    b = a + wanted * towards;
    return true;
}

double clamp_radius_to_neighbour(double radius, const SPAposition& centre, const SPAposition& other_centre,
                                 double other_radius)
{
    // The same 0.01 margin as in keep_circles_intersecting, but here the centres stay and the
    // radius gives way. With centres 10 apart and a neighbour of radius 4, the radius is held
    // between 6.01 and 13.99.
    const double d = distance_to_point(centre, other_centre);
    const double low = std::fabs(other_radius - d) + 0.01;
    const double high = d + other_radius - 0.01;
    if (radius < low)
        return low;
    if (radius > high)
        return high;
    return radius;
}

// Written with one decimal, trailing zeros dropped, and read back: the
// value a user sees.
double one_decimal(double r)
{
    // Writing and reading use the same locale, so the decimal separator survives the round trip.
    // 12.34 becomes 12.3.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", r);
    return std::strtod(text, nullptr);
}

}  // namespace

// Stores a vertex position and says whether the corners around it are proper ones. A false from
// the bad-input or duplicate tests leaves the positions as they were, but a false from the last
// test comes after the position is stored. Callers that ignore the result rely on that.
bool sketch_feature::set_VertexPosition(int vertex, const SPAposition& wanted, bool snap, bool reject_duplicates,
                                        bool update_snap_points, int snap_mask)
{
    const int n = count_;
    if (n <= 0 || !arrays_exist_)
        return false;
    if (!std::isfinite(wanted.x()) || !std::isfinite(wanted.y()) || !std::isfinite(wanted.z()))
        return false;
    // Wraps an index from either side, since % keeps the sign of its left operand: with four
    // vertices, -1 becomes 3 and 5 becomes 1.
    const int i = ((vertex % n) + n) % n;
    ensure_Capacity(n);
    SPAposition p = wanted;
    snap_point* used = nullptr;
    if (snap)
        p = snap_VertexPosition(i, wanted, snap_mask, used);
    // Duplicates are looked for at the snapped position, because snapping can put a vertex onto
    // another one that the wanted position missed. The test precedes the binding and the backup,
    // so that a refusal changes neither.
    if (reject_duplicates)
        for (int k = 0; k < n; ++k)
            if (k != i && same_point(positions_[static_cast<std::size_t>(k)], p))
                return false;
    // used is null when snapping is off or found no point. That is how a caller makes a vertex let
    // go of the point it was bound to.
    if (update_snap_points)
        bind_VertexSnapPoint(i, used);
    backup();
    positions_[static_cast<std::size_t>(i)] = p;
    // The corner test needs neighbours on both sides; one or two vertices have no corner to judge.
    if (n < 3)
        return true;
    const auto at = [&](int k) { return positions_[static_cast<std::size_t>(((k % n) + n) % n)]; };
    const SPAposition a = at(i - 1), b = at(i - 2), c = at(i + 1), d = at(i + 2);
    // Checks the corners at the previous vertex, at the next one and at the moved one. In the
    // square (0, 0), (10, 0), (10, 10), (0, 10), moving vertex 2 to (5, 5) puts it on the line
    // between its neighbours, and the result is false.
    return !(parallel(b, a, a, p) || parallel(c, d, p, c) || parallel(a, p, p, c));
}

// Moves a vertex and lets the arcs beside it follow with their radii unchanged. The vertex is
// first moved without binding, then each arc is refitted to its new ends, and the binding and the
// new centres are stored once all of them fit. If one cannot follow, the vertex goes back and the
// result is false.
bool sketch_feature::place_Vertex(int vertex, const SPAposition& p, bool snap, bool update_snap_points)
{
    if (!valid_vertex(vertex))
        return false;
    const int n = count_;
    const int arriving = (vertex + n - 1) % n;
    // The arcs beside the vertex as they run now, end to end through their
    // middles: what they keep when the vertex moves.
    struct RunningArc {
        int segment;
        SPAposition start, middle, end;
        double radius;
    };
    std::vector<RunningArc> arcs;
    // With a single vertex the arriving and the leaving segment are the same one, and it must not
    // be listed twice.
    for (const int s : {arriving, vertex})
        if (get_Radius(s) != 0.0 && (arcs.empty() || arcs.front().segment != s))
            arcs.push_back({s, get_VertexPosition(s), get_MidPoint(s), get_VertexPosition((s + 1) % n), get_Radius(s)});
    const SPAposition old = get_VertexPosition(vertex);
    // Where it lands, before anything is bound to where it lands.
    (void)set_VertexPosition(vertex, p, snap, false, false);
    const SPAposition landed = get_VertexPosition(vertex);
    std::vector<std::pair<int, RefittedArc>> followed;
    if (!same_point(landed, old))
        for (const RunningArc& arc : arcs) {
            // The refits are gathered and not stored yet, so a failure on the second arc leaves
            // the first untouched and just the vertex has to be put back.
            const std::optional<RefittedArc> refitted =
                follow_arc_ends(arc.start, arc.middle, arc.end, arc.radius, get_VertexPosition(arc.segment),
                                get_VertexPosition((arc.segment + 1) % n));
            if (!refitted) {
                (void)set_VertexPosition(vertex, old, false, false, false);
                return false;
            }
            followed.emplace_back(arc.segment, *refitted);
        }
    // The move is repeated from p rather than from where it landed, so that snapping finds the
    // point again and the vertex can be bound to it.
    if (update_snap_points)
        (void)set_VertexPosition(vertex, p, snap, false, true);
    for (const auto& [segment, arc] : followed) {
        store_ArcCenter(segment, arc.centre);
        store_MidPoint(segment, arc.middle);
    }
    for (const int s : {arriving, vertex})
        sketch_profile_points::settle_straight_side(*this, s);
    return true;
}

// Settles where a dragged vertex goes in a fixed order: constraint marks, arcs carried along, the
// fit to neighbouring arcs, then Ctrl. Each step starts from the p left by the one before. Only
// then is the position stored and the two mid points beside it brought up to date. Contradicting
// marks refuse the drag before anything is stored.
bool sketch_feature::drag_Vertex(int vertex, const SPAposition& position, bool snap, bool update_snap_points,
                                 bool marks_only_when_attached, SketchDragKeys keys)
{
    if (!valid_vertex(vertex) || !std::isfinite(position.x()) || !std::isfinite(position.y()) ||
        !std::isfinite(position.z()))
        return false;
    const int n = count_;
    const int arriving = (vertex + n - 1) % n;
    // The neighbours and the old position are read before the move, as the steps below need the
    // profile as it was.
    const SPAposition before = get_VertexPosition(arriving);
    const SPAposition after = get_VertexPosition((vertex + 1) % n);
    const SPAposition old = get_VertexPosition(vertex);
    SPAposition p = position;
    const bool arriving_arc = get_Radius(arriving) != 0.0;
    const bool leaving_arc = get_Radius(vertex) != 0.0;

    // A marked vertex keeps the coordinates its marks fix and, beside an
    // arc, slides onto the arc along its straight neighbour's line (along
    // the bend line for the two vertices pinned to it).
    vertex_marks_result marks = vertex_marks_result::none;
    // With marks_only_when_attached set, a vertex that follows no snap point skips its marks;
    // without it they are applied in each case.
    if (!marks_only_when_attached || is_VertexAttached(vertex))
        marks = apply_vertex_marks(get_VertexEntity(vertex), p);
    if (marks == vertex_marks_result::contradicting)
        return false;
    if (marks == vertex_marks_result::applied && (arriving_arc || leaving_arc)) {
        const bool on_bend_line = vertex < 2 && is_sketch_on_flange_bend(this);
        const auto line_start = [&](const SPAposition& neighbour) {
            if (!on_bend_line)
                return neighbour;
            const std::optional<BendLineFrame> frame = sketch_bend_line_frame(this);
            // Stepping back from p by the bend direction gives a second point, so that the line
            // through it and p runs along the bend and not towards the neighbour.
            return frame ? p - SPAvector(frame->x) : neighbour;
        };
        if (arriving_arc)
            (void)place_on_circle_along_line(p, line_start(after), get_ArcCenter(arriving), get_Radius(arriving));
        else
            (void)place_on_circle_along_line(p, line_start(before), get_ArcCenter(vertex), get_Radius(vertex));
        // The marks and the arc have settled the position; snapping afterwards would pull the
        // vertex off them again.
        snap = false;
    }
    // A vertex that follows a snap point carries the arc beside it along:
    // its centre and mid point move with the vertex.
    if (marks != vertex_marks_result::applied && marks_only_when_attached && !same_point(p, old)) {
        const SPAvector moved = p - old;
        const auto carry_arc = [&](int segment) {
            store_ArcCenter(segment, get_ArcCenter(segment) + moved);
            store_MidPoint(segment, get_MidPoint(segment) + moved);
        };
        // With straight segments on both sides there is no arc to carry, and with arcs on both
        // sides neither is carried here.
        if (!arriving_arc && leaving_arc) {
            store_ArcCenter(arriving, middle(before, p));
            if (vertex != n - 1)
                carry_arc(vertex);
        } else if (arriving_arc && !leaving_arc && vertex == 0) {
            carry_arc(arriving);
        }
    }

    // Once the vertex is fitted to its arcs, snapping it to a grid or a point would take it off
    // them.
    if (fit_to_Arcs(vertex, p))
        snap = false;

    // Ctrl keeps the straight neighbour tangent to the arc or aimed at its
    // centre, whichever of those points is nearest.
    if (keys.control) {
        // Weighs up to four points of the arc's circle: two on the line from the neighbour through
        // the centre and two where a line from the neighbour touches it. For a neighbour at (0,
        // 0), centre (5, 0) and radius 3 they are (8, 0), (2, 0) and (3.2, 2.4), (3.2, -2.4). The
        // one nearest p wins.
        const auto nearest_on_arc = [&](int segment, const SPAposition& from) {
            const SPAposition c = get_ArcCenter(segment);
            const double r = get_Radius(segment);
            const SPAvector to_centre = c - from;
            const double d = to_centre.len();
            // From the centre itself no direction is defined, and p stays as it is.
            if (d <= 0.0)
                return;
            std::vector<SPAposition> candidates;
            const SPAvector u = (1.0 / d) * to_centre;
            candidates.push_back(c + r * u);
            candidates.push_back(c - r * u);
            // From inside the circle no tangent exists. From outside, asin(r / d) is the angle
            // between the tangent and the line to the centre, and the square root is the tangent's
            // length: 4 in the example above.
            if (d > r) {
                const double t = std::asin(r / d);
                const double reach = std::sqrt(d * d - r * r);
                for (double a : {t, -t})
                    candidates.push_back(from + reach * SPAvector(u.x() * std::cos(a) - u.y() * std::sin(a),
                                                                  u.x() * std::sin(a) + u.y() * std::cos(a), 0.0));
            }
            SPAposition best = candidates.front();
            for (const SPAposition& q : candidates)
                if (distance_to_point(q, p) < distance_to_point(best, p))
                    best = q;
            p = best;
        };
        // Between two arcs both calls run, and the second chooses the point nearest to what the
        // first one picked.
        if (leaving_arc)
            nearest_on_arc(vertex, before);
        if (arriving_arc)
            nearest_on_arc(arriving, after);
    }

    // The result is held back rather than returned at once: the position may be stored although it
    // is false, and the mid points below have to follow in that case too.
    const bool result = set_VertexPosition(vertex, p, snap, false, update_snap_points);
    // Mid points follow: a straight one to its chord middle, an arc's onto
    // its circle.
    for (int s : {vertex, arriving}) {
        const SPAposition s0 = get_VertexPosition(s);
        const SPAposition s1 = get_VertexPosition((s + 1) % n);
        if (get_Radius(s) == 0.0) {
            store_MidPoint(s, middle(s0, s1));
            store_ArcCenter(s, middle(s0, s1));
        } else {
            // The stored mid point tells arc_MidPoint which of the two arcs to keep.
            store_MidPoint(s, arc_MidPoint(get_ArcCenter(s), s0, s1, get_MidPoint(s)));
        }
    }
    return result;
}

// Bends a segment by pulling its middle. The position is first taken onto the chord's
// perpendicular bisector, so that just the height above the chord counts, and the circle through
// both ends and that point gives the arc. For a chord from (0, 0) to (10, 0), a pull to (7, 5)
// becomes (5, 5), which gives centre (5, 0) and radius 5. Ctrl rounds the radius; Shift looks for
// an arc tangent to both neighbours.
bool sketch_feature::move_MidPoint(int segment, const SPAposition& position, SketchDragKeys keys, bool relink)
{
    if (!valid_vertex(segment))
        return false;
    const int n = count_;
    const SPAposition v0 = get_VertexPosition(segment);
    const SPAposition v1 = get_VertexPosition((segment + 1) % n);
    const SPAvector chord = v1 - v0;
    // A chord without length has no bisector to move along.
    if (chord.len() <= SPAresabs)
        return false;
    const SPAposition q = middle(v0, v1);
    const SPAunit_vector across = normalise(turned_left(chord));
    const SPAposition p = project_point_to_line(position, q, across);

    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    if (circle_through_three_points(v0, p, v1, centre, normal, radius) == 0) {
        // Back on the chord: the segment is straight again.
        if (relink && get_Radius(segment) != 0.0 && !convert_to_Line(segment))
            return false;
        store_Radius(segment, 0.0);
        store_MidPoint(segment, q);
        store_ArcCenter(segment, q);
        allocate_DisplayPoints(n);
        return true;
    }
    SPAposition mid = p;
    if (keys.control) {
        // Half the chord is the smallest radius that still reaches both ends.
        const double h = chord.len() / 2.0;
        const double rounded = one_decimal(radius);
        const SPAvector side = unit_or_zero(mid - q);
        // A rounded radius this close to the smallest one becomes an exact half circle, with its
        // centre on the chord: for a chord of 10, a radius of 5.04 rounds to 5.0 and is taken as
        // 5.
        if (std::fabs(rounded - h) < 0.1) {
            radius = h;
            centre = q;
            mid = q + h * side;
        } else {
            // By Pythagoras this is the distance from the chord to the centre. For half a chord of
            // 5 and a rounded radius of 13 it is 12, and the centre goes to whichever side the
            // unrounded one was on.
            const double offset = std::sqrt(std::fabs(rounded * rounded - h * h));
            const SPAposition plus = q + offset * SPAvector(across);
            const SPAposition minus = q - offset * SPAvector(across);
            centre = distance_to_point(plus, centre) < distance_to_point(minus, centre) ? plus : minus;
            radius = rounded;
            const SPAposition m_plus = centre + radius * side;
            const SPAposition m_minus = centre - radius * side;
            mid = distance_to_point(m_plus, p) < distance_to_point(m_minus, p) ? m_plus : m_minus;
        }
    } else if (keys.shift) {
        const SPAposition prev = get_VertexPosition((segment + n - 1) % n);
        const SPAposition next2 = get_VertexPosition((segment + 2) % n);
        const SPAvector a = v0 - prev;
        const SPAvector b = next2 - v1;
        if (a.len() > SPAresabs && b.len() > SPAresabs) {
            const double alpha = compute_unit_vector_angle(normalise(a), normalise(chord), &plane_unit_normal);
            const double beta = compute_unit_vector_angle(normalise(chord), normalise(b), &plane_unit_normal);
            const bool both_square =
                std::fabs(alpha - M_PI / 2.0) <= SPAresnor && std::fabs(beta - M_PI / 2.0) <= SPAresnor;
            // An arc can touch both neighbours when the path turns as much from the arriving side
            // into the chord as from the chord into the leaving side. Where the angles differ, the
            // circle through the three points stands.
            if (both_square || std::fabs(alpha - beta) <= SPAresnor) {
                SPAposition c = q;
                bool found = both_square;
                if (!both_square) {
                    double t = 0.0, s = 0.0;
                    SPAposition on_a, on_bisector;
                    // The tangent arc's centre lies on the perpendicular to the arriving side at
                    // v0 and on the chord's bisector. For a chord from (0, 0) to (10, 0), arriving
                    // along (1, 1) and leaving along (1, -1), the two lines meet at (5, -5) and
                    // the radius is about 7.07.
                    if (find_closest_points_of_lines(v0, normalise(turned_left(a)), q, across, t, on_a, s,
                                                     on_bisector) != 0 &&
                        distance_to_point(on_a, on_bisector) <= SPAresabs) {
                        c = on_bisector;
                        found = true;
                    }
                }
                if (found) {
                    centre = c;
                    radius = distance_to_point(c, v0);
                    const SPAposition m_plus = c + radius * SPAvector(across);
                    const SPAposition m_minus = c - radius * SPAvector(across);
                    // Of the two arcs on this circle the one nearer the dragged position is taken,
                    // so pulling far enough chooses the long way round.
                    mid = distance_to_point(m_plus, position) < distance_to_point(m_minus, position) ? m_plus : m_minus;
                }
            }
        }
    }
    // Mid point and centre go in before set_Radius, which uses the stored values to choose between
    // the two possible centres and the two possible arcs.
    store_MidPoint(segment, mid);
    store_ArcCenter(segment, centre);
    return set_Radius(segment, radius, false, relink);
}

// Moves an arc by its centre. All positions are worked out in local variables first, and the
// vertices are written when both ends have passed their checks. The arrays of this segment and the
// mid points of neighbouring arcs are updated after that.
bool sketch_feature::move_ArcCenter(int segment, const SPAposition& wanted, bool snap, bool update_snap_points)
{
    if (!valid_vertex(segment) || get_Radius(segment) == 0.0 || !is_finite(wanted))
        return false;
    const int n = count_;
    const int before = (segment + n - 1) % n;
    const int next = (segment + 1) % n;
    SPAposition centre = wanted;
    snap_point* used = nullptr;
    // A sketch that does not lie on a sketch plane has nothing to snap to and takes the wanted
    // centre as given.
    if (snap)
        if (auto* plane = flat_ != nullptr ? dynamic_cast<sketch_plane*>(flat_->get_SketchPlane()) : nullptr) {
            int kind = 0;
            (void)plane->snap_Position(wanted, 0, this, centre, kind, used, 0xffff);
        }
    // The arc's circle keeps meeting the circles of its arc neighbours.
    double radius = get_Radius(segment);
    for (int neighbour : {before, next})
        if (neighbour != segment && get_Radius(neighbour) != 0.0)
            (void)keep_circles_intersecting(get_ArcCenter(neighbour), get_Radius(neighbour), centre, radius);

    // The arc moves rigidly; its ends are then settled against the new
    // circle: a marked end keeps its mark and sets the radius, the other
    // end goes radially onto the circle; unmarked, both ends are fitted to
    // their other neighbours.
    const SPAposition old_centre = get_ArcCenter(segment);
    // settle_marked overwrites the stored radius while it tries an end, so refuse needs the old
    // value.
    const double old_radius = radius;
    const SPAvector shift = centre - old_centre;
    SPAposition start = get_VertexPosition(segment) + shift;
    SPAposition end = get_VertexPosition(next) + shift;
    const SPAposition moved_mid = get_MidPoint(segment) + shift;
    store_ArcCenter(segment, centre);
    // Putting back the centre and the radius is enough, because no vertex has been written at any
    // point where this is called.
    const auto refuse = [&] {
        store_ArcCenter(segment, old_centre);
        store_Radius(segment, old_radius);
        return false;
    };
    // The marked end decides the radius and the other end follows. With the centre at (0, 0) and
    // the marked end fixed at (3, 4) the radius becomes 5, and another end at (12, 0) is brought
    // to (5, 0) before it is fitted to its own neighbour.
    const auto settle_marked = [&](int marked, SPAposition& fixed, int other, SPAposition& pushed) {
        if (apply_vertex_marks(get_VertexEntity(marked), fixed) == vertex_marks_result::contradicting)
            return false;
        radius = distance_to_point(centre, fixed);
        store_Radius(segment, radius);
        pushed = centre + radius * unit_or_zero(pushed - centre);
        (void)fit_to_Arcs(other, pushed);
        return is_valid_VertexMove(other, pushed);
    };
    // When both ends carry a mark, the start is the one that sets the radius.
    if (carries_constraint_mark(get_VertexEntity(segment))) {
        if (!settle_marked(segment, start, next, end))
            return refuse();
    } else if (carries_constraint_mark(get_VertexEntity(next))) {
        if (!settle_marked(next, end, segment, start))
            return refuse();
    } else {
        (void)fit_to_Arcs(segment, start);
        (void)fit_to_Arcs(next, end);
        if (!is_valid_VertexMove(segment, start) || !is_valid_VertexMove(next, end))
            return refuse();
    }

    // The ends leave the points they were snapped to when the step binds.
    (void)set_VertexPosition(segment, start, false, false, update_snap_points);
    (void)set_VertexPosition(next, end, false, false, update_snap_points);
    store_Radius(segment, radius);
    // The old mid point, shifted with the arc, keeps the arc on the side it was on.
    store_MidPoint(segment, arc_MidPoint(centre, start, end, moved_mid));
    // The neighbouring arcs keep centre and radius, but one end of each may have moved, so their
    // mid points are worked out again.
    for (int neighbour : {before, next})
        if (neighbour != segment && get_Radius(neighbour) != 0.0)
            store_MidPoint(neighbour, arc_MidPoint(get_ArcCenter(neighbour), get_VertexPosition(neighbour),
                                                   get_VertexPosition((neighbour + 1) % n), get_MidPoint(neighbour)));
    if (update_snap_points)
        if (snap_point* bound = rebind_snap_point(get_Edge(segment), used, this))
            (void)bound->update_Owner();
    return true;
}

bool sketch_feature::move_ArcCenter_of_Edge(const EDGE* edge, const SPAposition& centre, bool snap,
                                            bool update_snap_points)
{
    // The list of edges runs parallel to the segments, so the position of the edge in it is the
    // segment's index. An edge that is not in the list is refused.
    const auto at = std::find(edge_entities_.begin(), edge_entities_.end(), edge);
    if (edge == nullptr || at == edge_entities_.end())
        return false;
    return move_ArcCenter(static_cast<int>(at - edge_entities_.begin()), centre, snap, update_snap_points);
}

// Sets a segment's radius; 0 makes it straight. Without lock_centre the ends stay and the centre
// is found anew, with it the centre stays and the ends move onto the new circle. relink also
// converts the outline's edge between line and arc and lets moved ends go of their snap points; a
// trial leaves it off.
bool sketch_feature::set_Radius(int segment, double radius, bool lock_centre, bool relink)
{
    if (!valid_vertex(segment) || std::isnan(radius))
        return false;
    const int n = count_;
    const int before = (segment + n - 1) % n;
    const int after = (segment + 1) % n;
    // Where an outline exists its edge decides, not the stored radius, because a trial changes the
    // arrays while the edge stays what it was.
    const bool straight_now =
        edge_entities_.empty() ? get_Radius(segment) == 0.0 : sketch_edge_curve_kind(get_Edge(segment)) == "LINE";
    if (radius == 0.0) {
        // The edge is converted first, so a refusal returns before the arrays change.
        if (relink && !straight_now && !convert_to_Line(segment))
            return false;
        store_Radius(segment, 0.0);
        const SPAposition q = middle(get_VertexPosition(segment), get_VertexPosition(after));
        store_MidPoint(segment, q);
        store_ArcCenter(segment, q);
        return true;
    }
    if (relink && straight_now && !convert_to_Arc(segment, radius))
        return false;
    // The radius is held where this circle still meets the circle of an arc beside it. A straight
    // neighbour sets no limit.
    if (get_Radius(before) != 0.0 && before != segment)
        radius = clamp_radius_to_neighbour(radius, get_ArcCenter(segment), get_ArcCenter(before), get_Radius(before));
    if (get_Radius(after) != 0.0 && after != segment)
        radius = clamp_radius_to_neighbour(radius, get_ArcCenter(segment), get_ArcCenter(after), get_Radius(after));
    store_Radius(segment, radius);
    const SPAposition v0 = get_VertexPosition(segment);
    const SPAposition v1 = get_VertexPosition(after);
    if (!lock_centre) {
        const double half = distance_to_point(v0, v1) / 2.0;
        // A circle smaller than this cannot pass through both ends: with a chord of 10, a radius
        // of 3 is raised to 5.
        if (radius < half)
            radius = half;
        store_Radius(segment, radius);
        SPAposition first, second;
        SPAposition centre;
        // Two circles of the same radius about the ends cross at the two possible centres. For
        // ends (0, 0) and (10, 0) and radius 13 these are (5, 12) and (5, -12), and the one nearer
        // the stored centre is kept. At half the chord the circles barely touch, and if no
        // crossing is found the chord's middle serves.
        if (intersect_circles(v0, radius, v1, radius, plane_normal, first, second) != 0) {
            const SPAposition old = get_ArcCenter(segment);
            centre = distance_to_point(first, old) < distance_to_point(second, old) ? first : second;
        } else {
            centre = middle(v0, v1);
        }
        store_ArcCenter(segment, centre);
        store_MidPoint(segment, arc_MidPoint(centre, v0, v1, get_MidPoint(segment)));
        return true;
    }
    // The centre stays; the ends go onto the new circle. A marked end keeps
    // its fixed coordinate and slides along its straight neighbour's line
    // (the circle grows to reach that line if it must); every other end is
    // held by its other neighbour where that is an arc, else goes radially.
    const SPAposition c = get_ArcCenter(segment);
    SPAposition p0 = v0;
    SPAposition p1 = v1;
    // Tries to place a marked end where its neighbour's line meets the circle. A failed try may
    // leave p changed, which does no harm here because the fallback below starts again from v0 or
    // v1.
    const auto slide_marked = [&](int marked, SPAposition& p, const SPAposition& from) {
        if (!carries_constraint_mark(get_VertexEntity(marked)) ||
            apply_vertex_marks(get_VertexEntity(marked), p) == vertex_marks_result::contradicting)
            return false;
        const SPAvector along = p - from;
        if (along.len() <= SPAresabs)
            return false;
        const double reach = distance_to_point(c, project_point_to_line(c, from, normalise(along)));
        // reach is the distance from the centre to the line, and a smaller circle would miss it.
        // For the line y = 6, a centre at (0, 0) and radius 4, the radius grows to 6.
        if (radius < reach) {
            radius = reach;
            store_Radius(segment, radius);
        }
        return place_on_circle_along_line(p, from, c, radius);
    };
    const bool placed0 = slide_marked(segment, p0, get_VertexPosition(before));
    // The second end slides only if the first did not, since another growth of the radius would
    // take the first end off the circle. The radial placements come after both tries and so use
    // the final radius.
    const bool placed1 = !placed0 && slide_marked(after, p1, get_VertexPosition((segment + 2) % n));
    if (!placed0) {
        p0 = c + radius * unit_or_zero(v0 - c);
        (void)fit_to_Arcs(segment, p0);
    }
    if (!placed1) {
        p1 = c + radius * unit_or_zero(v1 - c);
        (void)fit_to_Arcs(after, p1);
    }
    // The ends left the points they were snapped to: they let them go
    // (not in a trial, which binds and records nothing).
    const bool ok0 = set_VertexPosition(segment, p0, false, false, relink, 0xffff);
    const bool ok1 = set_VertexPosition(after, p1, false, false, relink, 0xffff);
    // The new ends and the radius are stored by now; a false here reports a corner that has become
    // straight or has collapsed. A caller that wants the old profile back has to have kept it, as
    // take_JudgedStep does.
    if (!ok0 || !ok1)
        return false;
    store_MidPoint(segment, arc_MidPoint(c, p0, p1, get_MidPoint(segment)));
    return true;
}

// Turns an arc of the outline into a line. Of the arrays it changes just the radius here;
// move_MidPoint and set_Radius put the mid point and centre on the chord once it has succeeded.
bool sketch_feature::convert_to_Line(int segment)
{
    EDGE* edge = get_Edge(segment);
    // Without an outline edge there is nothing to convert, and the result merely says whether the
    // segment is an arc in the arrays.
    if (edge == nullptr)
        return get_Radius(segment) != 0.0;
    if (sketch_edge_curve_kind(edge) != "ARC")
        return false;
    if (projected_edges_follow(this, edge)) {
        services::message_box("Converting this edge is not allowed!");
        return false;
    }
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    EDGE* new_edge = nullptr;
    COEDGE* new_coedge = nullptr;
    if (!convert_sketch_edge(edge, old_edge, old_coedge, new_edge, new_coedge))
        return false;
    // The history event takes the edge and coedge from before and after the conversion, which is
    // why convert_sketch_edge hands back both pairs.
    record_replace_edge_event(this, old_edge, old_coedge, new_edge, new_coedge);
    refill_EntityLists();
    store_Radius(segment, 0.0);
    allocate_DisplayPoints(count_);
    return true;
}

bool sketch_feature::convert_to_Arc(int segment, double radius)
{
    EDGE* edge = get_Edge(segment);
    if (edge == nullptr) {
        // A profile still being drawn has no outline: the arrays decide.
        store_Radius(segment, radius);
        return true;
    }
    if (sketch_edge_curve_kind(edge) != "LINE")
        return false;
    const int n = count_;
    // move_MidPoint stores the pulled mid point before it gets here through set_Radius, so a
    // refusal has to put it back onto the chord, or a straight segment would keep a bent middle.
    const auto back_to_chord = [&] {
        store_MidPoint(segment, middle(get_VertexPosition(segment), get_VertexPosition((segment + 1) % n)));
        return false;
    };
    const VERTEX* start = get_VertexEntity(segment);
    const VERTEX* end = get_VertexEntity((segment + 1) % n);
    // Two marked ends rule out an arc: when a centre or radius changes, one marked end is settled
    // against the circle and the other has to give way.
    if (dependents_refuse_arc(this, start, end) || projected_edges_follow(this, edge) ||
        (carries_constraint_mark(start) && carries_constraint_mark(end))) {
        services::message_box("Converting this edge is not allowed!");
        return back_to_chord();
    }
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    EDGE* new_edge = nullptr;
    COEDGE* new_coedge = nullptr;
    if (!convert_sketch_edge(edge, old_edge, old_coedge, new_edge, new_coedge))
        return back_to_chord();
    record_replace_edge_event(this, old_edge, old_coedge, new_edge, new_coedge);
    refill_EntityLists();
    store_Radius(segment, radius);
    allocate_DisplayPoints(count_);
    return true;
}

// Tells whether a vertex can go to p without the profile crossing itself or turning over. Arcs are
// judged by their chords here. Nothing is changed: the move is tried on a copy of the positions.
bool sketch_feature::is_valid_VertexMove(int vertex, const SPAposition& p) const
{
    if (!valid_vertex(vertex))
        return false;
    const int n = count_;
    std::vector<SPAposition> polygon(positions_.begin(), positions_.begin() + n);
    polygon[static_cast<std::size_t>(vertex)] = p;
    const int prev = (vertex + n - 1) % n;
    const int next = (vertex + 1) % n;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Sides that share an end with a moved side meet it there in any case and are left out.
        // With five vertices and vertex 2 moving, side 1-2 is tested against 3-4 and 4-0, and side
        // 2-3 against 4-0 and 0-1.
        const bool touches_before = i == prev || j == prev || i == vertex || j == vertex;
        const bool touches_after = i == vertex || j == vertex || i == next || j == next;
        const SPAposition& a = polygon[static_cast<std::size_t>(i)];
        const SPAposition& b = polygon[static_cast<std::size_t>(j)];
        if (!touches_before && test_segments_intersect(polygon[static_cast<std::size_t>(prev)], p, a, b))
            return false;
        if (!touches_after && test_segments_intersect(p, polygon[static_cast<std::size_t>(next)], a, b))
            return false;
    }
    // The corners keep turning the way they turn now: counterclockwise, or
    // the other way where an arc the long way round turns the profile
    // counterclockwise (runs_Counterclockwise).
    const std::vector<SPAposition> now(positions_.begin(), positions_.begin() + n);
    return is_polygon_counterclockwise(polygon) == is_polygon_counterclockwise(now);
}

// Without arcs the polygon of vertices gives the sense. With an arc the signed area of the whole
// profile decides, because a large arc can outweigh the chords.
bool sketch_feature::runs_Counterclockwise() const
{
    const int n = count_;
    if (n < 3 || !arrays_exist_)
        return false;
    bool has_arc = false;
    for (int s = 0; s < n && !has_arc; ++s)
        has_arc = get_Radius(s) != 0.0;
    if (has_arc)
        return signed_double_area(build_sketch_profile(this, ProfilePositions::stored)) > 0.0;
    return is_polygon_counterclockwise(std::vector<SPAposition>(positions_.begin(), positions_.begin() + n));
}

// Moves the vertices to where their dimensions put them, pass after pass until nothing moves, and
// then pushes the profile into the outline. If the outline refuses, one deeper solve runs with the
// marks applied to unattached vertices as well, and the outline is tried again.
bool sketch_feature::solve_VertexDimensions(int depth, bool attached_only)
{
    // Depth 0 is the first solve and depth 1 the retry; the call at depth 2 ends here, which
    // bounds the recursion.
    if (depth > 1 || !dimensions_owned_ || !wire_valid_)
        return false;
    if (dimensions_changed_)
        update_VertexDimensions();
    // On a flange bend the first side stays on the bend line: vertices 0
    // and 1 go where their dimensions put them, taken onto that line.
    const std::optional<BendLineFrame> bend_line =
        is_sketch_on_flange_bend(this) ? sketch_bend_line_frame(this) : std::nullopt;
    // Dimensions that contradict each other (two vertices measured from
    // each other that do not agree) never settle: the solve gives up after
    // its last pass.
    constexpr int last_pass = 100;
    bool settled = false;
    for (int pass = 0; pass < last_pass && !settled; ++pass) {
        bool changed = false;
        for (int i = 0; i < count_; ++i) {
            std::optional<SPAposition> wanted = get_DimensionedPosition(i);
            if (wanted && bend_line && i < 2)
                wanted = project_point_to_line(*wanted, bend_line->origin, bend_line->x);
            // A vertex already in place within tolerance is not dragged, and that is what lets a
            // pass end without a change.
            if (!wanted || distance_to_point(*wanted, get_VertexPosition(i)) <= SPAresabs)
                continue;
            // An attached vertex belongs to its snap point, and a dimension does not pull it away.
            if (is_VertexAttached(i))
                continue;
            // Snapping is off, as a grid would move the vertex off the dimensioned value. A drag
            // that returns false does not count as a change, so a vertex that cannot get there
            // does not keep the passes going.
            if (drag_Vertex(i, *wanted, false, false, attached_only))
                changed = true;
            update_VertexDimension(i);
        }
        // One pass without a change is needed to stop, since moving a later vertex can shift what
        // an earlier one is measured from.
        settled = !changed;
    }
    // A vertex moved late in the last pass leaves the dimensions measured
    // from it before it moved stale: all are read again, so that the panel
    // shows what the profile measures.
    if (!settled)
        update_VertexDimensions();
    if (apply_to_Body())
        return true;
    (void)solve_VertexDimensions(depth + 1, false);
    update_VertexDimensions();
    return apply_to_Body();
}

// After a vertex has moved, brings along the vertices whose relative dimensions refer to it. The
// moved vertex itself and those attached to a snap point are left out.
void sketch_feature::carry_MeasuredVertices(int moved)
{
    if (!dimensions_owned_ || !valid_vertex(moved))
        return;
    std::vector<int> measured;
    for (int v = 0; v < count_; ++v) {
        const sketch_vertex_dimensions* d = get_VertexDimensions(v);
        if (v != moved && d != nullptr && d->get_Relative() && !is_VertexAttached(v) && d->refers_to(v, moved))
            measured.push_back(v);
    }
    if (measured.empty())
        return;
    // A chain of relative dimensions settles in as many passes as it has
    // links, at most one per vertex.
    for (int pass = 0; pass < count_; ++pass) {
        bool changed = false;
        for (int v : measured) {
            const std::optional<SPAposition> wanted = get_DimensionedPosition(v);
            if (!wanted || distance_to_point(*wanted, get_VertexPosition(v)) <= SPAresabs)
                continue;
            (void)drag_Vertex(v, *wanted, false, false, true);
            // This is set whatever the drag returns, so a vertex that cannot reach its place uses
            // up the passes; their number is bounded by the vertex count.
            changed = true;
        }
        if (!changed)
            break;
    }
}

sketch_feature::ProfileSnapshot sketch_feature::snapshot_Profile() const
{
    const auto* plane = flat_ != nullptr ? dynamic_cast<const sketch_plane*>(flat_->get_SketchPlane()) : nullptr;
    // The plane's extent belongs to the snapshot because snap_Position grows it, even when the
    // move is a trial.
    return {positions_, centres_, mid_points_, radii_,
            plane != nullptr ? std::optional<SPAbox>(plane->get_Extent()) : std::nullopt};
}

// Brings back the arrays and the plane's extent, but no edges. A trial that is to be undone this
// way must therefore leave the outline's topology alone.
void sketch_feature::put_back_Profile(const ProfileSnapshot& snapshot)
{
    backup();
    positions_ = snapshot.positions;
    centres_ = snapshot.centres;
    mid_points_ = snapshot.middles;
    radii_ = snapshot.radii;
    if (auto* plane = flat_ != nullptr ? dynamic_cast<sketch_plane*>(flat_->get_SketchPlane()) : nullptr;
        plane != nullptr && snapshot.plane_extent)
        plane->set_Extent(*snapshot.plane_extent);
}

// Runs a move twice: first as a trial that is judged and put back in either case, then for real if
// there was no refusal. A refusal goes to the status bar and returns false, with moved still
// holding the trial's result. A true result says that the step was allowed; moved says whether it
// did anything.
bool sketch_feature::take_JudgedStep(const std::function<bool(bool final)>& move, bool& moved)
{
    const ProfileSnapshot was = snapshot_Profile();
    // The profile from before the trial has to be built now, because the judgement compares
    // against it.
    const SketchProfile before = build_sketch_profile(this, ProfilePositions::stored);
    moved = move(false);
    const std::optional<std::string> refusal = judge_Profile(before);
    put_back_Profile(was);
    if (refusal) {
        services::set_status_text(*refusal);
        return false;
    }
    moved = move(true);
    return true;
}

// Returns the reason for refusing the profile as it stands, or nothing when it is accepted. While
// the history is being restored no judgement is made.
std::optional<std::string> sketch_feature::judge_Profile(const SketchProfile& before)
{
    // A profile still being drawn has no outline yet and is not closed: the
    // sketch tool judges it side by side as it is drawn (check_NewSegment).
    if (edge_entities_.empty() || history_manager::is_restoring())
        return std::nullopt;
    return outline_refusal(*this, before);
}

// Returns true when the new side may be drawn. It is refused when it has no length, runs along the
// line of the side before it, or meets an earlier side.
bool sketch_feature::check_NewSegment(int vertex, bool closing) const
{
    // The open polyline placed so far: P[0] ... P[last], the new side from
    // P[last] to P[end].
    const int last = closing ? count_ - 2 : vertex - 1;
    const int end = closing ? 0 : vertex;
    // The first vertex has no side leading to it, so there is nothing to refuse.
    if (last < 0 || !valid_vertex(last) || !valid_vertex(end))
        return true;
    const SPAposition a = positions_[static_cast<std::size_t>(last)];
    const SPAposition b = positions_[static_cast<std::size_t>(end)];
    const SPAvector side = b - a;
    if (side.len() < SPAresabs)
        return false;
    if (last >= 1) {
        const SPAvector before = a - positions_[static_cast<std::size_t>(last - 1)];
        // The product of the vectors is their cross product, whose length is near zero for
        // parallel sides. After a side (10, 0), both (5, 0) and (-5, 0) are refused, going
        // straight on as well as doubling back.
        if (before.len() >= SPAresabs && (side * before).len() <= SPAresnor * side.len() * before.len())
            return false;
    }
    // Sides k from P[k] to P[k + 1]; the one before the new side shares
    // P[last], and when closing the first shares P[0].
    for (int k = closing ? 1 : 0; k + 1 < last; ++k) {
        const SPAposition p = positions_[static_cast<std::size_t>(k)];
        const SPAposition q = positions_[static_cast<std::size_t>(k + 1)];
        // Any contact refuses the side, so merely touching an earlier one is enough.
        if (classify_line_line(a, b, p, q) != contact_none)
            return false;
    }
    return true;
}
