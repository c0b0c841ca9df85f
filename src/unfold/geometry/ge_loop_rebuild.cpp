// Rebuilding the loops of a flat surface from its curves: degenerate
// bend-line stubs are dropped, curves are chained head to tail (their
// touching ends snapped together), runs of tagged curves may become one
// curve and collinear lines may merge. Every curve ends up in a loop; a
// chain that cannot be closed is reported rather than closed silently.

#include <cmath>
#include <string>

#include "unfold/geometry/ge_developed_arc.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Put on both lines of a collinear merge, the one that survives in the loop and the one that is
// absorbed.
constexpr int merged_line_mark = 66;

// False for a curve without both ends, such as a full circle; s and e are then not to be used.
bool ends_of(const GeCurve& c, GePoint4& s, GePoint4& e) { return c.GetStartPoint(s) && c.GetEndPoint(e); }

bool touch(const GePoint4& a, const GePoint4& b, double t) { return a.AsVector().IsEqual(b, t); }

// Meant for one run: Collect takes over clones of the curves and empties the surface, then
// BuildLoop is called until each item is placed. The rebuilder owns a curve until it is handed to
// a loop; replaced curves stay in absorbed_ until the rebuilder is destroyed.
class LoopRebuilder {
public:
    LoopRebuilder(GeSurface& surface, bool merge_collinear, bool merge_tagged)
        : surface_(surface), merge_collinear_(merge_collinear), merge_tagged_(merge_tagged),
          flat_result_(surface.m_state == 8)
    {}

    bool Run(std::string* error);

private:
    // Once placed is set the curve is moved out and the pointer is null, so scans must test placed
    // before they touch curve.
    struct Item {
        std::unique_ptr<GeCurve> curve;
        bool placed = false;
    };

    void Collect();
    void DropStubs(const std::vector<std::size_t>& stubs);
    std::size_t ChooseStart() const;
    // Moves the end of item (start when at_start) exactly onto p.
    void SnapEnd(GeCurve& c, bool at_start, const GePoint4& p, GeCurve* previous);
    void BuildLoop();
    // at_loop_end: the loop has closed (the run may then be all of it).
    void CloseGroup(GeBoundedCurve& loop, bool at_loop_end);

    GeSurface& surface_;
    bool merge_collinear_;
    bool merge_tagged_;
    bool flat_result_;
    // Matching tolerance for curve ends; zero until Collect reads it from the surface.
    double t_ = 0.0;
    std::vector<Item> items_;
    // Every item before it is placed: scans start here, which keeps the
    // rebuild near linear when loops come in order.
    std::size_t first_unplaced_ = 0;
    std::vector<std::unique_ptr<GeCurve>> absorbed_;
    int open_loops_ = 0;
    // Where the first open chain stopped; meaningful only while open_loops_ is above zero.
    GePoint4 first_gap_;

    // The open tagged group of the loop being built.
    bool group_open_ = false;
    int group_tag_ = 0;
    // Holds the entry and exit point of each curve in the run, so a joint appears twice until
    // CloseGroup removes duplicates.
    GePointArray group_points_;
    std::vector<std::unique_ptr<GeCurve>> group_curves_;
    // Stays set for later groups of the same loop, which is why CloseGroup also checks
    // groups_opened_.
    bool group_from_start_ = false;
    int groups_opened_ = 0;
};

void LoopRebuilder::Collect()
{
    std::vector<std::size_t> stubs;
    double shortest = 1e12;
    for (int l = 0; l < surface_.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = surface_.GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            if (c == nullptr)
                continue;
            // Stored before the ends are asked for, so a curve without ends still reaches the
            // rebuild.
            items_.push_back({c->CloneCurve(), false});
            GePoint4 s, e;
            if (!ends_of(*c, s, e))
                continue;
            const double length = s.DistanceTo(e);
            // Only tagged lines count as stubs; an untagged line just as short is kept as an
            // ordinary curve.
            if (dynamic_cast<const GeLine*>(c) != nullptr && c->GetTag() >= 1 && length < 1e-5)
                stubs.push_back(items_.size() - 1);
            // Lengths up to 1e-8 are ignored. The surface is told of each new minimum: lengths 5,
            // 3, 4 set 5, then 3.
            if (length > 1e-8 && length < shortest) {
                shortest = length;
                surface_.SetShortestCurveLength(length);
            }
        }
    }
    // The clones in items_ replace the originals from here on, so the old loops must not go before
    // the scan is finished.
    surface_.DeleteLoops();
    t_ = surface_.MatchTolerance();
    if (!stubs.empty())
        DropStubs(stubs);
}

