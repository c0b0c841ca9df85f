/*
 * Edits the closed unfold's snap settings directly in the sheet's m_settings, with a copy taken at
 * opening as the way back. A spin arrow only rewrites its field's text; the resulting textChanged
 * runs the matching OnChange method, which checks the number, stores it and calls
 * ApplyToClosedFace. Typed and stepped values thus pass the same checks. OK needs no code of its
 * own because the settings are already in place, while reject copies the old ones back and applies
 * them once more.
 */
#include "dialogs/unfold/dialog_snap_points.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace dialogs {

namespace {

using unfold_workflow::snap_end;
using unfold_workflow::snap_mid;
using unfold_workflow::snap_on_curve;
using unfold_workflow::snap_on_face;
using unfold_workflow::snap_quadrant;

QString int_text(int value) { return QString::fromStdString(services::format_int(value)); }

}  // namespace

// The copy in opened_ is taken before any control exists, and the controls are filled from it.
// Field texts are set before their signals are connected, and ready_ turns true only at the end,
// so building the dialog stores and redraws nothing.
CDialogSnapPoints::CDialogSnapPoints(CUnfoldDialogSheet& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), opened_(sheet.m_settings)
{
    setWindowTitle("Snap Points");
    setWindowIcon(QApplication::windowIcon());
    const UnfoldSheetSettings& s = opened_;
    const int mode = s.m_nClosedCurOsnapMode;
    auto* grid = new QGridLayout(this);

    auto* types = new QGroupBox("Types", this);
    auto* type_grid = new QGridLayout(types);
    // Makes one check box for a single bit of the mode. It listens to clicked, which Qt sends for
    // the user's clicks but not for setChecked, so setting the box from code does not come back as
    // a change.
    const auto add_kind = [&](const char* text, const char* name, int kind, int row) {
        auto* box = new QCheckBox(text, types);
        box->setObjectName(name);
        box->setChecked((mode & kind) != 0);
        connect(box, &QCheckBox::clicked, this, [this, kind](bool checked) { OnKind(kind, checked); });
        type_grid->addWidget(box, row, 0);
        return box;
    };
    end_ = add_kind("End", "end", snap_end, 0);
    mid_ = add_kind("Mid", "mid", snap_mid, 1);
    quadrant_ = add_kind("Qua", "quadrant", snap_quadrant, 2);
    on_curve_ = add_kind("On Curve", "on_curve", snap_on_curve, 3);
    on_face_ = add_kind("On Face", "on_face", snap_on_face, 4);
    // Puts a count field and its arrows on the row of the check box they belong to, hence rows 2
    // to 4. The arrows are handed back through the reference because the return value is already
    // the field.
    const auto add_count = [&](int row, int value, const char* name, SpinArrows*& spin) {
        auto* edit = new QLineEdit(int_text(value), types);
        edit->setObjectName(name);
        spin = new SpinArrows(types);
        spin->setObjectName(QString(name) + "_spin");
        type_grid->addWidget(edit, row, 1);
        type_grid->addWidget(spin, row, 2);
        return edit;
    };
    quadrant_count_ = add_count(2, s.m_nClosedNbOsnapPointsQua, "quadrant_count", quadrant_spin_);
    on_curve_count_ = add_count(3, s.m_nClosedNbOsnapPointsOnCurve, "on_curve_count", on_curve_spin_);
    on_face_count_ = add_count(4, s.m_nClosedNbOsnapPointsOnFace, "on_face_count", on_face_spin_);
    connect(quadrant_count_, &QLineEdit::textChanged, this, [this] { OnChangeQuadrant(); });
    connect(on_curve_count_, &QLineEdit::textChanged, this, [this] { OnChangeOnCurve(); });
    connect(on_face_count_, &QLineEdit::textChanged, this, [this] { OnChangeOnFace(); });
    quadrant_spin_->on_step = [this](int direction) { StepQuadrant(direction); };
    on_curve_spin_->on_step = [this](int direction) { StepOnCurve(direction); };
    on_face_spin_->on_step = [this](int direction) { StepOnFace(direction); };
    grid->addWidget(types, 0, 0);

    bend_lines_ = new QGroupBox("Bend Lines Settings", this);
    bend_lines_->setObjectName("bend_lines");
    auto* bend_grid = new QGridLayout(bend_lines_);
    show_bend_lines_ = new QCheckBox("Show Bend Lines", bend_lines_);
    show_bend_lines_->setObjectName("show_bend_lines");
    show_bend_lines_->setChecked(s.m_blnClosedShowBendLines);
    connect(show_bend_lines_, &QCheckBox::clicked, this, [this] { OnShowBendLines(); });
    bend_grid->addWidget(show_bend_lines_, 0, 0, 1, 3);
    tolerance_label_ = new ClickableLabel("Tolerance", bend_lines_, "tolerance_label");
    tolerance_label_->on_click = [this] { OnToleranceLabel(); };
    tolerance_ =
        new QLineEdit(QString::fromStdString(services::c_format("%.8g", s.m_dblManualBendLinesTol)), bend_lines_);
    tolerance_->setObjectName("tolerance");
    tolerance_spin_ = new SpinArrows(bend_lines_);
    tolerance_spin_->setObjectName("tolerance_spin");
    tolerance_spin_->on_step = [this](int direction) { StepTolerance(direction); };
    connect(tolerance_, &QLineEdit::textChanged, this, [this] { OnChangeTolerance(); });
    bend_grid->addWidget(tolerance_label_, 1, 0);
    bend_grid->addWidget(tolerance_, 1, 1);
    bend_grid->addWidget(tolerance_spin_, 1, 2);
    grid->addWidget(bend_lines_, 1, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0);
    EnableControls();
    ready_ = true;
}

