/*
 * Moves a target by an offset typed as Delta X and Delta Y or as length and angle, in a dialog
 * that stays open between moves. first_ and second_ hold the offset and mode_ says which form they
 * are in, so the three must change together. The setters and the form buttons write the members
 * and then call load_controls(), while Apply reads the texts back first. MoveObjectPanelOfWindows
 * creates the dialog when first needed and passes the tool's calls on to it.
 */
#include "dialogs/features/dialog_move_object.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "options/options_holder.h"
#include "platform/services/number_text.h"
#include "tools/move_constraints.h"
#include "tools/move_object_target.h"

namespace dialogs {

namespace {

// A value rounded as the options show it: formatted, then read back.
double rounded(double value, bool angle) { return std::atof(COptionsHolder::FormatValue(value, angle, true).c_str()); }

// %g keeps six significant digits and drops trailing zeros: 10.0 shows as 10 and 12.3456789 as
// 12.3457.
QString g_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

CDialogMoveObject::CDialogMoveObject(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Move object");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Move object", this);
    auto* grid = new QGridLayout(group);
    rectangular_ = new QRadioButton("Rectangular", group);
    polar_ = new QRadioButton("Polar", group);
    grid->addWidget(rectangular_, 0, 0);
    grid->addWidget(polar_, 0, 1);
    first_caption_ = new QLabel(group);
    second_caption_ = new QLabel(group);
    first_edit_ = new QLineEdit(group);
    first_edit_->setObjectName("first");
    second_edit_ = new QLineEdit(group);
    second_edit_->setObjectName("second");
    grid->addWidget(first_caption_, 1, 0);
    grid->addWidget(first_edit_, 1, 1);
    grid->addWidget(second_caption_, 2, 0);
    grid->addWidget(second_edit_, 2, 1);
    for (int which = 0; which < 2; ++which) {
        auto* up = new QToolButton(group);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(group);
        down->setArrowType(Qt::DownArrow);
        grid->addWidget(up, 1 + which, 2);
        grid->addWidget(down, 1 + which, 3);
        // Up passes -1 because OnSpin subtracts delta times the step.
        connect(up, &QToolButton::clicked, this, [this, which] { OnSpin(which, -1); });
        connect(down, &QToolButton::clicked, this, [this, which] { OnSpin(which, 1); });
    }
    grid->addWidget(new QLabel("Resolution", group), 3, 0);
    resolution_ = new QComboBox(group);
    resolution_->setEditable(true);
    resolution_->addItems({"100", "10", "5", "1", "0.5", "0.1", "0.01", "0.001"});
    resolution_->setEditText("1");
    grid->addWidget(resolution_, 3, 1);
    layout->addWidget(group);
    auto* buttons = new QGridLayout;
    auto* apply = new QPushButton("Apply", this);
    // Enter in a field presses Apply, so a move can be repeated from the keyboard without the
    // dialog closing.
    apply->setDefault(true);
    auto* exit = new QPushButton("Exit", this);
    buttons->addWidget(apply, 0, 0);
    buttons->addWidget(exit, 0, 1);
    layout->addLayout(buttons);

