/*
 * Turns the developed loop of a face that may cross the cut into a joined outline and finds how
 * far it sweeps round the axis. Lines are marked by the edge they reach, x = 0 or x = L, and later
 * steps choose lines by these marks. A chain reaching both edges means a tube; if separate chains
 * reach them, the part at L moves back to join the part at 0. Pass 1 keeps the sweep and edge
 * points and drops the loop, while pass 2 rejoins, mirrors and adds the bend data.
 */
#include "unfold/conical/cylinder_completion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/services/messages.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/conical/cylinder_stages.h"
#include "unfold/construction/measure_side.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Marks of the developed lines while the face is put together.
enum LineMark {
    // The order of the values matters: 1 to 4 are tested as a range, and a value above
    // inner_of_start means the line is already dealt with.
    unmarked = 0,
    start_chain = 1,  // reaches x = 0, directly or through joined lines
    end_chain = 2,    // reaches x = L likewise
    inner_of_end = 3,
    inner_of_start = 4,
    taken_over = 99,
};

// The loop keeps ownership, so these pointers are dead once developed_loop is reset or replaced.
// Curves that are not lines are left out.
std::vector<GeLine*> developed_lines(const ConicalDevelopState& s)
{
    std::vector<GeLine*> lines;
    for (int i = 0; i < s.developed_loop->GetCurveCount(); ++i)
        if (auto* line = dynamic_cast<GeLine*>(s.developed_loop->GetCurve(i)))
            lines.push_back(line);
    return lines;
}

bool same_point(const GePoint4& a, const GePoint4& b) { return a.AsVector().IsEqual(b, ge::point_tol); }

bool joined(const GeLine* a, const GeLine* b)
{
    const GePoint4 ends_a[2] = {a->GetStart(), a->GetEnd()};
    const GePoint4 ends_b[2] = {b->GetStart(), b->GetEnd()};
    for (const GePoint4& p : ends_a)
        for (const GePoint4& q : ends_b)
            if (same_point(p, q))
                return true;
    return false;
}

bool on_start_edge(const GePoint4& p) { return std::fabs(p.x) < conical_tolerance; }
bool on_end_edge(const GePoint4& p, double length) { return std::fabs(p.x - length) < conical_tolerance; }

// Grows a chain from `current`: repeatedly the first line that may still
// join (accept) and shares an end with the current line takes the mark and
// becomes the current line. visit sees every line added.
template <class Accept, class Visit>
void grow_chain(const std::vector<GeLine*>& lines, GeLine* current, int mark, Accept accept, Visit visit)
{
    // The scan restarts after each addition, because a line passed over before may join the new
    // current line. accept has to refuse lines already carrying the mark: the current line shares
    // ends with itself, and the loop would never finish.
    for (bool added = true; added;) {
        added = false;
        for (GeLine* line : lines) {
            if (!accept(line) || !joined(line, current))
                continue;
            line->SetMark(mark);
            visit(line);
            current = line;
            added = true;
            break;
        }
    }
}

struct ChainExtent {
    double start_reach = 0.0;  // largest x of the start chain
    double end_reach = 0.0;    // smallest x of the end chain
};

// Marks the start chain; sets full_turn when it reaches the end edge.
void mark_start_chain(ConicalDevelopState& s, const std::vector<GeLine*>& lines, ChainExtent& extent)
{
    // A chain that begins at x = 0 and also touches x = L runs right round the cylinder, so the
    // face is a tube.
    const double length = s.developed_length;
    auto visit = [&](GeLine* line) {
        extent.start_reach = std::max({extent.start_reach, line->GetStart().x, line->GetEnd().x});
        if (on_end_edge(line->GetStart(), length) || on_end_edge(line->GetEnd(), length))
            s.full_turn = true;
    };
    for (GeLine* line : lines) {
        if (line->GetMark() != unmarked || !(on_start_edge(line->GetStart()) || on_start_edge(line->GetEnd())))
            continue;
        line->SetMark(start_chain);
        s.touches_start = true;
        visit(line);
        grow_chain(
            lines, line, start_chain, [](const GeLine* l) { return l->GetMark() != start_chain; }, visit);
    }
}

