// A coordinate system's context menu: "Show System" switches its arrows and
// ball, "Edit System" edits it in its panel, "Show All" clears the user's
// Hide from its widgets.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "platform/services/command_ids.h"

namespace dimensions {

namespace {

// The panel a coordinate system is edited in.
constexpr int definition_panel = 13;

}  // namespace

bool coordinate_system3d::append_context_menu(IVMDisplayObject*, context_menu* menu, int)
{
    if (menu == nullptr) return false;
    menu->append(services::ids::ID_SHOW_DIMENSION_SYSTEM, "Show System", get_ShowSystem());
    if (panels_neighbour().shown_panel() != definition_panel)
        menu->append(services::ids::ID_EDIT_SYSTEM, "Edit System");
    return true;
}

bool coordinate_system3d::on_context_menu_command(IVMDisplayObject*, int command)
{
    switch (command) {
    case services::ids::ID_SHOW_DIMENSION_SYSTEM:
        set_ShowSystem(!get_ShowSystem());
        update_display();
        return true;
    case services::ids::ID_EDIT_SYSTEM: (void)edit(1); return true;
    case services::ids::ID_SHOW_ALL: (void)system_display_objects().clear_hidden_by_user(this); return true;
    default: return false;
    }
}

}  // namespace dimensions
