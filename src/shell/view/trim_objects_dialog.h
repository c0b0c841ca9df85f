#pragma once

// The modeless Trim objects dialog: the trim tool's choice shown as the
// Source and Cutter checks and the Trim button, and the tool's Trim, Undo
// and Close behind the buttons. The tool keeps the state; the dialog only
// mirrors it, so a click in the view and a click on a check agree.

#include <QDialog>

class QCheckBox;
class QPushButton;
class vm_qvl_trim_tool;

namespace shell {

class CDialogTrimObjects : public QDialog {
public:
    static constexpr int dialog_id = 363;
    static constexpr int source_check_id = 1104;
    static constexpr int cutter_check_id = 1105;

    CDialogTrimObjects(vm_qvl_trim_tool& tool, QWidget* parent = nullptr);

    QCheckBox* source_check() const { return source_; }
    QCheckBox* cutter_check() const { return cutter_; }
    QPushButton* trim_button() const { return trim_; }
    QPushButton* undo_button() const { return undo_; }
    QPushButton* close_button() const { return close_; }
    // The checks and Trim as the tool's choice has them.
    void refresh();

private:
    vm_qvl_trim_tool& tool_;
    QCheckBox* source_ = nullptr;
    QCheckBox* cutter_ = nullptr;
    QPushButton* trim_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace shell
