// What the derived lines show besides their segment (the dimensions of
// their length or offset), their menus, their editing and the drags of their
// dimensions.

#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"

#include <cmath>

namespace {

constexpr double line_degrees_per_radian = 57.29577951308232;
// The plane's normal in its own coordinates. Multiplied by the sketch-to-model transform it gives
// the normal in model space; being a vector it is turned and scaled but not moved, and
// unit_or_zero then takes the scale out.
const SPAvector plane_z_axis(0.0, 0.0, 1.0);

// v turned -90 degrees about z: to the right of v seen from the plane normal.
SPAvector right_of(const SPAvector& v) { return {v.y(), -v.x(), v.z()}; }

// v % v is the dot product, so (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). A zero vector comes
// back as zero instead of being divided by zero, which lets update_display run on a line whose two
// ends coincide.
SPAvector unit_or_zero(const SPAvector& v)
{
    const double length = std::sqrt(v % v);
    return length > 0.0 ? v / length : SPAvector(0.0, 0.0, 0.0);
}

// The dimensions are hidden while the plane offers its snap points to a
// tool, and while a sketch vertex's dimensions are being edited.
void show_line_dimensions(construction_line* line, bool show, bool allowed)
{
    const sketch_plane* plane = line->get_SketchPlane();
    // A line without a plane counts as withheld. Active snap points only stand against a request
    // to show. A withheld or disallowed request is not dropped but passed on as false, so it turns
    // the dimensions off.
    const bool withheld =
        plane == nullptr || (plane->get_SnapPointsActive() && show) || !plane->get_ShowConstructionDimensions();
    sketch_display_objects().set_dimensions_shown(line, show && allowed && !withheld);
}

void place_line_dimension(construction_line* line, const construction_line_dimension& dimension)
{
    sketch_display_objects().place_dimension(line, dimension);
}

std::string sketch_line_text(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

// Null when there is no options sheet; GetDesigner is not called then. The edit functions test the
// pointer and simply keep no defaults for the next new line.
COptionsDesigner* designer_defaults()
{
    return COptionsHolder::GetSheet() != nullptr ? &COptionsHolder::GetDesigner() : nullptr;
}

void tell_dialog_missing(const char* dialog)
{
    services::message_box(std::string("The ") + dialog + " dialog is not available in this version.", "Korvane",
                          services::MessageButtons::ok, services::MessageIcon::information);
}

// A drag that begins on the line itself is the drag of its dimension in the
// active view; true when the event went there (answer holds its reply).
bool forwarded_to_dimension(construction_line* line, IVMInputPosition* event, IVMDisplayObject* reporter, int stage,
                            bool& answer)
{
    // An event reported by one of the line's own dimensions is not sent back to it, and a null
    // event cannot be forwarded. In both cases answer is left as the caller set it, which is why
    // the callers start it at false.
    if (event == nullptr || sketch_display_objects().is_dimension_of(line, reporter))
        return false;
    // The return value says that the dimension was asked, answer says what it replied: a forwarded
    // drag that was refused gives true with answer false.
    answer = sketch_display_objects().drag_dimension(line, event, stage);
    return true;
}

}  // namespace

// ---- angular line --------------------------------------------------------------------------------------------

void angular_line::update_display()
{
    construction_line::update_display();
    sketch_plane* plane = get_SketchPlane();
    if (plane == nullptr)
        return;
    if (is_Infinite()) {
        sketch_display_objects().set_dimensions_shown(this, false);
        return;
    }
    const SPAtransf to_model = plane->get_SketchToModelTransform();
    const SPAvector normal = unit_or_zero(plane_z_axis * to_model);
    const SPAposition start = get_StartPosition();
    const SPAvector d = unit_or_zero(get_EndPosition() - start);
    const SPAposition visible = get_VisibleStart();
    // The flat widget's dimension, wholly in plane coordinates: from start to end, with the side
    // vector to the right of the line. For a line along +x, d is (1, 0, 0) and right_of(d) is (0,
    // -1, 0).
    place_line_dimension(this, {start, get_EndPosition(), right_of(d), start, plane_z_axis, start, d,
                                construction_length_parameter, construction_flat_widget});
    // The model widget's dimension between the visible ends. Those points are used as they come,
    // already in model space, so only the directions computed in the plane go through to_model;
    // transforming the points too would move the dimension off the line.
    place_line_dimension(this, {visible, get_VisibleEnd(), right_of(d) * to_model, visible, normal, visible,
                                d * to_model, construction_length_parameter, construction_model_widget});
}

bool angular_line::set_ShowDisplayObjects(bool on)
{
    show_line_dimensions(this, on, !is_Infinite());
    return construction_line::set_ShowDisplayObjects(on);
}

bool angular_line::set_Hidden(bool on)
{
    sketch_display_objects().clear_dimensions_hidden_by_user(this);
    return construction_line::set_Hidden(on);
}

bool angular_line::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    menu->append(services::ids::ID_EDIT_ANGULAR_LINE,
                 sketch_line_text(services::ids::ID_EDIT_ANGULAR_LINE, "Edit Angular Line"));
    return construction_line::append_context_menu(object, menu, flag);
}

