#include "unfold_workflow/parametric_features.h"

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/reference_frame.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/history/event_recorders.h"
#include "platform/kernel/bb/api_block.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

#include <array>

namespace unfold_workflow {

// Inside the caller's transaction the plane goes with the rest when the
// build gives up.
outcome ParametricFeatureCreator::CreateSketchPlane(smpart* part, const VERTEX_REFERENCE& origin,
                                                    const VERTEX_REFERENCE& axis, ENTITY*& plane)
{
    sketch_plane* made = nullptr;
    const outcome result = api_qvl_create_sketch_plane(part, origin, axis, 0, &made);
    if (result.ok())
        plane = made;
    return result;
}

// The flange bend on the attachment edge of the built flat, with the
// measured dimensions: the far side's shifts are the bend's reliefs. Made in
// the caller's transaction, so a later refusal of the build takes it back.
outcome ParametricFeatureCreator::CreateFlangeBend(smpart* part, const FlangeBendRequest& request, feature*& made)
{
    if (request.attachment_object == nullptr || !request.ref_a.is_set() || !request.ref_b.is_set())
        return make_failure(KERN_NOT_AVAILABLE, "flange bends away from the edge of a built flat are not available");
    flange_bend_feature* bend = nullptr;
    const outcome result = api_run([&] {
        const outcome created = api_qvl_create_flange_bend_feature(part, &bend);
        if (!created.ok())
            sys_error(created.error_number(), created.error_info_ref());
        record_create_entity_event(bend);
        bend->set_Dimensions({request.width_mode, request.start_offset, request.end_offset, request.width,
                              request.start_side, request.end_side});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        const outcome placed =
            bend->create_on_edge(request.attachment_object, request.sketch_plane, request.inner_radius, request.angle_degrees,
                                 request.reversed, request.ref_a, request.ref_b, far_corners, false);
        if (!placed.ok())
            sys_error(placed.error_number(), placed.error_info_ref());
    });
    if (result.ok())
        made = bend;
    return result;
}

// The sketch on the request's plane, its flat placed by the two references,
// its profile given in the flat's reference frame: an outer loop builds a
// plate, a cut-out a hole in the plates before it. Made in the caller's
// transaction.
outcome ParametricFeatureCreator::CreateSketchFeature(smpart* part, const SketchRequest& request, feature*& made)
{
    const std::size_t n = request.vertices.size();
    if (n < 3 || request.mid_points.size() != n || request.centres.size() != n)
        return make_failure(KERN_BAD_ARGUMENT, "a sketch profile needs 3 vertices or more, each with a mid point and a "
                                               "centre");
    sketch_feature* sketch = nullptr;
    const outcome result = api_run([&] {
        // The plane's snap points stand ready for the outline's vertices.
        if (request.sketch_plane != nullptr && is_sketch_plane(request.sketch_plane))
            static_cast<sketch_plane*>(request.sketch_plane)->update_SnapPoints(snap_every_kind, nullptr);
        const outcome created = api_qvl_create_sketch_feature(part, request.sketch_plane, &sketch);
        if (!created.ok())
            sys_error(created.error_number(), created.error_info_ref());
        record_create_entity_event(sketch);
        flat_object* flat = sketch->get_FlatObject();
        flat->set_OriginReference(request.ref_a);
        flat->set_AxisDirectionReference(request.ref_b);
        flat->set_AxisToAlign(0);
        if (SPAtransf frame; reference_frame(request.ref_a, request.ref_b, 0, frame))
            flat->set_StoredReferenceTransf(frame);
        (void)flat->update_ReferenceTransf();
        const int count = static_cast<int>(n);
        sketch->reset_Vertices();
        sketch->set_VertexCount(count);
        sketch->create_VertexDimensions(count);
        for (int j = 0; j < count; ++j) {
            const auto k = static_cast<std::size_t>(j);
            sketch->move_Vertex(j, request.vertices[k]);
            sketch->set_SegmentArc(j, request.centres[k], request.mid_points[k],
                                   (request.mid_points[k] - request.centres[k]).len());
        }
        const outcome built = sketch->rebuild_Wire(request.outer_loop);
        if (!built.ok())
            sys_error(built.error_number(), built.error_info_ref());
        if (request.sketch_plane != nullptr)
            (void)sketches_neighbour().clear_SnapPoints(request.sketch_plane);
    });
    if (result.ok())
        made = sketch;
    return result;
}

// The older punch of the recognised opening, measured from the flat's
// reference vertex on the plane the loop was read on; its outline is built
// at once and the build's final regeneration places it. A request without
// its reference vertex has no measure origin to hang the punch from.
outcome ParametricFeatureCreator::CreatePunchFeature(smpart* part, const PunchRequest& request, feature*& made)
{
    if (!request.reference.is_set())
        return make_failure(KERN_NOT_AVAILABLE,
                            std::string(punch_features_unavailable) + " without the reference vertex of their flat");
    const CutoutShape& shape = request.shape;
    if (shape.kind < 0 || shape.kind > 2)
        return make_failure(KERN_BAD_ARGUMENT, "a punch is circular, rectangular or obround");
    punch_feature* punch = nullptr;
    const outcome result = api_run([&] {
        const outcome created = api_qvl_create_punch_feature(part, &punch);
        if (!created.ok())
            sys_error(created.error_number(), created.error_info_ref());
        record_create_entity_event(punch);
        punch->set_Kind(static_cast<punch_feature::Kind>(shape.kind));
        if (shape.kind == 0) {
            punch->set_Diameter(shape.diameter);
        } else {
            punch->set_SizeX(shape.size_x);
            punch->set_SizeY(shape.size_y);
            punch->set_Rotation(shape.rotation);
            punch->set_Insertion(shape.insertion);
        }
        punch->set_Distances(shape.distance_1, shape.distance_2);
        if (request.sketch_plane != nullptr && is_sketch_plane(request.sketch_plane))
            punch->set_SketchPlane(static_cast<sketch_plane*>(request.sketch_plane));
        snap_point_vertex* origin = nullptr;
        const outcome snapped = api_qvl_create_snap_point_vertex(punch, punch, true, request.reference, &origin);
        if (!snapped.ok())
            sys_error(snapped.error_number(), snapped.error_info_ref());
        if (!punch->set_MeasureOriginSnapPoint(origin))
            sys_error(KERN_BAD_ARGUMENT, "the punch's reference vertex is not in the part");
        // The build regenerates the part once after its punches.
        const outcome built = punch->build_Outline(false);
        if (!built.ok())
            sys_error(built.error_number(), built.error_info_ref());
    });
    if (result.ok())
        made = punch;
    return result;
}

ParametricFeatureCreator& parametric_feature_creator() { return NeighbourSlot<ParametricFeatureCreator>::get(); }

}  // namespace unfold_workflow
