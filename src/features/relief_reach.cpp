#include "features/relief_reach.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "features/flange_bend_feature.h"
#include "features/plate_picture.h"
#include "features/relief_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "options/options_holder.h"
#include "platform/services/number_text.h"

namespace relief_reach {

namespace {

// A curved side other than a circle's arc (an ellipse, a spline) is
// followed by chords: first this many points, then twice as many for as
// long as the curve strays from a chord by more than a part in a million
// of its extent, up to the most; the same at any size.
constexpr int curve_points = 33;
constexpr int most_curve_points = 4097;
constexpr double chord_stray = 1e-6;

// The points that follow a curved edge as closely as the plate is judged,
// at any size: each chord's middle against the curve half way along it.
std::vector<SPAposition> chord_points(const EDGE* edge)
{
    std::vector<SPAposition> points;
    sample_edge_divisions(edge, curve_points, points);
    for (int n = curve_points; n < most_curve_points;) {
        const int finer_n = 2 * n - 1;
        std::vector<SPAposition> finer;
        sample_edge_divisions(edge, finer_n, finer);
        if (finer.size() != static_cast<std::size_t>(finer_n))
            break;
        double extent = 0.0, stray = 0.0;
        for (std::size_t i = 1; i < finer.size(); ++i)
            extent = std::max(extent, (finer[i] - finer.front()).len());
        for (std::size_t i = 1; i + 1 < finer.size(); i += 2)
            stray = std::max(stray, (finer[i] - interpolate(0.5, finer[i - 1], finer[i + 1])).len());
        points = std::move(finer);
        n = finer_n;
        if (stray <= chord_stray * extent)
            break;
    }
    return points;
}

double along(const SPAposition& p, const SPAposition& p1, const SPAvector& u) { return (p - p1) % u; }
double in_from(const SPAposition& p, const SPAposition& p1, const SPAvector& n) { return -((p - p1) % n); }

using region_pieces::Loop;

// The bulge of the arc from p through m to q, m half way round: its height
// over the chord per half chord, to the right of p -> q positive.
double bulge_through(const SPAposition& p, const SPAposition& m, const SPAposition& q)
{
    const SPAvector chord = q - p;
    const double half = chord.len() / 2.0;
    if (!(half > 0.0))
        return 0.0;
    const SPAvector right(chord.y() / (2.0 * half), -chord.x() / (2.0 * half), 0.0);
    return ((m - interpolate(0.5, p, q)) % right) / half;
}

bool is_circle(const EDGE* edge)
{
    if (edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    const auto* e = static_cast<const ELLIPSE*>(edge->geometry());
    return std::fabs(e->radius_ratio() - 1.0) < 1e-8 && std::fabs(std::fabs(e->normal().z()) - 1.0) < 1e-12;
}

// The corners a coedge adds to its loop, in the loop's order: its start,
// an arc of a circle with its bulge (a whole circle as two half circles),
// another curve by its division points.
void add_coedge(const COEDGE* c, Loop& points)
{
    const EDGE* edge = c->edge();
    const bool reversed = c->sense() == REVERSED;
    const double t0 = edge->start_param(), t1 = edge->end_param();
    if (is_circle(edge)) {
        // Where the coedge starts, a quarter, a half and three quarters of
        // the way round.
        const auto at = [&](double f) {
            return edge->eval_position(reversed ? t1 - f * (t1 - t0) : t0 + f * (t1 - t0));
        };
        const SPAposition start = reversed ? edge->end_pos() : edge->start_pos();
        const SPAposition end = reversed ? edge->start_pos() : edge->end_pos();
        if (edge->closed()) {
            const SPAposition half = at(0.5);
            points.add(start, bulge_through(start, at(0.25), half));
            points.add(half, bulge_through(half, at(0.75), start));
        } else {
            points.add(start, bulge_through(start, at(0.5), end));
        }
        return;
    }
    std::vector<SPAposition> steps;
    if (is_STRAIGHT(edge->geometry()))
        sample_edge_divisions(edge, 2, steps);
    else
        steps = chord_points(edge);
    if (reversed)
        std::reverse(steps.begin(), steps.end());
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        points.add(steps[i]);
}

// The corners of a loop in its coedges' order.
Loop loop_points(const LOOP* loop)
{
    Loop points;
    const COEDGE* first = loop->start();
    const COEDGE* c = first;
    do {
        if (c == nullptr || c->edge() == nullptr)
            return {};
        add_coedge(c, points);
        c = c->next();
    } while (c != first);
    return points;
}


// The angle inside the plate at a corner, from the relief's edge (leaving
// the corner along `edge`) to the side edge, turning into the plate (to
// the left of the edge run from P1 to P2).
double angle_inside(const SPAvector& edge, const SPAvector& side, bool turning_left)
{
    const double turn = (edge * side).z();
    double a = std::atan2(turning_left ? turn : -turn, edge % side);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    return a;
}

}  // namespace

std::vector<Loop> plate_loops(BODY* plate_face)
{
    std::vector<Loop> loops;
    ENTITY_LIST faces;
    if (plate_face == nullptr || !api_get_faces(plate_face, faces).ok())
        return loops;
    for (ENTITY* f : faces)
        for (const LOOP* loop = static_cast<FACE*>(f)->loop(); loop != nullptr; loop = loop->next())
            if (Loop points = loop_points(loop); points.size() >= 3 || (points.size() == 2 && !points.bulges.empty()))
                loops.push_back(std::move(points));
    return loops;
}

Loop cut_loop(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes)
{
    const auto& q = profile.q;
    int count = 0;
    const std::array<int, 8> order = relief_profile::loop_points(sizes, count);
    Loop loop;
    for (int i = 0; i < count; ++i) {
        const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
        const auto to = static_cast<std::size_t>(order[static_cast<std::size_t>((i + 1) % count)]);
        const bool round_end = sizes.shape == 0 && ((from == 2 && to == 3) || (from == 6 && to == 7));
        if (!round_end) {
            loop.add(q[from]);
            continue;
        }
        // The half circle about the slot's middle, bulging deeper: the arc
        // itself, at any size.
        const SPAposition& centre = q[from == 2 ? 8 : 9];
        const SPAposition deepest = centre - (sizes.gap / 2.0) * profile.across;
        loop.add(q[from], bulge_through(q[from], deepest, q[to]));
    }
    return loop;
}

Loop band_loop(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes)
{
    const auto& q = profile.q;
    const SPAvector up = sizes.depth * profile.across;
    return {sizes.start_flush ? q[0] : q[5] + up, sizes.end_flush ? q[1] : q[4] + up, q[4], q[5]};
}

Sides sides_at(const std::vector<Loop>& plate, const SPAposition& p1, const SPAposition& p2)
{
    Sides sides;
    const SPAvector u = p2 - p1;
    if (u.len() <= 0.0)
        return sides;
    // Corners closer than the plate's tolerance for a neck are one (the
    // ends of the relief's edge found among the plate's corners), at any
    // size.
    const double same_corner_tolerance = region_pieces::tolerances_of(region_pieces::Region{plate, {}, {}}).neck;
    const auto same_corner = [&](const SPAposition& a, const SPAposition& b) {
        return (a - b).len() <= same_corner_tolerance;
    };
    for (const Loop& loop : plate)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const SPAposition& before = loop[(i + loop.size() - 1) % loop.size()];
            const SPAposition& after = loop[(i + 1) % loop.size()];
            const bool at_p1 = same_corner(loop[i], p1), at_p2 = same_corner(loop[i], p2);
            if (!at_p1 && !at_p2)
                continue;
            const SPAposition& other = at_p1 ? p2 : p1;
            const SPAposition* far = same_corner(after, other) ? &before : same_corner(before, other) ? &after : nullptr;
            if (far == nullptr)
                continue;
            const SPAvector side = *far - loop[i];
            const relief_profile::SideEdge edge{at_p1 ? angle_inside(u, side, true) : angle_inside(-u, side, false),
                                                side.len()};
            (at_p1 ? sides.start : sides.end) = edge;
        }
    return sides;
}

namespace {

// How deep the plate reaches beside the bend's end at `edge_end` (on the
// flange's edge, `inward` pointing into the plate): straight in from the
// edge as far as the plate runs, then on along the plate's outline where it
// left it for as long as the outline leads deeper (a side edge leaning into
// the plate, the slanted side beside a slot). A set-back deeper than this
// runs past the end of the side it is measured along, or past the arm of
// plate beside the flange's end.
double depth_beside_end(const std::vector<Loop>& plate, const SPAposition& edge_end, const SPAvector& inward,
                        double wanted, const region_pieces::Tolerances& tolerance)
{
    const auto depth = [&](const SPAposition& p) { return (p - edge_end) % inward; };
    // Straight in: the first stretch of plate on the way, on either side.
    const SPAposition deep = edge_end + wanted * inward;
    const region_pieces::Region bare{plate, {}, {}};
    double reach = 0.0;
    for (bool grew = true; grew;) {
        grew = false;
        for (const region_pieces::Run& r : region_pieces::runs_with_region_on_left(bare, edge_end, deep))
            if (r.from <= reach + tolerance.neck && r.to > reach + tolerance.neck) {
                reach = r.to;
                grew = true;
            }
        for (const region_pieces::Run& r : region_pieces::runs_with_region_on_left(bare, deep, edge_end))
            if (wanted - r.to <= reach + tolerance.neck && wanted - r.from > reach + tolerance.neck) {
                reach = wanted - r.from;
                grew = true;
            }
    }
    if (reach >= wanted - tolerance.neck)
        return reach;
    // On along the outline where the way in left the plate (the side that
    // leads deepest where it left at a corner).
    const SPAposition left_at = edge_end + reach * inward;
    const double straight_in = reach;
    double deepest = reach;
    for (const Loop& loop : plate) {
        const std::size_t count = loop.size();
        for (std::size_t i = 0; i < count; ++i) {
            const SPAposition& p = loop[i];
            const SPAposition& q = loop[(i + 1) % count];
            const SPAvector pq = q - p;
            const double t = pq.len() > 0.0 ? std::clamp(((left_at - p) % pq) / (pq % pq), 0.0, 1.0) : 0.0;
            if ((left_at - (p + t * pq)).len() > tolerance.neck)
                continue;
            // Towards the deeper of the side's ends, and on while deeper.
            const bool forwards = depth(q) >= depth(p);
            std::size_t at = forwards ? (i + 1) % count : i;
            reach = straight_in;
            for (std::size_t steps = 0; steps < count && reach < wanted; ++steps) {
                const double next = depth(loop[at]);
                if (next <= reach + tolerance.neck)
                    break;
                reach = next;
                at = forwards ? (at + 1) % count : (at + count - 1) % count;
            }
            deepest = std::max(deepest, reach);
        }
    }
    return deepest;
}

}  // namespace

Judgement judge(const std::vector<Loop>& plate, const relief_profile::Profile& profile,
                const relief_profile::Sizes& sizes, const SPAposition& p1, const BendSpan& bend,
                const std::vector<Loop>& given_back, const std::vector<Loop>& other_cuts)
{
    Judgement judged;
    region_pieces::Region region{plate, given_back, {cut_loop(profile, sizes)}};
    region.cut.insert(region.cut.end(), other_cuts.begin(), other_cuts.end());
    judged.pieces = region_pieces::count_pieces(region);
    if (judged.pieces != 1) {
        judged.harm = judged.pieces == 0 ? Harm::cuts_away : Harm::splits;
        if (!sizes.start_flush || !sizes.end_flush) {
            region.cut = {band_loop(profile, sizes)};
            judged.by_slots = region_pieces::count_pieces(region) == 1;
        }
        return judged;
    }
    const region_pieces::Tolerances tolerance = region_pieces::tolerances_of(region);
    const SPAvector& u = profile.along;
    const SPAvector& n = profile.across;
    const double line = in_from(profile.q[5], p1, n);
    const SPAposition a = p1 + bend.from * u - line * n;
    const SPAposition b = p1 + bend.to * u - line * n;
    const double length = bend.to - bend.from;
    // The plate beside the bend's line (its side the set-back leaves), and
    // the plate the line runs through before this cut (either side).
    const std::vector<region_pieces::Run> under = region_pieces::runs_with_region_on_left(region, a, b);
    const region_pieces::Region bare{plate, given_back, {}};
    std::vector<region_pieces::Run> anywhere = region_pieces::runs_with_region_on_left(bare, a, b);
    for (const region_pieces::Run& r : region_pieces::runs_with_region_on_left(bare, b, a))
        anywhere.push_back({length - r.to, length - r.from});
    double from = length, to = 0.0;
    for (const region_pieces::Run& r : anywhere) {
        from = std::min(from, r.from);
        to = std::max(to, r.to);
    }
    // The bend ends where the plate its line runs through ends: past a side
    // edge that leans into the plate, or an arc side, nothing stands beside
    // the line on either side and trimming clears it. A set-back that runs
    // past the side it is measured along (or past the arm of plate beside
    // the flange's end) is no such trim: the line there runs under plate
    // the cut takes away, and the bend keeps that end.
    if (from > 0.0 && depth_beside_end(plate, a + line * n, -n, line, tolerance) < line - tolerance.neck)
        from = 0.0;
    if (to < length && depth_beside_end(plate, b + line * n, -n, line, tolerance) < line - tolerance.neck)
        to = length;
    if (to <= from) {
        from = 0.0;
        to = length;
    }
    double covered = 0.0, covered_whole = 0.0;
    for (const region_pieces::Run& r : under) {
        covered_whole += r.to - r.from;
        covered += std::max(0.0, std::min(r.to, to) - std::max(r.from, from));
    }
    judged.off_before_trim = length - covered_whole > tolerance.neck;
    judged.bend_length = to - from;
    judged.off_plate = std::max(0.0, judged.bend_length - covered);
    if (judged.off_plate > tolerance.neck)
        judged.harm = Harm::bend_over_opening;
    return judged;
}

std::string shown_length(double value)
{
    std::string shown = COptionsHolder::FormatValue(value, false, true);
    // A length that is there never shows as nothing: where the fields'
    // precision rounds it away, it is shown with two figures of it.
    double read = 0.0;
    if (value == 0.0 || !services::parse_double(shown, read) || read != 0.0)
        return shown;
    int decimals = 3;
    while (decimals < 15 && std::fabs(value) < 10.0 * std::pow(10.0, -decimals))
        ++decimals;
    return services::format_number(value, decimals, true);
}

double slot_reach(const relief_profile::Sizes& sizes)
{
    return sizes.depth + sizes.extra_depth + (sizes.shape == 0 ? sizes.gap / 2.0 : 0.0);
}

std::string harm_words(const Judgement& judgement)
{
    switch (judgement.harm) {
    case Harm::cuts_away:
        return "would cut the plate away: nothing of it would be left for the flange to stand on.";
    case Harm::splits:
        return judgement.pieces == 2 ? "would cut the plate in two."
                                     : "would cut the plate into " + std::to_string(judgement.pieces) + " pieces.";
    case Harm::bend_over_opening:
        return "would stand over an opening: " + shown_length(judgement.off_plate) + " of its " +
               shown_length(judgement.bend_length) + " would have no plate under it.";
    case Harm::none:
        break;
    }
    return {};
}

std::string refusal(const relief_feature& relief, relief_profile::Sizes asked)
{
    const flat_object* object = relief.get_ReliefObject();
    const flat_object* plate = relief.find_Plate();
    SPAposition p1, p2;
    // The references may name corners the cut has since taken out of the
    // plate's face: their outline corners still stand where the edge ran.
    if (object == nullptr || plate == nullptr ||
        object->get_OriginReference().get_Position(p1) == VERTEX_REFERENCE::not_found ||
        object->get_AxisDirectionReference().get_Position(p2) == VERTEX_REFERENCE::not_found)
        return {};
    const relief_profile::Profile profile = relief.profile_for(asked);
    // The plate carries the relief's cut as it was last made (its outline
    // may already follow the edit): judged without it.
    const std::vector<Loop> given_back = plate_loops(object->get_Body2D());
    // The bend keeps its distances from the relief's bottom corners.
    const SPAvector& u = profile.along;
    const auto& was = relief.get_ProfilePoints();
    BendSpan bend{along(profile.q[5], p1, u), along(profile.q[4], p1, u)};
    const feature* next = relief.get_NextFeature();
    const auto* flange = is_flange_bend_feature(next) ? static_cast<const flange_bend_feature*>(next) : nullptr;
    if (flange != nullptr) {
        const std::array<SPAposition, 4>& c = flange->get_Corners();
        const double a = along(c[0], p1, u), b = along(c[3], p1, u);
        bend.from += std::max(0.0, std::min(a, b) - along(was[5], p1, u));
        bend.to -= std::max(0.0, along(was[4], p1, u) - std::max(a, b));
    }
    // What is given back is cut again by every other relief that reaches
    // it: the plate the edit leaves is the one picture every bend and cut
    // is read from (a slot made narrower gives back plate a neighbour's
    // round end still cuts, and may pinch there).
    std::vector<Loop> other_cuts;
    if (!given_back.empty()) {
        SPAposition lo(HUGE_VAL, HUGE_VAL, 0.0), hi(-HUGE_VAL, -HUGE_VAL, 0.0);
        for (const Loop& loop : given_back)
            for (const SPAposition& q : loop) {
                lo = SPAposition(std::min(lo.x(), q.x()), std::min(lo.y(), q.y()), 0.0);
                hi = SPAposition(std::max(hi.x(), q.x()), std::max(hi.y(), q.y()), 0.0);
            }
        other_cuts = plate_picture::cuts_besides(plate, &relief, lo, hi);
    }
    const Judgement judged =
        judge(plate_loops(plate->get_Body2D()), profile, asked, p1, bend, given_back, other_cuts);
    if (judged.harm == Harm::none)
        return {};
    const std::string number_typed = services::ddx_double_to_text(asked.depth);
    const std::string flange_named =
        flange != nullptr ? "the flange with bend \"" + flange->get_FeatureName() + "\"" : std::string();
    // "The relief "Relief 1" of the flange with bend "Bend 1"".
    const std::string relief_named =
        "The relief \"" + relief.get_FeatureName() + "\"" + (flange != nullptr ? " of " + flange_named : "");
    if (judged.harm == Harm::bend_over_opening)
        return (flange != nullptr ? "The bend of " + flange_named : relief_named) + ", its relief set " +
               number_typed + " deep, " + harm_words(judged);
    const std::string subject =
        judged.by_slots ? relief_named + ", its slots reaching " + shown_length(slot_reach(asked)) +
                              " into the plate (its depth " + number_typed + " and its extra depth " +
                              services::ddx_double_to_text(asked.extra_depth) +
                              (asked.shape == 0 ? ", and half its gap for their round ends" : "") + "),"
                        : relief_named + ", set " + number_typed + " deep,";
    return subject + " " + harm_words(judged);
}

bool rebuild_after_edit(relief_feature& relief)
{
    smpart* part = relief.get_SMPart();
    if (const std::string why = refusal(relief, relief.get_Sizes()); !why.empty()) {
        refuse_edit(part, why);
        return false;
    }
    return answer_regeneration(part, regenerate_part(part));
}

}  // namespace relief_reach
