/*
 * Passes the dialog and its position name straight on to the shared window position functions,
 * which do the placing and storing.
 */
#include "dialogs/compensation/dialog_position.h"

#include "dialogs/shell/window_position.h"

namespace dialogs {

void restore_dialog_position(QWidget& dialog, std::string_view position_name)
{
    restore_window_position(dialog, position_name);
}

void save_dialog_position(const QWidget& dialog, std::string_view position_name)
{
    store_window_position(dialog, position_name);
}

}  // namespace dialogs
