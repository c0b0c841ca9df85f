// What a coordinate system shows: three arrows and a ball at its frame,
// scaled by its size, and the widgets of its axis ends while the Sketch
// Plane Definition panel is shown.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/neighbours/panels_neighbour.h"

namespace dimensions {

void coordinate_system3d::build_SystemBodies()
{
    if (x_axis_body_ != nullptr && y_axis_body_ != nullptr && z_axis_body_ != nullptr && origin_body_ != nullptr)
        return;
    // Only the missing ones: a body made twice would be lost to the model.
    const auto make = [this](BODY* coordinate_system3d::* field, int code) {
        if (this->*field == nullptr) set_field(this->*field, make_system_body(this, code));
    };
    make(&coordinate_system3d::origin_body_, origin_ball_code);
    make(&coordinate_system3d::x_axis_body_, x_arrow_code);
    make(&coordinate_system3d::y_axis_body_, y_arrow_code);
    make(&coordinate_system3d::z_axis_body_, z_arrow_code);
    set_bit(show_system_bit, true);
    (void)set_ShowDisplayObjects(true);
    update_display();
}

void coordinate_system3d::set_ShowSystem(bool on)
{
    if (on == get_ShowSystem()) return;
    if (on) {
        build_SystemBodies();
    } else {
        for (BODY* coordinate_system3d::* field : {&coordinate_system3d::x_axis_body_, &coordinate_system3d::y_axis_body_,
                                                   &coordinate_system3d::z_axis_body_,
                                                   &coordinate_system3d::origin_body_}) {
            BODY* body = this->*field;
            delete_system_body(body);
            set_field(this->*field, body);
        }
    }
    set_bit(show_system_bit, on);
}

void coordinate_system3d::update_display()
{
    update_Axes();
    if (get_ShowSystem()) {
        const SPAtransf placement = system_body_placement(size_, frame_);
        for (BODY* body : {x_axis_body_, y_axis_body_, z_axis_body_, origin_body_})
            place_system_body(body, placement);
    }
    // Its axis ends are dragged only while it is edited in its panel.
    const bool edited = panels_neighbour().shown_panel() == sketch_plane_definition_panel_index;
    const bool major = edited && (display_flags_ & x_axis_widgets_bit) != 0;
    const bool minor = edited && (display_flags_ & y_axis_widgets_bit) != 0;
    show_system_widgets(this,
                        {{system_major_start, positions_[1], major},
                         {system_major_end, positions_[2], major},
                         {system_minor_start, positions_[3], minor},
                         {system_minor_end, positions_[4], minor}},
                        axes_.z);
}

bool coordinate_system3d::set_ShowDisplayObjects(bool on)
{
    const bool answer = entity_qvl::set_ShowDisplayObjects(on);
    (void)system_display_objects().set_system_bodies_shown(this, on);
    return answer;
}

void coordinate_system3d::highlight_System(bool on)
{
    if (!get_ShowSystem()) return;
    highlight_system_bodies({origin_body_, x_axis_body_, y_axis_body_, z_axis_body_}, on);
}

void coordinate_system3d::erase()
{
    set_ShowSystem(false);
    entity_qvl::erase();
}

// Detaching and attaching again are undo and redo: the system keeps its
// "System" switch and its bodies through them, so that a redo gives back
// the model the user had (hiding here would lose the switch on redo).
void coordinate_system3d::detach() { entity_qvl::detach(); }

void coordinate_system3d::attach(ENTITY* follow, int flag) { entity_qvl::attach(follow, flag); }

}  // namespace dimensions
