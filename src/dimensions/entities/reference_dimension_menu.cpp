// The context menu of a reference dimension and its editing.

#include "dimensions/entities/reference_dimension.h"

#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"

namespace dimensions {

bool reference_dimension::append_context_menu(IVMDisplayObject* /*object*/, context_menu* menu, int /*flag*/)
{
    if (menu == nullptr || !get_ShowDisplayObjects())
        return false;
    // Intersection lines get no edit entry, in step with edit, which does nothing for them.
    if (type_ != intersection_line_dimension)
        menu->append(command::edit_dimension, "Edit dimension");
    menu->append(command::delete_dimension, "Delete dimension");
    if (!get_Hidden())
        menu->append(command::hide_dimension, "Hide dimension");
    // The axis entries appear only for a plane built from snap points, the one kind whose widgets
    // are ever drawn. The last argument carries the present state of the bit.
    if (plane_ != nullptr && plane_->get_Kind() == plane_by_snap_points) {
        menu->append(command::toggle_major_axis, "Show/Hide major axis",
                     (display_configuration_ & display_bits::major_axis_widgets) != 0);
        menu->append(command::toggle_minor_axis, "Show/Hide minor axis",
                     (display_configuration_ & display_bits::minor_axis_widgets) != 0);
    }
    return true;
}

// Returns true on each path, so the result does not tell whether a tool was opened. The tool
// starts only if the base class agrees to the edit and a tool manager is active.
bool reference_dimension::edit(int /*flag*/)
{
    if (type_ == intersection_line_dimension)
        return true;
    if (!entity_qvl::edit(1))
        return true;
    if (IQVLToolManager* tools = services::get_active_tool_manager())
        (void)tools->EditWithTool(reference_dimension_tool_kind, this);
    return true;
}

bool reference_dimension::on_context_menu_command(IVMDisplayObject* /*object*/, int command_id)
{
    int bit = 0;
    switch (command_id) {
    case command::edit_dimension:
        return edit(1);
    case command::delete_dimension:
        // Nothing after this call touches the dimension, which may be gone by then.
        return delete_reference_dimension(this, true);
    case command::hide_dimension:
        set_Hidden(true);
        update_display();
        reference_dimension_drawing().redraw_active_view();
        return true;
    case command::toggle_plane_origin:
        bit = display_bits::plane_origin_widget;
        break;
    case command::toggle_major_axis:
        bit = display_bits::major_axis_widgets;
        break;
    case command::toggle_minor_axis:
        bit = display_bits::minor_axis_widgets;
        break;
    default:
        return false;
    }
    // The exclusive or flips just the chosen widget group and keeps the other bits. The plane
    // draws these widgets, so it alone is updated before the view is redrawn.
    set_DisplayConfiguration(display_configuration_ ^ bit);
    if (plane_ != nullptr)
        plane_->update_display();
    reference_dimension_drawing().redraw_active_view();
    return true;
}

}  // namespace dimensions
