/*
 * Finishes the flat outline of a face whose strip closes on itself. Lines of the loop are marked
 * by the end ruling their chain starts from, and these marks steer the later steps. If a chain
 * from the first ruling also reaches the last, the outline is closed by lines along both end
 * rulings. Otherwise, when both rulings are touched, the part at the last ruling is turned and
 * shifted onto the first, and the boundary pieces along the seam are then drawn on the ruling that
 * is kept. The first ruling must be chained before the last, and the lines are expected to arrive
 * unclassified.
 */
#include "unfold/spline/closed_face_completion.h"

#include <cmath>
#include <vector>

#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_matrix4.h"

namespace {

constexpr double ordering_base_distance = 10000.0;
constexpr double segment_base_distance = 10.0;
constexpr double test_line_half_length = 499500.0;
// Starting value of the nearest distance; a marked line without a crossing keeps this value and so
// cannot win.
constexpr double no_distance = 999000.0;

// The on_ marks belong to lines chained to an end ruling, the beside_ marks to loose lines placed
// by nearness. Only on_last and beside_last lines are moved.
enum Mark { unclassified = 0, on_first = 1, on_last = 2, beside_last = 3, beside_first = 4 };

bool shares_end(const GeLine& a, const GeLine& b)
{
    return same_spline_point(a.GetStart(), b.GetStart()) || same_spline_point(a.GetStart(), b.GetEnd()) ||
           same_spline_point(a.GetEnd(), b.GetStart()) || same_spline_point(a.GetEnd(), b.GetEnd());
}

// One end ruling of the flat strip: its ends, direction, the unpaired seam
// points on it ordered along it, and the stretch of it the outline may touch.
struct EndRuling {
    GePoint4 start, end;
    GeVector3 direction;
    GePointArray seam_points;
    // Equal to start and end unless seam points reach beyond them.
    GePoint4 from, to;  // the end segment

    EndRuling(const GePoint4& f, const GePoint4& g, const GePointArray& seam_ends)
        : start(f), end(g), direction(make_unit_vector(g.Subtract(f)))
    {
        // Ordering by distance from one base works only while the points lie on the same side of
        // it, hence a base far behind the start.
        seam_points = order_points_from_base(keep_unpaired_points(seam_ends),
                                             f.SubtractVector(direction.Scaled(ordering_base_distance)));
        const GePoint4 base = f.SubtractVector(direction.Scaled(segment_base_distance));
        const int n = seam_points.GetSize();
        // The stretch can grow but not shrink. With the start 10 from the base, a first seam point
        // 2 behind it lies at 8 and becomes from; one 3 ahead lies at 13 and changes nothing.
        from = n >= 2 && seam_points[0].DistanceTo(base) < f.DistanceTo(base) - ge::zero_length ? seam_points[0] : f;
        // Likewise at the far end: on a ruling of length 50 the end lies at 60, so a last seam
        // point at 63 replaces it.
        to = n < 2 || g.DistanceTo(base) > seam_points[n - 1].DistanceTo(base) + ge::zero_length ? g
                                                                                                 : seam_points[n - 1];
    }

    bool holds(const GePoint4& p) const { return is_point_on_line_fixed_tolerance(false, from, to, p); }
    bool touches(const GeLine& line) const { return holds(line.GetStart()) || holds(line.GetEnd()); }

    // Where distances along the ruling are measured from: close enough that
    // the 1e-8 snapping of those distances still means something.
    GePoint4 distance_base() const
    {
        // A ruling of length 40 gets its base 50 before the start.
        return start.SubtractVector(direction.Scaled(segment_base_distance + end.DistanceTo(start)));
    }
};

// Works on the caller's loop in place. The loop owns the lines; lines_ only points at them.
class Completion {
public:
    Completion(GeBoundedCurve& loop, const DevelopmentStrips& strips, const SeamPieces& seam,
               ConnectionImages& connections)
        : loop_(loop), seam_(seam), connections_(connections),
          first_(strips.flat_first[0], strips.flat_second[0], seam.first_side_seam),
          last_(strips.flat_first[strips.flat_first.GetSize() - 1],
                strips.flat_second[strips.flat_second.GetSize() - 1], seam.last_side_seam)
    {
        // Collected once, before anything is added. Lines created later by add_line are not in
        // lines_ and so are neither marked nor moved.
        for (int i = 0; i < loop.GetCurveCount(); ++i)
            if (auto* line = dynamic_cast<GeLine*>(loop.GetCurve(i)))
                lines_.push_back(line);
    }

