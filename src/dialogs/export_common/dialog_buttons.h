#pragma once
// The OK and Cancel buttons of the export dialogs, with the string table's
// texts, wired to accept and reject.

class QBoxLayout;
class QDialog;
class QPushButton;

namespace dialogs {

// Adds the buttons at the end of layout; returns the OK button.
QPushButton* add_ok_cancel_buttons(QDialog& dialog, QBoxLayout& layout);

}  // namespace dialogs
