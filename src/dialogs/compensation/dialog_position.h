#pragma once
// Dialogs keep their screen position in the profile's "Dlg position"
// section; a position that would put the dialog wholly left of or above the
// screen origin is not restored.

#include <string_view>

class QWidget;

namespace dialogs {

void restore_dialog_position(QWidget& dialog, std::string_view position_name);
void save_dialog_position(const QWidget& dialog, std::string_view position_name);

}  // namespace dialogs
