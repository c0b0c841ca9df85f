#pragma once
// Dialogs keep their screen position in the profile's "Dlg position"
// section; restoring keeps the dialog where the user can reach it
// (dialogs/shell/window_position.h).

#include <string_view>

class QWidget;

namespace dialogs {

void restore_dialog_position(QWidget& dialog, std::string_view position_name);
void save_dialog_position(const QWidget& dialog, std::string_view position_name);

}  // namespace dialogs
