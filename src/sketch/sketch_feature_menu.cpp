// A sketch feature's context menu and the Edit Radius dialog of its arc
// sides: the handle under the mouse decides what the menu offers, and each
// change it makes is one undo group.

#include "sketch/sketch_feature.h"

#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/topology_events.h"
#include "model/objects/flat_object.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_plane.h"

#include <cmath>

namespace {

std::string menu_text(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

// A refused removal leaves the group begun for it empty: the marker goes
// again, so that Undo does not step over nothing.
void take_back_empty_group()
{
    history_manager* history = get_active_history_manager();
    if (history == nullptr)
        return;
    if (event_qvl* last = history->get_LastAddedUndoEvent(); last != nullptr && is_delta_state_event(last))
        history->erase_UndoEvent(last);
}

void after_radius_change(sketch_feature& sketch)
{
    if (auto* plane = dynamic_cast<sketch_plane*>(sketch.get_SketchPlane()))
        plane->clear_SnapPoints();
    (void)sketch.commit_Edit();
    sketch_editors().fill_grid(sketch);
    sketch.drop_ChangeAfterReplacement();
    sketch.update_display();
}

}  // namespace

bool sketch_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    bool added = false;
    int id = 0;
    if (object != nullptr && sketch_display_objects().sketch_handle_id(this, object, id)) {
        menu_handle_ = id;
        if (id < 0) {
            menu->append(insert_vertex_command, menu_text(insert_vertex_command, "Insert Vertex"));
            added = true;
        } else if (id < count_) {
            menu->append(remove_vertex_command, menu_text(remove_vertex_command, "Remove Vertex"));
            added = true;
        }
    }
    added = feature::append_context_menu(object, menu, flag) || added;
    if (flat_ != nullptr)
        added = flat_->append_context_menu(object, menu, flag) || added;
    return added;
}

bool sketch_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case show_all_command:
        (void)sketch_display_objects().clear_sketch_handles_hidden_by_user(this);
        (void)sketch_display_objects().clear_hidden_by_user(this);
        if (flat_ != nullptr && flat_->get_Hidden())
            (void)flat_->set_Hidden(false);
        return true;
    case insert_vertex_command:
        record_delta_state_event();
        (void)insert_Vertex(~menu_handle_, false, SPAposition(0.0, 0.0, 0.0));
        update_display();
        return true;
    case remove_vertex_command:
        record_delta_state_event();
        if (!remove_Vertex(menu_handle_))
            take_back_empty_group();
        update_display();
        return true;
    default:
        return feature::on_context_menu_command(object, command) ||
               (flat_ != nullptr && flat_->on_context_menu_command(object, command));
    }
}

// ---- Edit Radius ----------------------------------------------------------------------------------------

bool sketch_feature::open_EditRadius(int segment)
{
    if (!valid_vertex(segment) || !(get_Radius(segment) > 0.0))
        return false;
    edit_radius_values values;
    values.radius = get_Radius(segment);
    switch (sketch_editors().edit_radius(*this, segment, values)) {
    case edit_radius_answer::confirmed:
        return apply_EditRadius(segment, values.radius, values.move_centre);
    case edit_radius_answer::convert_to_line:
        return convert_EditRadiusToLine(segment);
    case edit_radius_answer::not_available:
        services::message_box("The Edit Radius dialog is not available in this version.");
        return false;
    case edit_radius_answer::cancelled:
    default:
        return false;
    }
}

bool sketch_feature::apply_EditRadius(int segment, double value, bool move_centre)
{
    if (!valid_vertex(segment) || std::isnan(value))
        return false;
    record_delta_state_event();
    // A radius the user cannot see as an arc is taken as the smallest one.
    if (!(value > minimum_radius))
        value = minimum_radius;
    const double old_radius = get_Radius(segment);
    // The centre handle's id records a move of the centre, the side's own id
    // a change that keeps it.
    const ParameterId id = move_centre ? centre_handle_base + segment : segment;
    if (!set_Radius(segment, value, !move_centre))
        return false;
    record_change_double_event(this, id, old_radius, value);
    set_CurrentPoint(~segment);
    if (apply_to_Body())
        after_radius_change(*this);
    return true;
}

bool sketch_feature::convert_EditRadiusToLine(int segment)
{
    if (!valid_vertex(segment))
        return false;
    record_delta_state_event();
    if (!set_Radius(segment, 0.0, false))
        return false;
    (void)apply_to_Body();
    after_radius_change(*this);
    return true;
}