// Removes each stub by stretching a touching line over it. With a stub from (5,0) to (5.000004,0)
// and a line from (0,0) to (5,0), the line's end moves to (5.000004,0) and the chain stays
// connected.
void LoopRebuilder::DropStubs(const std::vector<std::size_t>& stubs)
{
    std::vector<bool> dropped(items_.size(), false);
    for (std::size_t stub : stubs) {
        // Collect lists only lines as stubs, so the static cast relies on CloneCurve keeping the
        // type.
        auto* st = static_cast<GeLine*>(items_[stub].curve.get());
        const GePoint4 s = st->GetStart(), e = st->GetEnd();
        // Order of preference for the line to stretch: same tag first, then any tag of 1 or more,
        // then untagged.
        const auto wanted = [&](int pass, int tag) {
            return pass == 0 ? tag == st->GetTag() : pass == 1 ? tag >= 1 : tag == 0;
        };
        bool found = false;
        for (int pass = 0; pass < 3 && !found; ++pass)
            for (std::size_t j = 0; j < items_.size() && !found; ++j) {
                auto* line = dynamic_cast<GeLine*>(items_[j].curve.get());
                // A line already dropped cannot take over a stub, since it will not be in the
                // result. A stub not yet dropped still can.
                if (j == stub || dropped[j] || line == nullptr || !wanted(pass, line->GetTag()))
                    continue;
                const GePoint4 s2 = line->GetStart(), e2 = line->GetEnd();
                // Assumed true and taken back by the last branch when neither end touches, so the
                // search goes on.
                found = true;
                if (touch(s, s2, t_))
                    line->SetStart(e);
                else if (touch(s, e2, t_))
                    line->SetEnd(e);
                else if (touch(e, s2, t_))
                    line->SetStart(s);
                else if (touch(e, e2, t_))
                    line->SetEnd(s);
                else
                    found = false;
            }
        // A stub that no line touches is kept as a normal curve.
        dropped[stub] = found;
    }
    std::vector<Item> kept;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (dropped[i])
            absorbed_.push_back(std::move(items_[i].curve));
        else
            kept.push_back(std::move(items_[i]));
    // The line stretched for the last dropped stub was itself kept, so kept is empty only if
    // items_ was.
    if (!kept.empty())
        items_ = std::move(kept);
}

// Prefers an untagged curve, so that a tagged run is not entered in its middle and split in two.
// At least one item must be unplaced, as Run ensures before each BuildLoop; otherwise start would
// index past the end.
std::size_t LoopRebuilder::ChooseStart() const
{
    for (std::size_t i = first_unplaced_; i < items_.size(); ++i)
        if (!items_[i].placed && items_[i].curve->GetTag() == 0)
            return i;
    // Only tagged curves remain: start where their chain begins.
    std::size_t start = items_.size();
    for (std::size_t i = items_.size(); i-- > 0;)
        if (!items_[i].placed) {
            start = i;
            break;
        }
    GePoint4 origin, p, s, e;
    if (!ends_of(*items_[start].curve, origin, e))
        return start;
    // p walks backwards from the start point of the chosen curve through touching curves of the
    // same tag; the last one reached becomes the start.
    p = origin;
    const int tag = items_[start].curve->GetTag();
    std::vector<bool> seen(items_.size(), false);
    seen[start] = true;
    // Repeated passes are needed because items may lie in any order. For A 0-1, B 1-2, C 2-3 the
    // walk begins at C, the first pass reaches B and the second A. Each further pass needs a newly
    // seen curve, so it ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (seen[i] || items_[i].placed || items_[i].curve->GetTag() != tag || !ends_of(*items_[i].curve, s, e))
                continue;
            if (touch(s, p, t_))
                p = e;
            else if (touch(e, p, t_))
                p = s;
            else
                continue;
            seen[i] = true;
            start = i;
            moved = true;
            // The whole ring carries one tag, so there is no beginning to find and the current
            // curve will do.
            if (touch(p, origin, t_))
                return start;
        }
    }
    return start;
}

void LoopRebuilder::SnapEnd(GeCurve& c, bool at_start, const GePoint4& p, GeCurve* previous)
{
    // Lines are moved in every state of the surface; the other curve types are adjusted only when
    // flat_result_ is set.
    if (auto* line = dynamic_cast<GeLine*>(&c)) {
        if (at_start)
            line->SetStart(p);
        else
            line->SetEnd(p);
        return;
    }
    if (!flat_result_)
        return;
    GePoint4 s, e;
    if (auto* spline = dynamic_cast<GeSplineCurve*>(&c)) {
        // Source points are written as a pair, so the end that does not move has to be read first;
        // the curve's own ends serve when there are no source points.
        if (!spline->GetSourcePoints(s, e) && !ends_of(*spline, s, e))
            return;
        spline->SetSourcePoints(at_start ? p : s, at_start ? e : p);
        return;
    }
    // Arcs and ellipses keep their shape: the line before them moves instead.
    auto* prev_line = dynamic_cast<GeLine*>(previous);
    if (prev_line == nullptr || !ends_of(c, s, e))
        return;
    // Here the line gives way: its end lying at p is put on the arc's own end. Both ends are tried
    // because the line may have been walked backwards; if neither is at p, nothing moves.
    const GePoint4 target = at_start ? s : e;
    if (prev_line->GetStart().AsVector().IsEqual(p, 1e-7))
        prev_line->SetStart(target);
    else if (prev_line->GetEnd().AsVector().IsEqual(p, 1e-7))
        prev_line->SetEnd(target);
}

