// The sketch tool appending a sketch at the edge of a flat: the edge the
// user clicks, the start on the flat's plane, the part's press-brake tooling
// and the group that gathers appended sketches.

#include "tools/sketch_tool.h"

#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tools/single_pick.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

constexpr int string_sketch_group = 41688;
constexpr double radians_per_degree = 0.017453292519943295;

// The edge of a flat's solid that joins its origin and axis-direction
// references; else its first edge whose ends carry references. Null
// without either.
EDGE* base_edge_of(flat_object* flat)
{
    if (flat == nullptr || flat->get_Body3D() == nullptr)
        return nullptr;
    const VERTEX_REFERENCE origin = flat->get_OriginReference();
    const VERTEX_REFERENCE axis = flat->get_AxisDirectionReference();
    ENTITY_LIST edges;
    get_edges(flat->get_Body3D(), edges);
    EDGE* first = nullptr;
    for (ENTITY* e : edges) {
        auto* edge = dynamic_cast<EDGE*>(e);
        VERTEX_REFERENCE start, end;
        if (edge == nullptr || !get_edge_vertex_references(edge, start, end))
            continue;
        if (origin.is_set() && axis.is_set() &&
            ((start.is_equal(origin) && end.is_equal(axis)) || (start.is_equal(axis) && end.is_equal(origin))))
            return edge;
        if (first == nullptr)
            first = edge;
    }
    return first;
}

}  // namespace

