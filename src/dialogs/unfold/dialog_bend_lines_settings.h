#pragma once
// "Bend Lines Settings" of the manual unfold: whether bend lines are shown,
// how many, and their tolerance with its spin step. Changes show at once;
// OK keeps them, Cancel puts back the values the dialog opened with.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace unfold_workflow {
class GeUnfoldFace;
}

namespace dialogs {

class CUnfoldDialogSheet;
class ClickableLabel;
class SpinArrows;

class CDialogBendLinesSettings : public QDialog {
public:
    // The fewest bend lines a face takes.
    static constexpr int minimum_bend_lines = 3;

    explicit CDialogBendLinesSettings(CUnfoldDialogSheet& sheet, QWidget* parent = nullptr);

    void OnShowBendLines();
    void OnChangeNumber();
    void StepNumber(int direction);
    void OnChangeTolerance();
    void StepTolerance(int direction);
    void OnToleranceLabel();

    void reject() override;

private:
    void EnableControls(bool on);
    // Gives a change to the manual walk's last face record, if any, and
    // with reanalyse brings its bend lines and the sheet's marks up to date.
    void ApplyToManualRecord(const std::function<void(unfold_workflow::GeUnfoldFace&)>& change, bool reanalyse = true);
    void Redraw();
    // The manual walk's last face record; null none.
    unfold_workflow::GeUnfoldFace* LastRecord() const;

    CUnfoldDialogSheet& sheet_;
    bool opened_show_;
    int opened_number_;
    double opened_tolerance_;
    double opened_step_;
    // What the edits open with: the last record's count and tolerance when
    // there is one, else the sheet's; a record's own are put back by Cancel.
    int opened_record_number_;
    double opened_record_tolerance_;
    QCheckBox* show_;
    ClickableLabel* number_label_;
    QLineEdit* number_;
    SpinArrows* number_spin_;
    ClickableLabel* tolerance_label_;
    QLineEdit* tolerance_;
    SpinArrows* tolerance_spin_;
    bool ready_ = false;
};

}  // namespace dialogs
