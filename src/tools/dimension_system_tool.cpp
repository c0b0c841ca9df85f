/*
 * Lets a click choose the dimension that the panel's dimension system drives, and places new
 * systems on a flat's corners. OnClick works while the panel is selecting: it hands the picked
 * object's entity and parameter id to the panel's system, then leaves the tool. The menu command
 * goes through OnCommand to add_DimensionSystem, which resolves all corners first, then creates,
 * records and groups the system, fills its snap points and gives it to the panel. Activate and
 * Deactivate pair the suspended widgets and the drawing, and Deactivate also drops the state the
 * drag handlers keep.
 */
#include "tools/dimension_system_tool.h"

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "display/dimension_display_object.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "sketch/snap_point_kinds.h"
#include "tools/dimension_system_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

using namespace dimensions;

std::optional<DimensionSystemCorners> dimension_system_corners(std::size_t vertex_count)
{
    // Three corners still frame a system: the third stands in for the
    // Y axis's end. Fewer (a round blank) do not.
    if (vertex_count < 3)
        return std::nullopt;
    DimensionSystemCorners corners;
    // The default index 3 would lie past a listing of three. The result is origin 0, measure point
    // 2, X end 1 and Y end 2, so the measure point and the Y end share a vertex.
    if (vertex_count == 3)
        corners.y_axis_end = 2;
    return corners;
}

void vm_qvl_dimension_system_tool::Activate()
{
    dimension_system_panel().show();
    // A drag puts its system's bodies on this list, and any left there would stay unpickable.
    if (single_pick_ != nullptr)
        single_pick_->lists().exclusion.clear();
    if (manager_ != nullptr) {
        if (manager_->get_View() != nullptr)
            manager_->get_View()->set_cursor(cursor_id);
        // Deactivate must undo this, or the widgets stay suspended after the tool is left.
        manager_->SuspendWidgets(true);
    }
    show_drawing(true);
}

void vm_qvl_dimension_system_tool::Deactivate()
{
    // A drag still running is dropped here without solving its system.
    rubber_ = RubberLine{};
    drag_widget_ = nullptr;
    drag_code_ = 0;
    // The end of a drag keeps drag_system_, so the system dragged last is still known here and the
    // display objects its drag turned on can be hidden.
    if (drag_system_ != nullptr)
        (void)drag_system_->set_ShowDisplayObjects(false);
    drag_system_ = nullptr;
    show_drawing(false);
    dimension_system_panel().set_selecting(false);
    if (manager_ != nullptr)
        manager_->SuspendWidgets(false);
}

bool vm_qvl_dimension_system_tool::OnClick(ToolPoint)
{
    DimensionSystemPanel& panel = dimension_system_panel();
    // Returning false leaves the click unhandled. From here on every path returns true, so a wrong
    // pick is consumed and selecting stays on for another try.
    if (!panel.is_selecting() || manager_ == nullptr)
        return false;
    EntityDisplayObject* object = manager_->get_PickedDisplayObject();
    if (object == nullptr) {
        // A click on a feature shows its dimensions to choose from.
        if (feature* picked = manager_->get_PickedFeature())
            (void)picked->set_ShowDisplayObjects(true);
        return true;
    }
    if (dynamic_cast<vm_qvl_dimension_display_object*>(object) == nullptr) {
        services::message_box("This is not a dimension object.\nPlease try again", "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::information);
        return true;
    }
    ENTITY* driven = object->get_Entity();
    // The entity behind the picked dimension is itself a dimension system, so it is refused: one
    // system may not drive another, or itself.
    if (is_dimension_system3d(driven)) {
        services::message_box("This dimension is part of a dimension system\nand can not be controlled\nPlease try again",
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::information);
        return true;
    }
    // With no system in the panel there is nothing to drive; the click is still consumed.
    dimension_system3d* system = panel.system();
    if (system == nullptr)
        return true;
    (void)api_run([&] { system->set_DrivenEntity(driven, object->get_ParameterId()); });
    (void)system->edit(1);
    (void)services::show_tip_once("Dimension selected", "Dimension selected.");
    panel.set_selecting(false);
    manager_->ActivateTool(tool_none, true);
    return true;
}

bool vm_qvl_dimension_system_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    if (manager_ == nullptr || !manager_->IsToolActive(tool_dimension_system))
        return false;
    menu.emplace_back("Add Dimension System", add_dimension_system_command);
    return true;
}

