// What a flange's offset line shows besides its segment: the measured
// flange length as a dimension in the model views and, for an origin the
// user chose, a marker that can be dragged onto an edge or vertex of
// another flat in a 3D view. Also its menu, texts and the Edit Flange
// dialog.

#include "sketch/offset_line_bend_xy.h"

#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"

#include <cmath>
#include <cstdio>

namespace {

// Parameter numbers passed on to place_dimension; update_display picks one by the measuring
// method.
constexpr int flange_line_horizontal_length_parameter = 95;
constexpr int flange_line_vertical_length_parameter = 96;
constexpr int flange_line_along_length_parameter = 97;
// update_display shows the marker, and on_widget_press lets it be grabbed, only while
// active_view_display_type() returns this value.
constexpr int flange_line_model_view = 3;
constexpr int flange_line_horizontal_text = 61575;
constexpr int flange_line_vertical_text = 61576;
constexpr int flange_line_along_text = 61577;

// The operator % is the dot product. A zero vector comes back as zero instead of being divided by
// its length.
SPAvector flange_line_unit_or_zero(const SPAvector& v)
{
    const double length = std::sqrt(v % v);
    return length > 0.0 ? v / length : SPAvector(0.0, 0.0, 0.0);
}

// v turned a quarter turn about the unit axis n, positive counter-clockwise.
SPAvector flange_line_quarter_turn(const SPAvector& v, const SPAvector& n, bool positive)
{
    // Between vectors * is the cross product: n = (0, 0, 1) and v = (1, 0, 0) give (0, 1, 0), or
    // (0, -1, 0) when not positive.
    const SPAvector turned = n * v;
    return positive ? turned : -turned;
}

std::string flange_line_text_of(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

}  // namespace

// Measures afresh through regenerate_end, then places the dimension and the marker from the
// result. During a marker drag it is also the step that turns hovered_ into accepted_, so
// on_widget_release relies on it.
void offset_line_bend_xy::update_display()
{
    construction_line::update_display();
    if (bend_ == nullptr)
        return;
    // With missing input the dimension and marker stay where they were, and a hovered candidate is
    // not accepted.
    if (regenerate_end().has_missing_input())
        return;
    SketchDisplayObjects& views = sketch_display_objects();
    const SPAposition visible_start = get_VisibleStart();
    const SPAposition visible_middle = visible_start + (get_VisibleEnd() - visible_start) / 2.0;
    // The dimension's middle and normal are left alone during a drag, so it keeps its place while
    // the origin moves.
    if (!dragging_) {
        middle_ = visible_middle;
        measurement_normal_ = flange_line_unit_or_zero(SPAvector(horizontal_) * SPAvector(vertical_));
    } else {
        // Reached only when the measurement had its input. marker_position_ is read after
        // regenerate_end and so takes the measured origin, not the raw pick.
        accepted_ = hovered_;
        marker_position_ = origin_position_;
    }

    // Horizontal is the default case: measured along horizontal_ and set off along vertical_. The
    // vertical method swaps the two.
    SPAvector set_off = vertical_;
    SPAvector measured = horizontal_;
    int parameter = flange_line_horizontal_length_parameter;
    if (method_ == vertical) {
        set_off = horizontal_;
        measured = vertical_;
        parameter = flange_line_vertical_length_parameter;
    } else if (method_ == along) {
        // A flange folded past upright is measured on the other side.
        const bend_object* bend = bend_->get_BendObject();
        // 2.09 radians (120 degrees) lies between 1.57 and 3.14 and turns set_off
        // counter-clockwise; 1.05 (60 degrees), exactly upright or no bend object turn it
        // clockwise.
        const double angle = bend != nullptr ? bend->get_AngleRadians() : 0.0;
        const bool folded_past_upright = angle > M_PI / 2.0 && angle < M_PI;
        set_off = flange_line_quarter_turn(along_, measurement_normal_, folded_past_upright);
        measured = along_;
        parameter = flange_line_along_length_parameter;
    }

    const bool marker_shown =
        origin_kind_ == 3 && origin_ != nullptr && views.active_view_display_type() == flange_line_model_view;
    // The position is sent only for a visible marker, but the shown state is sent on each full
    // pass, which hides a marker left over from another view or origin kind.
    if (marker_shown)
        (void)views.place_origin_marker(this, dragging_ ? marker_position_ : origin_position_, measurement_normal_);
    (void)views.set_origin_marker_shown(this, marker_shown);

    (void)views.place_dimension(this, {origin_position_, visible_middle, set_off, middle_, measurement_normal_,
                                       visible_middle, measured, parameter, construction_model_widget});
}

// The dimension and marker can be withheld, yet the base class receives the request unchanged.
bool offset_line_bend_xy::set_ShowDisplayObjects(bool on)
{
    SketchDisplayObjects& views = sketch_display_objects();
    const sketch_plane* plane = get_SketchPlane();
    // The dimension would stand in the way while the plane offers its snap
    // points, and is withheld while a sketch vertex's dimensions are edited.
    const bool withheld =
        plane != nullptr && ((plane->get_SnapPointsActive() && on) || !plane->get_ShowConstructionDimensions());
    (void)views.set_dimensions_shown(this, on && !withheld);
    (void)views.set_origin_marker_shown(this, on && !withheld && origin_kind_ == 3 && origin_ != nullptr);
    return construction_line::set_ShowDisplayObjects(on);
}

bool offset_line_bend_xy::set_Highlighted(bool on)
{
    (void)sketch_display_objects().set_dimensions_highlighted(this, on);
    return construction_line::set_Highlighted(on);
}

bool offset_line_bend_xy::set_Hidden(bool on)
{
    (void)sketch_display_objects().clear_dimensions_hidden_by_user(this);
    return construction_line::set_Hidden(on);
}

bool offset_line_bend_xy::get_DisplayText(IVMDisplayObject* object, std::string& text, int /*flag*/)
{
    // Tested first, because the texts below belong to the dimension; a null object gets the
    // dimension's text.
    if (object != nullptr && sketch_display_objects().is_origin_marker_of(this, object)) {
        text = "Click and drag origin";
        return true;
    }
    std::string format;
    switch (method_) {
    case horizontal:
        format = flange_line_text_of(flange_line_horizontal_text, "Dimension  X (%g)");
        break;
    case vertical:
        format = flange_line_text_of(flange_line_vertical_text, "Dimension  Y (%g)");
        break;
    default:
        format = flange_line_text_of(flange_line_along_text, "Length (%g)");
        break;
    }
    // The format comes from the string table: only its first %g is filled.
    const std::size_t at = format.find("%g");
    // %g writes six significant digits at most, so the buffer is ample. The sign is dropped: -12.5
    // in "Length (%g)" reads "Length (12.5)".
    char number[64];
    std::snprintf(number, sizeof number, "%g", std::fabs(distance_));
    // The format itself is not passed to snprintf, so other percent signs in a translated text
    // stay plain characters. A text without %g is shown as it is, without the number.
    text = at == std::string::npos ? format : format.substr(0, at) + number + format.substr(at + 2);
    return true;
}

bool offset_line_bend_xy::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    if (!menu->contains(services::ids::ID_EDIT_DIMENSION))
        menu->append(services::ids::ID_EDIT_DIMENSION, flange_line_text_of(services::ids::ID_EDIT_DIMENSION, "Edit Dimension"));
    return construction_line::append_context_menu(object, menu, flag);
}

