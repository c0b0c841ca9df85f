#pragma once
// The Curve Conversion Settings dialog: how curves that the export formats
// cannot hold are converted (arcs per ellipse, splines as lines or arcs,
// spline control points and tolerance, the largest radius written as an
// arc). The opener sets the members, runs the dialog and reads them back
// after Accepted; the dialog changes nothing else. Invalid input only
// disables OK.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dialogs {

class SpinArrows;

class CDialogCurveConversionSettings : public QDialog {
public:
    explicit CDialogCurveConversionSettings(QWidget* parent = nullptr);

    int m_intEllipseArcs = 32;
    int m_intEllipseArcsStep = 1;
    int m_intSplineConversion = 2;  // 1 lines, 2 arcs
    int m_intSplineControlPoints = 50;
    int m_intSplineControlPointsStep = 1;
    double m_dblSplineTolerance = 0.05;
    double m_dblSplineToleranceStep = 0.01;
    double m_dblMaxArcRadius = 99999.0;
    double m_dblMaxArcRadiusStep = 1.0;

    int exec() override;
    void accept() override;

    // The controls, for the tests.
    QLineEdit* arcs_edit() const { return arcs_; }
    QLineEdit* points_edit() const { return points_; }
    QLineEdit* tolerance_edit() const { return tolerance_; }
    QLineEdit* radius_edit() const { return radius_; }
    QRadioButton* as_lines() const { return as_lines_; }
    QRadioButton* as_arcs() const { return as_arcs_; }
    SpinArrows* tolerance_spin() const { return tolerance_spin_; }
    SpinArrows* arcs_spin() const { return arcs_spin_; }
    QPushButton* ok_button() const { return ok_; }

    // Fills the controls from the members; exec() calls it.
    void OnInitDialog();

private:
    void Update();
    void StepInteger(QLineEdit* edit, int step, int direction);
    void StepReal(QLineEdit* edit, double step, int direction);

    QLineEdit* arcs_;
    QLineEdit* points_;
    QLineEdit* tolerance_;
    QLineEdit* radius_;
    SpinArrows* arcs_spin_;
    SpinArrows* points_spin_;
    SpinArrows* tolerance_spin_;
    SpinArrows* radius_spin_;
    QRadioButton* as_lines_;
    QRadioButton* as_arcs_;
    QPushButton* radius_label_;
    QPushButton* ok_;
    bool handlers_active_ = false;
};

}  // namespace dialogs
