// The newer dimension system's commands: they reach its reference
// dimension, which is what the user sees of it.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "platform/services/command_ids.h"

namespace dimensions {

bool dimension_system3d_ver2::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_SHOW_ALL) {
        if (reference_dimension_ != nullptr) {
            (void)reference_dimension_->set_Hidden(false);
            reference_dimension_->update_display();
        }
        return true;
    }
    if (command == services::ids::ID_EDIT) {
        if (reference_dimension_ != nullptr) (void)reference_dimension_->edit(1);
        return true;
    }
    return feature::on_context_menu_command(object, command);
}

bool dimension_system3d_ver2::edit(int flag)
{
    (void)flag;
    (void)feature::edit(1);
    return true;
}

}  // namespace dimensions
