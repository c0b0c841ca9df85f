#include "unfold/conical/cone_completion.h"

#include <cmath>
#include <memory>
#include <vector>

#include "unfold/conical/cone_loop_curves.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/conical_tolerance.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/bend_line_trim.h"
#include "unfold/construction/vector_helpers.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_surface.h"

namespace {

bool touches_start_edge(const cone_loop::Ends& e)
{
    return cone_loop::polar_angle(e.a) < conical_tolerance || cone_loop::polar_angle(e.b) < conical_tolerance;
}

bool touches_far_edge(const cone_loop::Ends& e, double sector)
{
    return std::fabs(cone_loop::polar_angle(e.a) - sector) < conical_tolerance ||
           std::fabs(cone_loop::polar_angle(e.b) - sector) < conical_tolerance;
}

// Gives `mark` to every curve joined to `first` end to end (and not marked
// `keep` already); true when one of them touches the far edge.
bool mark_chain(const std::vector<GeCurve*>& curves, GeCurve* first, int mark, int keep, double sector)
{
    first->SetMark(mark);
    bool reaches_far_edge = touches_far_edge(cone_loop::ends_of(*first), sector);
    GeCurve* current = first;
    for (;;) {
        GeCurve* next = nullptr;
        const cone_loop::Ends e = cone_loop::ends_of(*current);
        for (GeCurve* c : curves)
            if (c->GetMark() != mark && c->GetMark() != keep && cone_loop::shares_end(cone_loop::ends_of(*c), e)) {
                next = c;
                break;
            }
        if (next == nullptr)
            return reaches_far_edge;
        next->SetMark(mark);
        reaches_far_edge = reaches_far_edge || touches_far_edge(cone_loop::ends_of(*next), sector);
        current = next;
    }
}

void find_edge_chains(ConicalDevelopState& s)
{
    const std::vector<GeCurve*> curves = cone_loop::curves_of(*s.developed_loop);
    s.touches_start = false;
    s.touches_end = false;
    for (GeCurve* c : curves) {
        if (c->GetMark() != cone_loop::unassigned || !touches_start_edge(cone_loop::ends_of(*c)))
            continue;
        s.touches_start = true;
        if (mark_chain(curves, c, cone_loop::start_chain, -1, s.sector_angle))
            s.full_turn = true;
    }
    if (s.full_turn)
        return;
    for (GeCurve* c : curves)
        if (c->GetMark() == cone_loop::unassigned && touches_far_edge(cone_loop::ends_of(*c), s.sector_angle)) {
            s.touches_end = true;
            mark_chain(curves, c, cone_loop::far_chain, cone_loop::start_chain, s.sector_angle);
        }
}

GePoint4 turned_back(const GePoint4& p, double sector)
{
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    return make_circle_point(r, cone_loop::polar_angle(p) - sector);
}

// The part of a straddling face beyond the cut is turned back onto the part
// before it; pass 1 records where its ends were, for the caller's points.
void turn_far_part_back(ConicalDevelopState& s)
{
    for (GeCurve* c : cone_loop::curves_of(*s.developed_loop)) {
        if (c->GetMark() != cone_loop::far_chain && c->GetMark() != cone_loop::far_inner)
            continue;
        const cone_loop::Ends e = cone_loop::ends_of(*c);
        if (auto* line = dynamic_cast<GeLine*>(c)) {
            if (s.pass == 1) {
                s.shifted_end_points.Add(e.a);
                s.shifted_end_points.Add(e.b);
            }
            line->SetStart(turned_back(e.a, s.sector_angle));
            line->SetEnd(turned_back(e.b, s.sector_angle));
        } else if (auto* arc = dynamic_cast<GeArc*>(c)) {
            if (s.pass == 1) {
                s.shifted_arc_points.Add(e.a);
                s.shifted_arc_points.Add(e.b);
            }
            arc->SetStartAngleFromPoint(turned_back(e.a, s.sector_angle));
            arc->SetEndAngleFromPoint(turned_back(e.b, s.sector_angle));
        }
    }
    s.wrap_shifted = true;
}

// The other end of a line that shares the end `shared`.
GePoint4 other_end(const cone_loop::Ends& e, const GePoint4& shared)
{
    return cone_loop::same_point(e.a, shared) ? e.b : e.a;
}

// A line of the other side that continues `line` straight on across the
// start edge: the one line they were before the cut. Null when none.
std::unique_ptr<GeCurve> joined_line(const GeLine& line, const GeCurve& other)
{
    const auto* partner = dynamic_cast<const GeLine*>(&other);
    if (partner == nullptr)
        return nullptr;
    const cone_loop::Ends e = cone_loop::ends_of(line);
    const cone_loop::Ends f = cone_loop::ends_of(*partner);
    for (const GePoint4& shared : {e.a, e.b}) {
        if (cone_loop::polar_angle(shared) >= conical_tolerance ||
            !(cone_loop::same_point(shared, f.a) || cone_loop::same_point(shared, f.b)))
            continue;
        if (!e.b.Subtract(e.a).IsParallel(f.b.Subtract(f.a), conical_tolerance))
            return nullptr;
        const GePoint4 far = other_end(f, shared);
        auto merged = cone_loop::same_point(shared, e.b) ? std::make_unique<GeLine>(e.a, far)
                                                         : std::make_unique<GeLine>(far, e.b);
        merged->SetTag(line.GetTag());
        return merged;
    }
    return nullptr;
}

// An arc of the other side at the same distance from the apex that goes on
// from `arc` across the start edge: the one arc they were before the cut.
// Flat arcs all turn counter-clockwise, so one ends where the other starts.
std::unique_ptr<GeCurve> joined_arc(const GeArc& arc, const GeCurve& other)
{
    const auto* partner = dynamic_cast<const GeArc*>(&other);
    if (partner == nullptr || std::fabs(arc.GetRadius() - partner->GetRadius()) >= conical_tolerance)
        return nullptr;
    const cone_loop::Ends e = cone_loop::ends_of(arc);
    const cone_loop::Ends f = cone_loop::ends_of(*partner);
    const GeArc* first = nullptr;
    const GeArc* second = nullptr;
    if (cone_loop::same_point(e.b, f.a) && cone_loop::polar_angle(e.b) < conical_tolerance) {
        first = &arc;
        second = partner;
    } else if (cone_loop::same_point(f.b, e.a) && cone_loop::polar_angle(e.a) < conical_tolerance) {
        first = partner;
        second = &arc;
    } else {
        return nullptr;
    }
    auto merged = std::make_unique<GeArc>(GePoint4(), arc.GetRadius(), GeVector3(0.0, 0.0, 1.0), first->GetStartAngle(),
                                          second->GetEndAngle());
    merged->SetTag(arc.GetTag());
    return merged;
}

// Pass 2 of a face turned back: a line or arc the cut had split comes back
// as one curve where its two pieces (one from each side of the cut) meet on
// the start edge, lines in a straight run, arcs at one distance from the
// apex. Other curves stay as they are.
void join_curves_split_at_cut(ConicalDevelopState& s)
{
    const std::vector<GeCurve*> curves = cone_loop::curves_of(*s.developed_loop);
    std::vector<bool> taken(curves.size(), false);
    auto joined = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (taken[i])
            continue;
        const int mark = curves[i]->GetMark();
        const auto* line = dynamic_cast<const GeLine*>(curves[i]);
        const auto* arc = dynamic_cast<const GeArc*>(curves[i]);
        std::unique_ptr<GeCurve> merged;
        if ((mark == cone_loop::start_chain || mark == cone_loop::far_chain) &&
            touches_start_edge(cone_loop::ends_of(*curves[i]))) {
            const int partner_mark = mark == cone_loop::start_chain ? cone_loop::far_chain : cone_loop::start_chain;
            for (std::size_t j = 0; j < curves.size() && merged == nullptr; ++j) {
                if (j == i || taken[j] || curves[j]->GetMark() != partner_mark)
                    continue;
                merged = line != nullptr  ? joined_line(*line, *curves[j])
                         : arc != nullptr ? joined_arc(*arc, *curves[j])
                                          : nullptr;
                taken[j] = merged != nullptr;
            }
        }
        joined->AddCurve(merged != nullptr ? std::move(merged) : curves[i]->CloneCurve());
    }
    s.developed_loop = std::move(joined);
}