    bool run(bool& both_touched, std::string& error)
    {
        chain_lines(first_, on_first, first_touched_);
        // Set while the first ruling is chained. The outline then spans the strip from end to end,
        // and there is no separate part to turn.
        if (both_touched_) {
            both_touched = true;
            if (!close_along_end_rulings()) {
                error = unsupported_surface_message;
                return false;
            }
            place_seam_images_on_end_rulings();
            return true;
        }
        chain_lines(last_, on_last, last_touched_);
        // With only one ruling touched, the outline already lies on one side and stays where it
        // is.
        if (first_touched_ && last_touched_) {
            classify_loose_lines();
            turn_last_ruling_onto_first();
        }
        // Must follow the turning, since the pieces are placed directly on the kept ruling and
        // must not move again. If neither ruling is touched, no seam pieces are drawn.
        if (first_touched_ || last_touched_)
            add_seam_pieces();
        both_touched = false;
        return true;
    }

private:
    // Chains of lines connected to an end ruling get the ruling's mark.
    void chain_lines(const EndRuling& ruling, Mark mark, bool& touched)
    {
        for (GeLine* line : lines_) {
            // A line already taken by a chain is not used as a new starting point.
            if (line->GetMark() != unclassified || !ruling.touches(*line))
                continue;
            touched = true;
            // The chain is followed from its newest line only. Each step marks one more line, so
            // the loop ends at the latest when none is free.
            GeLine* chain_end = line;
            mark_in_chain(*line, mark);
            for (bool grew = true; grew;) {
                grew = false;
                for (GeLine* next : lines_) {
                    // Chaining from the last ruling must not take lines the first ruling already
                    // holds, or they would be moved with the wrong part.
                    const bool free = mark == on_first ? next->GetMark() != on_first
                                                       : next->GetMark() != on_first && next->GetMark() != on_last;
                    if (free && shares_end(*next, *chain_end)) {
                        mark_in_chain(*next, mark);
                        chain_end = next;
                        grew = true;
                        // The scan starts again from the top, because a line passed over earlier
                        // may touch the new chain end.
                        break;
                    }
                }
            }
        }
    }

    void mark_in_chain(GeLine& line, Mark mark)
    {
        line.SetMark(mark);
        // Noticed for any line of the chain, not just its last, and stays set afterwards.
        if (mark == on_first && last_.touches(line))
            both_touched_ = true;
    }

    GeLine* add_line(const GePoint4& a, const GePoint4& b)
    {
        auto line = std::make_unique<GeLine>(a, b);
        GeLine* added = line.get();
        loop_.AddCurve(std::move(line));
        return added;
    }

    // A tube cut open: lines along both end rulings between their unpaired
    // seam points.
    bool close_along_end_rulings()
    {
        for (const EndRuling* r : {&first_, &last_}) {
            const GePointArray& p = r->seam_points;
            // An odd number of seam points cannot be paired into stretches, and run reports the
            // failure. The first ruling is handled first, so its lines may already be in the loop
            // when the last one fails.
            if (p.GetSize() % 2 != 0)
                return false;
            for (int k = 0; k + 1 < p.GetSize(); k += 2)
                add_line(p[k], p[k + 1]);
        }
        return true;
    }

    // The images of caller points at the ends of pieces along the seam lie
    // on whichever end ruling uniquely holds the piece.
    void place_seam_images_on_end_rulings()
    {
        const int n = seam_.along_near.GetSize();
        // The lists are read by a common index; if their lengths differ, the images are left as
        // they are.
        if (connections_.sources.GetSize() != connections_.images.GetSize() || seam_.along_far.GetSize() != n ||
            seam_.along_near_source.GetSize() != n || seam_.along_far_source.GetSize() != n)
            return;
        const GePoint4 first_base = first_.distance_base();
        const GePoint4 last_base = last_.distance_base();
        for (int k = 0; k < n; ++k) {
            int k1 = 0, k2 = 0;
            // Only pieces with both ends among the caller's points are placed; k1 and k2 receive
            // their positions in the list.
            if (!find_point_pair_indices(connections_.sources, seam_.along_near_source[k], k1,
                                         seam_.along_far_source[k], k2))
                continue;
            // Measures p from the base of the ruling that holds it. The last ruling prevails if
            // both do, and 0 stands for neither.
            const auto along = [&](const GePoint4& p) {
                double distance = 0.0;
                if (first_.holds(p))
                    distance = p.DistanceTo(first_base);
                if (last_.holds(p))
                    distance = p.DistanceTo(last_base);
                return distance;
            };
            set_segment_ends_on_line(along(seam_.along_near[k]), along(seam_.along_far[k]), k1, k2, first_base,
                                     first_.direction, last_base, last_.direction, first_.seam_points,
                                     last_.seam_points, connections_.images);
        }
    }

