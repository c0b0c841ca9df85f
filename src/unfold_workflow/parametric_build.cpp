#include "unfold_workflow/parametric_build.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/parametric_features.h"

namespace unfold_workflow {

namespace {

// The flat made for a surface's outer loop and the plane its loops were
// read on: the openings' punches, made after every surface, are measured
// from that flat's corner along that plane.
struct BuiltSurface {
    ENTITY* plane = nullptr;
    flat_object* flat = nullptr;
};

// What the requests share while the part grows.
struct BuildContext {
    ParametricFeatureCreator& creator;
    smpart* part = nullptr;
    const GeDatabase& output;
    // The base plane first, then the plane of the last flat hung from an edge.
    ENTITY* current_plane = nullptr;
    double tolerance = 1e-8;
    std::map<int, BuiltSurface> built{};
};

flat_object* first_flat_of(feature* f)
{
    if (f == nullptr)
        return nullptr;
    ENTITY_LIST objects;
    f->get_Objects(objects);
    for (ENTITY* o : objects)
        if (is_flat_object(o))
            return static_cast<flat_object*>(o);
    return nullptr;
}

// The reference of the flat's outline corner at the position; the empty
// reference when no corner lies there.
VERTEX_REFERENCE outline_corner_at(const flat_object* flat, const SPAposition& position, double tolerance)
{
    if (flat == nullptr || flat->get_Body1D() == nullptr)
        return {};
    ENTITY_LIST vertices;
    if (!api_get_vertices(flat->get_Body1D(), vertices).ok())
        return {};
    for (ENTITY* v : vertices) {
        const auto* vertex = static_cast<VERTEX*>(v);
        if ((vertex->position() - position).len() > tolerance)
            continue;
        if (const vertexmap* map = find_vertexmap(vertex))
            return map->get_VertexReference();
    }
    return {};
}

// The edge of a flat built so far that the surface's outer loop shares, as
// the plain build finds it. The loop's edges are working copies: they go
// again whether or not an edge was found.
Attachment attachment_of(const BuildContext& context, int surface_index)
{
    const auto* surface = dynamic_cast<const GePlaneSurface*>(context.output.GetAt(surface_index));
    if (surface == nullptr)
        return {};
    std::vector<ENTITY_LIST> loops;
    (void)surface->MakeAcisLoops(loops);
    Attachment found;
    if (!loops.empty())
        found = FindAttachmentEdge(context.part, *surface, loops.front(), context.tolerance);
    for (ENTITY_LIST& loop : loops)
        for (ENTITY* e : loop)
            (void)api_delent(e);
    return found;
}

// A sketch plane on the edge from origin to axis, made the current plane
// and regenerated into place before anything is drawn on it. A creator
// that makes no plane leaves the current one.
void place_plane_on_edge(BuildContext& context, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis)
{
    ENTITY* made = nullptr;
    const outcome asked = context.creator.CreateSketchPlane(context.part, origin, axis, made);
    if (!asked.ok())
        sys_error(asked.error_number(), asked.get_error_info() != nullptr ? asked.get_error_info()->detail() : "");
    auto* plane = dynamic_cast<feature*>(made);
    if (plane == nullptr)
        return;
    (void)plane->regenerate_begin();
    (void)regenerate_part(context.part, plane);
    context.current_plane = plane;
}

// Asks for one planned feature; raises the refusal.
void request_feature(BuildContext& context, const PlannedFeature& planned)
{
    ParametricFeatureCreator& creator = context.creator;
    smpart* const part = context.part;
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
        const Attachment edge = attachment_of(context, planned.surface);
        request.attached_to = edge.attached_to;
        request.attachment_object = edge.flat;
        request.ref_a = edge.ref_a;
        request.ref_b = edge.ref_b;
        asked = creator.CreateFlangeBend(part, request, made);
        // A bend of the part's own radius follows the part, so a later
        // change of the part's inner radius rebuilds it with the new
        // allowance; any other radius stays fixed on the bend.
        if (asked.ok() && is_flange_bend_feature(made)) {
            bend_object* zone = static_cast<flange_bend_feature*>(made)->get_BendObject();
            if (zone != nullptr && std::abs(part->get_InnerRadius() - request.inner_radius) <= 1e-9)
                zone->set_UsePartData(true);
        }
        break;
    }
    case PlannedFeatureKind::sketch:
    case PlannedFeatureKind::cutout_sketch: {
        SketchRequest request;
        // The first flat has nothing to hang from; a later one is placed by
        // the edge it shares with the part built so far, as in the plain
        // build, so regeneration carries it along with that edge. The edge
        // runs the other way round on the new flat's side: its frame starts
        // at the far vertex, or the profile would fold back over the bend.
        if (planned.kind == PlannedFeatureKind::sketch) {
            const Attachment edge = attachment_of(context, planned.surface);
            request.ref_a = edge.ref_b;
            request.ref_b = edge.ref_a;
            // A flat hung from an edge is drawn on a plane standing on that
            // edge, as one drawn there by hand; the cut-outs after it go
            // onto the same plane.
            if (edge.attached_to != nullptr && request.ref_a.is_set() && request.ref_b.is_set())
                place_plane_on_edge(context, request.ref_a, request.ref_b);
        }
        request.sketch_plane = context.current_plane;
        request.outer_loop = planned.kind == PlannedFeatureKind::sketch;
        request.vertices = m.profile_vertices;
        request.mid_points = m.profile_mid_points;
        request.centres = m.profile_centres;
        request.rectangle = m.profile_rectangle;
        request.height = m.profile_height;
        asked = creator.CreateSketchFeature(part, request, made);
        if (asked.ok() && request.outer_loop)
            context.built[planned.surface] = {context.current_plane, first_flat_of(made)};
        break;
    }
    case PlannedFeatureKind::punch: {
        PunchRequest request;
        request.shape = m.cutout;
        // A surface whose outer loop made no flat gives its openings no
        // reference vertex: the creator refuses them.
        if (const auto found = context.built.find(planned.surface); found != context.built.end()) {
            request.sketch_plane = found->second.plane;
            request.reference = outline_corner_at(found->second.flat, m.cutout.reference, context.tolerance);
        }
        asked = creator.CreatePunchFeature(part, request, made);
        break;
    }
    }
    if (!asked.ok())
        sys_error(asked.error_number(), asked.get_error_info() != nullptr ? asked.get_error_info()->detail() : "");
}