// The ends on one seam edge, unpaired ones only, nearest the apex first.
GePointArray seam_edge_points(const ConicalDevelopState& s, bool far_edge)
{
    GePointArray points;
    for (GeCurve* c : cone_loop::curves_of(*s.developed_loop)) {
        const cone_loop::Ends e = cone_loop::ends_of(*c);
        for (const GePoint4& p : {e.a, e.b}) {
            const double a = cone_loop::polar_angle(p);
            if (far_edge ? std::fabs(a - s.sector_angle) < conical_tolerance : a < conical_tolerance)
                points.Add(p);
        }
    }
    return keep_unpaired_points(points).OrderedBy([](const GePoint4& p) { return p.AsVector().Length(); },
                                                  conical_tolerance);
}

// Pass 2 of a face closing around the axis: each edge of the cut is closed
// by lines between consecutive seam points. Seam points that do not pair up
// would leave the outline open: the edge gets no lines and the development
// fails once both edges are tried.
bool close_seam_edges(ConicalDevelopState& s)
{
    bool closed = true;
    for (const bool far_edge : {false, true}) {
        const GePointArray points = seam_edge_points(s, far_edge);
        if (points.GetSize() % 2 != 0) {
            services::message_box(conical_messages::odd_seam_count_other_cases);
            s.error = conical_messages::odd_seam_count_other_cases;
            closed = false;
            continue;
        }
        for (int i = 0; i + 1 < points.GetSize(); i += 2)
            s.developed_loop->AddCurve(std::make_unique<GeLine>(points[i], points[i + 1]));
    }
    return closed;
}

