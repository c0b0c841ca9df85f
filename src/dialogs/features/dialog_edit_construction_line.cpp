/*
 * Builds the dialogs that edit a construction line while showing the result on it, and the seam
 * class that runs them for the sketch. SetLine must come before the dialog is shown: it takes the
 * line's values as both the working and the opening values. From then on exchange_from_controls
 * moves valid field texts into the members, apply writes members that differ to the line, and
 * put_back restores the opening values. The members outlive put_back, so the seam class can read
 * the result from the dialog after it has closed.
 */
#include "dialogs/features/dialog_edit_construction_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

#include "dialogs/flange/dialog_edit_offset_line_bend.h"
#include "model/neighbours/shell_neighbour.h"
#include "options/options_holder.h"
#include "dialogs/features/dialog_project_edge_3d.h"
#include "sketch/derived_lines.h"

namespace dialogs {

namespace {

constexpr double radians_per_degree = 0.017453292519943295;
constexpr double degrees_per_radian = 57.29577951308232;
// Serves degrees and lengths alike: as slack at the angle limits, as the smallest valid length,
// and as the difference below which two values count as equal.
constexpr double tolerance = 1e-8;
constexpr double largest_angle = 360.0;
constexpr double smallest_offset = 0.0001;
constexpr double largest_offset = 999999.0;

// Both full turns are allowed, with slack for rounding: 360.000000001 passes, 360.1 doesn't.
bool angle_in_range(double degrees)
{
    return degrees <= largest_angle + tolerance && degrees >= -largest_angle - tolerance;
}

// Turns away zero and negative lengths as well as tiny ones.
bool length_valid(double length) { return length >= tolerance; }

}  // namespace

// ---- Edit Angular Line -------------------------------------------------------------------

CDialogEditAngularLine::CDialogEditAngularLine(QWidget* parent) : CLinePreviewDialog(parent)
{
    setWindowTitle("Edit Angular Line");
    auto* layout = new QGridLayout(this);
    angle_edit_ = new QLineEdit(this);
    angle_edit_->setObjectName("angle");
    length_edit_ = new QLineEdit(this);
    length_edit_->setObjectName("length");
    angle_up_ = arrow_button(this, Qt::UpArrow, "angle_up");
    angle_down_ = arrow_button(this, Qt::DownArrow, "angle_down");
    length_up_ = arrow_button(this, Qt::UpArrow, "length_up");
    length_down_ = arrow_button(this, Qt::DownArrow, "length_down");
    layout->addWidget(new QLabel("Angle", this), 0, 0);
    layout->addWidget(angle_edit_, 0, 1);
    layout->addWidget(angle_up_, 0, 2);
    layout->addWidget(angle_down_, 0, 3);
    auto* length_label = new QLabel("Length", this);
    length_label->setObjectName("length_label");
    layout->addWidget(length_label, 1, 0);
    layout->addWidget(length_edit_, 1, 1);
    layout->addWidget(length_up_, 1, 2);
    layout->addWidget(length_down_, 1, 3);

    // The preset directions around the square, in its reading order.
    struct Preset {
        int row, column;
        double degrees;
        const char* name;
    };
    // Row 0 is the top, so each button lies in the direction it sets: 90 above the centre, 0 to
    // its right. The centre cell 1, 1 has no preset and stays empty.
    static constexpr Preset presets[] = {
        {0, 0, 135, "preset_135"}, {0, 1, 90, "preset_90"},     {0, 2, 45, "preset_45"},   {1, 0, 180, "preset_180"},
        {1, 2, 0, "preset_0"},     {2, 0, -135, "preset_-135"}, {2, 1, -90, "preset_-90"}, {2, 2, -45, "preset_-45"}};
    auto* square = new QGridLayout;
    for (const Preset& preset : presets) {
        auto* button = new QPushButton(QString::number(preset.degrees) + QChar(0x00B0), this);
        button->setObjectName(preset.name);
        square->addWidget(button, preset.row, preset.column);
        // The lambda outlives the loop, so it captures the number by value.
        const double degrees = preset.degrees;
        connect(button, &QPushButton::clicked, this, [this, degrees] { OnPreset(degrees); });
    }
    layout->addLayout(square, 2, 0, 1, 4);

    update_ = new QPushButton("Update", this);
    update_->setObjectName("update");
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 4);

