#include "unfold_workflow/parametric_build.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "features/bend_feature.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "model/objects/flat_roster.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/feature_names.h"
#include "model/part/flats_by_plane.h"
#include "model/part/smpart.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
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
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold_workflow/attachment_edge.h"
#include "unfold_workflow/parametric_features.h"
#include "unfold_workflow/parametric_plain_features.h"
#include "unfold_workflow/parametric_setback_link.h"
#include "unfold_workflow/point_grid.h"

namespace unfold_workflow {

namespace {

// The flat made for a surface's outer loop and the plane its loops were
// read on: the openings' punches, made after every surface, are measured
// from that flat's corner along that plane.
struct BuiltSurface {
    ENTITY* plane = nullptr;
    flat_object* flat = nullptr;
};

// A flange's plane and what ties it to its bend. The lines project the
// model, which stands where it belongs only after the part's regeneration:
// made before it, each would move in that regeneration and ask for a
// second pass over the whole part.
struct PendingSetbackLink {
    ENTITY* plane = nullptr;
    SetbackLinkRequest request;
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
    // The earlier flats' outlines, read once over the build: every search
    // for an attachment would list them all again.
    OutlineCorners outlines{};
    // The face of the pattern each feature was made for, to name it when
    // the part is refused.
    std::map<const feature*, int> face_of{};
    // The flanges' ties to their bends, made once the part stands.
    std::vector<PendingSetbackLink> setback_links{};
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

// Every sketch plane of the build takes the Designer's grid and snap
// spacings, both switched off while the part is built.
void give_designer_grid(ENTITY* plane)
{
    if (COptionsHolder::GetSheet() == nullptr || !is_sketch_plane(plane))
        return;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    auto* sketch = static_cast<sketch_plane*>(plane);
    sketch->set_GridOn(false);
    sketch->set_GridSpacingX(designer.m_dblSketchGrid);
    sketch->set_GridSpacingY(designer.m_dblSketchGrid);
    sketch->set_SnapOn(false);
    sketch->set_SnapSpacingX(designer.m_dblSketchSnap);
    sketch->set_SnapSpacingY(designer.m_dblSketchSnap);
}

// Once the part stands, its planes show the grid and snap as the Designer
// options ask, when either is asked for.
void show_designer_grid(smpart* part)
{
    if (COptionsHolder::GetSheet() == nullptr)
        return;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    if (!designer.m_blnGrid && !designer.m_blnSnap)
        return;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_plane(f)) {
            static_cast<sketch_plane*>(f)->set_GridOn(designer.m_blnGrid);
            static_cast<sketch_plane*>(f)->set_SnapOn(designer.m_blnSnap);
        }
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
    give_designer_grid(plane);
    (void)plane->regenerate_begin();
    (void)regenerate_new_feature(context.part, plane);
    context.current_plane = plane;
}

// The edge of a flat built so far that the surface's outer loop shares, as
// the plain build finds it. The loop's edges are working copies: they go
// again whether or not an edge was found.
Attachment attachment_of(BuildContext& context, int surface_index)
{
    const auto* surface = dynamic_cast<const GePlaneSurface*>(context.output.GetAt(surface_index));
    if (surface == nullptr)
        return {};
    const SurfaceLoops loops(*surface);
    if (loops.loops().empty())
        return {};
    return FindAttachmentEdge(context.part, *surface, loops.loops().front(), context.tolerance, &context.outlines);
}

const GePlaneSurface& surface_at(const BuildContext& context, int index)
{
    const auto* surface = dynamic_cast<const GePlaneSurface*>(context.output.GetAt(index));
    if (surface == nullptr)
        sys_error(KERN_BAD_ARGUMENT, "the face is not flat");
    return *surface;
}

// The outer loop no sketch or flange bend takes, made as in the plain
// build; a flat hung from a bend is drawn on a plane standing on its edge,
// and the part is regenerated up to it so that later faces find it placed.
feature* build_plain_outer_loop(BuildContext& context, int index)
{
    const GePlaneSurface& surface = surface_at(context, index);
    const SurfaceLoops loops(surface);
    if (!loops.complete() || loops.loops().empty())
        sys_error(KERN_BAD_ARGUMENT, "its loops cannot be turned into edges");
    const ENTITY_LIST& outer = loops.loops().front();
    const Attachment attachment = FindAttachmentEdge(context.part, surface, outer, context.tolerance,
                                                     &context.outlines);
    const bool on_bend =
        is_bend_feature(attachment.attached_to) || is_flange_bend_feature(attachment.attached_to);
    if (on_bend && attachment.ref_a.is_set() && attachment.ref_b.is_set())
        place_plane_on_edge(context, attachment.ref_a, attachment.ref_b);
    feature* made = BuildPlainOuterLoop(context.part, surface, index, outer, attachment);
    (void)regenerate_new_feature(context.part, made);
    return made;
}

// An opening neither a punch nor a cut-out sketch takes, or a punch
// without the reference vertex it would be measured from: cut by a flat
// tied to the outline made for the face, as the plain build cuts it.
feature* build_cutting_flat(BuildContext& context, int index, int loop)
{
    const SurfaceLoops loops(surface_at(context, index));
    if (loop >= static_cast<int>(loops.loops().size()))
        sys_error(KERN_BAD_ARGUMENT, "its opening cannot be turned into edges");
    const auto found = context.built.find(index);
    const BODY* reference = found != context.built.end() && found->second.flat != nullptr
                                ? found->second.flat->get_Body1D()
                                : nullptr;
    return BuildCuttingFlat(context.part, loops.loops()[static_cast<std::size_t>(loop)], reference);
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
        // The bend line is drawn on the plane the flat it hangs from is drawn on.
        request.sketch_plane = edge.attached_to != nullptr && edge.attached_to->get_SketchPlane() != nullptr
                                   ? edge.attached_to->get_SketchPlane()
                                   : context.current_plane;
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
            if (edge.attached_to != nullptr && request.ref_a.is_set() && request.ref_b.is_set()) {
                place_plane_on_edge(context, request.ref_a, request.ref_b);
                // Its outline is tied to the flange bend it hangs from; the
                // bend's near edge only where the bend hangs from a flat.
                if (is_flange_bend_feature(edge.attached_to)) {
                    const feature* before = edge.attached_to->get_PreviousFeature();
                    context.setback_links.push_back(
                        {context.current_plane,
                         {static_cast<const flange_bend_feature*>(edge.attached_to),
                          is_flat_feature(before) || is_sketch_feature(before), m.profile_rectangle,
                          m.profile_height}});
                }
            }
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
        if (const auto found = context.built.find(planned.surface); found != context.built.end()) {
            request.sketch_plane = found->second.plane;
            request.reference = outline_corner_at(found->second.flat, m.cutout.reference, context.tolerance);
        }
        // Without the vertex it would be measured from, the opening is no
        // punch: it is cut as an opening that was not recognised.
        if (!request.reference.is_set()) {
            made = build_cutting_flat(context, planned.surface, planned.loop);
            break;
        }
        asked = creator.CreatePunchFeature(part, request, made);
        break;
    }
    case PlannedFeatureKind::flat:
    case PlannedFeatureKind::bend:
        made = build_plain_outer_loop(context, planned.surface);
        context.built[planned.surface] = {context.current_plane, first_flat_of(made)};
        break;
    case PlannedFeatureKind::cutout_flat:
        made = build_cutting_flat(context, planned.surface, planned.loop);
        break;
    }
    if (made != nullptr)
        context.face_of[made] = planned.surface;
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

struct OwnedFlat {
    const feature* owner = nullptr;
    flat_object* flat = nullptr;
};

std::vector<OwnedFlat> flat_objects_of(const smpart* part)
{
    std::vector<OwnedFlat> flats;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_flat_object(o))
                flats.push_back({f, static_cast<flat_object*>(o)});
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
    std::vector<int> corner_faces;  // the face of the pattern each corner came from; -1 unknown
    std::map<int, double> face_areas;  // the area of each face (its openings cut)
    // Faces of the pattern with a spline edge: their area is only traced
    // along chords, while the part takes the spline's edge as it is, so the
    // spline's ends (corners) stand for them.
    std::set<int> traced_faces;

