#include "unfold_workflow/parametric_survey.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/bend_list.h"
#include "unfold_workflow/bend_side_analysis.h"
#include "unfold_workflow/cutout_shape.h"
#include "unfold_workflow/loop_profile_analysis.h"
#include "unfold_workflow/parametric_plain_features.h"

namespace unfold_workflow {

namespace {

constexpr double zero_side = 1e-8;

// Why a developed bend that failed the side analysis stays a plain bend.
constexpr const char* not_a_flange_bend =
    "its outline is not a flange bend's: a near edge on the edge of the flat it hangs from, a far edge parallel to it "
    "and straight sides between them";

// What the build would make for a surface's outer loop.
enum class OuterKind { none, flat, sketch, bend, flange_bend };

// The axis-aligned extent of an outline's corners.
struct CornerBox {
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    bool empty = true;

    explicit CornerBox(const GePointArray& corners)
    {
        for (int c = 0; c < corners.GetSize(); ++c) {
            const double at[3] = {corners[c].x, corners[c].y, corners[c].z};
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = empty ? at[axis] : std::min(low[axis], at[axis]);
                high[axis] = empty ? at[axis] : std::max(high[axis], at[axis]);
            }
            empty = false;
        }
    }
    CornerBox() = default;

    // The boxes come closer than the margin on every axis.
    bool near(const CornerBox& other, double margin) const
    {
        if (empty || other.empty)
            return true;
        for (int axis = 0; axis < 3; ++axis)
            if (low[axis] > other.high[axis] + margin || other.low[axis] > high[axis] + margin)
                return false;
        return true;
    }
};

// Two outlines further apart than this share no edge: an edge is taken to
// lie on another when its ends come within the connection tolerance of the
// other's line and one of them within a few hundredths of the other edge
// (attachment_edge.cpp), far below it.
constexpr double sharing_margin = 1.0;

struct Surveyed {
    OuterKind kind = OuterKind::none;
    GePointArray outline;
    CornerBox box;               // of the outline, to pass over far surfaces at once
    bool square_flange = false;  // a flange bend whose far edge spans its near edge
};

// Where a surface hangs from an earlier one: the overlapping outline edge,
// corner k and corner k + 1 (the build's references A and B).
struct PlannedAttachment {
    int surface = -1;
    SPAposition corner_k;
    SPAposition corner_next;
};

PlannedAttachment attach_to_earlier(const std::vector<Surveyed>& earlier, const GePlaneSurface& surface,
                                    const GePointArray& polygon, double tolerance)
{
    GePoint4 line_point;
    GeVector3 line_direction;
    const bool has_line = surface.GetReferenceDirection(line_point, line_direction);
    const GeLine attach_line(line_point, line_point.AddVector(line_direction));
    const std::vector<GeLine> sides = polygon_sides(polygon);
    const CornerBox box(polygon);
    const double margin = std::max(sharing_margin, 2.0 * tolerance);
    PlannedAttachment found;
    for (std::size_t s = 0; s < earlier.size(); ++s) {
        if (earlier[s].kind == OuterKind::none || !earlier[s].box.near(box, margin))
            continue;
        std::vector<GePoint4> corners;
        for (int c = 0; c < earlier[s].outline.GetSize(); ++c)
            corners.push_back(earlier[s].outline[c]);
        const OverlappingEdge edge = FindOverlappingEdge(corners, sides, has_line ? &attach_line : nullptr, tolerance);
        if (edge.k < 0)
            continue;
        found.surface = static_cast<int>(s);
        found.corner_k = corners[edge.k].ToPosition();
        found.corner_next = corners[(edge.k + 1) % corners.size()].ToPosition();
        return found;
    }
    return found;
}

// The same corners within the tolerance, each once: a later surface lying
// in an opening.
bool loops_match(const GePointArray& a, const GePointArray& b, double tolerance)
{
    if (a.GetSize() == 0 || a.GetSize() != b.GetSize())
        return false;
    std::vector<bool> used(b.GetSize(), false);
    for (int i = 0; i < a.GetSize(); ++i) {
        bool found = false;
        for (int j = 0; j < b.GetSize() && !found; ++j)
            if (!used[j] && a[i].DistanceTo(b[j]) < tolerance)
                used[j] = found = true;
        if (!found)
            return false;
    }
    return true;
}

// Two sides of the polygon that are not neighbours cross or touch: the
// loop is no outline a sketch, flat or cut can take.
bool crosses_itself(const GePointArray& polygon, double tolerance)
{
    const int n = polygon.GetSize();
    if (n < 4)
        return false;
    auto cross = [](const GePoint4& o, const GePoint4& a, const GePoint4& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (int i = 0; i < n; ++i) {
        const GePoint4& p = polygon[i];
        const GePoint4& q = polygon[(i + 1) % n];
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;  // the last side meets the first at the loop's start
            const GePoint4& r = polygon[j];
            const GePoint4& s = polygon[(j + 1) % n];
            const double d1 = cross(p, q, r);
            const double d2 = cross(p, q, s);
            const double d3 = cross(r, s, p);
            const double d4 = cross(r, s, q);
            const double lpq = std::hypot(q.x - p.x, q.y - p.y);
            const double lrs = std::hypot(s.x - r.x, s.y - r.y);
            // Strictly on both sides of each other, by more than the
            // tolerance: a proper crossing.
            if (lpq > 0.0 && lrs > 0.0 && d1 * d2 < 0.0 && d3 * d4 < 0.0 &&
                std::min(std::fabs(d1), std::fabs(d2)) > tolerance * lpq &&
                std::min(std::fabs(d3), std::fabs(d4)) > tolerance * lrs)
                return true;
        }
    }
    return false;
}

void take_bend(PartBuildState& state, const std::vector<BendEntry>& bends)
{
    state.bend_angle = bends.empty() ? 0.0 : bends.front().angle_degrees;
    state.bend_radius = bends.empty() ? 0.0 : bends.front().radius;
    state.bend_reversed = !bends.empty() && !bends.front().direction;
    state.bend_k_factor = bends.empty() ? 1.0 : bends.front().k_factor;
}

class Survey {
public:
    Survey(const GeDatabase& output, const AnalysisSettings& settings, bool make_cutouts)
        : output_(output), settings_(settings), make_cutouts_(make_cutouts), surveyed_(output.GetCount()),
          loop_corners_(output.GetCount())
    {}