bool angular_line::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    // The command counts as handled even when edit() returns false, as it does without the dialog,
    // so the base class is never offered it.
    if (command == services::ids::ID_EDIT_ANGULAR_LINE) {
        edit(1);
        return true;
    }
    return construction_line::on_context_menu_command_at(pick, object, command);
}

bool angular_line::edit(int editing)
{
    if (!set_ShowDisplayObjects(true))
        return false;
    const double old_length = length_;
    const double old_degrees = get_DoubleParameter(construction_angle_parameter);
    double length = old_length;
    double degrees = old_degrees;
    const construction_dialog_answer answer =
        construction_line_dialogs().edit_angular_line(*this, editing != 0, length, degrees);
    if (answer == construction_dialog_answer::not_available) {
        tell_dialog_missing("Edit Angular Line");
        return false;
    }
    if (answer == construction_dialog_answer::cancelled) {
        // A cancelled new line is reported as false and left in place for the caller, without a
        // redraw; offset_line::edit withdraws its new line itself. An existing line only has its
        // plane's display brought up to date, and the answer is true.
        if (editing == 0)
            return false;
        if (get_SketchPlane() != nullptr)
            get_SketchPlane()->update_display();
    } else {
        // This comes before the setters so that both changes fall into the one undo step it opens.
        // A new line records no changes of its own here.
        if (editing != 0)
            record_delta_state_event();
        double taken = 0.0;
        // set_DoubleParameter limits what was typed, and taken is not needed because the fields
        // are read back afterwards. With 400 degrees and a length of -5 a finite line gets
        // 359.9999999 and 0, and these, not the typed values, go into the undo events or the
        // defaults.
        set_DoubleParameter(construction_length_parameter, length, taken, 1);
        set_DoubleParameter(construction_angle_parameter, degrees, taken, 1);
        if (editing != 0) {
            record_change_double_event(this, construction_length_parameter, old_length, length_);
            record_change_double_event(this, construction_angle_parameter, old_degrees,
                                       get_DoubleParameter(construction_angle_parameter));
        } else if (COptionsDesigner* designer = designer_defaults()) {
            designer->m_dblSketchConsLineLength = length_;
            designer->m_dblSketchConsLineAngle = get_DoubleParameter(construction_angle_parameter);
        }
        // Placement first: update_display reads the start and end that regenerate_placement
        // computes, so in the other order the dimensions would show the old position.
        regenerate_placement();
        update_display();
    }
    shell_neighbour().redraw_active_view();
    return true;
}

bool angular_line::on_display_object_activate(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    return edit(1);
}

// ---- point to point ------------------------------------------------------------------------------------------

