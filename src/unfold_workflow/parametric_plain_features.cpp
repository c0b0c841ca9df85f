/*
 * Builds bend and flat features directly from the kernel edges of a face's loops. SurfaceLoops
 * makes those edges and releases them on destruction, so the builders must use its loops while it
 * is alive. The outer loop comes first, because outline_body_of takes from its feature the body
 * whose vertices BuildCuttingFlat ties an opening to. A failed flat creation is raised as a kernel
 * error, not returned as null.
 */
#include "unfold_workflow/parametric_plain_features.h"

#include "features/bend_feature.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold_workflow/bend_list.h"

namespace unfold_workflow {

void release_loop_edges(const GePlaneSurface& surface, std::vector<ENTITY_LIST>& loops)
{
    // The splines let go before anything is deleted, so none is left pointing at a dead edge.
    for (int l = 0; l < surface.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = surface.GetLoop(l);
        for (int c = 0; c < loop->GetCurveCount(); ++c)
            if (auto* spline = dynamic_cast<GeSplineCurve*>(loop->GetCurve(c)))
                spline->ForgetOwnEdge();
    }
    // A coedge marks an edge as part of a body's topology; an edge without one is still loose and
    // is deleted here.
    for (ENTITY_LIST& loop : loops)
        for (ENTITY* e : loop)
            if (is_EDGE(e) && static_cast<EDGE*>(e)->coedge() == nullptr)
                (void)api_delent(e);
    loops.clear();
}

SurfaceLoops::SurfaceLoops(const GePlaneSurface& surface) : surface_(surface)
{
    // The destructor releases whatever loops_ holds, even when this reports failure.
    complete_ = surface.MakeAcisLoops(loops_);
}

SurfaceLoops::~SurfaceLoops() { release_loop_edges(surface_, loops_); }

void first_two_references(const BODY* outline, VERTEX_REFERENCE& a, VERTEX_REFERENCE& b)
{
    // Clearing both first means an early return never leaves stale references; a body with one
    // vertex gives two empty ones, not half a pair.
    a = b = VERTEX_REFERENCE();
    ENTITY_LIST vertices;
    if (outline == nullptr || !api_get_vertices(const_cast<BODY*>(outline), vertices).ok() || vertices.count() < 2)
        return;
    if (const vertexmap* map = find_vertexmap(vertices[0]))
        a = map->get_VertexReference();
    if (const vertexmap* map = find_vertexmap(vertices[1]))
        b = map->get_VertexReference();
}

namespace {

flat_feature* make_flat(smpart* part, const ENTITY_LIST& loop, const VERTEX_REFERENCE& a, const VERTEX_REFERENCE& b,
                        bool plate)
{
    flat_feature* made = nullptr;
    raise_if_failed(api_qvl_create_flat_feature(part, &made));
    record_create_entity_event(made);
    raise_if_failed(made->create_FlatObject(a, b, 0, plate, nullptr));
    (void)made->regenerate_begin();
    raise_if_failed(made->get_FlatObject()->build_Body1D(loop_edges(loop)));
    return made;
}

}  // namespace

feature* BuildPlainOuterLoop(smpart* part, const GePlaneSurface& surface, int index, const ENTITY_LIST& outer_loop,
                             Attachment attachment)
{
    const GeBendingInformation* info = surface.GetBendingInformation();
    const bool developed_bend = surface.m_state == developed_bend_state && info != nullptr && info->extra_lines.empty();
    if (developed_bend) {
        std::vector<BendEntry> bends = CollectBendList(surface, true);
        // Index 0 goes to FirstBendPlacement even with an attached feature, and so does index 3
        // without one.
        bool placed = index > 0 && attachment.attached_to != nullptr;
        if (!placed && !bends.empty())
            placed = FirstBendPlacement(outer_loop, bends.front(), attachment);
        if (placed) {
            bend_feature* bend = BuildBendFeature(part, outer_loop, attachment, bends);
            record_create_entity_event(bend);
            return bend;
        }
    }
    // A developed bend that found no placement arrives here with no extra lines, so its flat gets
    // an empty bend list.
    const std::vector<BendEntry> bends =
        info != nullptr && !info->extra_lines.empty() ? CollectBendList(surface, false) : std::vector<BendEntry>();
    flat_feature* flat = make_flat(part, outer_loop, attachment.ref_a, attachment.ref_b, true);
    CreateBendLines(flat->get_FlatObject(), bends, nullptr);
    return flat;
}

feature* BuildCuttingFlat(smpart* part, const ENTITY_LIST& loop, const BODY* reference_body)
{
    VERTEX_REFERENCE a;
    VERTEX_REFERENCE b;
    first_two_references(reference_body, a, b);
    return make_flat(part, loop, a, b, false);
}

BODY* outline_body_of(feature* made)
{
    if (made == nullptr)
        return nullptr;
    // The first flat object found wins. A null result is accepted by first_two_references, which
    // then leaves both references empty.
    ENTITY_LIST objects;
    made->get_Objects(objects);
    for (ENTITY* o : objects)
        if (is_flat_object(o))
            return static_cast<flat_object*>(o)->get_Body1D();
    return nullptr;
}

}  // namespace unfold_workflow