    // Points where several outlines meet. Connectivity is ambiguous there, so classify_loose_lines
    // does not chain through a line starting at one.
    GePointArray junction_points() const
    {
        GePointArray junctions;
        for (const GeLine* line : lines_)
            for (const GePoint4& p : {line->GetStart(), line->GetEnd()}) {
                // Starts at 1 for the line's own end. A plain corner reaches 2; two outlines
                // touching at a corner bring four line ends together and reach 4.
                int count = 1;
                for (const GeLine* other : lines_) {
                    // Skips the line itself along with any line having the same start and end.
                    if (same_spline_point(other->GetStart(), line->GetStart()) &&
                        same_spline_point(other->GetEnd(), line->GetEnd()))
                        continue;
                    count += same_spline_point(other->GetStart(), p) ? 1 : 0;
                    count += same_spline_point(other->GetEnd(), p) ? 1 : 0;
                }
                if (count >= 4)
                    junctions.Add(p);
            }
        // The same junction is found from each line meeting there.
        return junctions.RemoveDuplicates(spline_point_tolerance);
    }

    // The distance from x to the nearest marked line along the two axis
    // directions; the marked line's mark is what x lies beside.
    Mark nearest_marked_side(const GePoint4& x) const
    {
        const GeLine horizontal(x.SubtractVector({test_line_half_length, 0, 0}),
                                x.AddVector({test_line_half_length, 0, 0}));
        const GeLine vertical(x.SubtractVector({0, test_line_half_length, 0}),
                              x.AddVector({0, test_line_half_length, 0}));
        double best = no_distance;
        int best_mark = unclassified;
        for (const GeLine* marked : lines_) {
            const int mark = marked->GetMark();
            // Only lines chained to a ruling are compared, so a loose line placed earlier does not
            // influence the next one. Lines without length have no direction to test.
            if ((mark != on_first && mark != on_last) || same_spline_point(marked->GetStart(), marked->GetEnd()))
                continue;
            const GeVector3 u = make_unit_vector(marked->GetEnd().Subtract(marked->GetStart()));
            const double ax = get_angle_between_vectors(u, GeVector3(1, 0, 0), ge::zero_length);
            const double ay = get_angle_between_vectors(u, GeVector3(0, 1, 0), ge::zero_length);
            // A line parallel to a test line has no single crossing with it, so that test is left
            // out for it.
            const bool along_x = ax == 0.0 || ax == ge::pi;
            const bool along_y = ay == 0.0 || ay == ge::pi;
            const auto crossing = [&](const GeLine& test, double& distance) {
                GePoint4 hit;
                // The crossing must fall within the marked line itself, not on its extension.
                if (!test.GetIntersection(*marked, hit) ||
                    !is_point_on_line_fixed_tolerance(false, marked->GetStart(), marked->GetEnd(), hit))
                    return false;
                distance = hit.DistanceTo(x);
                return true;
            };
            double dh = 0.0, dv = 0.0;
            const bool h = !along_x && crossing(horizontal, dh);
            const bool v = !along_y && crossing(vertical, dv);
            double candidate = no_distance;
            // With x at the origin and a line from (5, -1) to (5, 4), only the horizontal test
            // applies and gives 5. When both tests hit, the nearer crossing counts.
            if (h && v)
                candidate = std::fabs(dh - dv) < ge::zero_length ? dv : std::min(dh, dv);
            else if (h)
                candidate = dh;
            else if (v)
                candidate = dv;
            // On equal distances the line that comes first in the loop keeps its place.
            if (candidate < best) {
                best = candidate;
                best_mark = mark;
            }
        }
        // Without any crossing the answer is unclassified, and the line is later left in place.
        return best_mark == on_first ? beside_first : best_mark == on_last ? beside_last : unclassified;
    }

    // Lines connected to neither end ruling (holes, say) go with the part
    // they lie beside.
    void classify_loose_lines()
    {
        const GePointArray junctions = junction_points();
        for (GeLine* line : lines_) {
            if (line->GetMark() != unclassified || has_matching_point(junctions, line->GetStart()))
                continue;
            // Only the start is tested; lines connected to this one take over the answer, so a
            // hole moves as a whole.
            const Mark mark = nearest_marked_side(line->GetStart());
            line->SetMark(mark);
            const GeLine* marked_last = line;
            // A single pass in loop order. A connected line it misses stays unclassified and gets
            // its own test when the outer loop reaches it.
            for (GeLine* other : lines_) {
                if (other->GetMark() != unclassified || !shares_end(*other, *marked_last) ||
                    has_matching_point(junctions, other->GetStart()))
                    continue;
                other->SetMark(mark);
                marked_last = other;
            }
        }
    }

