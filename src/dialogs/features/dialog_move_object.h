#pragma once
// Move object: the selected object moves by a typed offset, rectangular
// (Delta X, Delta Y) or polar (Length, Angle), as often as Apply is
// pressed; Exit ends the move tool. Switching the form converts the two
// values; the spin arrows step by the Resolution (1 for 0 or a text that is
// not a number).

#include <QDialog>
#include <QPointer>

#include <functional>

#include "tools/move_object_panel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class MoveObjectTarget;

namespace dialogs {

class CDialogMoveObject : public QDialog {
public:
    static constexpr int rectangular = 0;
    static constexpr int polar = 1;

    explicit CDialogMoveObject(QWidget* parent = nullptr);

    void set_target(MoveObjectTarget* target) { target_ = target; }

    // The tool fills the dialog from its drag.
    void SetRectangular(double dx, double dy);
    void SetPolar(double length, double angle);
    void SetPolarAngle(double angle);

    // The controls' handlers, as the widgets call them.
    void OnApply();
    void OnExit();
    void OnRectangular();
    void OnPolar();
    // One spin notification on the first (0) or second (1) value: the
    // value minus delta times the Resolution; delta -1 is the up arrow.
    void OnSpin(int which, int delta);

    int mode() const { return mode_; }
    double first() const { return first_; }
    double second() const { return second_; }
    QLineEdit& first_edit() const { return *first_edit_; }
    QLineEdit& second_edit() const { return *second_edit_; }
    QComboBox& resolution() const { return *resolution_; }

private:
    // Controls to members (false when a value is not a number) and back.
    bool read_controls();
    void load_controls();
    void show_captions();

    MoveObjectTarget* target_ = nullptr;
    int mode_ = rectangular;
    double first_ = 10.0;
    double second_ = 10.0;
    QRadioButton* rectangular_ = nullptr;
    QRadioButton* polar_ = nullptr;
    QLabel* first_caption_ = nullptr;
    QLabel* second_caption_ = nullptr;
    QLineEdit* first_edit_ = nullptr;
    QLineEdit* second_edit_ = nullptr;
    QComboBox* resolution_ = nullptr;
};

// The dialog behind the move tool's seam, made modeless on first use. The
// main window may delete it with its other children before the panel goes:
// the panel then has nothing left to delete.
class MoveObjectPanelOfWindows : public MoveObjectPanel {
public:
    explicit MoveObjectPanelOfWindows(std::function<QWidget*()> parent);
    ~MoveObjectPanelOfWindows() override;
    void show(MoveObjectTarget* target) override;
    void hide() override;
    void set_delta(double dx, double dy) override;
    void set_polar(double length, double angle_degrees) override;
    void set_polar_angle(double angle_degrees) override;
    std::string resolution() override;

private:
    CDialogMoveObject& dialog();

    std::function<QWidget*()> parent_;
    QPointer<CDialogMoveObject> dialog_;
};

}  // namespace dialogs