// Replaces the open run by one curve: a line for two distinct points, otherwise an arc if one
// fits, otherwise a spline. Does nothing when no group is open, so callers need not check.
void LoopRebuilder::CloseGroup(GeBoundedCurve& loop, bool at_loop_end)
{
    if (!group_open_)
        return;
    group_open_ = false;
    // Three chained segments contribute six points, of which four remain: the two ends and the two
    // joints.
    GePointArray points = group_points_.RemoveDuplicates(1e-7);
    group_points_.RemoveAll();
    // The members are emptied before anything is added, so the next run in the same loop starts
    // clean.
    std::vector<std::unique_ptr<GeCurve>> curves = std::move(group_curves_);
    group_curves_.clear();
    const auto absorb_run = [&] {
        for (auto& c : curves)
            absorbed_.push_back(std::move(c));
    };
    absorb_run();
    if (points.GetSize() == 2) {
        loop.AddCurve(std::make_unique<GeLine>(points[0], points[1]));
        return;
    }
    // The run is the whole loop only when it opened the loop, no other run
    // followed and the loop has closed: only then does it end where it began.
    const bool whole_loop = at_loop_end && group_from_start_ && groups_opened_ == 1 && loop.GetCurveCount() == 0;
    if (whole_loop && !points.IsEmpty())
        points.Add(points[0]);
    if (auto arc = developed_run_as_arc(points, whole_loop, current_ge_tolerances().spline_arc_tolerance)) {
        loop.AddCurve(std::move(arc));
        return;
    }
    // Copies the points with weight 1, so that they enter the spline equally weighted.
    GePointArray weighted;
    for (GePoint4 p : points.Points()) {
        p.w = 1.0;
        weighted.Add(p);
    }
    if (auto spline = GeSplineCurve::FromPoints(weighted))
        loop.AddCurve(std::move(spline));
}