void construction_line_2points::update_display()
{
    construction_line::update_display();
    sketch_plane* plane = get_SketchPlane();
    if (plane == nullptr || !dimensioned_)
        return;
    const SPAtransf to_model = plane->get_SketchToModelTransform();
    const SPAvector normal = unit_or_zero(plane_z_axis * to_model);
    const SPAposition start = get_StartPosition();
    const SPAvector d = unit_or_zero(get_EndPosition() - start);
    const SPAposition visible = get_VisibleStart();
    // The minus sign puts this dimension on the left of the line, opposite to the angular line's:
    // along +x the side vector is (0, 1, 0).
    place_line_dimension(this, {start, get_EndPosition(), -right_of(d), start, plane_z_axis, start, d,
                                construction_length_parameter, construction_flat_widget});
    place_line_dimension(this, {visible, get_VisibleEnd(), -right_of(d) * to_model, visible, normal, visible,
                                unit_or_zero(get_VisibleEnd() - visible), construction_length_parameter,
                                construction_model_widget});
}

bool construction_line_2points::set_ShowDisplayObjects(bool on)
{
    show_line_dimensions(this, on, true);
    return construction_line::set_ShowDisplayObjects(on);
}

bool construction_line_2points::set_Hidden(bool on)
{
    sketch_display_objects().clear_dimensions_hidden_by_user(this);
    return construction_line::set_Hidden(on);
}

bool construction_line_2points::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    if (dimensioned_)
        menu->append(services::ids::ID_EDIT_DIMENSION,
                     sketch_line_text(services::ids::ID_EDIT_DIMENSION, "Edit Dimension"));
    return construction_line::append_context_menu(object, menu, flag);
}

bool construction_line_2points::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object,
                                                           int command)
{
    if (command == services::ids::ID_EDIT_DIMENSION) {
        edit(1);
        return true;
    }
    return construction_line::on_context_menu_command_at(pick, object, command);
}

bool construction_line_2points::edit(int /*editing*/)
{
    if (!set_ShowDisplayObjects(true) || !dimensioned_)
        return false;
    const double old_length = length_;
    double length = old_length;
    if (dialogs_neighbour().ask_value(sketch_line_text(services::ids::ID_EDIT_DIMENSION, "Edit Dimension"), length)) {
        record_delta_state_event();
        // The length is written as entered, with no limits applied. An unchanged value leaves no
        // change event, but the undo step is opened and the part regenerated all the same.
        set_field(length_, length);
        if (length != old_length)
            record_change_double_event(this, construction_length_parameter, old_length, length);
        // The end point is not recomputed here but left to the regeneration of the whole part.
        // Without a plane or a part only length_ changes, and the stored end stays until the line
        // is next regenerated.
        if (get_SketchPlane() != nullptr && get_SketchPlane()->get_SMPart() != nullptr)
            regeneration_neighbour().regenerate_part(get_SketchPlane()->get_SMPart());
    }
    shell_neighbour().redraw_active_view();
    return true;
}

bool construction_line_2points::on_display_object_activate(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    return edit(1);
}

bool construction_line_2points::on_widget_press(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    return forwarded_to_dimension(this, position, object, dimension_drag_begin, answer) && answer;
}

bool construction_line_2points::on_widget_release(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    return forwarded_to_dimension(this, position, object, dimension_drag_move, answer) && answer;
}

bool construction_line_2points::on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    if (forwarded_to_dimension(this, position, object, dimension_drag_end, answer))
        return answer;
    return construction_line::on_widget_drag(position, object);
}

// ---- offset line ---------------------------------------------------------------------------------------------