void mark_end_chain(ConicalDevelopState& s, const std::vector<GeLine*>& lines, ChainExtent& extent)
{
    // Has to run after mark_start_chain, because lines that already belong to the start chain are
    // refused here.
    const double length = s.developed_length;
    auto visit = [&](GeLine* line) {
        extent.end_reach = std::min({extent.end_reach, line->GetStart().x, line->GetEnd().x});
    };
    for (GeLine* line : lines) {
        if (line->GetMark() != unmarked ||
            !(on_end_edge(line->GetStart(), length) || on_end_edge(line->GetEnd(), length)))
            continue;
        line->SetMark(end_chain);
        s.touches_end = true;
        visit(line);
        grow_chain(
            lines, line, end_chain,
            [](const GeLine* l) { return l->GetMark() != start_chain && l->GetMark() != end_chain; }, visit);
    }
}

// Ends where four or more line ends meet (two outlines touching).
GePointArray junction_points(const std::vector<GeLine*>& lines)
{
    // At an ordinary corner the line itself and its neighbour give a count of 2; two outlines
    // touching there give 4. Another line with the same two ends is not counted, so a doubled line
    // does not raise its own count.
    GePointArray junctions;
    for (const GeLine* line : lines) {
        for (const GePoint4& end : {line->GetStart(), line->GetEnd()}) {
            int count = 0;
            for (const GeLine* other : lines) {
                if (other != line && other->HasSameEndPoints(line, ge::point_tol))
                    continue;
                if (same_point(other->GetStart(), end) || same_point(other->GetEnd(), end))
                    ++count;
            }
            if (count >= 4)
                junctions.Add(end);
        }
    }
    return junctions.RemoveDuplicates(ge::point_tol);
}

void snap_together(double& a, double& b)
{
    // b becomes exactly a, because probe_chain_mark goes on to compare with ==.
    if (std::fabs(a - b) < conical_tolerance)
        b = a;
}

// The chain mark (1 or 2) of the chain line a horizontal probe from t meets
// first; 0 when it meets none.
int probe_chain_mark(GePoint4 t, const std::vector<GeLine*>& lines, const GePointArray& junctions, double length)
{
    // Apart from junctions, a hit further away than the developed length is ignored. Distance has
    // no sign, so chains on either side of the probe compete.
    double best = length;
    int found = unmarked;
    for (const GeLine* chain : lines) {
        const int mark = chain->GetMark();
        if (mark != start_chain && mark != end_chain)
            continue;
        GePoint4 a = chain->GetStart();
        GePoint4 b = chain->GetEnd();
        snap_together(a.y, b.y);
        snap_together(a.x, b.x);
        // t takes over nearby end coordinates, so that a probe level with an end passes the exact
        // tests below instead of missing the line by rounding.
        for (const GePoint4& end : {a, b}) {
            if (std::fabs(t.y - end.y) < conical_tolerance)
                t.y = end.y;
            if (std::fabs(t.x - end.x) < conical_tolerance)
                t.x = end.x;
        }
        GePoint4 w;
        // A level line is met at its left end. On others the crossing is interpolated: from (0, 0)
        // to (4, 2) with t.y = 1, w.x is 4 * 1 / 2 = 2. Equal heights never reach the division.
        if (a.y == b.y) {
            if (t.y != a.y)
                continue;
            w = a.x <= b.x ? a : b;
        } else {
            if (t.y < std::min(a.y, b.y) || t.y > std::max(a.y, b.y))
                continue;
            w = GePoint4(a.x + (b.x - a.x) * (t.y - a.y) / (b.y - a.y), t.y, 0.0);
        }
        double distance = w.DistanceTo(t);
        if (same_point(w, t))
            distance = 0.0;
        // Lines of both parts may meet at a junction, so the side the probe lies on decides there
        // instead of the line's mark.
        if (has_matching_point(junctions, w)) {
            if (t.x > w.x)
                found = end_chain;
            else if (t.x < w.x)
                found = start_chain;
            best = distance;
        } else if (distance < best || std::fabs(distance - best) < conical_tolerance) {
            found = mark;
            best = distance;
        }
    }
    return found;
}

