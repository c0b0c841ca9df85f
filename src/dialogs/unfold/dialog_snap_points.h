#pragma once
// "Snap Points" of the closed unfold: which kinds of snap point the closed
// face offers (End, Mid, Qua, On Curve, On Face), how many quadrant, curve
// and face points, and the bend lines the face points stand on (shown or
// not, and their tolerance with its spin step). Changes reach the closed
// face at once; OK keeps them, Cancel puts back the values the dialog
// opened with.

#include <QDialog>

#include "dialogs/unfold/unfold_sheet_settings.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace dialogs {

class CUnfoldDialogSheet;
class ClickableLabel;
class SpinArrows;

class CDialogSnapPoints : public QDialog {
public:
    explicit CDialogSnapPoints(CUnfoldDialogSheet& sheet, QWidget* parent = nullptr);

    // A snap kind check box changed (kind: 1, 2, 4, 8 or 16).
    void OnKind(int kind, bool checked);
    void OnShowBendLines();
    void OnChangeQuadrant();
    void OnChangeOnCurve();
    void OnChangeOnFace();
    void OnChangeTolerance();
    void StepQuadrant(int direction);
    void StepOnCurve(int direction);
    void StepOnFace(int direction);
    void StepTolerance(int direction);
    void OnToleranceLabel();

    void reject() override;

private:
    void EnableControls();
    // The sheet's closed settings to the closed face, then a redraw.
    void ApplyToClosedFace();

    CUnfoldDialogSheet& sheet_;
    const UnfoldSheetSettings opened_;
    QCheckBox* end_;
    QCheckBox* mid_;
    QCheckBox* quadrant_;
    QCheckBox* on_curve_;
    QCheckBox* on_face_;
    QLineEdit* quadrant_count_;
    QLineEdit* on_curve_count_;
    QLineEdit* on_face_count_;
    SpinArrows* quadrant_spin_;
    SpinArrows* on_curve_spin_;
    SpinArrows* on_face_spin_;
    QGroupBox* bend_lines_;
    QCheckBox* show_bend_lines_;
    ClickableLabel* tolerance_label_;
    QLineEdit* tolerance_;
    SpinArrows* tolerance_spin_;
    bool ready_ = false;
};

}  // namespace dialogs
