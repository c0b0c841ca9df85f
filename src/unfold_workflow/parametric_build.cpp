#include "unfold_workflow/parametric_build.h"

#include <algorithm>

#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/engine/faces/unfolder_settings.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/bend_list.h"
#include "unfold_workflow/bend_side_analysis.h"
#include "unfold_workflow/cutout_shape.h"
#include "unfold_workflow/loop_profile_analysis.h"
#include "unfold_workflow/parametric_features.h"

namespace unfold_workflow {

namespace {

constexpr int developed_bend_state = 32;

// Where a surface hangs from an earlier one of the pattern: the corners of
// the overlapping outline edge, in the order the build's references name
// them (the edge's second corner first).
struct PlannedAttachment {
    bool found = false;
    SPAposition first;   // corner k + 1
    SPAposition second;  // corner k
};

PlannedAttachment attach_to_earlier(const std::vector<GePointArray>& outlines, const GePlaneSurface& surface,
                                    const GePointArray& polygon, double tolerance)
{
    GePoint4 line_point;
    GeVector3 line_direction;
    const bool has_line = surface.GetReferenceDirection(line_point, line_direction);
    const GeLine attach_line(line_point, line_point.AddVector(line_direction));
    const std::vector<GeLine> sides = polygon_sides(polygon);
    PlannedAttachment found;
    for (const GePointArray& outline : outlines) {
        std::vector<GePoint4> corners;
        for (int c = 0; c < outline.GetSize(); ++c)
            corners.push_back(outline[c]);
        const OverlappingEdge edge = FindOverlappingEdge(corners, sides, has_line ? &attach_line : nullptr, tolerance);
        if (edge.k < 0)
            continue;
        const int n = static_cast<int>(corners.size());
        found.found = true;
        found.first = corners[(edge.k + 1) % n].ToPosition();
        found.second = corners[edge.k].ToPosition();
        return found;
    }
    return found;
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
    Survey(const AnalysisSettings& settings, bool make_cutouts) : settings_(settings), make_cutouts_(make_cutouts) {}

    void surface(int index, const GePlaneSurface& surface);
    ParametricPlan plan;

private:
    void plan_feature(PlannedFeatureKind kind, int surface, int loop)
    {
        plan.features.push_back({kind, surface, loop, state_});
    }

    const AnalysisSettings& settings_;
    bool make_cutouts_;
    PartBuildState state_;
    std::vector<GePointArray> outlines_;
    SPAunit_vector plane_x_{1.0, 0.0, 0.0};  // the x axis of the current sketch plane
};

void Survey::surface(int index, const GePlaneSurface& surface)
{
    std::vector<ENTITY_LIST> loops;
    surface.MakeAcisLoops(loops);
    if (loops.empty())
        return;
    const GePointArray outline = loop_points(loops.front());
    const PlannedAttachment attachment = attach_to_earlier(outlines_, surface, outline, settings_.connection);
    const GeBendingInformation* info = surface.GetBendingInformation();
    const bool developed_bend = surface.m_state == developed_bend_state && info != nullptr && info->extra_lines.empty();
    const bool has_bend_list = info != nullptr && !info->extra_lines.empty();

    if (developed_bend) {
        take_bend(state_, CollectBendList(surface, true));
        if (attachment.found && AnalyseBendSides(state_, loops.front(), attachment.second, attachment.first, settings_))
            plan_feature(PlannedFeatureKind::flange_bend, index, 0);
    } else {
        ProfileRequest request;
        if (attachment.found) {
            request.reference_position = attachment.first;
            request.reference_vector = attachment.second - attachment.first;
            request.reference_edge_required = true;
        } else {
            request.reference_vector = SPAvector(1.0, 0.0, 0.0);
        }
        if (AnalyseLoopProfile(state_, loops.front(), request, settings_) && !has_bend_list) {
            plan_feature(PlannedFeatureKind::sketch, index, 0);
            if (attachment.found)
                plane_x_ = normalise(request.reference_vector);
        }
    }

    // Openings, measured from the outline's first two corners.
    for (std::size_t l = 1; l < loops.size() && outline.GetSize() >= 2 && make_cutouts_; ++l) {
        const SPAposition a = outline[0].ToPosition();
        const SPAposition b = outline[1].ToPosition();
        if (RecognizeCutoutShape(state_, loops[l], a, plane_x_)) {
            plan_feature(PlannedFeatureKind::punch, index, static_cast<int>(l));
            continue;
        }
        ProfileRequest request;
        request.start_at_straight_edge = false;
        request.reference_position = a;
        request.reference_vector = b - a;
        if (AnalyseLoopProfile(state_, loops[l], request, settings_))
            plan_feature(PlannedFeatureKind::cutout_sketch, index, static_cast<int>(l));
    }
    outlines_.push_back(outline);

    for (ENTITY_LIST& loop : loops)
        for (ENTITY* e : loop)
            if (is_EDGE(e) && static_cast<EDGE*>(e)->coedge() == nullptr)
                (void)api_delent(e);
}

// Asks for one planned feature; raises the refusal.
void request_feature(ParametricFeatureCreator& creator, smpart* part, const PlannedFeature& planned)
{
    feature* made = nullptr;
    const PartBuildState& m = planned.measured;
    outcome asked;
    switch (planned.kind) {
    case PlannedFeatureKind::flange_bend: {
        FlangeBendRequest request;
        request.width_mode = m.flange_width_mode;
        request.start_offset = m.flange_start_offset;
        request.end_offset = m.flange_end_offset;
        request.width = m.flange_width;
        request.start_side = m.flange_start_side;
        request.end_side = m.flange_end_side;
        request.inner_radius = m.bend_radius;
        request.angle_degrees = m.bend_angle;
        request.reversed = m.bend_reversed;
        asked = creator.CreateFlangeBend(part, request, made);
        break;
    }
    case PlannedFeatureKind::sketch:
    case PlannedFeatureKind::cutout_sketch: {
        SketchRequest request;
        request.outer_loop = planned.kind == PlannedFeatureKind::sketch;
        request.vertices = m.profile_vertices;
        request.mid_points = m.profile_mid_points;
        request.centres = m.profile_centres;
        request.rectangle = m.profile_rectangle;
        request.height = m.profile_height;
        asked = creator.CreateSketchFeature(part, request, made);
        break;
    }
    case PlannedFeatureKind::punch: {
        PunchRequest request;
        request.shape = m.cutout;
        asked = creator.CreatePunchFeature(part, request, made);
        break;
    }
    }
    if (!asked.ok())
        sys_error(asked.error_number(), asked.get_error_info() != nullptr ? asked.get_error_info()->detail() : "");
}

std::string refusal_text(const outcome& failed)
{
    const error_info* info = failed.get_error_info();
    if (info != nullptr && !info->detail().empty())
        return info->detail();
    return failed.message();
}

}  // namespace

int ParametricPlan::Count(PlannedFeatureKind kind) const
{
    return static_cast<int>(
        std::count_if(features.begin(), features.end(), [kind](const PlannedFeature& f) { return f.kind == kind; }));
}

ParametricPlan PlanParametricPart(const GeDatabase& output, const AnalysisSettings& settings, bool make_cutouts)
{
    Survey survey(settings, make_cutouts);
    for (int i = 0; i < output.GetCount(); ++i)
        if (const auto* plane = dynamic_cast<const GePlaneSurface*>(output.GetAt(i)))
            survey.surface(i, *plane);
    return std::move(survey.plan);
}

ParametricAttempt TryParametricBuild(smpart_manager* root, const GeDatabase& output, double thickness,
                                     ParametricFeatureCreator& creator)
{
    ParametricAttempt attempt;
    const AnalysisSettings settings = AnalysisSettings::FromOptions();
    const bool make_cutouts = unfolder_settings().GetCreateCutoutFeatures();
    smpart* part = nullptr;
    const outcome built = api_run([&] {
        attempt.plan = PlanParametricPart(output, settings, make_cutouts);
        const outcome made = api_qvl_create_smpart(root, &part, thickness, thickness, "");
        if (!made.ok())
            sys_error(made.error_number(), made.message());
        ENTITY* base_plane = nullptr;
        const outcome plane = creator.CreateSketchPlane(part, VERTEX_REFERENCE(), VERTEX_REFERENCE(), base_plane);
        if (!plane.ok())
            sys_error(plane.error_number(), refusal_text(plane));
        for (const PlannedFeature& planned : attempt.plan.features)
            request_feature(creator, part, planned);
        // Every feature was granted, but placing the flats and bends around
        // them on the part built so far needs those features' bodies; until
        // they exist the parametric part stops here.
        sys_error(KERN_NOT_AVAILABLE, "building flats and bends around sketches and flange bends is not available");
    });
    if (built.ok()) {
        attempt.part = part;
        return attempt;
    }
    attempt.unavailable = refusal_text(built);
    return attempt;
}

std::string parametric_fallback_message(const ParametricAttempt& attempt)
{
    return "The parametric part is not available in this version (" + attempt.unavailable +
           "). The part was built from flats and bends instead.";
}

}  // namespace unfold_workflow