void make_cone_bend_data(const ConePointDevelopers& developers, ConicalDevelopState& s)
{
    const SurfaceBendLines& given = s.bend_lines;
    auto bending = std::make_unique<GeBendingInformation>();
    bending->bend_face = s.surface != nullptr ? s.surface->GetFace() : nullptr;
    bending->SetKFactor(s.k_factor);
    for (int i = 0; i < given.starts.GetSize(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (at < given.marks.size() && given.marks[at] == 0)
            continue;
        GePoint4 q1;
        GePoint4 q2;
        if (!developers.DevelopBendLine(given.starts[i], given.ends[i], s, q1, q2))
            continue;
        if (!TrimBendLine(q1, q2, s.developed_loop.get()))
            continue;
        const double value = at < given.values.size() ? given.values[at] : 0.0;
        const unsigned char flag = at < given.first_flags.size() ? given.first_flags[at] : 0;
        bending->AddExtraLine(std::make_unique<GeLine>(q1, q2), value, s.thickness, s.k_factor, flag);
    }
    s.bending = std::move(bending);
}

void map_cone_pair(const ConePointDevelopers& developers, ConicalDevelopState& s)
{
    if (s.pair_to_map.GetSize() != 2)
        return;
    GePoint4 q0;
    GePoint4 q1;
    developers.DevelopPoints(s.pair_to_map[0], s.pair_to_map[1], s, q0, q1);
    s.pair_direction = GeVector3(0.0, 1.0, 0.0);
    s.mapped_pair.Add(q0);
    s.mapped_pair.Add(q1);
}

class CircularConePoints : public ConePointDevelopers {
public:
    explicit CircularConePoints(const ConeFrame& frame) : frame_(frame) {}
    bool DevelopBendLine(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& s, GePoint4& q1,
                         GePoint4& q2) const override
    {
        return develop_cone_bend_line(p1, p2, frame_, s, q1, q2);
    }
    void DevelopPoints(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& s, GePoint4& q1,
                       GePoint4& q2) const override
    {
        develop_cone_points(p1, p2, frame_, s, q1, q2);
    }

private:
    const ConeFrame& frame_;
};

}  // namespace

CompletionResult complete_cone_loop(const ConeFrame& frame, ConicalDevelopState& s)
{
    return complete_cone_loop(CircularConePoints(frame), s);
}

CompletionResult complete_cone_loop(const ConePointDevelopers& developers, ConicalDevelopState& s)
{
    if (!s.full_turn) {
        find_edge_chains(s);
        if (s.query_only) {
            s.full_turn_out = s.full_turn;
            return CompletionResult::query_found;
        }
        if (!s.full_turn && s.touches_start && s.touches_end) {
            cone_loop::mark_inner_curves(cone_loop::curves_of(*s.developed_loop), s.sector_angle);
            turn_far_part_back(s);
        }
    }
    if (s.pass == 1) {
        s.shifted_end_points = s.shifted_end_points.RemoveDuplicates(ge::point_tol);
        s.shifted_arc_points = s.shifted_arc_points.RemoveDuplicates(ge::point_tol);
        if (s.full_turn) {
            s.start_seam_points = seam_edge_points(s, false);
            s.end_seam_points = seam_edge_points(s, true);
        }
        return CompletionResult::go_on;
    }
    if (s.wrap_shifted)
        join_curves_split_at_cut(s);
    if (s.full_turn) {
        if (!close_seam_edges(s))
            return CompletionResult::failed;
        if (s.bend_lines.present)
            make_cone_bend_data(developers, s);
    }
    map_cone_pair(developers, s);
    return CompletionResult::go_on;
}
