// The frames of a flat: where its outline stands in the plane of the
// developed part (the reference frame of its two vertex references) and
// where its plate stands in model space (the model frame), with the stages
// of a regeneration that keep them current.

#include "model/design/feature.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/regeneration_report.h"
#include "model/operations/geometry_helpers.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"

namespace {

const SPAvector z_axis(0.0, 0.0, 1.0);

// The frame with one axis from origin towards along, in the plane with the
// normal: the x axis when axis_to_align is 0, else the y axis.
SPAtransf frame_along(const SPAposition& origin, const SPAposition& along, const SPAvector& normal, int axis_to_align)
{
    const SPAvector d = along - origin;
    if (axis_to_align == 0)
        return coordinate_transf(origin, normalise(d), normalise(normal * d));
    return coordinate_transf(origin, normalise(d * normal), normalise(d));
}

}  // namespace

bool flat_object::update_ReferenceTransf()
{
    const VERTEX_REFERENCE origin = get_OriginReference();
    const VERTEX_REFERENCE axis = get_AxisDirectionReference();
    if (!origin.is_set() || !axis.is_set())
        return true;
    SPAposition origin_at;
    SPAposition axis_at;
    const int origin_found = origin.get_Position(origin_at);
    const int axis_found = axis.get_Position(axis_at);
    // A reference that finds nothing gives no position: the frame stays
    // where it was rather than being built from the origin.
    if (origin_found == VERTEX_REFERENCE::not_found || axis_found == VERTEX_REFERENCE::not_found)
        return false;
    origin_position_ = origin_at;
    axis_reference_position_ = axis_at;
    // Found only as outline vertices: the plates that hold them have no 2D
    // body at this point of the regeneration, so the positions are kept and
    // the frame stays as it was.
    if (origin_found == VERTEX_REFERENCE::found_in_outline || axis_found == VERTEX_REFERENCE::found_in_outline)
        return true;
    set_field(reference_transf_, SPAtransf());
    inverse_reference_transf_ = SPAtransf();
    if (is_equal(origin_at, axis_at))
        return false;
    set_field(reference_transf_, frame_along(origin_at, axis_at, z_axis, axis_to_align_));
    inverse_reference_transf_ = reference_transf_.inverse();
    return true;
}

bool flat_object::update_ModelTransf()
{
    set_field(model_transf_, SPAtransf());
    inverse_model_transf_ = SPAtransf();
    const smpart* part = get_Part();
    const SPAtransf part_transf = part != nullptr ? part->get_PartTransf() : SPAtransf();
    const double t = get_Thickness();
    SPAunit_vector plane_normal;
    bool plane_side = true;
    const bool on_plane =
        sketch_plane_ != nullptr && sketches_neighbour().get_sketch_plane_side(sketch_plane_, plane_normal, plane_side);
    // Placed as if it had no plane, the sheet may lie a thickness off.
    if (sketch_plane_ != nullptr && !on_plane)
        report_regeneration_problem("The side of a flat's sketch plane is not available: the flat is placed on the "
                                    "plane's front side.");
    const bool below_plane = on_plane && !plane_side;

    const VERTEX_REFERENCE origin = get_OriginReference();
    const VERTEX_REFERENCE axis = get_AxisDirectionReference();
    if (!origin.is_set() || !axis.is_set()) {
        SPAtransf start;
        if (below_plane)
            start = translate_transf(-t * SPAvector(get_transf_z_axis(part_transf)));
        set_field(model_transf_, part_transf * start);
        inverse_model_transf_ = model_transf_.inverse();
        return true;
    }

    SPAposition origin_at = origin_position_;
    SPAposition axis_at = axis_reference_position_;
    SPAvector normal = z_axis;
    if (body3d_ != nullptr) {
        const SPAtransf placed = alignment_transf_ * part_transf;
        if (below_plane) {
            origin_at = origin_at - t * z_axis;
            axis_at = axis_at - t * z_axis;
        }
        origin_at = origin_at * placed;
        axis_at = axis_at * placed;
        normal = z_axis * placed;
    } else {
        if (!origin.get_ModelPosition(origin_at) || !axis.get_ModelPosition(axis_at))
            return false;
        if (on_plane) {
            const SPAvector v = SPAvector(plane_normal) * t;
            if (below_plane) {
                origin_at = origin_at - v;
                axis_at = axis_at - v;
            }
            // Without thickness the plane's own normal still orients it.
            normal = is_zero(v) ? SPAvector(plane_normal) : SPAvector(normalise(v));
        }
    }
    set_field(model_transf_, clean_transform(frame_along(origin_at, axis_at, normal, axis_to_align_)));
    inverse_model_transf_ = clean_transform(model_transf_.inverse());
    return true;
}

void flat_object::follow_ReferenceChange()
{
    const SPAtransf change = stored_reference_transf_.inverse() * reference_transf_;
    if (!change.identity()) {
        transform_Outline(change);
        transform_BendLines(change);
    }
    set_field(stored_reference_transf_, reference_transf_);
}

regen_status flat_object::regenerate_begin()
{
    (void)update_ReferenceTransf();
    return {regen_status::DONE, this};
}

// The outline follows its references when the feature asks for it (state
// bit 0); the generations handed out to split pieces start again with every
// rebuild.
regen_status flat_object::regenerate_placement()
{
    (void)update_ReferenceTransf();
    if (owning_feature_ != nullptr && owning_feature_->get_StateBit0() != 0) {
        follow_ReferenceChange();
        apply_EdgeConstraints();
    }
    if (body1d_ == nullptr)
        return {regen_status::DONE, this};
    ENTITY_LIST vertices;
    ENTITY_LIST edges;
    get_vertices(body1d_, vertices);
    get_edges(body1d_, edges);
    for (ENTITY* v : vertices)
        if (vertexmap* map = find_vertexmap(v); map != nullptr && map->get_NextGeneration() != 0)
            map->set_NextGeneration(0);
    for (ENTITY* e : edges)
        if (edgemap* map = find_edgemap(e); map != nullptr && map->get_NextGeneration() != 0)
            map->set_NextGeneration(0);
    return {regen_status::DONE, this};
}

regen_status flat_object::regenerate_end()
{
    (void)update_ModelTransf();
    return {regen_status::DONE, this};
}
