// What the user does with an older punch directly: its context menu and
// pattern commands, its dimension texts, its panel and the drag of its
// dimensions and position handle.

#include "punch/punch_feature.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_display_seam.h"
#include "punch/punch_pattern_command.h"

#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/parameter_names.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

namespace {

namespace ids = services::ids;

constexpr int older_punch_panel = 3;

// A menu text from the string table, up to its first line break (the rest
// is the command's prompt).
std::string older_punch_menu_text(int id)
{
    std::string text = services::load_string(id);
    if (const std::size_t end = text.find('\n'); end != std::string::npos)
        text.erase(end);
    return text;
}

}  // namespace

feature* punch_feature::find_Pattern() const { return find_punch_pattern(*this); }

bool punch_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr || outline_ == nullptr)
        return false;
    if (find_Pattern() != nullptr) {
        menu->append(ids::ID_EDIT_PATTERN, older_punch_menu_text(ids::ID_EDIT_PATTERN));
    } else {
        menu->append(ids::ID_CIRCULAR_PATTERN, older_punch_menu_text(ids::ID_CIRCULAR_PATTERN));
        menu->append(ids::ID_RECTANGULAR_PATTERN, older_punch_menu_text(ids::ID_RECTANGULAR_PATTERN));
    }
    (void)feature::append_context_menu(object, menu, flag);
    (void)outline_->append_context_menu(object, menu, flag);
    return true;
}

bool punch_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (const std::optional<bool> own = run_OwnCommand(object, command))
        return *own;
    return outline_ != nullptr && outline_->on_context_menu_command(object, command);
}

// The sketch plane's commands that place something need the pick.
bool punch_feature::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    if (const std::optional<bool> own = run_OwnCommand(object, command))
        return *own;
    return outline_ != nullptr && outline_->on_context_menu_command_at(pick, object, command);
}

std::optional<bool> punch_feature::run_OwnCommand(IVMDisplayObject* object, int command)
{
    switch (command) {
    case ids::ID_CIRCULAR_PATTERN:
    case ids::ID_RECTANGULAR_PATTERN:
        // A punch without its outline has nothing a pattern could repeat.
        if (outline_ == nullptr)
            return false;
        return make_punch_pattern(*this, command == ids::ID_CIRCULAR_PATTERN);
    case ids::ID_EDIT_PATTERN:
        if (feature* pattern = find_Pattern(); pattern != nullptr && patterns_neighbour().edit_pattern(pattern))
            return true;
        return feature::on_context_menu_command(object, command);
    case ids::ID_SHOW_ALL:
        show_AllDisplayObjects();
        return true;
    default:
        if (feature::on_context_menu_command(object, command))
            return true;
        return std::nullopt;
    }
}

std::string punch_feature::get_ParameterText(int id) const
{
    const std::string name = get_parameter_name(static_cast<ParameterId>(id));
    switch (id) {
    case distance1_id:
    case distance2_id:
    case diameter_id:
    case size_x_id:
    case size_y_id:
    case angle_id: {
        const double value = get_DoubleParameter(static_cast<ParameterId>(id));
        return value != 0.0 ? punch::parameter_text(id, value) : name;
    }
    default:
        return name;
    }
}

bool punch_feature::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    // The handles are the punch's own; its dimensions are drawn by the
    // dimensions' floor, which alone knows what each one shows.
    int id = 0;
    if (object != nullptr) {
        id = punch_display_objects().parameter_of(this, object);
        if (id == 0 && !dimensions_neighbour().feature_dimension_parameter(this, object, id))
            id = 0;
    }
    if (id == 0)
        return feature::get_DisplayText(object, text, flag);
    text = get_ParameterText(id);
    return true;
}

bool punch_feature::on_display_object_select(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    (void)edit(1);
    return true;
}

bool punch_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(older_punch_panel, this);
    return true;
}

bool punch_feature::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    pending_origin_ = nullptr;
    (void)panels_neighbour().show_feature_panel(older_punch_panel, this);
    // The handle may snap to anything on the plane made before this punch.
    if (sketch_plane_ != nullptr && punch_display_objects().parameter_of(this, object) == origin_id)
        sketch_plane_->update_SnapPoints(0xffff, this);
    return false;
}

bool punch_feature::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    panels_neighbour().set_panel_feature(older_punch_panel, this);
    update_display();
    return false;
}

bool punch_feature::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object != nullptr && punch_display_objects().parameter_of(this, object) == origin_id) {
        (void)commit_PendingMeasureOrigin();
        if (sketch_plane_ != nullptr)
            sketch_plane_->clear_SnapPoints();
    }
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    save_DesignerDefaults();
    return true;
}

// The snapped point belongs to whatever it was found on: the punch keeps
// its own copy and lets the old measure origin go, each step recorded so
// that undo brings the old one back.
bool punch_feature::commit_PendingMeasureOrigin()
{
    snap_point* pending = pending_origin_;
    pending_origin_ = nullptr;
    if (pending == nullptr)
        return false;
    snap_point* copy = pending->copy_to_Feature(this, this);
    if (copy == nullptr)
        return false;
    record_create_attrib_event(copy, this);
    snap_point* previous = measure_origin_;
    (void)set_MeasureOriginSnapPoint(copy);
    record_change_snap_point_event(this, origin_id, previous, copy);
    if (previous != nullptr) {
        previous->detach();
        record_delete_attrib_event(previous, this);
    }
    return true;
}

void punch_feature::save_DesignerDefaults() const
{
    if (kind_ == Kind::circular)
        punch::save_round_punch_defaults({diameter_});
    else
        punch::save_stretched_punch_defaults({size_x_, size_y_, rotation_, insertion_});
}