// Curves touching neither edge (holes, inner outlines) go with the part of
// the face nearest to them, so that they move with it across the cut.
void mark_inner_curves(const std::vector<GeLine*>& lines, double length)
{
    const GePointArray junctions = junction_points(lines);
    for (GeLine* line : lines) {
        if (line->GetMark() != unmarked)
            continue;
        const GePoint4 s = line->GetStart();
        const GePoint4 e = line->GetEnd();
        GePoint4 probe = e.x > s.x ? e : s;
        if (std::fabs(s.x - e.x) < conical_tolerance)
            probe = GePoint4(e.x, s.y, 0.0);
        if (has_matching_point(junctions, probe))
            continue;
        const int found = probe_chain_mark(probe, lines, junctions, length);
        const int mark = found == start_chain ? inner_of_start : found == end_chain ? inner_of_end : unmarked;
        line->SetMark(mark);
        GeLine* current = line;
        // The rest of the curve inherits the mark. Unlike grow_chain, this goes through the list
        // once, so it follows joined lines in list order.
        for (GeLine* other : lines) {
            if (other->GetMark() >= start_chain && other->GetMark() <= inner_of_start)
                continue;
            if (joined(other, current)) {
                other->SetMark(mark);
                current = other;
            }
        }
    }
}

// The part beyond the cut moves back by the developed length.
void shift_end_part(ConicalDevelopState& s, const std::vector<GeLine*>& lines)
{
    // With a developed length of 10, an end part from 8 to 10 moves to -2 to 0 and joins a start
    // part from 0 to 3, giving one face from -2 to 3.
    const GeVector3 back(-s.developed_length, 0.0, 0.0);
    for (GeLine* line : lines) {
        if (line->GetMark() != end_chain && line->GetMark() != inner_of_end)
            continue;
        // The ends are recorded before the move, at their places beyond the cut, because pass 1
        // drops the loop itself.
        if (s.pass == 1) {
            s.shifted_end_points.Add(line->GetStart());
            s.shifted_end_points.Add(line->GetEnd());
        }
        line->SetStart(line->GetStart().AddVector(back));
        line->SetEnd(line->GetEnd().AddVector(back));
        s.wrap_shifted = true;
    }
    if (s.pass == 1)
        s.shifted_end_points = s.shifted_end_points.RemoveDuplicates(ge::point_tol);
}

double measure_sweep(const ConicalDevelopState& s, const std::vector<GeLine*>& lines, const ChainExtent& extent)
{
    // The extents were taken before the shift, so they still count from x = 0. With r1 = 2, a
    // start reach of 3 and an end reach of 10.566 give 1.5 + (6.283 - 5.283) = 2.5. K is 1 here
    // because apply_cylinder_compensation looks the factor up later, from this sweep.
    const double r1 = get_cylinder_neutral_radius(s.major_axis, s.thickness, 1.0, s.measure_side);
    double sweep = 0.0;
    if (s.touches_start && s.touches_end) {
        sweep = extent.start_reach / r1 + (ge::two_pi - extent.end_reach / r1);
    } else if (s.touches_start) {
        sweep = extent.start_reach / r1;
    } else if (s.touches_end) {
        sweep = ge::two_pi - extent.end_reach / r1;
    } else {
        double x_max = 0.0;
        double x_min = s.developed_length;
        for (const GeLine* line : lines) {
            x_max = std::max({x_max, line->GetStart().x, line->GetEnd().x});
            x_min = std::min({x_min, line->GetStart().x, line->GetEnd().x});
        }
        sweep = (x_max - x_min) / r1;
    }
    // A half turn is made exact, so that apply_cylinder_compensation, which takes tan(sweep / 2)
    // below pi, is not handed a value just short of it.
    if (std::fabs(sweep - ge::pi) < conical_tolerance)
        sweep = ge::pi;
    return sweep;
}

// The unpaired ends on one seam edge of a tube, sorted up the edge.
GePointArray seam_points(const std::vector<GeLine*>& lines, bool start_edge, double length)
{
    // A point where two lines meet on the edge drops out; what is left are the places where the
    // outline breaks off at the cut and needs closing.
    GePointArray points;
    for (const GeLine* line : lines)
        for (const GePoint4& end : {line->GetStart(), line->GetEnd()})
            if (start_edge ? on_start_edge(end) : on_end_edge(end, length))
                points.Add(end);
    return keep_unpaired_points(points).OrderedBy([](const GePoint4& p) { return p.y; }, conical_tolerance);
}

