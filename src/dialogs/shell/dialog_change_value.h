#pragma once
// Edits one real value of a model entity in place ("Edit Dimension", "Edit
// Angle", "Thickness"): the field shows the magnitude, the sign of the value
// is kept. Up and down step the field by 1 in its unit, without bounds; a
// stepped field below 0 flips the sign of the result.

#include <string>

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace dialogs {

class CDialogChangeValue : public QDialog {
public:
    explicit CDialogChangeValue(QWidget* parent = nullptr);

    std::string m_strCaption;
    double m_dblValue = 0.0;
    // Whether the stored window position is applied when shown.
    bool m_blnRestorePosition = true;

    // One spin notch: +1 up, -1 down. False (nothing changed) while the
    // field is no number.
    bool StepBy(int notches);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    bool ReadEditValue();

    QLineEdit* edit_ = nullptr;
    double edit_value_ = 0.0;
    bool initialised_ = false;
};

// Runs the dialog with caption and value; on OK writes the new value and
// returns true, on Cancel leaves value untouched.
bool ask_change_value(QWidget* parent, const std::string& caption, double& value);

}  // namespace dialogs
