#pragma once
// Sketch Plane Definition: how a new sketch plane stands to the geometry the
// user picks for it: parallel at a gap, at an angle with a gap, or through
// three vertices. The values and their spin steps are the Designer options';
// OK stores them, Cancel leaves them as they were.

#include <QDialog>

#include <functional>

#include "tools/sketch_tool_seams.h"

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace dialogs {

class CDialogSketchPlaneDefinition : public QDialog {
public:
    // Asks for a new spin step; true when the step changed.
    using StepAsker = std::function<bool(QWidget* parent, double& step)>;

    explicit CDialogSketchPlaneDefinition(QWidget* parent = nullptr);
    void set_step_asker(StepAsker asker) { ask_step_ = std::move(asker); }

    // The choice after each exchange; SketchPlaneChoices::no_choice until then.
    int result_type() const { return result_type_; }
    double gap() const { return gap_; }
    double angle() const { return angle_; }
    double gap_step() const { return gap_step_; }
    double angle_step() const { return angle_step_; }

    // The controls' handlers, as the widgets call them; +1 is the up arrow.
    void OnSpinGap(int direction);
    void OnSpinAngle(int direction);
    void OnGapLabel();
    void OnAngleLabel();
    void OnType();
    void accept() override;

private:
    void load_settings();
    void load_controls();
    // Controls to members; a field without a number keeps its member.
    void save_controls();
    void update_enabling();
    int checked_type() const;
    void write_quietly(QLineEdit& edit, double value, bool angle);

    StepAsker ask_step_;
    int type_ = 0;
    int result_type_ = SketchPlaneChoices::no_choice;
    double gap_ = 0.0;
    double gap_step_ = 1.0;
    double angle_ = 0.0;
    double angle_step_ = 5.0;
    // Off while the dialog itself writes the fields.
    bool armed_ = false;

    QRadioButton* types_[3] = {nullptr, nullptr, nullptr};
    QPushButton* gap_label_ = nullptr;
    QLineEdit* gap_edit_ = nullptr;
    QToolButton* gap_up_ = nullptr;
    QToolButton* gap_down_ = nullptr;
    QPushButton* angle_label_ = nullptr;
    QLineEdit* angle_edit_ = nullptr;
    QToolButton* angle_up_ = nullptr;
    QToolButton* angle_down_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The dialog behind the sketch tool's seam. run shows the dialog modally; the
// default runs its own event loop, tests answer in its place.
class SketchPlaneDefinitionDialogOfWindows : public SketchPlaneDefinitionDialog {
public:
    using Runner = std::function<int(QDialog&)>;
    explicit SketchPlaneDefinitionDialogOfWindows(std::function<QWidget*()> parent, Runner run = {});
    CreateSketchAnswer run(SketchPlaneChoices& choices) override;

private:
    std::function<QWidget*()> parent_;
    Runner run_;
};

}  // namespace dialogs