// Pass 2 of a tube: consecutive seam points bound the face along the edge.
bool close_seam_edge(ConicalDevelopState& s, const GePointArray& points, const char* odd_message)
{
    // Points at heights 0, 3, 5 and 9 give lines from 0 to 3 and from 5 to 9 and leave 3 to 5
    // open, which relies on the sorting in seam_points. With an odd count no line is added.
    if (points.GetSize() % 2 != 0) {
        services::message_box(odd_message);
        s.error = odd_message;
        return false;
    }
    for (int i = 0; i + 1 < points.GetSize(); i += 2)
        s.developed_loop->AddCurve(std::make_unique<GeLine>(points[i], points[i + 1]));
    return true;
}

bool is_vertical(const GeLine* line)
{
    const double a =
        get_angle_between_vectors(line->GetEnd().Subtract(line->GetStart()), GeVector3(0, 1, 0), conical_tolerance);
    return a < ge::point_tol || std::fabs(a - ge::pi) < ge::point_tol;
}

// One line from the far ends of two collinear lines that meet at a shared end.
GeLine merged_line(const GeLine* own, const GeLine* partner, double tol_match)
{
    // The caller has checked that the lines share an end, so if the first three cases fail, the
    // two ends meet. A line from (0, 0) to (3, 0) and a partner from (-2, 0) to (0, 0) become one
    // from (-2, 0) to (3, 0).
    auto meet = [&](const GePoint4& a, const GePoint4& b) { return a.AsVector().IsEqual(b, tol_match); };
    if (meet(own->GetStart(), partner->GetStart()))
        return GeLine(own->GetEnd(), partner->GetEnd());
    if (meet(own->GetStart(), partner->GetEnd()))
        return GeLine(partner->GetStart(), own->GetEnd());
    if (meet(own->GetEnd(), partner->GetStart()))
        return GeLine(own->GetStart(), partner->GetEnd());
    return GeLine(own->GetStart(), partner->GetStart());
}

// Pass 2 after the wrap shift: lines the cut had split meet again at x = 0
// and become one line again.
void rejoin_split_lines(ConicalDevelopState& s, const std::vector<GeLine*>& lines)
{
    // match shrinks to a tenth of the shortest measurable line seen so far, so that the two ends
    // of a short line are not taken for one point.
    double match = ge::point_tol;
    std::vector<GeLine> rebuilt;
    std::vector<int> tags;
    auto take = [&](const GeLine& line, int tag) {
        rebuilt.push_back(line);
        tags.push_back(tag);
    };
    for (GeLine* line : lines) {
        if (line->GetLength() >= conical_tolerance)
            match = std::min(match, 0.1 * line->GetLength());
        if (line->GetMark() > inner_of_start)
            continue;
        const bool at_start = std::fabs(line->GetStart().x) < match || std::fabs(line->GetEnd().x) < match;
        const int mark = line->GetMark();
        // The old mark is kept in a local, since marking the line here keeps it from being picked
        // up as a partner later.
        line->SetMark(taken_over);
        // A vertical line on x = 0 lies along the cut and was not split by it, so it is copied as
        // it is, like lines away from the cut.
        if (!at_start || is_vertical(line) || (mark != start_chain && mark != end_chain)) {
            take(*line, line->GetTag());
            continue;
        }
        const int partner_mark = mark == end_chain ? start_chain : end_chain;
        bool partnered = false;
        for (GeLine* partner : lines) {
            if (partner->GetMark() != partner_mark)
                continue;
            const bool shares = partner->GetStart().AsVector().IsEqual(line->GetStart(), match) ||
                                partner->GetStart().AsVector().IsEqual(line->GetEnd(), match) ||
                                partner->GetEnd().AsVector().IsEqual(line->GetStart(), match) ||
                                partner->GetEnd().AsVector().IsEqual(line->GetEnd(), match);
            if (!shares)
                continue;
            partnered = true;
            partner->SetMark(taken_over);
            // Lines that meet at an angle form a real corner on the cut and stay separate. A
            // merged line keeps the tag of the first line and loses the partner's.
            if (line->GetDirection().IsParallel(partner->GetDirection(), conical_tolerance)) {
                take(merged_line(line, partner, match), line->GetTag());
            } else {
                take(*line, line->GetTag());
                take(*partner, partner->GetTag());
            }
        }
        if (!partnered)
            take(*line, line->GetTag());
    }
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < rebuilt.size(); ++i) {
        auto line = std::make_unique<GeLine>(rebuilt[i].GetStart(), rebuilt[i].GetEnd());
        line->SetTag(tags[i]);
        loop->AddCurve(std::move(line));
    }
    s.developed_loop = std::move(loop);
}