// The radius the part's bends share, so that they can follow the part;
// the thickness, as in the plain build, when they differ or there are none.
double part_radius(const ParametricPlan& plan, double thickness)
{
    double shared = -1.0;
    for (const PlannedFeature& planned : plan.features) {
        if (planned.kind != PlannedFeatureKind::flange_bend)
            continue;
        if (shared >= 0.0 && std::abs(shared - planned.measured.bend_radius) > 1e-9)
            return thickness;
        shared = planned.measured.bend_radius;
    }
    return shared > 0.0 ? shared : thickness;
}

std::vector<flat_object*> flat_objects_of(const smpart* part)
{
    std::vector<flat_object*> flats;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_flat_object(o))
                flats.push_back(static_cast<flat_object*>(o));
    }
    return flats;
}

// What the guard compares: the extent, the developed area and the corners
// of every outline. A box alone lets a side that bends inwards, or a corner
// that moved along the box, pass for the flat pattern.
// Round openings have no corner; their centres and radii stand in, or a
// punch placed off its hole would pass as long as it stayed on the plate.
struct RoundOpening {
    SPAposition centre;
    double radius = 0.0;
};

struct OutlineMeasure {
    SPAbox box;
    double area = 0.0;
    std::vector<SPAposition> corners;
    std::vector<RoundOpening> round_openings;
};

void add_corner(std::vector<SPAposition>& corners, const SPAposition& p, double tolerance)
{
    for (const SPAposition& known : corners)
        if ((known - p).len() <= tolerance)
            return;
    corners.push_back(p);
}

// The plates give the extent, the area (their openings cut) and their
// corners; a cut's outline gives only the corners where two of its edges
// meet, as the pattern's loops do: a round opening has none. Every curve
// gives both its ends, whichever way it runs.
OutlineMeasure part_outline(const smpart* part, double tolerance)
{
    OutlineMeasure measure;
    for (flat_object* flat : flat_objects_of(part)) {
        const bool plate = flat->get_Operation();
        if (plate)
            measure.box |= flat->get_OutlineBox();
        if (BODY* face = flat->get_Body2D(); plate && face != nullptr) {
            double area = 0.0;
            double accuracy = 0.0;
            if (api_ent_area(face, 0.0, area, accuracy).ok())
                measure.area += area;
        }
        ENTITY_LIST edges;
        if (flat->get_Body1D() != nullptr)
            get_edges(flat->get_Body1D(), edges);
        for (ENTITY* e : edges) {
            const auto* edge = static_cast<EDGE*>(e);
            if (edge->start() == nullptr)
                continue;
            if (plate || edge->start() != edge->end()) {
                // Both ends: an edge's sense need not follow its loop (an
                // obround's arcs), so starts alone may name one corner twice
                // and miss another.
                add_corner(measure.corners, edge->start()->position(), tolerance);
                if (edge->end() != nullptr)
                    add_corner(measure.corners, edge->end()->position(), tolerance);
                continue;
            }
            if (edge->geometry() != nullptr && is_ELLIPSE(edge->geometry())) {
                const auto* circle = static_cast<const ELLIPSE*>(edge->geometry());
                measure.round_openings.push_back({circle->centre(), circle->major_axis().len()});
            }
        }
    }
    return measure;
}

