#pragma once
// The flange tool's settings dialog as the window tests find it: among the
// program's top-level windows, where the tool opens it.

#include <QApplication>
#include <QWidget>

#include "dialogs/create_flange/create_flange_settings_dialog.h"

namespace shell_test {

// The open Create Flange settings dialog; null when there is none.
inline dialogs::CDialogCreateFlangeSettings* flange_settings_dialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<dialogs::CDialogCreateFlangeSettings*>(w))
            return dialog;
    return nullptr;
}

}  // namespace shell_test