group* vm_qvl_sketch_tool::appended_group() const
{
    // An undo or a discard may have taken the group out of the model: it is
    // used again only while the root group still holds it.
    history_manager* history = get_active_history_manager();
    smpart_manager* root = history == nullptr ? nullptr : history->get_SMPartManager();
    group_manager* groups = root == nullptr ? nullptr : root->get_GroupManager();
    if (group_ == nullptr || groups == nullptr)
        return group_ = nullptr;
    for (group* g = groups->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
        if (g == group_)
            return group_;
    return group_ = nullptr;
}

bool vm_qvl_sketch_tool::click_edge(ToolPoint point)
{
    if (manager_ == nullptr)
        return true;
    FACE* face = manager_->get_PickedBendFace();
    target_flat_ = manager_->get_PickedFlatObject();
    // The edge clicked; on a flat's face, the flat's base edge, else the
    // face's first.
    picked_edge_ = manager_->get_PickedEdge();
    if (picked_edge_ == nullptr)
        picked_edge_ = base_edge_of(target_flat_);
    if (picked_edge_ == nullptr && face != nullptr && face->loop() != nullptr && face->loop()->start() != nullptr)
        picked_edge_ = face->loop()->start()->edge();
    if (single_pick_ != nullptr) {
        single_pick_->set_HighlightOn(true);
        single_pick_->Pick(point, 0, 8);
        single_pick_->set_HighlightOn(false);
    }
    if (picked_edge_ == nullptr || target_flat_ == nullptr)
        return true;
    if (sketch_type_ == sketch_rectangle) {
        if (start_sketch()) {
            place_initial_vertices();
            finish_sketch();
        }
        return true;
    }
    edge_prompt_ = false;
    mode_ = mode_drawing;
    if (!start_sketch())
        return true;
    place_initial_vertices();
    // The next click picks the point the new sketch is measured from.
    set_origin_pending(true);
    return true;
}

bool vm_qvl_sketch_tool::append_freeform_at_picked_edge()
{
    if (manager_ == nullptr)
        return false;
    EDGE* edge = manager_->get_PickedEdge();
    flat_object* flat = manager_->get_PickedFlatObject();
    // No dialog ran for this start: the part's tooling stays as it is.
    tooling_from_dialog_ = false;
    sketch_type_ = sketch_freeform;
    on_base_line_ = true;
    point_count_ = 4;
    length_ = 5.0;
    width_ = 5.0;
    operation_ = 1;
    new_part_mode_ = false;
    reactivate();
    picked_edge_ = edge;
    target_flat_ = flat;
    if (picked_edge_ == nullptr || target_flat_ == nullptr) {
        services::message_box("Select a sheet metal edge where to append the sketch.");
        return true;
    }
    mode_ = mode_drawing;
    if (start_sketch())
        place_initial_vertices();
    sketch_variables_panel().show();
    return true;
}

void vm_qvl_sketch_tool::apply_dialog_tooling(smpart* part)
{
    if (!tooling_from_dialog_ || part == nullptr)
        return;
    bendinfo_designer* tooling = part->find_BendinfoDesigner();
    if (!use_tools_) {
        // The dialog chose no tools: the part's tooling goes, as one more
        // step of the start that undo takes back.
        if (tooling != nullptr) {
            (void)api_run([&] { tooling->detach(); });
            record_delete_attrib_event(tooling, part);
        }
        return;
    }
    if (tooling == nullptr) {
        if (!api_qvl_create_bendinfo_designer(part, &tooling).ok() || tooling == nullptr)
            return;
        record_create_attrib_event(tooling, part);
    }
    (void)api_run([&] {
        tooling->set_DieName(die_name_);
        tooling->set_DieWidth(die_width_);
        tooling->set_DieRadius(die_radius_);
        tooling->set_DieAngle(die_angle_ * radians_per_degree);
        tooling->set_PunchName(punch_name_);
        tooling->set_PunchRadius(punch_radius_);
        tooling->set_Version(tool_version_);
        tooling->set_PunchCatalogue(punch_catalogue_);
        tooling->set_DieCatalogue(die_catalogue_);
    });
}

bool vm_qvl_sketch_tool::start_appended_sketch()
{
    history_manager* history = get_active_history_manager();
    if (history == nullptr || target_flat_ == nullptr) {
        mode_ = mode_idle;
        services::message_box("A sketch needs an open document.");
        return false;
    }
    if (!keep_undo_group_) {
        record_delta_state_event();
        start_marker_ = history->get_LastAddedUndoEvent();
    }
    VERTEX_REFERENCE origin, axis;
    if (picked_edge_ == nullptr || !get_edge_vertex_references(picked_edge_, origin, axis)) {
        abandon_start("The sketch cannot be appended there: the edge's ends belong to no sheet metal outline.");
        return false;
    }
    feature* owner = target_flat_->get_OwningFeature();
    smpart* part = owner == nullptr ? nullptr : owner->get_SMPart();
    if (part == nullptr) {
        abandon_start("The sketch cannot be appended there: the edge belongs to no part.");
        return false;
    }
    part_ = part;
    apply_dialog_tooling(part);

    sketch_plane* plane = nullptr;
    const bool at_bend = is_bend_object(target_flat_);
    if (at_bend) {
        // The plane the flange creation made for the bend, while the model
        // holds it; else one of the sketch's own on the edge.
        plane = base_plane();
        if (plane == nullptr && api_qvl_create_sketch_plane(part, origin, axis, 0, &plane).ok() && plane != nullptr)
            record_create_entity_event(plane);
    } else {
        plane = dynamic_cast<sketch_plane*>(target_flat_->get_SketchPlane());
        const edgemap* map = find_edgemap(picked_edge_);
        if (plane != nullptr && on_base_line_ && map != nullptr) {
            // The edge on the flat's plane and a line at the sketch's width
            // from it, for the outline to snap to.
            projected_edge* edge_line = nullptr;
            if (api_qvl_create_projected_edge(plane, 2, 0, map->get_EdgeReference(), &edge_line).ok() &&
                edge_line != nullptr) {
                record_create_entity_event(edge_line);
                // The line lies on the plate's side of the edge: a cut's
                // material lies on the other.
                const flat_object* origin_flat = origin.get_FlatObject();
                const bool plate = origin_flat != nullptr && origin_flat->get_Operation();
                offset_line* across = nullptr;
                if (api_qvl_create_offset_line(edge_line, plate ? width_ : -width_, &across).ok() && across != nullptr)
                    record_create_entity_event(across);
            }
        }
    }
    if (plane == nullptr) {
        abandon_start("The sketch cannot be appended there: the flat has no sketch plane.");
        return false;
    }
    sketch_feature* sketch = nullptr;
    if (!api_qvl_create_sketch_feature(part, plane, &sketch).ok() || sketch == nullptr) {
        abandon_start("The sketch could not be created.");
        return false;
    }
    record_create_entity_event(sketch);
    (void)api_run([&] {
        sketch->set_SuppressedBit(true);
        if (flat_object* flat = sketch->get_FlatObject()) {
            flat->set_OriginReference(on_base_line_ ? origin : plane->get_OriginReference());
            flat->set_AxisDirectionReference(on_base_line_ ? axis : plane->get_AxisDirectionReference());
            flat->set_AxisToAlign(0);
            flat->regenerate_begin();
            // Placed in the model now, not only once the finished sketch
            // regenerates: what is drawn meanwhile (the rubber band, the
            // click that closes the outline) reads its vertices there.
            (void)flat->update_ModelTransf();
        }
        sketch->regenerate_begin();
        sketch->regenerate_end();
        plane->regenerate_begin();
        plane->regenerate_end();
    });
    sketch_ = sketch;
    plane_ = plane;
    if (at_bend)
        origin_from_source();
    sketch_variables_panel().set_sketch(sketch);
    return true;
}

void vm_qvl_sketch_tool::join_appended_group(smpart_manager* root)
{
    group_manager* groups = root == nullptr ? nullptr : root->get_GroupManager();
    if (groups == nullptr || sketch_ == nullptr)
        return;
    group* target = appended_group();
    if (target == nullptr) {
        if (!api_qvl_create_group(services::load_string(string_sketch_group), &target).ok() || target == nullptr)
            return;
        (void)api_run([&] { groups->add_SubGroup(target); });
        record_create_entity_event(target);
        group_ = target;
    }
    group* from = sketch_->get_GroupOwner();
    ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(sketch_);
    (void)api_run([&] { target->add_Feature(sketch_); });
    record_move_entity_event(sketch_, from, before, target, target->get_PreviousFeature(sketch_));
}