// Follows the boxes' checked state, so it must run after a box has changed. Counts depend on their
// own kind; the bend line group depends on On Face, and the tolerance on both On Face and Show
// Bend Lines. With On Face off, the tolerance stays disabled even if Show Bend Lines is still
// checked.
void CDialogSnapPoints::EnableControls()
{
    quadrant_count_->setEnabled(quadrant_->isChecked());
    quadrant_spin_->setEnabled(quadrant_->isChecked());
    on_curve_count_->setEnabled(on_curve_->isChecked());
    on_curve_spin_->setEnabled(on_curve_->isChecked());
    const bool on_face = on_face_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{on_face_count_, on_face_spin_, bend_lines_, show_bend_lines_})
        w->setEnabled(on_face);
    const bool tolerance = on_face && show_bend_lines_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{tolerance_label_, tolerance_, tolerance_spin_})
        w->setEnabled(tolerance);
}

// Called after a setting has been written, since it passes on whatever the sheet holds at that
// moment. The sheet may have no host, in which case the settings still go through and only the
// redraw is left out.
void CDialogSnapPoints::ApplyToClosedFace()
{
    sheet_.ApplyClosedSettings();
    if (sheet_.Host() != nullptr)
        sheet_.Host()->RedrawViews();
}

void CDialogSnapPoints::OnKind(int kind, bool checked)
{
    if (!ready_)
        return;
    int& mode = sheet_.m_settings.m_nClosedCurOsnapMode;
    // Changes one bit and leaves the other kinds alone: mode 5 with kind 16 checked becomes 21,
    // and mode 5 with kind 4 cleared becomes 1.
    mode = checked ? (mode | kind) : (mode & ~kind);
    EnableControls();
    ApplyToClosedFace();
}

void CDialogSnapPoints::OnShowBendLines()
{
    if (!ready_)
        return;
    bool& show = sheet_.m_settings.m_blnClosedShowBendLines;
    // The setting is what gets toggled, and the box is then made to match it, so the two agree
    // whatever state the click left the box in.
    show = !show;
    show_bend_lines_->setChecked(show);
    EnableControls();
    ApplyToClosedFace();
}

void CDialogSnapPoints::OnChangeQuadrant()
{
    const std::string text = quadrant_count_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    // Quadrant points divide a full turn in quarters and more.
    const int value = services::c_atoi(text);
    // Refused values are ignored without a message, and the sheet keeps the last good count. This
    // lets a number be typed digit by digit: on the way to 16, the "1" is passed over and only 16
    // is stored. 12 is taken; 3 and 10 are not.
    if (value <= 3 || value % 4 != 0)
        return;
    sheet_.m_settings.m_nClosedNbOsnapPointsQua = value;
    ApplyToClosedFace();
}

void CDialogSnapPoints::OnChangeOnCurve()
{
    const std::string text = on_curve_count_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    const int value = services::c_atoi(text);
    // At least two points are needed on a curve; a smaller count leaves the stored one as it was.
    if (value <= 1)
        return;
    sheet_.m_settings.m_nClosedNbOsnapPointsOnCurve = value;
    ApplyToClosedFace();
}