    // The part on the last ruling is turned and moved so that the last ruling
    // falls onto the first; the caller's images there move with it.
    void turn_last_ruling_onto_first()
    {
        const double a = get_angle_about_normal(first_.direction, GeVector3(0, 0, 1), last_.direction, ge::zero_length);
        GeMatrix4 turn, shift;
        // Turning about the last ruling's start leaves that point fixed, so the plain shift from
        // it to the first ruling's start is right afterwards. The turn must therefore come first.
        turn.SetRotationAboutAxis(a, GeVector3(0, 0, 1), last_.start);
        // With parallel rulings starting at (100, 0) and (0, 0), the turn is zero and a point at
        // (90, 5) goes to (-10, 5).
        shift.SetTranslation(first_.start.Subtract(last_.start));
        PointSetTransform moved{GePointArray(), turn, shift};
        for (GeLine* line : lines_) {
            if (line->GetMark() != on_last && line->GetMark() != beside_last)
                continue;
            // The ends are noted before the line moves, because the caller's images still hold the
            // old positions and are matched against them.
            moved.points.Add(line->GetStart());
            moved.points.Add(line->GetEnd());
            line->SetStart(line->GetStart().Transform(turn).Transform(shift));
            line->SetEnd(line->GetEnd().Transform(turn).Transform(shift));
        }
        moved.points = moved.points.RemoveDuplicates(spline_point_tolerance);
        if (connections_.images.GetSize() > 0)
            transform_points_in_set(connections_.images, moved);
    }

    // p carried along from one end ruling to the same distance along the
    // other (behind its start when it lay behind the first one's).
    static GePoint4 carried(const GePoint4& p, const EndRuling& from, const EndRuling& to)
    {
        // last_ itself is not moved by the turning, so a point on the old last ruling can still be
        // measured against it here.
        const double r = p.DistanceTo(from.start);
        // A point exactly at the start has no direction of its own; the ruling's is used, and with
        // r = 0 it lands on the other start.
        const GeVector3 w = r == 0.0 ? from.direction : make_unit_vector(p.Subtract(from.start));
        // The sign keeps the side: a point 3 behind one start is placed 3 behind the other.
        const double sense = std::fabs(w.GetAngle(from.direction, 1e-12) - ge::pi) < ge::zero_length ? -1.0 : 1.0;
        return to.start.AddVector(to.direction.Scaled(sense * r));
    }

    // The pieces of the boundary along the seam as lines on the ruling the
    // outline keeps.
    void add_seam_pieces()
    {
        const int n = seam_.along_near.GetSize();
        if (n < 1 || seam_.along_far.GetSize() != n)
            return;
        const bool keep_images = connections_.sources.GetSize() == connections_.images.GetSize();
        for (int k = 0; k < n; ++k) {
            GePoint4 x[2] = {seam_.along_near[k], seam_.along_far[k]};
            // p refers into x, so the corrected positions are the ones drawn and stored below.
            for (GePoint4& p : x) {
                // The first ruling is kept whenever it was touched, since the other part has been
                // turned onto it; otherwise the outline lies at the last ruling.
                if (first_touched_)
                    p = first_.holds(p) ? p : carried(p, last_, first_);
                else
                    p = last_.holds(p) ? p : carried(p, first_, last_);
            }
            add_line(x[0], x[1]);
            if (!keep_images || seam_.along_near_source.GetSize() != n || seam_.along_far_source.GetSize() != n)
                continue;
            // Every matching source is updated, replacing an image it may already have, so the
            // caller's points agree with the line just drawn.
            for (int i = 0; i < connections_.sources.GetSize(); ++i) {
                if (same_spline_point(connections_.sources[i], seam_.along_near_source[k]))
                    connections_.images.SetAt(x[0], i);
                if (same_spline_point(connections_.sources[i], seam_.along_far_source[k]))
                    connections_.images.SetAt(x[1], i);
            }
        }
    }

    GeBoundedCurve& loop_;
    const SeamPieces& seam_;
    ConnectionImages& connections_;
    EndRuling first_;
    EndRuling last_;
    // Lines of the loop as it was on entry, not owned.
    std::vector<GeLine*> lines_;
    bool first_touched_ = false;
    bool last_touched_ = false;
    bool both_touched_ = false;
};

}  // namespace

bool complete_closed_face(GeBoundedCurve& flat_loop, const DevelopmentStrips& strips, const SeamPieces& seam,
                          ConnectionImages& connections, bool& both_touched, std::string& error)
{
    both_touched = false;
    // The end rulings are read by index in the Completion constructor, so both flat polylines must
    // be present, of equal length and with at least two rulings.
    if (strips.flat_first.GetSize() < 2 || strips.flat_second.GetSize() != strips.flat_first.GetSize()) {
        error = unsupported_surface_message;
        return false;
    }
    return Completion(flat_loop, strips, seam, connections).run(both_touched, error);
}