    // The area of the faces the other measure can compare exactly.
    double area_apart_from(const std::set<int>& traced) const
    {
        double sum = 0.0;
        for (const auto& [face, face_area] : face_areas)
            if (!traced.contains(face))
                sum += face_area;
        return sum;
    }
    std::vector<RoundOpening> round_openings;
    // The corners again, found by position: a part of n corners is measured
    // in n steps, not n squared.
    PointGrid corner_grid;

    explicit OutlineMeasure(double tolerance) : corner_grid(tolerance) {}

    void add_corner(const SPAposition& p, int face, double tolerance)
    {
        if (corner_grid.any_within(p, tolerance))
            return;
        corners.push_back(p);
        corner_faces.push_back(face);
        corner_grid.add(p);
    }
};

// The plates give the extent, the area (their openings cut) and their
// corners; a cut's outline gives only the corners where two of its edges
// meet, as the pattern's loops do: a round opening has none. Every curve
// gives both its ends, whichever way it runs.
OutlineMeasure part_outline(const smpart* part, const std::map<const feature*, int>& face_of, double tolerance)
{
    OutlineMeasure measure(tolerance);
    for (const auto& [owner, flat] : flat_objects_of(part)) {
        const auto known = face_of.find(owner);
        const int face_index = known != face_of.end() ? known->second : -1;
        const bool plate = flat->get_Operation();
        if (plate)
            measure.box |= flat->get_OutlineBox();
        if (BODY* face = flat->get_Body2D(); plate && face != nullptr) {
            double area = 0.0;
            double accuracy = 0.0;
            if (api_ent_area(face, 0.0, area, accuracy).ok()) {
                measure.area += area;
                measure.face_areas[face_index] += area;
            }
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
                measure.add_corner(edge->start()->position(), face_index, tolerance);
                if (edge->end() != nullptr)
                    measure.add_corner(edge->end()->position(), face_index, tolerance);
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
    OutlineMeasure measure(tolerance);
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
            measure.face_areas[i] += l == outer ? area : -area;
            for (int c = 0; c < loop->GetCurveCount(); ++c) {
                const GeCurve* curve = loop->GetCurve(c);
                if (dynamic_cast<const GeSplineCurve*>(curve) != nullptr)
                    measure.traced_faces.insert(i);
                if (GePoint4 start; curve->GetStartPoint(start)) {
                    measure.add_corner(SPAposition(start.x, start.y, start.z), i, tolerance);
                    if (GePoint4 end; curve->GetEndPoint(end))
                        measure.add_corner(SPAposition(end.x, end.y, end.z), i, tolerance);
                } else if (const auto* circle = dynamic_cast<const GeCircle*>(curve))
                    measure.round_openings.push_back({circle->GetCentre().ToPosition(), circle->GetRadius()});
            }
        }
    }
    return measure;
}