void CDialogSnapPoints::OnChangeOnFace()
{
    const std::string text = on_face_count_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    const int value = services::c_atoi(text);
    // The least count here is 3, the same floor that StepOnFace keeps.
    if (value <= 2)
        return;
    sheet_.m_settings.m_nClosedNbOsnapPointsOnFace = value;
    ApplyToClosedFace();
}

void CDialogSnapPoints::OnChangeTolerance()
{
    const std::string text = tolerance_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    const double value = services::c_atof(text);
    // Zero, negative values and anything under 1e-8 are not stored, so the tolerance in the
    // settings stays at the last usable one while the field is being edited.
    if (value <= 0.0 || std::fabs(value) < 1e-8)
        return;
    sheet_.m_settings.m_dblManualBendLinesTol = value;
    ApplyToClosedFace();
}

void CDialogSnapPoints::StepQuadrant(int direction)
{
    const std::string text = quadrant_count_->text().toStdString();
    if (text.empty())
        return;
    // Moves by four and then rounds down to a multiple of four, so a count typed in between falls
    // back into line. From 10 one step up gives 14, then 12; one step down gives 6, then 4. The
    // floor of 4 keeps the result acceptable to OnChangeQuadrant, which stores it when the text
    // changes.
    const int value = std::max(4, services::c_atoi(text) + 4 * direction);
    quadrant_count_->setText(int_text(value - value % 4));
}

void CDialogSnapPoints::StepOnCurve(int direction)
{
    const std::string text = on_curve_count_->text().toStdString();
    // The floor of 2 matches what OnChangeOnCurve accepts, so a step down from 2 leaves the text
    // as it is. An empty field is not stepped, as there is no number to start from.
    if (!text.empty())
        on_curve_count_->setText(int_text(std::max(2, services::c_atoi(text) + direction)));
}

void CDialogSnapPoints::StepOnFace(int direction)
{
    const std::string text = on_face_count_->text().toStdString();
    if (!text.empty())
        on_face_count_->setText(int_text(std::max(3, services::c_atoi(text) + direction)));
}

void CDialogSnapPoints::StepTolerance(int direction)
{
    const std::string text = tolerance_->text().toStdString();
    if (text.empty())
        return;
    // Starts from the text in the field, not from the stored tolerance, so a step continues from
    // what the user sees.
    double value = services::c_atof(text) + direction * sheet_.m_settings.m_dblManualBendLinesTolSnap;
    // Turns negative results and tiny remainders of floating-point subtraction into a plain 0, so
    // the field does not show something like 1e-17.
    if (value < 0.0 || std::fabs(value) < 1e-8)
        value = 0.0;
    tolerance_->setText(QString::fromStdString(COptionsHolder::HasGeneral()
                                                   ? COptionsHolder::FormatValue(value, false, true)
                                                   : services::format_number(value, 8, true)));
}

void CDialogSnapPoints::OnToleranceLabel()
{
    if (!ready_)
        return;
    double step = sheet_.m_settings.m_dblManualBendLinesTolSnap;
    // The question works on a local copy, so the sheet's step changes only when it is answered
    // with yes. Nothing is redrawn because the step matters only to the next StepTolerance.
    if (ask_spin_step(this, step))
        sheet_.m_settings.m_dblManualBendLinesTolSnap = step;
}

void CDialogSnapPoints::reject()
{
    // Puts back just the settings this dialog can change, leaving the rest of the sheet's settings
    // as they are now. A new setting edited here must be added to this list, or Cancel would keep
    // its changed value. The copying comes before ApplyToClosedFace so that the face gets the old
    // values.
    UnfoldSheetSettings& s = sheet_.m_settings;
    s.m_nClosedCurOsnapMode = opened_.m_nClosedCurOsnapMode;
    s.m_nClosedNbOsnapPointsQua = opened_.m_nClosedNbOsnapPointsQua;
    s.m_nClosedNbOsnapPointsOnCurve = opened_.m_nClosedNbOsnapPointsOnCurve;
    s.m_nClosedNbOsnapPointsOnFace = opened_.m_nClosedNbOsnapPointsOnFace;
    s.m_blnClosedShowBendLines = opened_.m_blnClosedShowBendLines;
    s.m_dblManualBendLinesTol = opened_.m_dblManualBendLinesTol;
    s.m_dblManualBendLinesTolSnap = opened_.m_dblManualBendLinesTolSnap;
    ApplyToClosedFace();
    QDialog::reject();
}

}  // namespace dialogs
