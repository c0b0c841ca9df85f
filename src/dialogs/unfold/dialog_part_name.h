#pragma once
// "Part name": asked before a run when the Select page's name cannot be
// used. OK is possible only for a free, non-empty name, which then goes
// into the Select page; Cancel changes nothing.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CUnfoldDialogSheet;

class CDialogPartName : public QDialog {
public:
    explicit CDialogPartName(CUnfoldDialogSheet& sheet, QWidget* parent = nullptr);

    // Shows why the name cannot be used and enables OK when it can.
    bool Validate();

    void accept() override;

private:
    void OnSetToDefault();

    CUnfoldDialogSheet& sheet_;
    QLabel* message_;
    QLineEdit* name_;
    QPushButton* ok_;
    bool ready_ = false;
};

}  // namespace dialogs
