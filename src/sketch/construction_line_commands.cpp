// A construction line's display switches, its context menu and the lines
// its commands add.

#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_table.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_types.h"

namespace {

double designer_offset_line_distance()
{
    // Without an options sheet there is no designer setting to read, so a distance of 10 is used.
    if (COptionsHolder::GetSheet() == nullptr)
        return 10.0;
    return COptionsHolder::GetDesigner().m_dblSketchConsLineOffset;
}

// A line made by a command: one undo group holding its creation. Null, and
// nothing left behind, when the making fails.
template <class Make>
construction_line* recorded_new_line(Make make)
{
    construction_line* made = nullptr;
    // The delta state event comes first so that the creation recorded after it falls into its own
    // undo group. The outcome is tested as well as the pointer, because made is already set if
    // recording the creation is what fails.
    const outcome result = api_run([&] {
        record_delta_state_event();
        made = make();
        record_create_entity_event(made);
    });
    return result.ok() ? made : nullptr;
}

}  // namespace

bool construction_line::set_ShowDisplayObjects(bool on)
{
    // An invalid or suppressed line is not drawn, but the base still receives the requested value,
    // so the wish to show and the actual drawing can differ.
    const bool drawn = on && get_Invalid() == 0 && get_Suppressed() == 0;
    sketch_display_objects().set_shown(this, drawn);
    construction_entity::set_ShowDisplayObjects(on);
    if (on)
        update_display();
    return true;
}

bool construction_line::set_Highlighted(bool on)
{
    sketch_display_objects().set_highlighted(this, on);
    return construction_entity::set_Highlighted(on);
}

bool construction_line::set_Hidden(bool /*on*/)
{
    sketch_display_objects().clear_hidden_by_user(this);
    return construction_entity::set_Hidden(false);
}

bool construction_line::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    // The offset item goes in ahead of the base's delete item; without a menu nothing is added.
    if (menu == nullptr)
        return false;
    menu->append(
        services::ids::ID_ADD_OFFSET_CONSTRUCTION_LINE,
        services::find_string(services::ids::ID_ADD_OFFSET_CONSTRUCTION_LINE).value_or("Add Offset Construction Line"));
    construction_entity::append_context_menu(object, menu, flag);
    return true;
}

int construction_line::get_PickedSnapKind(const context_pick& pick) const
{
    if (is_Infinite())
        return 0;
    SPAposition start;
    SPAposition end;
    // Distances are compared in view coordinates, so both visible ends must map into the view; a
    // missing mapping or a failed one falls back to the mid point.
    if (!pick.to_view || !pick.to_view(get_VisibleStart(), start) || !pick.to_view(get_VisibleEnd(), end))
        return snap_mid_point;
    const SPAposition mid = start + 0.5 * (end - start);
    const double to_start = distance_to_point(pick.in_view, start);
    const double to_mid = distance_to_point(pick.in_view, mid);
    const double to_end = distance_to_point(pick.in_view, end);
    // Ties go to the mid point. With the ends at 0 and 10 along a line in the view, a pick at 2 is
    // 2 from the start and 3 from the middle and gives the start, while one at 2.5 gives the mid
    // point.
    if (to_start < to_mid && to_start < to_end)
        return snap_start;
    if (to_end < to_mid)
        return snap_end;
    return snap_mid_point;
}

bool construction_line::on_context_menu_command(IVMDisplayObject* object, int command)
{
    // An empty pick stands for a command that came without a menu position.
    return on_context_menu_command_at(context_pick{}, object, command);
}

bool construction_line::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    sketch_plane* plane = get_SketchPlane();
    // The picked kind and the active state are taken before the snap points are cleared and a new
    // line changes the plane.
    const int picked = get_PickedSnapKind(pick);
    const bool active = plane != nullptr && plane->get_SnapPointsActive();
    if (plane != nullptr)
        plane->clear_SnapPoints();
    // Dereferences the plane without a test, so it may be called only where the plane is known to
    // exist.
    auto settle = [plane, active] {
        if (active)
            plane->update_SnapPoints(snap_every_kind, nullptr);
        plane->update_display();
    };
    const bool offset = command == services::ids::ID_ADD_OFFSET_CONSTRUCTION_LINE;
    // A perpendicular needs an end or mid point to pass through, which an infinite line lacks;
    // there the command goes on to the base.
    const bool perpendicular = command == services::ids::ID_ADD_PERPENDICULAR_LINE && !is_Infinite();
    if (plane != nullptr && (offset || perpendicular)) {
        construction_line* made = recorded_new_line([&]() -> construction_line* {
            if (offset)
                return new offset_line(plane, this, designer_offset_line_distance());
            return new perpendicular_line(plane, this, picked);
        });
        if (made != nullptr)
            made->set_ShowDisplayObjects(true);
        // Runs even when no line was made, because the snap points were cleared either way. The
        // view is settled and redrawn before the edit below starts.
        settle();
        shell_neighbour().redraw_active_view();
        // A new offset line asks for its distance at once.
        if (made != nullptr && offset)
            made->edit(0);
        return true;
    }
    // Snap points are restored before the base takes over, since its delete command reads the
    // active state afresh and would otherwise find them cleared and leave them out.
    if (active)
        plane->update_SnapPoints(snap_every_kind, nullptr);
    return construction_entity::on_context_menu_command(object, command);
}
