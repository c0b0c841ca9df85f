// What a dimension system shows: three arrows and a ball at its frame, a
// ball at its measure point, its four dimension lines (dX, dY, dZ and L of
// the measure point) and the widgets of its references, made and drawn by
// the display through system_display_seam.h.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "dimensions/systems/system_dimension_lines.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"

#include <string>

namespace dimensions {

namespace {

constexpr int show_system_bit = dimension_system3d::show_system_bit;
constexpr int x_axis_widgets_bit = dimension_system3d::x_axis_widgets_bit;
constexpr int y_axis_widgets_bit = dimension_system3d::y_axis_widgets_bit;
constexpr int measure_widgets_bit = dimension_system3d::measure_widgets_bit;

// Runs parallel to body_fields(): entry i is the code of the body kept in field i. Reordering one
// without the other would put, say, the Y arrow into x_axis_body_.
constexpr int body_codes[] = {x_arrow_code, y_arrow_code, z_arrow_code, origin_ball_code, measure_ball_code};

}  // namespace

// Gives pointers to members rather than the bodies themselves, so that building and deleting can
// walk the five fields in one loop and also write to them.
std::array<BODY* dimension_system3d::*, 5> dimension_system3d::body_fields()
{
    return {&dimension_system3d::x_axis_body_, &dimension_system3d::y_axis_body_, &dimension_system3d::z_axis_body_,
            &dimension_system3d::origin_body_, &dimension_system3d::measure_point_body_};
}

bool dimension_system3d::get_ShowSystem() const { return (display_flags_ & show_system_bit) != 0; }

void dimension_system3d::build_SystemBodies()
{
    // Only the missing ones: a body made twice would be lost to the model.
    const auto fields = body_fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (this->*fields[i] == nullptr) set_field(this->*fields[i], make_system_body(this, body_codes[i]));
    // Set before update_display(), which places the bodies only while get_ShowSystem() is true;
    // set later, new bodies would stay unplaced until the next update.
    set_field(display_flags_, display_flags_ | show_system_bit);
    update_display();
    (void)set_ShowDisplayObjects(true);
}

// Switching on makes the bodies and switching off deletes them, rather than hiding them. A call
// that asks for the present state returns at once, so erase() and detach() can call this whether
// or not the system is shown.
void dimension_system3d::set_ShowSystem(bool on)
{
    if (on == get_ShowSystem()) return;
    if (on) {
        build_SystemBodies();
    } else {
        for (BODY* dimension_system3d::* field : body_fields()) {
            BODY* body = this->*field;
            delete_system_body(body);
            set_field(this->*field, body);
        }
    }
    // After switching on, build_SystemBodies() has already set the bit. The line matters for
    // switching off, where the mask clears that one bit and leaves the widget bits as they were.
    set_field(display_flags_, on ? (display_flags_ | show_system_bit) : (display_flags_ & ~show_system_bit));
}

// Same order as body_fields(). An entry is null where its body has not been made.
std::vector<BODY*> dimension_system3d::get_DisplayBodies() const
{
    return {x_axis_body_, y_axis_body_, z_axis_body_, origin_body_, measure_point_body_};
}

// Only the two balls have a point of their own here; an arrow, or any other code, gets the zero
// point.
SPAposition dimension_system3d::get_BodyPosition(int code) const
{
    if (code == origin_ball_code) return positions_[0];
    if (code == measure_ball_code) return positions_[1];
    return SPAposition(0.0, 0.0, 0.0);
}

// The axes come first, because the placement, the dimension lines and the widgets are worked out
// from the frame, the axes and the reference positions. The lines are placed even while the
// system's bodies are switched off; show_dimension_lines() decides afterwards which of them are
// seen.
void dimension_system3d::update_display()
{
    update_Axes();
    if (get_ShowSystem()) {
        const SPAtransf placement = system_body_placement(size_, frame_);
        for (BODY* body : {x_axis_body_, y_axis_body_, z_axis_body_, origin_body_})
            place_system_body(body, placement);
        // The measure point's ball is not turned with the frame.
        place_system_body(measure_point_body_,
                          scale_transf(size_) * translate_transf(positions_[1] - SPAposition(0.0, 0.0, 0.0)));
    }
    const SPAvector local = get_LocalMeasurePoint();
    const auto lines = system_dimension_lines(positions_[0], positions_[1], axes_, local);
    // Line i is known to the display by the id measured_x + i. With measured_x at 31, the fourth
    // line, L, gets 31 + 3 = 34. show_dimension_lines() counts the same way, so the two loops must
    // keep the same order.
    for (std::size_t i = 0; i < lines.size(); ++i)
        system_display_objects().place_dimension(this, measured_x + static_cast<int>(i), lines[i]);
    show_dimension_lines();
    show_widgets();
}

// A widget needs both the general display switch and the bit of its group. The origin and the
// measure point share one bit, and the two ends of an axis share another: with only the X axis bit
// set, the two major widgets show and the other four do not.
void dimension_system3d::show_widgets()
{
    const bool shown = get_ShowDisplayObjects();
    const bool measure = shown && (display_flags_ & measure_widgets_bit) != 0;
    const bool major = shown && (display_flags_ & x_axis_widgets_bit) != 0;
    const bool minor = shown && (display_flags_ & y_axis_widgets_bit) != 0;
    show_system_widgets(this,
                        {{system_origin, positions_[0], measure},
                         {system_measure_point, positions_[1], measure},
                         {system_major_start, positions_[2], major},
                         {system_major_end, positions_[3], major},
                         {system_minor_start, positions_[4], minor},
                         {system_minor_end, positions_[5], minor}},
                        axes_.z);
}

bool dimension_system3d::set_ShowDisplayObjects(bool on)
{
    // The base call comes first because the two functions below take the state from
    // get_ShowDisplayObjects(), not from the argument.
    const bool answer = feature::set_ShowDisplayObjects(on);
    show_dimension_lines();
    show_widgets();
    (void)system_display_objects().set_system_bodies_shown(this, on);
    return answer;
}

void dimension_system3d::erase()
{
    set_ShowSystem(false);
    feature::erase();
}

void dimension_system3d::detach()
{
    set_ShowSystem(false);
    feature::detach();
}

// The counterpart of detach(): the bodies deleted there are made anew. The system comes back shown
// even if it was switched off before the detach.
void dimension_system3d::attach(ENTITY* follow, int flag)
{
    set_ShowSystem(true);
    feature::attach(follow, flag);
}

void dimension_system3d::show_dimension_lines()
{
    const auto shown = shown_dimension_lines(is_stored_in_part(), get_ShowDimensions(), measured_parameter_);
    const bool objects_shown = get_ShowDisplayObjects();
    for (std::size_t i = 0; i < shown.size(); ++i)
        system_display_objects().set_dimension_shown(this, measured_x + static_cast<int>(i),
                                                     objects_shown && shown[i].shown, shown[i].text_kind);
}

bool dimension_system3d::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr) return false;
    // A free system measures the line the menu was opened on.
    if (!is_stored_in_part() && object != nullptr) {
        // An id of 0 means that the object is none of the dimension lines, and the measured
        // parameter then stays as it is.
        if (const int line = system_display_objects().line_id(object); line != 0) (void)set_MeasuredParameter(line);
        static constexpr const char* axis_suffix[] = {" (X)", " (Y)", " (Z)"};
        // Read after the choice above, so that the label names the line just picked. For dY, 32 -
        // 31 = 1 gives the suffix (Y); for L, 34 - 31 = 3 lies outside the suffix table and the
        // label stays plain.
        const int axis = measured_parameter_ - measured_x;
        menu->append(services::ids::ID_DRIVE_DIMENSION,
                     std::string("Drive Dimension") + (axis >= 0 && axis < 3 ? axis_suffix[axis] : ""));
    }
    menu->append(services::ids::ID_SHOW_DIMENSION_SYSTEM, "Show System", get_ShowSystem());
    (void)feature::append_context_menu(object, menu, flag);
    return true;
}