bool offset_line_bend_xy::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_EDIT_DIMENSION)
        return edit(1);
    return construction_line::on_context_menu_command(object, command);
}

bool offset_line_bend_xy::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_EDIT_DIMENSION)
        return edit(1);
    return construction_line::on_context_menu_command_at(pick, object, command);
}

// The dialog writes straight into the line, so the old values are copied first and the changes
// found by comparing afterwards. A dialog that is unavailable or not confirmed still returns true,
// as the command was handled.
bool offset_line_bend_xy::edit(int /*flag*/)
{
    if (!set_ShowDisplayObjects(true))
        return false;
    const double old_distance = distance_;
    // old_modes, new_modes, mode_ids and fields share this order and are paired by index. A new
    // mode must go into all four at the same place, with the loop bounds raised.
    const int old_modes[4] = {method_, origin_kind_, first_side_, second_side_};
    const construction_dialog_answer answer = construction_line_dialogs().edit_flange_offset_line(*this);
    if (answer == construction_dialog_answer::not_available) {
        services::message_box("The Edit Flange dialog is not available in this version.", "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::information);
        return true;
    }
    if (answer != construction_dialog_answer::confirmed)
        return true;
    const int new_modes[4] = {method_, origin_kind_, first_side_, second_side_};
    const ParameterId mode_ids[4] = {method_parameter, origin_kind_parameter, first_side_parameter,
                                     second_side_parameter};
    bool modes_changed = false;
    for (int i = 0; i < 4; ++i)
        modes_changed = modes_changed || old_modes[i] != new_modes[i];
    // A change from 10 to 10.000000001 is only 1e-9 and does not count; on its own it opens no
    // undo step.
    const bool distance_changed = std::fabs(distance_ - old_distance) >= 1e-8;
    if (!distance_changed && !modes_changed)
        return true;
    // The dialog changed the line before the undo step opened: the values
    // go back and are set again inside the step, so that one undo returns
    // the line as it was before the dialog.
    const double new_distance = distance_;
    int* const fields[4] = {&method_, &origin_kind_, &first_side_, &second_side_};
    distance_ = old_distance;
    for (int i = 0; i < 4; ++i)
        *fields[i] = old_modes[i];
    // Has to come before the set_field calls, so that their changes fall into the step it opens.
    record_delta_state_event();
    set_field(distance_, new_distance);
    for (int i = 0; i < 4; ++i)
        set_field(*fields[i], new_modes[i]);
    if (distance_changed)
        record_change_double_event(this, 0, old_distance, new_distance);
    for (int i = 0; i < 4; ++i)
        if (old_modes[i] != new_modes[i])
            record_change_integer_event(this, mode_ids[i], old_modes[i], new_modes[i]);
    return true;
}

bool offset_line_bend_xy::on_display_object_activate(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    return edit(1);
}

// drag_start_ and marker_position_ keep their old values; on_widget_press sets both when a marker
// drag begins.
void offset_line_bend_xy::clear_Drag()
{
    dragging_ = false;
    hovered_ = nullptr;
    accepted_ = nullptr;
}

void offset_line_bend_xy::regenerate_owning_part()
{
    if (sketch_plane* plane = get_SketchPlane())
        (void)regeneration_neighbour().regenerate_part(plane->get_SMPart());
}

// Refuses anything not on a flat, flats of the line's own plane, and origins that would close a
// loop. For example, if a line on plane Q has its origin on plane P, a line on P may not put its
// origin on Q's flat.
bool offset_line_bend_xy::accepts_origin_on(ENTITY* candidate) const
{
    const sketch_plane* own_plane = get_SketchPlane();
    const flat_object* flat = find_body_flat_object(candidate);
    if (flat == nullptr || flat->get_SketchPlane() == nullptr || flat->get_SketchPlane() == own_plane)
        return false;
    // Lines whose origin lies on this line's plane would depend on each
    // other if this origin went onto their flats.
    feature* owner = flat->get_OwningFeature();
    if (owner == nullptr)
        return true;
    // The owner is added itself, so its own plane is searched along with those of the entities
    // collected from it.
    ENTITY_LIST related;
    related.add(owner);
    owner->collect_preceding_dependents(related);
    for (ENTITY* e : related) {
        auto* plane = dynamic_cast<sketch_plane*>(e);
        if (plane == nullptr)
            if (auto* f = dynamic_cast<feature*>(e))
                plane = dynamic_cast<sketch_plane*>(f->get_SketchPlane());
        if (plane == nullptr)
            continue;
        for (construction_entity* c : plane->get_ConstructionEntities()) {
            auto* other = dynamic_cast<offset_line_bend_xy*>(c);
            if (other != nullptr && other->origin_kind_ == 3 && other->origin_ != nullptr &&
                other->origin_->get_SourceSketchPlane() == own_plane)
                return false;
        }
    }
    return true;
}

bool offset_line_bend_xy::on_widget_press(IVMInputPosition* position, IVMDisplayObject* object)
{
    // A drag left unfinished is dropped first, even if this press then grabs nothing.
    clear_Drag();
    if (position == nullptr || object == nullptr)
        return false;
    SketchDisplayObjects& views = sketch_display_objects();
    const int view = views.active_view_display_type();
    if (views.is_origin_marker_of(this, object) && view == flange_line_model_view) {
        // on_widget_drag uses drag_start_ twice: to tell whether the marker moved, and to put the
        // origin back.
        drag_start_ = origin_position_;
        marker_position_ = origin_position_;
        dragging_ = true;
        return true;
    }
    if (!views.is_dimension_of(this, object) && view != 2)
        return views.drag_dimension(this, position, dimension_drag_begin);
    return false;
}

// Works as the step between press and end: it sends dimension_drag_move and leaves dragging_ set,
// so it can run many times before on_widget_drag finishes the drag.
bool offset_line_bend_xy::on_widget_release(IVMInputPosition* position, IVMDisplayObject* object)
{
    SketchDisplayObjects& views = sketch_display_objects();
    if (!dragging_) {
        if (position == nullptr || views.is_dimension_of(this, object) || views.active_view_display_type() == 2)
            return false;
        return views.drag_dimension(this, position, dimension_drag_move);
    }
    SPAposition picked;
    ENTITY* candidate = views.edge_or_vertex_under(position, picked);
    hovered_ = candidate;
    // Over empty space or a refused candidate the last accepted pick stays in origin_position_ and
    // accepted_, and the event still counts as handled.
    if (candidate == nullptr || !accepts_origin_on(candidate))
        return true;
    // The measurement takes the dragged point onto the bend's cross-section.
    origin_position_ = picked;
    update_display();
    return true;
}

// Ends the drag. The new origin becomes a snap point and enters the undo history only here; the
// earlier steps moved positions and display alone.
bool offset_line_bend_xy::on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object)
{
    SketchDisplayObjects& views = sketch_display_objects();
    if (!dragging_) {
        if (views.is_dimension_of(this, object) || views.active_view_display_type() == 2) {
            regenerate_owning_part();
            return true;
        }
        return position != nullptr && views.drag_dimension(this, position, dimension_drag_end);
    }
    // A marker brought back to its starting point counts as not moved, so it creates no snap point
    // and no undo step.
    const bool moved = accepted_ != nullptr && !is_equal(marker_position_, drag_start_);
    if (moved) {
        if (snap_point* made = make_snap_point(accepted_, marker_position_, this)) {
            snap_point* previous = origin_;
            // The order matters: the undo step opens before the line changes, and the previous
            // snap point is deleted last, once the line refers to the new one.
            record_delta_state_event();
            record_create_attrib_event(made, this);
            set_SnapPointParameter(origin_snap_point_parameter, made, 0);
            record_change_snap_point_event(this, origin_snap_point_parameter, previous, made);
            if (previous != nullptr)
                record_delete_attrib_event(previous, this);
        }
    } else {
        // Nothing acceptable was reached: the origin goes back.
        origin_position_ = drag_start_;
    }
    // Cleared before update_display, which branches on dragging_ and only then takes a fresh
    // middle and normal. The part is regenerated last, with the final origin in place.
    clear_Drag();
    update_display();
    regenerate_owning_part();
    return true;
}