bool vm_qvl_dimension_system_tool::OnCommand(int id)
{
    if (id != add_dimension_system_command)
        return false;
    // The model's current part: the one its last part added, where new
    // features go.
    smpart_manager* root = get_active_smpart_manager();
    (void)add_DimensionSystem(root != nullptr ? root->get_SMPart() : nullptr);
    // The command counts as handled even when no system could be placed.
    return true;
}

dimension_system3d* vm_qvl_dimension_system_tool::add_DimensionSystem(smpart* part)
{
    // Every check of the blank and its corners comes before the first creation, so a refusal up to
    // there leaves the model as it was.
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr || part == nullptr)
        return nullptr;
    ENTITY_LIST flats = part->get_FlatObjects();
    // The count is tested before flats[0] is read, since a part may have no flats.
    auto* flat = flats.count() > 0 ? dynamic_cast<flat_object*>(flats[0]) : nullptr;
    BODY* blank = flat != nullptr ? flat->get_Body2D() : nullptr;
    if (blank == nullptr)
        return nullptr;
    ENTITY_LIST vertices;
    if (!api_get_vertices(blank, vertices).ok())
        return nullptr;
    const std::optional<DimensionSystemCorners> corners = dimension_system_corners(vertices.count());
    if (!corners) {
        services::message_box("A dimension system needs a blank with at least three corners.");
        return nullptr;
    }
    // The indices follow the order of the vertex listing. A vertex without a vertexmap gives null,
    // which is refused below because the snap points need its reference and side.
    const auto reference_of = [&](std::size_t index) -> const vertexmap* {
        return find_vertexmap(vertices[static_cast<int>(index)]);
    };
    const vertexmap* maps[] = {reference_of(corners->origin), reference_of(corners->measure_point),
                               reference_of(corners->x_axis_end), reference_of(corners->y_axis_end)};
    for (const vertexmap* map : maps)
        if (map == nullptr) {
            services::message_box("A dimension system needs a blank whose corners belong to the part.");
            return nullptr;
        }

    dimension_system3d* system = nullptr;
    if (!api_qvl_create_dimension_system3d(nullptr, &system).ok() || system == nullptr)
        return nullptr;
    // The state event goes first, ahead of the create, move and snap point events that belong to
    // the same undo step.
    record_delta_state_event();
    record_create_entity_event(system);
    (void)api_run([&] { root->add_Feature(system); });
    // The group is optional: when it cannot be made, the system stays where add_Feature put it and
    // the rest still runs.
    group* holder = nullptr;
    if (root->get_GroupManager() != nullptr && api_qvl_create_group("Dimension System 3D", &holder).ok() &&
        holder != nullptr) {
        record_create_entity_event(holder);
        (void)api_run([&] {
            root->get_GroupManager()->add_SubGroup(holder);
            holder->add_Feature(system);
        });
        record_move_entity_event(system, nullptr, nullptr, holder, nullptr);
    }
    // Origin and both axis starts share the first corner.
    const struct {
        const vertexmap* map;
        ParameterId id;
    } slots[] = {{maps[0], 25}, {maps[1], 26}, {maps[0], 27}, {maps[2], 28}, {maps[0], 29}, {maps[3], 30}};
    // With four corners, ids 25 to 30 take vertices 0, 2, 0, 1, 0 and 3 in that order.
    for (const auto& slot : slots) {
        snap_point_vertex* snap = nullptr;
        (void)api_run([&] {
            snap = new snap_point_vertex(system, nullptr, slot.map->get_Side3D() == 0, slot.map->get_VertexReference());
            system->set_SnapPointParameter(slot.id, snap, 0);
        });
        // A snap point that was never made is skipped, so no event is recorded for it and its
        // parameter keeps what it had.
        if (snap == nullptr)
            continue;
        record_create_attrib_event(snap, system);
        record_change_snap_point_event(system, slot.id, nullptr, snap);
    }
    // The axes are updated once, after the loop, so that they see all the points; the display
    // follows the axes.
    system->update_Axes();
    system->update_display();
    dimension_system_panel().show();
    // The panel gets the system once it is filled, and later clicks on dimensions then act on this
    // one.
    dimension_system_panel().set_system(system);
    panels_neighbour().refresh_part_manager_bar();
    return system;
}
