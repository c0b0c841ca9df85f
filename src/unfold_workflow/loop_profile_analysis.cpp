/*
 * Turns a loop of edges into a chain of lines and circular arcs and stores its corners, middles
 * and centres in a reference frame. AnalyseLoopProfile empties the state, orders the edges from a
 * straight one, converts them in turn and swaps the ends of those that run against the walk. Where
 * a reference edge is required, the chain is then rotated to begin on the reference line. The
 * state is filled after the last check has passed, so a false return leaves it empty.
 */
#include "unfold_workflow/loop_profile_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"
#include "unfold_workflow/plane_angles.h"

namespace unfold_workflow {

namespace {

constexpr double exact = 1e-8;

// A straight segment has its centre equal to its mid, while an arc holds the centre of its circle.
// is_rectangle tells the two apart by this, so make_segment must keep it up.
struct Segment {
    SPAposition start;
    SPAposition end;
    SPAposition mid;
    SPAposition centre;
};

// v turned about the unit axis n by the angle (Rodrigues).
SPAvector rotated(const SPAvector& v, const SPAunit_vector& n, double angle)
{
    const double c = std::cos(angle);
    return v * c + (n * v) * std::sin(angle) + n * ((n % v) * (1.0 - c));
}

// The counter-clockwise angle about the axis from a to b, in [0, 2 pi).
double angle_about(const SPAvector& a, const SPAvector& b, const SPAunit_vector& axis)
{
    // atan2 can give a negative angle, which is moved up by a full turn: from (1,0,0) to (0,-1,0)
    // about +z it gives -pi/2, returned as 3 pi/2.
    double angle = std::atan2((a * b) % axis, a % b);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return angle;
}

bool usable_straight(EDGE* edge, double spline_tolerance)
{
    return edge->geometry() != nullptr && !is_equal(edge->start_pos(), edge->end_pos()) &&
           is_edge_straight(edge, spline_tolerance);
}

// The edges of the loop in walking order, or none without a straight edge.
std::vector<EDGE*> walking_order(const ENTITY_LIST& loop, bool forward, double spline_tolerance)
{
    std::vector<EDGE*> edges;
    for (ENTITY* entity : loop)
        if (is_EDGE(entity))
            edges.push_back(static_cast<EDGE*>(entity));
    // Reversing first makes the search below find the last straight edge of the loop; the rotation
    // after it keeps the cyclic order.
    if (!forward)
        std::reverse(edges.begin(), edges.end());
    const auto start =
        std::find_if(edges.begin(), edges.end(), [&](EDGE* e) { return usable_straight(e, spline_tolerance); });
    if (start == edges.end())
        return {};
    std::rotate(edges.begin(), start, edges.end());
    return edges;
}

// The edge as a segment; false when it is neither a line nor a circular arc.
bool make_segment(EDGE* edge, double spline_tolerance, Segment& segment)
{
    const SPAposition s = edge->start_pos();
    const SPAposition e = edge->end_pos();
    segment = {s, e, s + (e - s) * 0.5, s + (e - s) * 0.5};
    if (is_edge_straight(edge, spline_tolerance))
        return true;
    if (edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    const auto* ellipse = static_cast<const ELLIPSE*>(edge->geometry());
    if (std::fabs(ellipse->radius_ratio() - 1.0) >= exact)
        return false;
    const SPAposition c = ellipse->centre();
    // The sweep is counter-clockwise about the normal, so a reversed edge needs the normal turned
    // round, or the middle would land on the complementary arc. From (1,0) to (0,1) about the
    // origin, +z gives a sweep of pi/2 and a middle at 45 degrees, -z a sweep of 3 pi/2 and a
    // middle at 225 degrees.
    const SPAunit_vector n = edge->sense() == REVERSED ? SPAunit_vector(-ellipse->normal()) : ellipse->normal();
    const double sweep = angle_about(s - c, e - c, n);
    segment.centre = c;
    segment.mid = c + rotated(s - c, n, sweep / 2.0);
    return true;
}

void clear_profile(PartBuildState& state)
{
    state.profile_rectangle = false;
    state.profile_on_reference = false;
    state.profile_vertices.clear();
    state.profile_mid_points.clear();
    state.profile_centres.clear();
    state.profile_count = 0;
}

// Four straight segments, opposite sides antiparallel, the upright sides
// square to the base.
bool is_rectangle(const std::vector<Segment>& segments)
{
    for (const Segment& s : segments)
        if (!is_equal(s.mid, s.centre, exact))
            return false;
    const SPAvector base = segments[1].start - segments[0].start;
    const SPAvector top = segments[3].start - segments[2].start;
    const SPAvector left = segments[3].start - segments[0].start;
    const SPAvector right = segments[2].start - segments[1].start;
    return std::fabs(angle_between(base, top) - std::numbers::pi) < exact &&
           std::fabs(angle_between(base, left) - std::numbers::pi / 2) < exact &&
           std::fabs(angle_between(base, right) - std::numbers::pi / 2) < exact;
}

}  // namespace

// Works by polar coordinates, the distance from p and the angle from x. With p = (1,1,0) and x =
// (0,1,0), the point (0,1,0) is at distance 1 and angle pi/2, giving (0,1,0). The offset must have
// no z part, since d is its full length.
SPAposition to_reference_frame(const SPAposition& point, const SPAposition& p, const SPAunit_vector& x)
{
    const SPAvector q = point - p;
    const double d = q.len();
    if (d <= 0.0)
        return {0.0, 0.0, 0.0};
    const double theta = angle_about(x, q, SPAunit_vector(0.0, 0.0, 1.0));
    return {d * std::cos(theta), d * std::sin(theta), 0.0};
}

bool AnalyseLoopProfile(PartBuildState& state, const ENTITY_LIST& loop, const ProfileRequest& request,
                        const AnalysisSettings& settings)
{
    clear_profile(state);
    const SPAposition& p = request.reference_position;
    const SPAunit_vector x = normalise(request.reference_vector);
    if (std::fabs(x.len() - 1.0) >= exact || loop.count() < 3)
        return false;
    const std::vector<EDGE*> edges = walking_order(loop, request.start_at_straight_edge, settings.spline);
    if (edges.empty())
        return false;

    std::vector<Segment> segments;
    std::vector<std::size_t> on_reference_line;
    for (EDGE* edge : edges) {
        Segment segment;
        const SPAposition s = edge->start_pos();
        const SPAposition e = edge->end_pos();
        if (std::fabs(s.z()) >= exact || std::fabs(e.z()) >= exact)
            return false;
        // Coinciding ends give no direction to chain by, so the edge is left out; this takes in a
        // full circle, before its shape is looked at.
        if (is_equal(s, e))
            continue;
        if (!make_segment(edge, settings.spline, segment))
            return false;
        // The walk may meet an edge running the other way (always so on a
        // backward walk): it is taken end first, so the segments chain.
        const bool turned = !segments.empty() ? !is_equal(segments.back().end, segment.start) &&
                                                    is_equal(segments.back().end, segment.end)
                                              : !request.start_at_straight_edge;
        // Mid and centre stay valid, as neither depends on the direction of travel.
        if (turned)
            std::swap(segment.start, segment.end);
        // The angle must be near zero, so an edge running against x does not count. What is left
        // of the offset without its part along x is the distance from the reference line. The
        // index noted is the one the segment gets in the push below.
        if (request.reference_edge_required && angle_between(segment.end - segment.start, x) < settings.connection) {
            const SPAvector off = segment.start - p;
            if ((off - (off % x) * x).len() < settings.connection)
                on_reference_line.push_back(segments.size());
        }
        segments.push_back(segment);
    }
    if (request.reference_edge_required && on_reference_line.empty())
        return false;
    if (segments.empty() || !is_equal(segments.front().start, segments.back().end))
        return false;
    if (segments.size() < 3)
        return false;

    std::size_t first = 0;
    double best = 1e9;
    for (std::size_t i : on_reference_line) {
        const SPAvector off = segments[i].start - p;
        // Starts behind the reference position count as negative and the smallest value wins: of
        // starts at -3 and 2 along x, the one at -3 is taken. With nothing noted, first stays 0
        // and the rotation changes nothing.
        const double signed_distance = off % x < 0.0 ? -off.len() : off.len();
        if (signed_distance < best) {
            best = signed_distance;
            first = i;
        }
    }
    std::rotate(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(first), segments.end());

    // Compares with the reference vector at its full length, not with x: the first edge has to
    // begin at p and end where the vector ends.
    if (request.reference_edge_required)
        state.profile_on_reference =
            (segments[0].start - p).len() < exact && (segments[1].start - (p + request.reference_vector)).len() < exact;
    for (const Segment& s : segments) {
        state.profile_vertices.push_back(to_reference_frame(s.start, p, x));
        state.profile_mid_points.push_back(to_reference_frame(s.mid, p, x));
        state.profile_centres.push_back(to_reference_frame(s.centre, p, x));
    }
    state.profile_count = static_cast<int>(segments.size());
    if (segments.size() == 4 && state.profile_on_reference && is_rectangle(segments)) {
        state.profile_rectangle = true;
        // The base lies on the x axis, so the y of the third vertex is the height. Corners (1,1),
        // (5,1), (5,3), (1,3) with p = (1,1) and vector (4,0) become (0,0), (4,0), (4,2), (0,2)
        // and give 2; a loop on the other side of the line gives a negative value.
        state.profile_height = state.profile_vertices[2].y();
    }
    return true;
}

}  // namespace unfold_workflow
