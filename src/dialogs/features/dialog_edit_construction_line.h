#pragma once
// Edit Angular Line (angle and length) and Edit Offset Line (distance and
// side): each shows its values on the line at once ("Update", a preset
// direction, "Flip"), so the user sees the result while the dialog is open.
// When the dialog closes the line is put back as it was opened and the
// values go to the caller, the line's own edit operation, which writes them
// as one undo step (or as the defaults of new lines).

#include <functional>

#include "dialogs/features/line_preview_dialog.h"
#include "sketch/construction_line_dialogs.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace dialogs {

class CDialogEditAngularLine : public CLinePreviewDialog {
public:
    explicit CDialogEditAngularLine(QWidget* parent = nullptr);

    // The line and whether it exists already (false right after its
    // creation, when the values show on it at once); nothing for null.
    void SetLine(angular_line* line, bool editing);

    double angle() const { return angle_; }
    double length() const { return length_; }
    double opening_angle() const { return opening_angle_; }
    double opening_length() const { return opening_length_; }
    bool is_infinite() const { return infinite_; }

    // The controls' handlers, as the widgets call them. A spin step of +1
    // is the up arrow.
    void OnSpinAngle(int steps);
    void OnSpinLength(int steps);
    void OnPreset(double degrees);

private:
    bool exchange_from_controls() override;
    void load_controls();
    void validate() override;
    void apply() override;
    void put_back() override;
    void forget_edits() override;

    angular_line* line_ = nullptr;
    bool editing_ = false;
    double angle_ = 0.0;
    double length_ = 0.0;
    double opening_angle_ = 0.0;
    double opening_length_ = 0.0;
    bool infinite_ = false;

    QLineEdit* angle_edit_ = nullptr;
    QLineEdit* length_edit_ = nullptr;
    QToolButton* angle_up_ = nullptr;
    QToolButton* angle_down_ = nullptr;
    QToolButton* length_up_ = nullptr;
    QToolButton* length_down_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class CDialogEditOffsetLine : public CLinePreviewDialog {
public:
    explicit CDialogEditOffsetLine(QWidget* parent = nullptr);

    void SetLine(offset_line* line, bool editing);

    double opening_distance() const { return opening_distance_; }
    // The offset, negated on the flipped side.
    double signed_distance() const { return flip_ ? -offset_ : offset_; }

    void OnSpinOffset(int steps);
    void OnFlip();

private:
    bool exchange_from_controls() override;
    void validate() override;
    void apply() override;
    void put_back() override;

    offset_line* line_ = nullptr;
    bool editing_ = false;
    double offset_ = 0.0;
    bool flip_ = false;
    double opening_distance_ = 0.0;

    QLineEdit* offset_edit_ = nullptr;
    QToolButton* offset_up_ = nullptr;
    QToolButton* offset_down_ = nullptr;
    QPushButton* flip_button_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The two dialogs behind the sketch's seam. run shows a dialog modally; the
// default runs its own event loop, tests answer in its place.
class ConstructionLineDialogsOfWindows : public ConstructionLineDialogs {
public:
    using Runner = std::function<int(QDialog&)>;
    explicit ConstructionLineDialogsOfWindows(std::function<QWidget*()> parent, Runner run = {});

    construction_dialog_answer edit_angular_line(angular_line& line, bool editing, double& length,
                                                 double& angle_degrees) override;
    construction_dialog_answer edit_offset_line(offset_line& line, bool editing, double& distance) override;
    // Edit Flange; the line holds the values the user left after Done.
    construction_dialog_answer edit_flange_offset_line(offset_line_bend_xy& line) override;
    construction_dialog_answer choose_edge_projection(int& projection) override;

private:
    std::function<QWidget*()> parent_;
    Runner run_;
};

}  // namespace dialogs
