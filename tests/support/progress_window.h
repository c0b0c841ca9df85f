#pragma once
// The progress window a long run shows, found among the top-level windows.

#include <QApplication>
#include <QProgressDialog>

namespace test_support {

// The visible progress window, or nullptr.
inline QProgressDialog* shown_progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

}  // namespace test_support