    void surface(int index);
    ParametricPlan plan;

private:
    void outer_loop(int index, const GePlaneSurface& surface, const ENTITY_LIST& loop);
    void inner_loop(int index, int loop_index, const ENTITY_LIST& loop);
    int later_surface_filling(int index, const ENTITY_LIST& loop);
    // The corners of every loop of a surface, converted once.
    const std::vector<GePointArray>& loop_corners(int index);
    void planned(PlannedFeatureKind kind, int surface, int loop, bool deferred = false)
    {
        plan.features.push_back({kind, surface, loop, deferred, state_});
    }
    // A sketch plane standing on the edge from origin towards axis.
    void new_plane(const SPAposition& origin, const SPAposition& axis)
    {
        plane_origin_ = origin;
        plane_x_ = normalise(axis - origin);
    }

    const GeDatabase& output_;
    const AnalysisSettings& settings_;
    bool make_cutouts_;
    std::vector<Surveyed> surveyed_;
    std::vector<std::optional<std::vector<GePointArray>>> loop_corners_;
    PartBuildState state_;
    // The current sketch plane: the part's base plane at first.
    SPAposition plane_origin_{0.0, 0.0, 0.0};
    SPAunit_vector plane_x_{1.0, 0.0, 0.0};
};

void Survey::surface(int index)
{
    const auto* surface = dynamic_cast<const GePlaneSurface*>(output_.GetAt(index));
    if (surface == nullptr || std::ranges::find(plan.consumed, index) != plan.consumed.end())
        return;
    std::vector<ENTITY_LIST> loops;
    surface->MakeAcisLoops(loops);
    for (std::size_t l = 0; l < loops.size() && plan.refused.empty(); ++l)
        if (crosses_itself(loop_points(loops[l]), settings_.connection))
            plan.refused = (l == 0 ? std::string("the outline") : "opening " + std::to_string(l)) + " of face " +
                           std::to_string(index) + " crosses itself";
    if (!loops.empty() && plan.refused.empty()) {
        outer_loop(index, *surface, loops.front());
        for (std::size_t l = 1; l < loops.size(); ++l)
            inner_loop(index, static_cast<int>(l), loops[l]);
    }
    release_loop_edges(*surface, loops);
}

void Survey::outer_loop(int index, const GePlaneSurface& surface, const ENTITY_LIST& loop)
{
    Surveyed& here = surveyed_[index];
    here.outline = loop_points(loop);
    here.box = CornerBox(here.outline);
    const PlannedAttachment attachment = attach_to_earlier(surveyed_, surface, here.outline, settings_.connection);
    const Surveyed* attached_to = attachment.surface >= 0 ? &surveyed_[attachment.surface] : nullptr;
    const GeBendingInformation* info = surface.GetBendingInformation();
    const bool developed_bend = surface.m_state == developed_bend_state && info != nullptr && info->extra_lines.empty();
    const bool has_bend_list = info != nullptr && !info->extra_lines.empty();

    if (developed_bend) {
        const std::vector<BendEntry> bends = CollectBendList(surface, true);
        take_bend(state_, bends);
        here.kind = OuterKind::bend;
        // A bend the user gave wanted values stays a bend feature.
        const bool wanted = !bends.empty() && enabled_bendinfo(bends.front().face) != nullptr;
        if (attached_to != nullptr && !wanted &&
            AnalyseBendSides(state_, loop, attachment.corner_k, attachment.corner_next, settings_)) {
            here.kind = OuterKind::flange_bend;
            here.square_flange =
                std::fabs(state_.flange_start_side) < zero_side && std::fabs(state_.flange_end_side) < zero_side;
            planned(PlannedFeatureKind::flange_bend, index, 0);
            return;
        }
        if (attached_to != nullptr && !wanted)
            plan.plain_bends.push_back({index, not_a_flange_bend});
        planned(PlannedFeatureKind::bend, index, 0);
        return;
    }

    here.kind = OuterKind::flat;
    ProfileRequest request;
    if (attached_to != nullptr) {
        request.reference_position = attachment.corner_next;
        request.reference_vector = attachment.corner_k - attachment.corner_next;
        request.reference_edge_required = true;
    } else {
        request.reference_position = plane_origin_;
        request.reference_vector = plane_x_;
    }
    if (AnalyseLoopProfile(state_, loop, request, settings_) && !has_bend_list) {
        // Only a rectangle on a flange bend square to its flat keeps the
        // link to the bend's length.
        if (attached_to != nullptr && !(attached_to->kind == OuterKind::flange_bend && attached_to->square_flange))
            state_.profile_rectangle = false;
        if (attached_to != nullptr)
            new_plane(attachment.corner_next, attachment.corner_k);
        here.kind = OuterKind::sketch;
        planned(PlannedFeatureKind::sketch, index, 0);
        return;
    }
    // A plain flat on a bend still gets its own sketch plane on the edge.
    if (attached_to != nullptr && (attached_to->kind == OuterKind::bend || attached_to->kind == OuterKind::flange_bend))
        new_plane(attachment.corner_k, attachment.corner_next);
    planned(PlannedFeatureKind::flat, index, 0);
}

const std::vector<GePointArray>& Survey::loop_corners(int index)
{
    auto& cached = loop_corners_[index];
    if (!cached) {
        cached.emplace();
        if (const auto* surface = dynamic_cast<const GePlaneSurface*>(output_.GetAt(index))) {
            const SurfaceLoops loops(*surface);
            for (const ENTITY_LIST& loop : loops.loops())
                cached->push_back(loop_points(loop));
        }
    }
    return *cached;
}

int Survey::later_surface_filling(int index, const ENTITY_LIST& loop)
{
    const GePointArray corners = loop_points(loop);
    const double tolerance = std::max(settings_.connection, settings_.spline);
    for (int later = index + 1; later < output_.GetCount(); ++later) {
        if (std::ranges::find(plan.consumed, later) != plan.consumed.end())
            continue;
        for (const GePointArray& other : loop_corners(later))
            if (loops_match(corners, other, tolerance))
                return later;
    }
    return -1;
}

void Survey::inner_loop(int index, int loop_index, const ENTITY_LIST& loop)
{
    const GePointArray& outline = surveyed_[index].outline;
    if (outline.GetSize() < 2)
        return;
    const int filler = later_surface_filling(index, loop);
    // A later face that fills the opening is what the punch or the cut-out
    // sketch stands for; an opening neither takes is cut as the plain build
    // cuts it, and the face inside it is built on its own.
    auto taken = [&](PlannedFeatureKind kind, bool deferred) {
        if (filler >= 0)
            plan.consumed.push_back(filler);
        if (filler >= 0 || make_cutouts_)
            planned(kind, index, loop_index, deferred);
    };
    // Openings are measured from the first two corners of the outline.
    const SPAposition a = outline[0].ToPosition();
    const SPAposition b = outline[1].ToPosition();
    if (RecognizeCutoutShape(state_, loop, a, plane_x_)) {
        taken(PlannedFeatureKind::punch, filler < 0);
        return;
    }
    ProfileRequest request;
    request.start_at_straight_edge = false;
    request.reference_position = a;
    request.reference_vector = b - a;
    if (AnalyseLoopProfile(state_, loop, request, settings_)) {
        taken(PlannedFeatureKind::cutout_sketch, false);
        return;
    }
    if (make_cutouts_)
        planned(PlannedFeatureKind::cutout_flat, index, loop_index);
}

}  // namespace

int ParametricPlan::Count(PlannedFeatureKind kind) const
{
    return static_cast<int>(
        std::count_if(features.begin(), features.end(), [kind](const PlannedFeature& f) { return f.kind == kind; }));
}

std::vector<PlannedFeature> ParametricPlan::InBuildOrder() const
{
    std::vector<PlannedFeature> ordered = features;
    std::stable_partition(ordered.begin(), ordered.end(), [](const PlannedFeature& f) { return !f.deferred; });
    return ordered;
}

ParametricPlan PlanParametricPart(const GeDatabase& output, const AnalysisSettings& settings, bool make_cutouts)
{
    // Only looking: a loop that cannot be turned into edges is reported by
    // the build that uses it, not once more here.
    services::ScopedMessageRecorder quiet;
    Survey survey(output, settings, make_cutouts);
    for (int i = 0; i < output.GetCount(); ++i)
        survey.surface(i);
    return std::move(survey.plan);
}

}  // namespace unfold_workflow
