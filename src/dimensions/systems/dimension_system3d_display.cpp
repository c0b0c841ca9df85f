// What a dimension system shows: its four dimension lines (dX, dY, dZ and
// L of the measure point), made and drawn by the display through
// system_display_seam.h.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_dimension_lines.h"
#include "platform/services/command_ids.h"

namespace dimensions {

void dimension_system3d::update_display()
{
    update_Axes();
    const SPAvector local = get_LocalMeasurePoint();
    const auto lines = system_dimension_lines(positions_[0], positions_[1], axes_, local);
    for (std::size_t i = 0; i < lines.size(); ++i)
        system_display_objects().place_dimension(this, measured_x + static_cast<int>(i), lines[i]);
    show_dimension_lines();
}

bool dimension_system3d::set_ShowDisplayObjects(bool on)
{
    const bool answer = feature::set_ShowDisplayObjects(on);
    show_dimension_lines();
    return answer;
}

void dimension_system3d::show_dimension_lines()
{
    const auto shown = shown_dimension_lines(is_stored_in_part(), get_ShowDimensions(), measured_parameter_);
    const bool objects_shown = get_ShowDisplayObjects();
    for (std::size_t i = 0; i < shown.size(); ++i)
        system_display_objects().set_dimension_shown(this, measured_x + static_cast<int>(i),
                                                     objects_shown && shown[i].shown, shown[i].text_kind);
}

bool dimension_system3d::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_SHOW_ALL) {
        system_display_objects().clear_hidden_by_user(this);
        return true;
    }
    return feature::on_context_menu_command(object, command);
}

}  // namespace dimensions
