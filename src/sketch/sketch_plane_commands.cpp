// The sketch plane's context menu, its commands and its activation.

#include "features/display_switches.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tool_manager_interface.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_table.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_types.h"

#include <numbers>

namespace {

namespace command_ids = services::ids;

std::string sketch_menu_text(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

// Whether the tool manager picked the plane itself for this menu: only then
// does the menu carry the feature's own items and commands.
bool is_picked_feature(const sketch_plane* plane)
{
    // Without an active tool manager no plane counts as picked.
    IQVLToolManager* manager = services::get_active_tool_manager();
    return manager != nullptr && static_cast<const feature*>(manager->get_PickedFeature()) == plane;
}

// Length given to a new axis-parallel line; its direction comes from the angle and its position
// from the snap point.
constexpr double axis_line_length = 10.0;

}  // namespace

void sketch_plane::detach()
{
    set_ShowDisplayObjects(false);
    feature::detach();
}

void sketch_plane::attach(ENTITY* follow, int flag)
{
    // Shows the plane whatever its display state was before the detach, since that state is not
    // kept.
    set_ShowDisplayObjects(true);
    feature::attach(follow, flag);
}

bool sketch_plane::edit(int /*flag*/)
{
    // The base class is asked first, so a refusal returns before the other display objects are
    // switched off.
    if (!feature::edit(1))
        return false;
    // The order matters: switching everything off covers this plane too, so its own objects are
    // shown afterwards.
    set_all_display_objects(false);
    set_ShowDisplayObjects(true);
    shell_neighbour().redraw_active_view();
    return true;
}

bool sketch_plane::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    if (get_ShowDisplayObjects())
        menu->append(command_ids::ID_FLIP_SIDE, sketch_menu_text(command_ids::ID_FLIP_SIDE, "Flip sketch plane"));
    menu->append(command_ids::ID_ACTIVATE_SKETCH_PLANE,
                 sketch_menu_text(command_ids::ID_ACTIVATE_SKETCH_PLANE, "Activate Sketch Plane"));
    if (is_picked_feature(this))
        feature::append_context_menu(object, menu, flag);
    // True even when the feature added nothing, because the activation item is in the menu by now.
    return true;
}

bool sketch_plane::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case command_ids::ID_FLIP_SIDE:
        flip_Side();
        return true;
    case command_ids::ID_SHOW_ALL:
        set_Hidden(false);
        return true;
    case command_ids::ID_ACTIVATE_SKETCH_PLANE:
        // The command counts as handled even when edit refuses.
        edit(1);
        return true;
    case command_ids::ID_ADD_HORIZONTAL_LINE:
    case command_ids::ID_ADD_VERTICAL_LINE:
        // Without the menu's pick there is nowhere to place the line.
        return on_context_menu_command_at(context_pick{}, object, command);
    default:
        // The commands above work on a plane that was not picked; anything else reaches the
        // feature only when it was.
        return is_picked_feature(this) && feature::on_context_menu_command(object, command);
    }
}

bool sketch_plane::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    // This function and on_context_menu_command call each other without looping: the two line
    // commands are dealt with here, and only those are sent here from there.
    if (command != command_ids::ID_ADD_HORIZONTAL_LINE && command != command_ids::ID_ADD_VERTICAL_LINE)
        return on_context_menu_command(object, command);
    // The pick in the coordinates of the event's view, on its z = 0 plane,
    // in every view.
    SPAposition at;
    // A pick that does not meet the plane makes no line, yet the command still counts as handled.
    if (!pick.point_on_plane(SPAposition(0.0, 0.0, 0.0), SPAvector(0.0, 0.0, 1.0), at)) {
        clear_SnapPoints();
        update_display();
        return true;
    }
    add_AxisParallelLine(at, command == command_ids::ID_ADD_VERTICAL_LINE);
    return true;
}

construction_entity* sketch_plane::add_AxisParallelLine(const SPAposition& near, bool vertical)
{
    // The snap points are built just for this search, so each way out below clears them again.
    update_SnapPoints(snap_every_kind, nullptr);
    snap_point* nearest = nullptr;
    if (!find_nearest_SnapPoint(near, nearest, snap_every_kind) || nearest == nullptr) {
        clear_SnapPoints();
        update_display();
        return nullptr;
    }
    angular_line* made = nullptr;
    const outcome result = api_run([&] {
        record_delta_state_event();
        // The angle is in radians: pi / 2 for a vertical line, 0 for a horizontal one.
        made = new angular_line(this, true, vertical ? std::numbers::pi / 2.0 : 0.0, axis_line_length);
        // The line passes through the snap point: a copy bound to the line.
        nearest->copy_to_Feature(made, this);
        record_create_entity_event(made);
        // Regenerated only after the snap point copy is bound to the line, as that copy fixes
        // where the line runs.
        made->regenerate_placement();
    });
    // made may already be set when a later step in the block failed, so null is returned instead
    // of it.
    if (!result.ok()) {
        clear_SnapPoints();
        update_display();
        return nullptr;
    }
    made->set_ShowDisplayObjects(true);
    // nearest comes from the set cleared here; the line relies on its own copy and not on that
    // point.
    clear_SnapPoints();
    update_display();
    return made;
}

void sketch_plane::flip_Side()
{
    // The old side is read before the change so that the event can hold both values: a plane on
    // the front side records true, then false.
    const bool was = front_side_;
    record_delta_state_event();
    set_FrontSide(!was);
    record_change_boolean_event(this, static_cast<int>(sketch_plane_front_side_parameter), was, !was);
    // A plane without a part is still flipped, but nothing is regenerated.
    if (get_SMPart() != nullptr)
        regeneration_neighbour().regenerate_part(get_SMPart());
}