bool same_corners(const OutlineMeasure& a, const OutlineMeasure& b, double tolerance)
{
    if (a.corners.size() != b.corners.size())
        return false;
    for (const SPAposition& p : a.corners)
        if (!b.corner_grid.any_within(p, tolerance))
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

bool same_outline(const OutlineMeasure& made, const OutlineMeasure& pattern)
{
    constexpr double tolerance = 1e-6;
    if (made.box.empty() || pattern.box.empty())
        return false;
    const double area_difference = pattern.traced_faces.empty()
                                       ? made.area - pattern.area
                                       : made.area_apart_from(pattern.traced_faces) -
                                             pattern.area_apart_from(pattern.traced_faces);
    return (made.box.low() - pattern.box.low()).len() <= tolerance &&
           (made.box.high() - pattern.box.high()).len() <= tolerance && std::fabs(area_difference) <= tolerance &&
           same_corners(made, pattern, tolerance) &&
           same_round_openings(made.round_openings, pattern.round_openings, tolerance);
}

// The face whose corners one outline has and the other lacks: the
// pattern's first corner the part does not have, else the part's first
// corner the pattern does not have, else the first face of another area;
// -1 when none differs.
int stray_face(const OutlineMeasure& made, const OutlineMeasure& pattern, double tolerance)
{
    auto missing_in = [tolerance](const OutlineMeasure& from, const OutlineMeasure& in) {
        for (std::size_t i = 0; i < from.corners.size(); ++i)
            if (std::none_of(in.corners.begin(), in.corners.end(),
                             [&](const SPAposition& q) { return (from.corners[i] - q).len() <= tolerance; })) {
                return from.corner_faces[i];
            }
        return -1;
    };
    if (const int lacking = missing_in(pattern, made); lacking >= 0)
        return lacking;
    if (const int extra = missing_in(made, pattern); extra >= 0)
        return extra;
    // The same corners: the first face whose area differs.
    for (const auto& [face, area] : pattern.face_areas)
        if (const auto built = made.face_areas.find(face);
            !pattern.traced_faces.contains(face) &&
            (built == made.face_areas.end() || std::fabs(built->second - area) > tolerance))
            return face;
    return -1;
}

// The face of the first refused entity the build made a feature for.
int first_face_of(const BuildContext& context, const ENTITY_LIST& failed)
{
    for (ENTITY* e : failed)
        if (const auto known = context.face_of.find(dynamic_cast<const feature*>(e)); known != context.face_of.end())
            return known->second;
    return -1;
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
        const double radius = part_radius(attempt.plan, thickness);
        // Without compensation the unfold hands over no thickness: the part
        // shows the faces alone.
        const outcome made = thickness == 0.0
                                 ? api_qvl_create_faces_only_smpart(root, &part, radius, labels.material)
                                 : api_qvl_create_smpart(root, &part, thickness, radius, labels.material);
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
        if (!attempt.plan.refused.empty())
            sys_error(KERN_NOT_AVAILABLE, attempt.plan.refused);
        give_designer_grid(context.current_plane);
        const std::vector<PlannedFeature> ordered = attempt.plan.InBuildOrder();
        const int total = static_cast<int>(ordered.size());
        // The features are placed by their outlines; the solids are built
        // once, by the part's regeneration below.
        std::optional<OutlinesOnlyScope> outlines_only(std::in_place, part);
        // Every feature made here is appended to the new part (a punch
        // renames itself once appended), and any failure ends the build:
        // the names are read once.
        std::optional<feature_name_run> names(std::in_place, part);
        for (int done = 0; done < total; ++done) {
            if (progress && !progress({"Part", done, total})) {
                attempt.cancelled = true;
                sys_error(KERN_BAD_ARGUMENT, "the build was cancelled");
            }
            const PlannedFeature& planned = ordered[static_cast<std::size_t>(done)];
            const outcome asked = api_run([&] { request_feature(context, planned); });
            if (!asked.ok()) {
                attempt.face = planned.surface;
                sys_error(asked.error_number(), refusal_text(asked));
            }
        }
        names.reset();
        show_designer_grid(part);
        outlines_only.reset();
        // From here on no flat is made or removed: each plane finds its
        // flats without walking the whole part.
        const flats_by_plane_scope flats_read_once(part);
        const RegenerationResult regenerated = regenerate_part(part);
        if (regenerated.failed.count() > 0) {
            attempt.face = first_face_of(context, regenerated.failed);
            sys_error(KERN_NOT_AVAILABLE, "its features do not regenerate");
        }
        // The option must not change the flat pattern: a part whose outline
        // strays from the developed faces is not kept.
        constexpr double corner_tolerance = 1e-6;
        const OutlineMeasure made_outline = part_outline(part, context.face_of, corner_tolerance);
        const OutlineMeasure pattern = pattern_outline(output, corner_tolerance);
        if (!same_outline(made_outline, pattern)) {
            attempt.face = stray_face(made_outline, pattern, corner_tolerance);
            sys_error(KERN_NOT_AVAILABLE, "the outline its features give differs from the developed face");
        }
        // Each projected edge finds its vertices among the plates before
        // its own; listed once, a lookup costs as the plates it may be on.
        const flat_roster plates_in_order(part);
        for (const PendingSetbackLink& link : context.setback_links)
            (void)make_setback_link(link.plane, link.request);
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
    const std::string where = attempt.face >= 0 ? "face " + std::to_string(attempt.face) + " of the flat pattern: " : "";
    return "No parametric part was made (" + where + attempt.unavailable +
           "). The part was built from flats and bends instead.";
}

std::string parametric_plain_bends_message(const ParametricPlan& plan)
{
    std::string text;
    for (const PlainBendNote& note : plan.plain_bends)
        text += (text.empty() ? "" : "\n") + ("Face " + std::to_string(note.surface) +
                                              " of the flat pattern became a plain bend, not a flange bend (" +
                                              note.reason + ").");
    return text;
}

}  // namespace unfold_workflow
