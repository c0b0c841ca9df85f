/*
 * Translates released Qt keys to Windows key codes and hands them to the owning panel before the
 * line edit handles the event itself.
 */
#include "dialogs/panels/variables_edit.h"

#include <QKeyEvent>

#include "dialogs/panels/variables_bar.h"

namespace dialogs {

int windows_key_code(int qt_key)
{
    switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 46;
    default:
        // Function and arrow keys keep Qt's numbers, which are not Windows codes.
        return qt_key;
    }
}

CVariablesEdit::CVariablesEdit(QWidget* parent) : QLineEdit(parent) {}

void CVariablesEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (owner_ != nullptr)
        owner_->OnEditKeyUp(windows_key_code(event->key()));
    QLineEdit::keyReleaseEvent(event);
}

}  // namespace dialogs