bool dimension_system3d::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case services::ids::ID_SHOW_ALL: (void)system_display_objects().clear_hidden_by_user(this); return true;
    case services::ids::ID_DRIVE_DIMENSION: return edit(1);
    case services::ids::ID_SHOW_DIMENSION_SYSTEM:
        set_ShowSystem(!get_ShowSystem());
        // The panel shows the switch: it reads the system again.
        panels_neighbour().set_panel_feature(dimension_system_panel_index, this);
        return true;
    default: return feature::on_context_menu_command(object, command);
    }
}

// The panel opens only if the base class accepts the edit. Selecting the system and the Drive
// Dimension command both come through here with flag 1.
bool dimension_system3d::edit(int flag)
{
    if (!feature::edit(flag)) return false;
    (void)panels_neighbour().show_feature_panel(dimension_system_panel_index, this);
    return true;
}

bool dimension_system3d::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    (void)services::show_tip_once("Dimension System Select",
                                  "You have selected a Dimension System.\nUse your mouse to drag and drop the system "
                                  "(or dimension point).\nThe system snaps to snap points in the plane.");
    return true;
}

// Leaves out the measure point's ball, which highlight_MeasurePoint() handles, so that a drag can
// mark just the part being moved.
void dimension_system3d::highlight_System(bool on)
{
    if (!get_ShowSystem()) return;
    highlight_system_bodies({origin_body_, x_axis_body_, y_axis_body_, z_axis_body_}, on);
}

void dimension_system3d::highlight_MeasurePoint(bool on)
{
    if (!get_ShowSystem()) return;
    highlight_system_bodies({measure_point_body_}, on);
}

}  // namespace dimensions
