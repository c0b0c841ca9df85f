#pragma once
// Join Corner Feature: how two flanges meet at a corner — the corner
// method, the gap, the angle method and angle, and whether the bend radius
// follows the sketch. The join corner feature opens it through its dialog
// seam, shows Apply's values on the part at once and records or keeps the
// values after Done; Cancel gives the values as they were at opening.

#include <functional>

#include <QDialog>

#include "features/join_corner_neighbours.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CDialogJoinCorner : public QDialog {
public:
    static constexpr double smallest_angle = 0.0001;
    static constexpr double largest_angle = 179.9999;

    explicit CDialogJoinCorner(QWidget* parent = nullptr);

    // The values shown; second_case says both flanges are bends, whose
    // corner method does not apply.
    void SetValues(const JoinCornerValues& values, bool second_case);
    const JoinCornerValues& values() const { return values_; }
    bool changed() const { return changed_; }

    void accept() override;
    void reject() override;

    // One spin step of the gap or the angle (delta below 1 steps up).
    void OnGapSpin(int delta);
    void OnAngleSpin(int delta);
    double gap_step() const { return gap_step_; }
    // Shows values on the feature at once (Apply and each choice); none:
    // the values wait for Done.
    std::function<void(const JoinCornerValues&)> preview;
    double angle_step() const { return angle_step_; }

private:
    void load();
    bool save();
    void set_enabling();
    void on_gap_typed();
    void on_angle_typed();
    void on_choice();
    void apply();

    JoinCornerValues values_;
    JoinCornerValues at_opening_;
    JoinCornerValues at_loading_;
    bool second_case_ = false;
    bool changed_ = false;
    bool loading_ = false;
    double gap_step_ = 0.1;
    double angle_step_ = 1.0;
    QComboBox* method_ = nullptr;
    QLineEdit* gap_ = nullptr;
    QButtonGroup* angle_methods_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QWidget* angle_spin_ = nullptr;
    QCheckBox* adjust_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// The dialog behind the join corner feature's seam, over the window the
// opener names.
class JoinCornerDialogOfWindows : public JoinCornerDialog {
public:
    explicit JoinCornerDialogOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    Answer edit(JoinCornerValues& values, bool second_case) override;
    Answer edit(JoinCornerValues& values, bool second_case,
                const std::function<void(const JoinCornerValues&)>& preview) override;

private:
    std::function<QWidget*()> parent_;
};

}  // namespace dialogs