void offset_line::update_display()
{
    construction_line::update_display();
    sketch_plane* plane = get_SketchPlane();
    if (plane == nullptr || source_ == nullptr)
        return;
    const SPAtransf to_model = plane->get_SketchToModelTransform();
    const SPAvector normal = unit_or_zero(plane_z_axis * to_model);
    const SPAposition start = get_StartPosition();
    // The source's direction turned to the right, the same way regenerate_placement moves the line
    // for a positive distance. It is taken from the source and not from distance_, so it does not
    // flip for a negative one.
    const SPAvector across = right_of(unit_or_zero(source_->get_EndPosition() - source_->get_StartPosition()));
    const SPAposition visible = get_VisibleStart();
    // Measured from this line's start to the source's start, with the side vector pointing
    // backwards past the start. For a source from (0, 0) to (10, 0) and a distance of 2, start is
    // (0, -2), the far point (0, 0), the side vector (-1, 0, 0) and across (0, -1, 0).
    place_line_dimension(this, {start, source_->get_StartPosition(), unit_or_zero(start - get_EndPosition()), start,
                                plane_z_axis, start, across, offset_dimension_parameter, construction_flat_widget});
    place_line_dimension(this, {visible, source_->get_VisibleStart(), unit_or_zero(visible - get_VisibleEnd()), visible,
                                normal, source_->get_VisibleStart(), across * to_model, offset_dimension_parameter,
                                construction_model_widget});
}

bool offset_line::set_ShowDisplayObjects(bool on)
{
    show_line_dimensions(this, on, true);
    return construction_line::set_ShowDisplayObjects(on);
}

bool offset_line::set_Highlighted(bool on)
{
    sketch_display_objects().set_dimensions_highlighted(this, on);
    return construction_line::set_Highlighted(on);
}

bool offset_line::set_Hidden(bool on)
{
    sketch_display_objects().clear_dimensions_hidden_by_user(this);
    return construction_line::set_Hidden(on);
}

bool offset_line::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    if (!menu->contains(services::ids::ID_EDIT_DIMENSION))
        menu->append(services::ids::ID_EDIT_DIMENSION,
                     sketch_line_text(services::ids::ID_EDIT_DIMENSION, "Edit Dimension"));
    return construction_line::append_context_menu(object, menu, flag);
}

bool offset_line::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_EDIT_DIMENSION) {
        edit(1);
        return true;
    }
    return construction_line::on_context_menu_command_at(pick, object, command);
}

bool offset_line::edit(int editing)
{
    if (!set_ShowDisplayObjects(true))
        return false;
    const double old_distance = distance_;
    double distance = old_distance;
    const construction_dialog_answer answer =
        construction_line_dialogs().edit_offset_line(*this, editing != 0, distance);
    if (answer == construction_dialog_answer::not_available) {
        tell_dialog_missing("Edit Offset Line");
        return false;
    }
    if (answer == construction_dialog_answer::cancelled) {
        if (editing != 0) {
            if (get_SketchPlane() != nullptr)
                get_SketchPlane()->update_display();
        } else {
            // The line goes with its creation, and nothing is left to redo:
            // nothing of it may be touched afterwards.
            withdraw_new_construction_entity();
        }
    } else {
        if (editing != 0) {
            record_delta_state_event();
            set_Distance(distance);
            // Id 0 serves as well as the dimensions' own id, because this class's
            // set_DoubleParameter and get_DoubleParameter ignore the id. The event is recorded
            // even when the distance is unchanged.
            record_change_double_event(this, 0, old_distance, distance);
        } else {
            set_Distance(distance);
            // The default keeps only the size of the offset: a new line confirmed at -3 stays on
            // the left of its source, while 3 is stored for the next one.
            if (COptionsDesigner* designer = designer_defaults())
                designer->m_dblSketchConsLineOffset = std::fabs(distance);
        }
        regenerate_placement();
        update_display();
    }
    // Reached after a withdrawal too, so it uses nothing of the line. A cancel that got this far
    // returns true like a confirmed edit.
    shell_neighbour().redraw_active_view();
    return true;
}

bool offset_line::on_display_object_activate(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    return edit(1);
}

bool offset_line::on_widget_press(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    return forwarded_to_dimension(this, position, object, dimension_drag_begin, answer) && answer;
}

bool offset_line::on_widget_release(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    return forwarded_to_dimension(this, position, object, dimension_drag_move, answer) && answer;
}

bool offset_line::on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object)
{
    bool answer = false;
    // When the dimension was asked, its reply is final even if it is false; the base class drags
    // only what was not forwarded.
    if (forwarded_to_dimension(this, position, object, dimension_drag_end, answer))
        return answer;
    return construction_line::on_widget_drag(position, object);
}