    // clicked fires for the user but not for setChecked(), so load_controls() can set the radio
    // buttons without starting a conversion.
    connect(rectangular_, &QRadioButton::clicked, this, [this] { OnRectangular(); });
    connect(polar_, &QRadioButton::clicked, this, [this] { OnPolar(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(exit, &QPushButton::clicked, this, [this] { OnExit(); });
    load_controls();
}

void CDialogMoveObject::show_captions()
{
    first_caption_->setText(mode_ == polar ? "Length" : "Delta X");
    second_caption_->setText(mode_ == polar ? "Angle" : "Delta Y");
}

// Overwrites both texts from the members, so anything typed but not yet read is lost. Callers that
// want to keep it run read_controls() first.
void CDialogMoveObject::load_controls()
{
    rectangular_->setChecked(mode_ == rectangular);
    polar_->setChecked(mode_ == polar);
    first_edit_->setText(g_text(first_));
    second_edit_->setText(g_text(second_));
    show_captions();
}

bool CDialogMoveObject::read_controls()
{
    // Both texts are parsed into locals so that the members change together or not at all: with 5
    // and abc, first_ keeps its old value.
    double first = first_, second = second_;
    if (!services::parse_double(first_edit_->text().toStdString(), first) ||
        !services::parse_double(second_edit_->text().toStdString(), second))
        return false;
    first_ = first;
    second_ = second;
    return true;
}

void CDialogMoveObject::SetRectangular(double dx, double dy)
{
    mode_ = rectangular;
    first_ = dx;
    second_ = dy;
    load_controls();
}

void CDialogMoveObject::SetPolar(double length, double angle)
{
    mode_ = polar;
    first_ = length;
    second_ = angle;
    load_controls();
}

void CDialogMoveObject::SetPolarAngle(double angle)
{
    // Keeps a length the user has typed, as the drag supplies just the angle: 25 typed as the
    // length stays 25 when the angle becomes 45. If a text is not a number, the earlier length
    // stays.
    read_controls();
    mode_ = polar;
    second_ = angle;
    load_controls();
    polar_->setFocus();
}

void CDialogMoveObject::OnApply()
{
    // A value that is not a number moves nothing.
    if (!read_controls() || target_ == nullptr)
        return;
    // The same two members mean length and angle or the two deltas, so mode_ has to pick the call.
    if (mode_ == polar)
        target_->ApplyPolarMove(first_, second_);
    else
        target_->ApplyMove(first_, second_);
}

void CDialogMoveObject::OnExit()
{
    // The target ends its move first. The dialog is then hidden, not destroyed, so its values and
    // resolution are there the next time it is shown.
    if (target_ != nullptr)
        target_->Exit();
    hide();
}

void CDialogMoveObject::OnRectangular()
{
    // The form is already the chosen one, so converting would treat deltas as a length and an
    // angle. The members are just shown again.
    if (mode_ == rectangular) {
        load_controls();
        return;
    }
    // The result is not needed: if a text is not a number, the last good pair is converted
    // instead.
    read_controls();
    const move_constraints::PlaneOffset offset = move_constraints::to_rectangular({first_, second_});
    mode_ = rectangular;
    // Rounding drops the tiny remainders of the trigonometry, which %g would otherwise show as
    // something like 6.1e-16.
    first_ = rounded(offset.dx, false);
    second_ = rounded(offset.dy, false);
    load_controls();
}

void CDialogMoveObject::OnPolar()
{
    if (mode_ == polar) {
        load_controls();
        return;
    }
    read_controls();
    const move_constraints::PolarOffset offset = move_constraints::to_polar({first_, second_});
    mode_ = polar;
    // An exact zero length is kept as it is, without the trip through text.
    first_ = offset.length == 0.0 ? 0.0 : rounded(offset.length, false);
    second_ = rounded(offset.angle_degrees, true);
    load_controls();
}

void CDialogMoveObject::OnSpin(int which, int delta)
{
    QLineEdit* edit = which == 0 ? first_edit_ : second_edit_;
    double value = 0.0;
    if (!services::parse_double(edit->text().toStdString(), value))
        return;
    const double step = move_constraints::resolution_step(resolution_->currentText().toStdString());
    // Up from 10 with a resolution of 0.5 gives 10 - (-1 * 0.5) = 10.5.
    value -= delta * step;
    (which == 0 ? first_ : second_) = value;
    // Just this field is rewritten, so text being typed in the other one survives the step.
    edit->setText(g_text(value));
}

MoveObjectPanelOfWindows::MoveObjectPanelOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

MoveObjectPanelOfWindows::~MoveObjectPanelOfWindows() { delete dialog_.data(); }

CDialogMoveObject& MoveObjectPanelOfWindows::dialog()
{
    // The pointer turns null when the parent deletes the dialog, so the next call builds a new one
    // with the starting values and no target.
    if (!dialog_) {
        dialog_ = new CDialogMoveObject(parent_ ? parent_() : nullptr);
        dialog_->setModal(false);
    }
    return *dialog_;
}

void MoveObjectPanelOfWindows::show(MoveObjectTarget* target)
{
    // The target is set before the dialog appears, so Apply and Exit act on the current tool from
    // the start.
    dialog().set_target(target);
    dialog().show();
}

void MoveObjectPanelOfWindows::hide()
{
    // Tests the pointer instead of calling dialog(), which would create a dialog just to hide it.
    if (dialog_)
        dialog_->hide();
}

// Creates the dialog if there is none yet but does not show it; the values wait in it until
// show().
void MoveObjectPanelOfWindows::set_delta(double dx, double dy) { dialog().SetRectangular(dx, dy); }

void MoveObjectPanelOfWindows::set_polar(double length, double angle_degrees)
{
    dialog().SetPolar(length, angle_degrees);
}

void MoveObjectPanelOfWindows::set_polar_angle(double angle_degrees) { dialog().SetPolarAngle(angle_degrees); }

// Gives the raw text of an editable list, so the caller must be ready for something that is not a
// number.
std::string MoveObjectPanelOfWindows::resolution() { return dialog().resolution().currentText().toStdString(); }

}  // namespace dialogs
