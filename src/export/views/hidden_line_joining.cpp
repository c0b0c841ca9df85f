/*
 * Finds chains of equal, evenly turning chords in a list of segments and puts a circle or an arc
 * in place of each. JoinHiddenLineSegments indexes the segment ends by grid cell and walks the
 * entries in order; each segment still free becomes a seed, which grow_run extends first at its
 * start, then at its end. From the finished run, replacement fits a circle and decides between
 * circle, arc and no change. The taken flags tie the steps together: they keep a segment out of a
 * second run and lost entities from being touched again.
 */
#include "export/views/hidden_line_joining.h"

#include "export/views/ihl_circle.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// A closed run of n equal chords turns by 360/n degrees at each joint: 12 chords turn by 30
// degrees and are accepted, 10 chords turn by 36 and are not.
constexpr double first_turn_min = 0.08726646259971647;  // 5 degrees
constexpr double first_turn_max = 0.5410520681182421;   // 31 degrees

struct Point2 {
    double x = 0;
    double y = 0;
};

Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
double length(Point2 a) { return std::hypot(a.x, a.y); }
Point2 unit(Point2 a)
{
    // A segment without length gets the zero direction. Its dot product with any direction is 0,
    // which reads as a turn of 90 degrees, so it joins no run.
    const double l = length(a);
    return l > 0 ? Point2{a.x / l, a.y / l} : Point2{};
}
bool same_point(Point2 a, Point2 b) { return is_equal(SPAposition(a.x, a.y, 0), SPAposition(b.x, b.y, 0)); }
// Rounding can push the dot product of two unit vectors just past 1, where acos would give NaN.
double clamped_acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }
// Counter-clockwise angle of the direction from +x, in [0, 2 pi).
double direction_angle(Point2 d)
{
    double a = std::atan2(d.y, d.x);
    if (a < 0)
        a += 2 * std::numbers::pi;
    // Adding 2 pi to a tiny negative angle can round to 2 pi itself, which lies outside the
    // half-open range.
    return a >= 2 * std::numbers::pi ? 0.0 : a;
}
double ccw_angle(Point2 from, Point2 to)
{
    // Both angles lie in [0, 2 pi), so one added turn is enough: from 350 to 10 degrees gives
    // -340, then 20.
    double a = direction_angle(to) - direction_angle(from);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

struct Segment {
    IHL_SEGMENT* entity = nullptr;
    Point2 start;
    Point2 end;
    double length = 0;
    bool visible = false;
    bool taken = false;  // seeded, or in a run
};

// Segment ends by grid cell: cells are much wider than the point tolerance,
// so a point's matches lie in its own cell or a neighbouring one.
class EndIndex {
public:
    explicit EndIndex(const std::vector<Segment>& segments)
    {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // The index keeps positions in the vector, not pointers, so the vector must keep its
            // order while the index is in use. A segment with both ends in one cell is entered
            // there twice.
            cells_[key(cell(segments[i].start.x), cell(segments[i].start.y))].push_back(i);
            cells_[key(cell(segments[i].end.x), cell(segments[i].end.y))].push_back(i);
        }
    }

    // The segments with an end near p, in input order, each once.
    std::vector<std::size_t> near(Point2 p) const
    {
        std::vector<std::size_t> found;
        const std::int64_t cx = cell(p.x);
        const std::int64_t cy = cell(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                if (auto it = cells_.find(key(cx + dx, cy + dy)); it != cells_.end())
                    found.insert(found.end(), it->second.begin(), it->second.end());
        // The caller takes the first candidate that fits, so without the sort the result would
        // depend on the order in which the cells are visited.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    static constexpr double cell_size = 1e-3;
    // floor keeps the cells equally wide on both sides of zero: -0.0005 falls in cell -1 and
    // 0.0005 in cell 0, where a plain cast would put both in 0.
    static std::int64_t cell(double v) { return static_cast<std::int64_t>(std::floor(v / cell_size)); }
    static std::uint64_t key(std::int64_t x, std::int64_t y)
    {
        // Two cells may share a key. That only adds candidates, since grow_end checks each one
        // with same_point.
        return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(y);
    }
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

struct Run {
    std::vector<std::size_t> members;  // the seed, then the additions at A, then at B
    // The two free ends of the run: they start as the seed's ends and move outwards with each
    // addition.
    Point2 end_a;
    Point2 end_b;
    bool closed = false;
};

// Grows the run of the seed at one end (point p, direction d). A refused
// candidate still becomes the end's direction, as the run is compared with the
// last segment looked at.
void grow_end(std::vector<Segment>& segments, const EndIndex& index, Run& run, Point2& p, Point2& d,
              const Point2& other_end, double& reference_length, double& first_turn, Point2& direction_a)
{
    const bool visible = segments[run.members.front()].visible;
    bool grown = true;
    while (grown && !run.closed) {
        grown = false;
        for (std::size_t j : index.near(p)) {
            Segment& s = segments[j];
            if (s.taken || s.visible != visible || !is_equal(s.length, reference_length))
                continue;
            Point2 free_end;
            if (same_point(p, s.end))
                free_end = s.start;
            else if (same_point(p, s.start))
                free_end = s.end;
            else
                continue;
            // The direction is taken from end to start whichever end touches p. A neighbour stored
            // the other way round therefore reads as a turn near 180 degrees and is refused.
            const Point2 dj = unit(s.start - s.end);
            bool accept = false;
            // From the second member on, the turn is fixed and each candidate is measured against
            // the direction last looked at. With the seed alone, the candidate's own turn is
            // recorded; this also happens at end B when end A found nothing.
            if (run.members.size() >= 2) {
                const double a = clamped_acos(dot(d, dj));
                d = dj;
                accept = is_equal(a, first_turn);
            } else {
                const double a = clamped_acos(dot(direction_a, dj));
                first_turn = a;
                d = dj;
                accept = a >= first_turn_min && a <= first_turn_max;
            }
            if (!accept)
                continue;
            s.taken = true;
            run.members.push_back(j);
            reference_length = s.length;
            p = free_end;
            // The ends have met, which stops the loop here and makes grow_run skip the other end.
            run.closed = same_point(p, other_end);
            grown = true;
            // The end has moved, so the candidates must be looked up again around the new p.
            break;
        }
    }
}

Run grow_run(std::vector<Segment>& segments, const EndIndex& index, std::size_t seed)
{
    Run run;
    run.members.push_back(seed);
    segments[seed].taken = true;
    run.end_a = segments[seed].start;
    run.end_b = segments[seed].end;
    double reference_length = segments[seed].length;
    double first_turn = 0;
    Point2 direction_a = unit(run.end_a - run.end_b);
    Point2 direction_b = direction_a;
    // Length and first turn are handed on from end A to end B, so both sides of the run keep to
    // the same turn.
    grow_end(segments, index, run, run.end_a, direction_a, run.end_b, reference_length, first_turn, direction_a);
    if (!run.closed)
        grow_end(segments, index, run, run.end_b, direction_b, run.end_a, reference_length, first_turn, direction_a);
    return run;
}

// The free end of the run's second segment: the third point of the run.
Point2 third_point(const std::vector<Segment>& segments, const Run& run)
{
    const Segment& seed = segments[run.members[0]];
    const Segment& next = segments[run.members[1]];
    // The second member hangs on the seed's start if end A grew, otherwise on its end. The run
    // must have at least two members.
    const bool at_a = same_point(next.start, seed.start) || same_point(next.end, seed.start);
    const Point2 joint = at_a ? seed.start : seed.end;
    return same_point(next.start, joint) ? next.end : next.start;
}

struct Fit {
    Point2 centre;
    double radius = 0;
};

// The circle through three points, from the crossing of the perpendicular
// bisectors of the first two chords; none when they are parallel.
std::optional<Fit> fit_circle(Point2 p0, Point2 p1, Point2 p2)
{
    const Point2 m1{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    const Point2 m2{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const Point2 n1{-(p1.y - p0.y), p1.x - p0.x};
    const Point2 n2{-(p2.y - p1.y), p2.x - p1.x};
    const double det = n1.x * n2.y - n1.y * n2.x;
    // Scaled by both lengths, the test compares the sine of the angle between the chords and so
    // does not depend on the drawing's size. Coinciding points give 0 on both sides and also yield
    // no circle.
    if (std::abs(det) <= SPAresnor * length(n1) * length(n2))
        return std::nullopt;
    // For (1, 0), (0, 1), (-1, 0): m1 is (0.5, 0.5), n1 is (-1, -1), det is 2 and t is 0.5, which
    // gives the centre (0, 0) and the radius 1.
    const double t = ((m2.x - m1.x) * n2.y - (m2.y - m1.y) * n2.x) / det;
    const Point2 centre{m1.x + t * n1.x, m1.y + t * n1.y};
    return Fit{centre, length(centre - p0)};
}

ENTITY* replacement(const std::vector<Segment>& segments, const Run& run)
{
    if (run.members.size() < 3)
        return nullptr;
    const Segment& seed = segments[run.members[0]];
    // When the run grew at A, the third point lies before the seed's start and not behind its end;
    // the circle through three points is the same in either order.
    const std::optional<Fit> fit = fit_circle(seed.start, seed.end, third_point(segments, run));
    if (!fit)
        return nullptr;
    const SPAposition centre(fit->centre.x, fit->centre.y, 0);
    if (run.closed)
        return new ihl_circle(centre, fit->radius, seed.visible);
    // The arc runs counter-clockwise from start to end and must pass over the
    // seed: take the ends in the order that puts the seed's middle between
    // them.
    const Point2 to_a = run.end_a - fit->centre;
    const Point2 to_b = run.end_b - fit->centre;
    const Point2 to_seed = Point2{(seed.start.x + seed.end.x) / 2, (seed.start.y + seed.end.y) / 2} - fit->centre;
    // With A at 0, B at 90 and the seed's middle at 45 degrees, 45 < 90 and the arc runs from A to
    // B. With the middle at 200 degrees it runs from B to A.
    const bool a_first = ccw_angle(to_a, to_seed) < ccw_angle(to_a, to_b);
    const double angle_a = direction_angle(to_a);
    const double angle_b = direction_angle(to_b);
    return new ihl_arc(centre, fit->radius, seed.visible, a_first ? angle_a : angle_b, a_first ? angle_b : angle_a);
}

void show_progress(std::size_t done, std::size_t total, std::size_t& shown)
{
    const std::size_t percent = done * 100 / total;
    // The status text is set only when the whole percentage changes. The caller starts shown at
    // the largest size_t, which no percentage equals, so the first call sets it.
    if (percent == shown)
        return;
    shown = percent;
    services::set_status_text(
        services::c_format("Post processing - creating circles and arcs %d%%", static_cast<int>(percent)));
}

}  // namespace

bool JoinHiddenLineSegments(ENTITY_LIST& input, ENTITY_LIST& output)
{
    // input and output must be different lists, as this would otherwise drop the entries before
    // they are copied.
    output.clear();
    std::vector<ENTITY*> entries;
    for (ENTITY* e : input)
        entries.push_back(e);
    input.clear();

    std::vector<Segment> segments;
    std::vector<std::optional<std::size_t>> segment_of(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!is_IHL_SEGMENT(entries[i]))
            continue;
        auto* e = static_cast<IHL_SEGMENT*>(entries[i]);
        Segment s{e, {e->start().x(), e->start().y()}, {e->end().x(), e->end().y()}, 0, e->is_visible(), false};
        s.length = length(s.start - s.end);
        segment_of[i] = segments.size();
        segments.push_back(s);
    }
    const EndIndex index(segments);

    std::size_t shown = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        show_progress(i + 1, entries.size(), shown);
        if (!segment_of[i]) {
            output.add(entries[i]);
            continue;
        }
        // This segment already went out with the run of an earlier seed, replaced or unchanged.
        if (segments[*segment_of[i]].taken)
            continue;
        const Run run = grow_run(segments, index, *segment_of[i]);
        if (ENTITY* joined = replacement(segments, run)) {
            // The joined entity takes the place of the members. Their pointers remain in segments,
            // but taken keeps later rounds away from them.
            for (std::size_t m : run.members)
                segments[m].entity->lose();
            output.add(joined);
        } else {
            for (std::size_t m : run.members)
                output.add(segments[m].entity);
        }
    }
    return true;
}
