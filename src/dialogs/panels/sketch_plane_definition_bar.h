#pragma once
// The Sketch Plane Definition panel: how a part's own coordinate system is
// shown (the system, its axis widgets and its size) and where the part
// stands in it (angle and gap, each with its "Flip"). The display switches
// act at once; typed values wait for Apply (or a Flip), which checks all of
// them, refuses silently when one is out of range, and regenerates the part.
// Each switch and each Apply that changes something is one undo step (so
// the document is marked and Close asks); one that changes nothing is none.

#include <functional>

#include "dialogs/panels/variables_bar.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class smpart;

namespace dialogs {

class CSketchPlaneDefinitionBar : public CVariablesBar {
public:
    // Asks for a new spin step; true when the step changed.
    using StepAsker = std::function<bool(QWidget* parent, double& step)>;

    explicit CSketchPlaneDefinitionBar(QWidget* parent = nullptr);
    void set_step_asker(StepAsker asker) { ask_step_ = std::move(asker); }

    // The part shown; null leaves the fields with their last values.
    void SetPart(smpart* part);
    smpart* part_shown() const { return part_; }

    bool OnInitBar() override;
    bool UpdateData(bool save) override;
    void release_entity() override { part_ = nullptr; }
    ENTITY* shown_entity() const override;

    // The controls' handlers, as the widgets call them. A spin's delta is
    // the control's: below 1 is the up arrow.
    void OnApply();
    void OnDisplaySwitch();
    void OnSpinSize(int delta);
    void OnSpinAngle(int delta);
    void OnSpinGap(int delta);
    void OnSizeLabel();
    void OnAngleLabel();
    void OnGapLabel();

    double size_step() const { return size_step_; }
    double angle_step() const { return angle_step_; }
    double gap_step() const { return gap_step_; }

private:
    // Whether the three fields hold values the part may take.
    bool fields_valid() const;
    // The panel's values into the part and its coordinate system, the
    // changes recorded as one undo step.
    void write_to_part();

    smpart* part_ = nullptr;
    StepAsker ask_step_;
    bool show_system_ = false;
    bool x_widgets_ = false;
    bool y_widgets_ = false;
    double size_ = 10.0;
    double angle_ = 0.0;
    double gap_ = 0.0;
    bool flip_angle_ = false;
    bool flip_gap_ = false;
    double size_step_ = 1.0;
    double angle_step_ = 5.0;
    double gap_step_ = 1.0;

    QCheckBox* system_ = nullptr;
    QCheckBox* x_axis_ = nullptr;
    QCheckBox* y_axis_ = nullptr;
    QLineEdit* size_edit_ = nullptr;
    QLineEdit* angle_edit_ = nullptr;
    QLineEdit* gap_edit_ = nullptr;
    QPushButton* flip_angle_button_ = nullptr;
    QPushButton* flip_gap_button_ = nullptr;
};

}  // namespace dialogs