    watch(*angle_edit_);
    watch(*length_edit_);
    connect(angle_up_, &QToolButton::clicked, this, [this] { OnSpinAngle(1); });
    connect(angle_down_, &QToolButton::clicked, this, [this] { OnSpinAngle(-1); });
    connect(length_up_, &QToolButton::clicked, this, [this] { OnSpinLength(1); });
    connect(length_down_, &QToolButton::clicked, this, [this] { OnSpinLength(-1); });
    connect(update_, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Without a line both members are still 0, and a length of 0 fails length_valid, so OK stays
    // disabled until SetLine brings real values.
    load_controls();
    validate();
}

void CDialogEditAngularLine::SetLine(angular_line* line, bool editing)
{
    if (line == nullptr)
        return;
    line_ = line;
    editing_ = editing;
    infinite_ = line->is_Infinite();
    // The opening values are kept apart from the working ones, because put_back and forget_edits
    // need them after the user's edits.
    length_ = opening_length_ = line->get_Length();
    // The line holds radians, while the field and the members hold degrees: 1.5708 is shown as
    // about 90. apply and put_back convert back when they write.
    angle_ = opening_angle_ = line->get_Angle() * degrees_per_radian;
    changed_ = false;
    load_controls();
    // A new line shows its values at once.
    if (!editing_)
        apply();
    // Runs after changed_ was cleared, so Update starts disabled even though the values are valid.
    validate();
}

void CDialogEditAngularLine::load_controls()
{
    // Loading the fields is no change of the user's.
    handling_changes_ = false;
    angle_edit_->setText(value_text(angle_, true));
    if (infinite_) {
        // This text is no number. The field is disabled below, and exchange_from_controls and
        // validate check isEnabled before they read it; enabling it for an infinite line would
        // make the dialog refuse its own text.
        length_edit_->setText("Infinite");
    } else {
        length_edit_->setText(QString::asprintf("%g", length_));
    }
    length_edit_->setEnabled(!infinite_);
    length_up_->setEnabled(!infinite_);
    length_down_->setEnabled(!infinite_);
    // The label has no member, so it is found by the object name given in the constructor; the two
    // names must stay the same.
    if (auto* label = findChild<QLabel*>("length_label"))
        label->setEnabled(!infinite_);
    handling_changes_ = true;
}

// Reads both fields into locals and assigns the members only when both are valid. A good angle
// beside a bad length therefore leaves angle_ as it was.
bool CDialogEditAngularLine::exchange_from_controls()
{
    double angle = 0.0;
    if (!number_in(*angle_edit_, angle) || !angle_in_range(angle))
        return false;
    // Starts from the member so that an infinite line, whose field isn't read, keeps its length.
    double length = length_;
    if (length_edit_->isEnabled()) {
        if (!number_in(*length_edit_, length) || !length_valid(length))
            return false;
    }
    angle_ = angle;
    length_ = length;
    return true;
}

void CDialogEditAngularLine::validate()
{
    double angle = 0.0;
    const bool angle_number = number_in(*angle_edit_, angle);
    // The arrows need only a number, not one in range: at 400 OK is disabled, but the arrows still
    // work and can bring the angle back to the limit.
    angle_up_->setEnabled(angle_number);
    angle_down_->setEnabled(angle_number);
    const bool angle_ok = angle_number && angle_in_range(angle);
    // Stays true for an infinite line, where the angle alone decides about OK.
    bool length_ok = true;
    if (length_edit_->isEnabled()) {
        double length = 0.0;
        const bool length_number = number_in(*length_edit_, length);
        length_up_->setEnabled(length_number);
        length_down_->setEnabled(length_number);
        length_ok = length_number && length_valid(length);
    }
    ok_->setEnabled(angle_ok && length_ok);
    // OK accepts untouched values, while Update also needs a change to show.
    update_->setEnabled(angle_ok && length_ok && changed_);
}

// Writes the working values to the line and shows its placement. Does nothing without a line or a
// sketch plane, or when the line already has the values.
void CDialogEditAngularLine::apply()
{
    if (line_ == nullptr || line_->get_SketchPlane() == nullptr)
        return;
    const bool new_length = !infinite_ && std::fabs(length_ - line_->get_Length()) >= tolerance;
    // Compared in degrees, the unit of angle_, so the tolerance means the same here as in
    // put_back.
    const bool new_angle = std::fabs(angle_ - line_->get_Angle() * degrees_per_radian) >= tolerance;
    if (!new_length && !new_angle)
        return;
    // The length is written only when it differs, and never for an infinite line; the angle is
    // written in either case, which is harmless when only the length changed.
    if (new_length)
        line_->set_Length(length_);
    line_->set_Angle(angle_ * radians_per_degree);
    show_placement(*line_);
}

void CDialogEditAngularLine::put_back()
{
    if (line_ == nullptr)
        return;
    // Compares the line itself with the opening values, not the members, so edits that never
    // reached the line cause no write and no new placement.
    const bool moved = std::fabs(line_->get_Length() - opening_length_) >= tolerance ||
                       std::fabs(line_->get_Angle() * degrees_per_radian - opening_angle_) >= tolerance;
    if (!moved)
        return;
    if (!infinite_)
        line_->set_Length(opening_length_);
    line_->set_Angle(opening_angle_ * radians_per_degree);
    show_placement(*line_);
}

void CDialogEditAngularLine::OnSpinAngle(int steps)
{
    // The spin stops at a full turn either way.
    spin(
        *angle_edit_, steps, true,
        [](double& value) {
            if (value > largest_angle + tolerance)
                value = largest_angle;
            if (value < -largest_angle - tolerance)
                value = -largest_angle;
            return true;
        },
        angle_);
}

void CDialogEditAngularLine::OnSpinLength(int steps)
{
    // Keeps an infinite line's text out of the spin even when the handler is called directly and
    // not by its disabled arrow.
    if (!length_edit_->isEnabled())
        return;
    spin(
        *length_edit_, steps, false, [](double& value) { return length_valid(value); }, length_);
}

void CDialogEditAngularLine::OnPreset(double degrees)
{
    angle_ = degrees;
    // The field must follow the member: exchange_from_controls takes the angle from the field and
    // would otherwise bring the old one back over the preset.
    write_quietly(*angle_edit_, value_text(angle_, true));
    changed_ = true;
    OnUpdate();
}

// Resets only the members, so angle() and length() return the opening values afterwards; the line
// is put_back's concern.
void CDialogEditAngularLine::forget_edits()
{
    angle_ = opening_angle_;
    length_ = opening_length_;
}

// ---- Edit Offset Line -----------------------------------------------------------------------

CDialogEditOffsetLine::CDialogEditOffsetLine(QWidget* parent) : CLinePreviewDialog(parent)
{
    setWindowTitle("Edit Offset Line");
    auto* layout = new QGridLayout(this);
    offset_edit_ = new QLineEdit(this);
    offset_edit_->setObjectName("offset");
    offset_up_ = arrow_button(this, Qt::UpArrow, "offset_up");
    offset_down_ = arrow_button(this, Qt::DownArrow, "offset_down");
    layout->addWidget(new QLabel("Offset", this), 0, 0);
    layout->addWidget(offset_edit_, 0, 1);
    layout->addWidget(offset_up_, 0, 2);
    layout->addWidget(offset_down_, 0, 3);
    flip_button_ = new QPushButton("Flip", this);
    flip_button_->setObjectName("flip");
    update_ = new QPushButton("Update", this);
    update_->setObjectName("update");
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(flip_button_);
    buttons->addWidget(update_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 1, 0, 1, 4);

    watch(*offset_edit_);
    connect(offset_up_, &QToolButton::clicked, this, [this] { OnSpinOffset(1); });
    connect(offset_down_, &QToolButton::clicked, this, [this] { OnSpinOffset(-1); });
    connect(flip_button_, &QPushButton::clicked, this, [this] { OnFlip(); });
    connect(update_, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    validate();
}

// Splits the signed distance into a size and a side: -12.5 becomes offset_ 12.5 with flip_ set,
// and signed_distance joins them again. The field shows just the size.
void CDialogEditOffsetLine::SetLine(offset_line* line, bool editing)
{
    if (line == nullptr)
        return;
    line_ = line;
    editing_ = editing;
    opening_distance_ = line->get_Distance();
    flip_ = opening_distance_ < 0.0;
    offset_ = std::fabs(opening_distance_);
    write_quietly(*offset_edit_, value_text(offset_, false));
    changed_ = false;
    if (!editing_)
        apply();
    validate();
}

// Accepts 0.0001 to 999999, both included, and leaves offset_ alone otherwise. A typed minus sign
// fails here, since the side comes from flip_ and not from the text.
bool CDialogEditOffsetLine::exchange_from_controls()
{
    double value = 0.0;
    if (!number_in(*offset_edit_, value) || value < smallest_offset || value > largest_offset)
        return false;
    offset_ = value;
    return true;
}

void CDialogEditOffsetLine::validate()
{
    double value = 0.0;
    const bool number = number_in(*offset_edit_, value);
    offset_up_->setEnabled(number);
    offset_down_->setEnabled(number);
    const bool usable = number && value >= tolerance;
    // Flip needs a usable offset but no earlier change, because flipping is a change in itself.
    flip_button_->setEnabled(usable);
    ok_->setEnabled(usable);
    update_->setEnabled(usable && changed_);
}

void CDialogEditOffsetLine::apply()
{
    if (line_ == nullptr || line_->get_SketchPlane() == nullptr)
        return;
    // Compared with the sign, so a flip alone counts: 5 against -5 differs by 10 and is written.
    if (std::fabs(line_->get_Distance() - signed_distance()) < tolerance)
        return;
    line_->set_Distance(signed_distance());
    show_placement(*line_);
}

void CDialogEditOffsetLine::put_back()
{
    if (line_ == nullptr || std::fabs(line_->get_Distance() - opening_distance_) < tolerance)
        return;
    // The opening distance still has its sign, so this restores the side together with the size.
    line_->set_Distance(opening_distance_);
    show_placement(*line_);
}

void CDialogEditOffsetLine::OnSpinOffset(int steps)
{
    // The member follows at the next exchange, like a typed value.
    double spun = 0.0;
    // The spun value is dropped here, so offset_ changes only through the range check in
    // exchange_from_controls.
    spin(
        *offset_edit_, steps, false, [](double& value) { return value >= tolerance; }, spun);
}

void CDialogEditOffsetLine::OnFlip()
{
    flip_ = !flip_;
    // The field's text is the same on both sides, so nothing but this line records the flip as a
    // change.
    changed_ = true;
    OnUpdate();
}

// ---- the seam ----------------------------------------------------------------------------------

ConstructionLineDialogsOfWindows::ConstructionLineDialogsOfWindows(std::function<QWidget*()> parent, Runner run)
    : parent_(std::move(parent)), run_(std::move(run))
{
    // Filled here once so that the methods below can call run_ without testing it; calling an
    // empty std::function would throw.
    if (!run_)
        run_ = [](QDialog& dialog) { return dialog.exec(); };
}

construction_dialog_answer ConstructionLineDialogsOfWindows::edit_angular_line(angular_line& line, bool editing,
                                                                               double& length, double& angle_degrees)
{
    // The parent is asked for at each opening, not once at construction; without a parent function
    // the dialog has no parent.
    CDialogEditAngularLine dialog(parent_ ? parent_() : nullptr);
    dialog.SetLine(&line, editing);
    if (run_(dialog) != QDialog::Accepted)
        return construction_dialog_answer::cancelled;
    // Written only after Accepted, so a cancelled dialog leaves the caller's variables untouched.
    // The angle goes out in degrees, unlike the radians the line holds.
    length = dialog.length();
    angle_degrees = dialog.angle();
    return construction_dialog_answer::confirmed;
}

construction_dialog_answer ConstructionLineDialogsOfWindows::edit_offset_line(offset_line& line, bool editing,
                                                                              double& distance)
{
    CDialogEditOffsetLine dialog(parent_ ? parent_() : nullptr);
    dialog.SetLine(&line, editing);
    if (run_(dialog) != QDialog::Accepted)
        return construction_dialog_answer::cancelled;
    // Carries the side in its sign: an offset of 5 on the flipped side goes out as -5.
    distance = dialog.signed_distance();
    return construction_dialog_answer::confirmed;
}

// Has no output values, because the edited line itself carries the result to the caller.
construction_dialog_answer ConstructionLineDialogsOfWindows::edit_flange_offset_line(offset_line_bend_xy& line)
{
    CDialogEditOffsetLineBend dialog(parent_ ? parent_() : nullptr);
    dialog.SetLine(&line);
    return run_(dialog) == QDialog::Accepted ? construction_dialog_answer::confirmed
                                             : construction_dialog_answer::cancelled;
}

// Needs no line; projection changes only when the choice was accepted.
construction_dialog_answer ConstructionLineDialogsOfWindows::choose_edge_projection(int& projection)
{
    CDialogProjectEdge3D dialog(parent_ ? parent_() : nullptr);
    if (run_(dialog) != QDialog::Accepted)
        return construction_dialog_answer::cancelled;
    projection = dialog.GetChoice();
    return construction_dialog_answer::confirmed;
}

}  // namespace dialogs