// The inner skin develops as seen from the other side of the sheet.
void mirror_for_inner_skin(ConicalDevelopState& s)
{
    const std::vector<GeLine*> lines = developed_lines(s);
    for (GeLine* line : lines) {
        line->SetStart(mirrored_in_x(line->GetStart()));
        line->SetEnd(mirrored_in_x(line->GetEnd()));
    }
    if (lines.empty())
        return;
    // The marker for a missing point has to keep its value to be recognised, so it is not
    // mirrored.
    for (int i = 0; i < s.mapped_points.GetSize(); ++i)
        if (!s.mapped_points[i].AsVector().IsEqual(no_point_marker, ge::point_tol))
            s.mapped_points.SetAt(mirrored_in_x(s.mapped_points[i]), i);
}

}  // namespace

// If full_turn is already set on entry, the chains are not searched and the face is treated as a
// tube.
CompletionResult complete_cut_open_loop(ConicalDevelopState& s, const CutOpenRules& rules)
{
    std::vector<GeLine*> lines = developed_lines(s);
    ChainExtent extent{0.0, s.developed_length};
    if (!s.full_turn) {
        s.touches_start = false;
        s.touches_end = false;
        mark_start_chain(s, lines, extent);
        if (s.full_turn) {
            s.full_turn_out = true;
            s.sweep = ge::two_pi;
            if (s.query_only)
                return CompletionResult::query_found;
        }
    }
    if (!s.full_turn) {
        mark_end_chain(s, lines, extent);
        if (!s.query_only && s.touches_start && s.touches_end) {
            mark_inner_curves(lines, s.developed_length);
            shift_end_part(s, lines);
        }
        if (s.pass == 1) {
            if (rules.measures_sweep)
                s.sweep = measure_sweep(s, lines, extent);
            if (s.query_only) {
                s.full_turn_out = false;
                return CompletionResult::query_found;
            }
        }
    } else {
        s.sweep = ge::two_pi;
        const GePointArray starts = seam_points(lines, true, s.developed_length);
        const GePointArray ends = seam_points(lines, false, s.developed_length);
        if (s.pass == 1) {
            s.start_seam_points = starts;
            s.end_seam_points = ends;
        } else {
            const bool start_closed = close_seam_edge(s, starts, rules.odd_seam_message);
            const bool end_closed = close_seam_edge(s, ends, rules.odd_seam_message);
            if ((!start_closed || !end_closed) && rules.odd_seam_fails)
                return CompletionResult::failed;
        }
    }

    if (s.pass == 1) {
        // The pointers in lines are dead after this reset. end_of_pass1 works from the sweep and
        // the recorded points, so it has to come after both are set.
        s.developed_loop.reset();
        return rules.end_of_pass1(s) ? CompletionResult::go_on : CompletionResult::failed;
    }

    // Rejoining looks for the cut at x = 0 and comes first. The mirroring has to precede bend_data
    // and map_pair, which for a cylinder mirror their own points to match the loop.
    if (s.wrap_shifted)
        rejoin_split_lines(s, developed_lines(s));
    if (s.measure_side == 2)
        mirror_for_inner_skin(s);
    rules.bend_data(s);
    rules.map_pair(s);
    return CompletionResult::go_on;
}

CompletionResult complete_cylinder_loop(ConicalDevelopState& s)
{
    // For a cylinder the sweep is measured from the loop, and an odd seam count in pass 2 ends the
    // development.
    static const CutOpenRules rules{true,
                                    conical_messages::odd_seam_count,
                                    true,
                                    apply_cylinder_compensation,
                                    make_cylinder_bend_data,
                                    map_cylinder_pair};
    return complete_cut_open_loop(s, rules);
}