// Builds one loop, open or closed, and hands it to the surface. From the start curve it repeatedly
// looks for an unplaced curve touching cur, snaps it on and moves cur to its far end, until cur is
// back at s or nothing fits.
void LoopRebuilder::BuildLoop()
{
    auto loop = std::make_unique<GeBoundedCurve>();
    group_open_ = false;
    group_points_.RemoveAll();
    group_curves_.clear();
    groups_opened_ = 0;
    group_from_start_ = false;

    const std::size_t first = ChooseStart();
    // The reference stays valid because items_ is not resized once Collect is done.
    Item& start = items_[first];
    start.placed = true;
    GePoint4 s, e;
    if (!ends_of(*start.curve, s, e)) {
        // A full circle (no ends) is a loop by itself.
        loop->AddCurve(std::move(start.curve));
        surface_.AddLoop(std::move(loop));
        return;
    }
    const int start_tag = start.curve->GetTag();
    GeCurve* previous = nullptr;
    if (merge_tagged_ && start_tag >= 1) {
        group_open_ = true;
        group_from_start_ = true;
        ++groups_opened_;
        group_tag_ = start_tag;
        group_points_.Add(s);
        group_points_.Add(e);
        group_curves_.push_back(std::move(start.curve));
    } else {
        // Taken before the move, as the loop owns the curve afterwards; SnapEnd may still shift
        // this line to meet an arc.
        previous = start.curve.get();
        loop->AddCurve(std::move(start.curve));
    }
    GePoint4 cur = e;
    // A start curve whose own ends touch skips this and forms a loop alone.
    while (!touch(cur, s, t_)) {
        std::size_t next = items_.size();
        bool enters_at_start = true;
        GePoint4 si, ei;
        while (first_unplaced_ < items_.size() && items_[first_unplaced_].placed)
            ++first_unplaced_;
        for (std::size_t i = first_unplaced_; i < items_.size(); ++i) {
            if (items_[i].placed || !ends_of(*items_[i].curve, si, ei))
                continue;
            // Ends that close onto the loop's start are snapped onto it.
            if (si.DistanceTo(s) < t_)
                SnapEnd(*items_[i].curve, true, s, loop->GetCurveCount() > 0 ? loop->GetCurve(0) : nullptr);
            else if (ei.DistanceTo(s) < t_)
                SnapEnd(*items_[i].curve, false, s, loop->GetCurveCount() > 0 ? loop->GetCurve(0) : nullptr);
            // Read again because the snap may have moved an end.
            ends_of(*items_[i].curve, si, ei);
            if (si.DistanceTo(cur) < t_ || ei.DistanceTo(cur) < t_) {
                next = i;
                enters_at_start = si.DistanceTo(cur) < t_;
                break;
            }
        }
        // The curves chained so far still become a loop below, so none is lost; Run turns the
        // count into the error.
        if (next == items_.size()) {
            // Nothing continues the chain: the loop stays open.
            if (open_loops_++ == 0)
                first_gap_ = cur;
            break;
        }
        Item& item = items_[next];
        SnapEnd(*item.curve, enters_at_start, cur, previous);
        // The ends are read again after the snap. An arc keeps its own, so cur must continue from
        // where the curve really ends.
        ends_of(*item.curve, si, ei);
        const GePoint4 entry = enters_at_start ? si : ei;
        cur = enters_at_start ? ei : si;
        item.placed = true;

        const int g = item.curve->GetTag();
        if (merge_tagged_) {
            // With tags 2, 2, 3, 0 the run of 2 closes when 3 arrives, the same curve opens a run
            // of 3, and 0 closes that one.
            if (group_open_ && (g == 0 || g != group_tag_))
                CloseGroup(*loop, false);
            if (g >= 1 && !group_open_) {
                group_open_ = true;
                group_tag_ = g;
                ++groups_opened_;
            }
        }
        if (group_open_) {
            group_points_.Add(entry);
            group_points_.Add(cur);
            group_curves_.push_back(std::move(item.curve));
            continue;
        }
        // Asks the loop for its last curve instead of using previous, since a group just closed
        // may have added a new one.
        auto* prev_line =
            loop->GetCurveCount() > 0 ? dynamic_cast<GeLine*>(loop->GetCurve(loop->GetCurveCount() - 1)) : nullptr;
        auto* next_line = dynamic_cast<GeLine*>(item.curve.get());
        if (merge_collinear_ && prev_line != nullptr && next_line != nullptr && prev_line->GetTag() == 0 && g == 0) {
            const GeVector3 d1 = prev_line->GetDirection(), d2 = next_line->GetDirection();
            // The opposite direction counts too, since a chained line may be stored backwards.
            if (d1.IsEqual(d2, 1e-7) || d1.IsEqual(d2.Negated(), 1e-7)) {
                const GePoint4 p[4] = {prev_line->GetStart(), prev_line->GetEnd(), next_line->GetStart(),
                                       next_line->GetEnd()};
                // The two points farthest apart span both lines. For 0 to 4 followed by a line
                // stored as 10 to 4, the pair {0, 2} wins with length 10 and the result runs from
                // 0 to 10.
                const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
                int best = 0;
                for (int k = 1; k < 6; ++k)
                    if (p[pairs[k][0]].DistanceTo(p[pairs[k][1]]) > p[pairs[best][0]].DistanceTo(p[pairs[best][1]]))
                        best = k;
                prev_line->SetStart(p[pairs[best][0]]);
                prev_line->SetEnd(p[pairs[best][1]]);
                prev_line->SetMark(merged_line_mark);
                next_line->SetMark(merged_line_mark);
                absorbed_.push_back(std::move(item.curve));
                continue;
            }
        }
        previous = item.curve.get();
        loop->AddCurve(std::move(item.curve));
    }
    CloseGroup(*loop, true);
    // A tolerance of practically zero is not passed on; the loop then keeps its own.
    if (std::fabs(t_) >= 1e-8)
        loop->SetTolerance(t_);
    surface_.AddLoop(std::move(loop));
}

// Each BuildLoop places at least its start curve, so the loop below ends. On false the surface
// already holds the rebuilt loops, open ones included; error may be null and is written only on
// failure.
bool LoopRebuilder::Run(std::string* error)
{
    Collect();
    const auto unplaced = [this] {
        while (first_unplaced_ < items_.size() && items_[first_unplaced_].placed)
            ++first_unplaced_;
        return first_unplaced_ < items_.size();
    };
    while (unplaced())
        BuildLoop();
    if (open_loops_ == 0)
        return true;
    if (error != nullptr)
        *error = "face " + std::to_string(surface_.m_id) + ": " + std::to_string(open_loops_) +
                 " boundary chain(s) do not close; the first gap is at (" + std::to_string(first_gap_.x) + ", " +
                 std::to_string(first_gap_.y) + ", " + std::to_string(first_gap_.z) + ")";
    return false;
}

}  // namespace

// The old loops are replaced whatever the result, so false means open chains and not an unchanged
// surface.
bool GeSurface::RebuildLoops(bool merge_collinear_lines, bool merge_tagged_curves, std::string* error)
{
    return LoopRebuilder(*this, merge_collinear_lines, merge_tagged_curves).Run(error);
}
