// A coordinate system's context menu: "Show System" switches its arrows and
// ball, "Edit System" edits it in its panel, "Show All" clears the user's
// Hide from its widgets. Editing opens the Sketch Plane Definition panel on
// the part the system places.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/framework/context_menu.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"

namespace dimensions {

bool coordinate_system3d::append_context_menu(IVMDisplayObject*, context_menu* menu, int)
{
    if (menu == nullptr) return false;
    menu->append(services::ids::ID_SHOW_DIMENSION_SYSTEM, "Show System", get_ShowSystem());
    if (panels_neighbour().shown_panel() != sketch_plane_definition_panel_index)
        menu->append(services::ids::ID_EDIT_SYSTEM, "Edit System");
    return true;
}

bool coordinate_system3d::on_context_menu_command(IVMDisplayObject*, int command)
{
    switch (command) {
    case services::ids::ID_SHOW_DIMENSION_SYSTEM:
        set_ShowSystem(!get_ShowSystem());
        // Its panel edits a shown system: hidden, the Part Manager comes back.
        if (!get_ShowSystem() && panels_neighbour().shown_panel() == sketch_plane_definition_panel_index)
            panels_neighbour().show_part_manager_bar();
        update_display();
        return true;
    case services::ids::ID_EDIT_SYSTEM: (void)edit(1); return true;
    case services::ids::ID_SHOW_ALL: (void)system_display_objects().clear_hidden_by_user(this); return true;
    default: return false;
    }
}

bool coordinate_system3d::edit(int flag)
{
    if (!entity_qvl::edit(flag)) return true;
    if (is_smpart(owner_)) {
        // The panel shows the system's switches as they are, so its "System"
        // box is the system's own and needs no second setting here.
        (void)panels_neighbour().show_feature_panel(sketch_plane_definition_panel_index, owner_);
        update_display();
    }
    return true;
}

bool coordinate_system3d::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    update_display();
    return true;
}

}  // namespace dimensions