OutlineMeasure pattern_outline(const GeDatabase& output, double tolerance)
{
    OutlineMeasure measure;
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* surface = dynamic_cast<const GePlaneSurface*>(output.GetAt(i));
        if (surface == nullptr)
            continue;
        GePoint4 low;
        GePoint4 high;
        if (surface->GetLoopsBoundingBox(low, high) > 0)
            measure.box |= SPAbox(SPAposition(low.x, low.y, low.z), SPAposition(high.x, high.y, high.z));
        const int outer = surface->GetOuterLoopIndex() >= 0 ? surface->GetOuterLoopIndex() : surface->FindLargestLoop();
        for (int l = 0; l < surface->GetLoopCount(); ++l) {
            const GeBoundedCurve* loop = surface->GetLoop(l);
            const double area = loop->GetArea(surface->GetNormal());
            measure.area += l == outer ? area : -area;
            for (int c = 0; c < loop->GetCurveCount(); ++c) {
                const GeCurve* curve = loop->GetCurve(c);
                if (GePoint4 start; curve->GetStartPoint(start)) {
                    add_corner(measure.corners, SPAposition(start.x, start.y, start.z), tolerance);
                    if (GePoint4 end; curve->GetEndPoint(end))
                        add_corner(measure.corners, SPAposition(end.x, end.y, end.z), tolerance);
                } else if (const auto* circle = dynamic_cast<const GeCircle*>(curve))
                    measure.round_openings.push_back({circle->GetCentre().ToPosition(), circle->GetRadius()});
            }
        }
    }
    return measure;
}

bool same_corners(const std::vector<SPAposition>& a, const std::vector<SPAposition>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (const SPAposition& p : a)
        if (std::none_of(b.begin(), b.end(), [&](const SPAposition& q) { return (p - q).len() <= tolerance; }))
            return false;
    return true;
}

bool same_round_openings(const std::vector<RoundOpening>& a, const std::vector<RoundOpening>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (const RoundOpening& p : a)
        if (std::none_of(b.begin(), b.end(), [&](const RoundOpening& q) {
                return (p.centre - q.centre).len() <= tolerance && std::fabs(p.radius - q.radius) <= tolerance;
            }))
            return false;
    return true;
}

bool same_outline(const OutlineMeasure& a, const OutlineMeasure& b)
{
    constexpr double tolerance = 1e-6;
    if (a.box.empty() || b.box.empty())
        return false;
    return (a.box.low() - b.box.low()).len() <= tolerance && (a.box.high() - b.box.high()).len() <= tolerance &&
           std::fabs(a.area - b.area) <= tolerance && same_corners(a.corners, b.corners, tolerance) &&
           same_round_openings(a.round_openings, b.round_openings, tolerance);
}

std::string refusal_text(const outcome& failed)
{
    const error_info* info = failed.get_error_info();
    if (info != nullptr && !info->detail().empty())
        return info->detail();
    return failed.message();
}

}  // namespace

ParametricAttempt TryParametricBuild(smpart_manager* root, const GeDatabase& output, double thickness,
                                     const PartLabels& labels, ParametricFeatureCreator& creator,
                                     const services::ProgressCallback& progress)
{
    ParametricAttempt attempt;
    const AnalysisSettings settings = AnalysisSettings::FromOptions();
    const bool make_cutouts = unfolder_settings().GetCreateCutoutFeatures();
    smpart* part = nullptr;
    const outcome built = api_run([&] {
        attempt.plan = PlanParametricPart(output, settings, make_cutouts);
        // One undo step for the whole part, as the plain build records it.
        record_delta_state_event();
        const outcome made = api_qvl_create_smpart(root, &part, thickness, part_radius(attempt.plan, thickness),
                                                  labels.material);
        if (!made.ok())
            sys_error(made.error_number(), made.message());
        record_create_entity_event(part);
        if (!labels.name.empty())
            part->set_Name(labels.name);
        part->set_Comment(labels.comment);
        BuildContext context{creator, part, output};
        context.tolerance = std::max(unfolder_settings().GetToleranceToConection(), 1e-8);
        const outcome plane =
            creator.CreateSketchPlane(part, VERTEX_REFERENCE(), VERTEX_REFERENCE(), context.current_plane);
        if (!plane.ok())
            sys_error(plane.error_number(), refusal_text(plane));
        const std::vector<PlannedFeature> ordered = attempt.plan.InBuildOrder();
        const int total = static_cast<int>(ordered.size());
        for (int done = 0; done < total; ++done) {
            if (progress && !progress({"Part", done, total})) {
                attempt.cancelled = true;
                sys_error(KERN_BAD_ARGUMENT, "the build was cancelled");
            }
            request_feature(context, ordered[static_cast<std::size_t>(done)]);
        }
        const RegenerationResult regenerated = regenerate_part(part);
        if (regenerated.failed.count() > 0)
            sys_error(KERN_NOT_AVAILABLE, "the parametric part does not regenerate");
        // The option must not change the flat pattern: a part whose outline
        // strays from the developed faces is not kept.
        constexpr double corner_tolerance = 1e-6;
        if (!same_outline(part_outline(part, corner_tolerance), pattern_outline(output, corner_tolerance)))
            sys_error(KERN_NOT_AVAILABLE, "building flats and bends around sketches and flange bends is not available "
                                          "for this flat pattern");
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
