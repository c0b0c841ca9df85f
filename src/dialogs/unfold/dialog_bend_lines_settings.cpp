/*
 * Edits whether bend lines show, how many a face gets and their tolerance, applying each accepted
 * change at once instead of on OK. A handler stores the value in the sheet's settings, passes it
 * to the last face record of the manual unfold through ApplyToManualRecord, and redraws the views.
 * The arrows only rewrite the field text, whose change signal then runs the same path as typing.
 * OK therefore just closes, while Cancel writes back the values taken in the constructor, so a
 * setting added here needs its opening value saved there.
 */
#include "dialogs/unfold/dialog_bend_lines_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <string>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace dialogs {

// The sheet's settings and the last record can hold different values, so opening values are kept
// for both. Members are initialised in declaration order, so opened_number_ and opened_tolerance_
// must be declared before the record copies made from them.
CDialogBendLinesSettings::CDialogBendLinesSettings(CUnfoldDialogSheet& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), opened_show_(sheet.m_settings.m_blnManualShowBendLines),
      opened_number_(sheet.m_settings.m_nManualNbOfBendLines),
      opened_tolerance_(sheet.m_settings.m_dblManualBendLinesTol),
      opened_step_(sheet.m_settings.m_dblManualBendLinesTolSnap), opened_record_number_(opened_number_),
      opened_record_tolerance_(opened_tolerance_)
{
    // Stays empty without a record, so neither the PLANE nor the CONE case below applies.
    std::string kind;
    if (const unfold_workflow::GeUnfoldFace* record = LastRecord()) {
        opened_record_number_ = record->GetBendLineCount();
        opened_record_tolerance_ = record->GetTolerance();
        kind = record->GetKind();
    }
    setWindowTitle("Bend Lines Settings");
    setWindowIcon(QApplication::windowIcon());
    auto* grid = new QGridLayout(this);
    show_ = new QCheckBox("Show Bend Lines", this);
    show_->setObjectName("show_bend_lines");
    show_->setChecked(opened_show_);
    // Unlike toggled, clicked is not sent by setChecked, so OnShowBendLines can set the box
    // without calling itself again.
    connect(show_, &QCheckBox::clicked, this, [this] { OnShowBendLines(); });
    grid->addWidget(show_, 0, 0, 1, 3);
    number_label_ = new ClickableLabel("Number", this, "number_label");
    // The text is given before textChanged is connected, so filling the field does not count as an
    // edit.
    number_ = new QLineEdit(QString::fromStdString(services::format_int(opened_record_number_)), this);
    number_->setObjectName("number");
    number_spin_ = new SpinArrows(this);
    number_spin_->setObjectName("number_spin");
    number_spin_->on_step = [this](int direction) { StepNumber(direction); };
    connect(number_, &QLineEdit::textChanged, this, [this] { OnChangeNumber(); });
    grid->addWidget(number_label_, 1, 0);
    grid->addWidget(number_, 1, 1);
    grid->addWidget(number_spin_, 1, 2);
    tolerance_label_ = new ClickableLabel("Tolerance", this, "tolerance_label");
    tolerance_label_->on_click = [this] { OnToleranceLabel(); };
    tolerance_ =
        new QLineEdit(QString::fromStdString(services::format_number(opened_record_tolerance_, 8, true)), this);
    tolerance_->setObjectName("tolerance");
    tolerance_spin_ = new SpinArrows(this);
    tolerance_spin_->setObjectName("tolerance_spin");
    tolerance_spin_->on_step = [this](int direction) { StepTolerance(direction); };
    connect(tolerance_, &QLineEdit::textChanged, this, [this] { OnChangeTolerance(); });
    grid->addWidget(tolerance_label_, 2, 0);
    grid->addWidget(tolerance_, 2, 1);
    grid->addWidget(tolerance_spin_, 2, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 3);
    // Until this is set, the change handlers return without touching the settings or the record.
    ready_ = true;
    // A flat face has no bend lines to set; a cone's follow its rulings, so
    // only their number counts.
    EnableControls(opened_show_ && kind != "PLANE");
    if (opened_show_ && kind == "CONE")
        for (QWidget* control : std::initializer_list<QWidget*>{tolerance_label_, tolerance_, tolerance_spin_})
            control->setEnabled(false);
}

// Callers must test for null; without a record, changes reach only the sheet's settings.
unfold_workflow::GeUnfoldFace* CDialogBendLinesSettings::LastRecord() const
{
    unfold_workflow::GeManualUnfold* manual = sheet_.Service().GetManualSet();
    return manual != nullptr ? manual->GetLastFaceRecord() : nullptr;
}

void CDialogBendLinesSettings::EnableControls(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{number_label_, number_, number_spin_, tolerance_label_,
                                                            tolerance_, tolerance_spin_})
        control->setEnabled(on);
}

// A change of the bend lines is analysed again at once so the sheet draws
// the new ones; the records after it follow, since their first bend may
// hang on this one's last.
void CDialogBendLinesSettings::ApplyToManualRecord(const std::function<void(unfold_workflow::GeUnfoldFace&)>& change,
                                                   bool reanalyse)
{
    unfold_workflow::GeUnfoldFace* record = LastRecord();
    if (record == nullptr)
        return;
    change(*record);
    if (!reanalyse)
        return;
    // The changed record is analysed before those that build on it. The manual set cannot be null
    // here, because LastRecord found a record in it.
    record->Reanalyse();
    sheet_.CollectFaceMarks(false);
    sheet_.Service().GetManualSet()->ReanalyseFollowingRecords();
}

void CDialogBendLinesSettings::Redraw()
{
    if (sheet_.Host() != nullptr)
        sheet_.Host()->RedrawViews();
}

void CDialogBendLinesSettings::OnShowBendLines()
{
    if (!ready_)
        return;
    bool& show = sheet_.m_settings.m_blnManualShowBendLines;
    // Flips the stored flag rather than reading the box; both started from the same value, so they
    // stay in step.
    show = !show;
    ApplyToManualRecord([show](unfold_workflow::GeUnfoldFace& record) { record.SetShowBendLines(show); }, false);
    show_->setChecked(show);
    EnableControls(show);
    Redraw();
}

void CDialogBendLinesSettings::OnChangeNumber()
{
    const std::string text = number_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    // A face takes three bend lines or more; fewer are not stored.
    const int value = services::c_atoi(text);
    // While 12 is typed into an empty field, the passing 1 is ignored and the earlier count holds
    // until 12 arrives.
    if (value < minimum_bend_lines)
        return;
    sheet_.m_settings.m_nManualNbOfBendLines = value;
    ApplyToManualRecord([value](unfold_workflow::GeUnfoldFace& record) { record.SetBendLineCount(value, false); });
    Redraw();
}

void CDialogBendLinesSettings::StepNumber(int direction)
{
    const std::string text = number_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    // With a minimum of 3, stepping down from 3 gives 3 again; the text is unchanged, so
    // textChanged is not sent and nothing is analysed again.
    const int value = std::max(minimum_bend_lines, services::c_atoi(text) + direction);
    number_->setText(QString::fromStdString(services::format_int(value)));
}

void CDialogBendLinesSettings::OnChangeTolerance()
{
    const std::string text = tolerance_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    const double value = services::c_atof(text);
    // The 0 that appears on the way to typing 0.05 is not stored; the last tolerance stays in
    // force.
    if (std::fabs(value) < 1e-8)
        return;
    sheet_.m_settings.m_dblManualBendLinesTol = value;
    ApplyToManualRecord([value](unfold_workflow::GeUnfoldFace& record) { record.SetTolerance(value, true); });
    Redraw();
}

void CDialogBendLinesSettings::StepTolerance(int direction)
{
    const std::string text = tolerance_->text().toStdString();
    if (!ready_ || text.empty())
        return;
    // From 0.05 with a step of 0.1, a direction of -1 gives -0.05, which becomes 0.
    // OnChangeTolerance does not store that 0.
    double value = services::c_atof(text) + direction * sheet_.m_settings.m_dblManualBendLinesTolSnap;
    if (value < 0.0 && std::fabs(value) >= 1e-8)
        value = 0.0;
    tolerance_->setText(QString::fromStdString(services::c_format("%.8g", value)));
}

void CDialogBendLinesSettings::OnToleranceLabel()
{
    if (!ready_)
        return;
    double step = sheet_.m_settings.m_dblManualBendLinesTolSnap;
    if (!ask_spin_step(this, step))
        return;
    sheet_.m_settings.m_dblManualBendLinesTolSnap = step;
    // The step is an option of its own, stored at once.
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetUnfolder().SetUnfoldManualBendLinesTolSnap(step);
}

void CDialogBendLinesSettings::reject()
{
    UnfoldSheetSettings& settings = sheet_.m_settings;
    settings.m_blnManualShowBendLines = opened_show_;
    settings.m_nManualNbOfBendLines = opened_number_;
    settings.m_dblManualBendLinesTol = opened_tolerance_;
    // One call restores all three values, so the record is analysed once rather than once per
    // value. It acts on whichever record is last now, so the last record must not change while the
    // dialog is open.
    ApplyToManualRecord([this](unfold_workflow::GeUnfoldFace& record) {
        record.SetShowBendLines(opened_show_);
        record.SetBendLineCount(opened_record_number_, false);
        record.SetTolerance(opened_record_tolerance_, true);
    });
    // A changed step already went to the options, so undoing it means writing the old one there
    // too; an untouched step causes no write.
    if (settings.m_dblManualBendLinesTolSnap != opened_step_) {
        settings.m_dblManualBendLinesTolSnap = opened_step_;
        if (COptionsHolder::HasGeneral())
            COptionsHolder::GetUnfolder().SetUnfoldManualBendLinesTolSnap(opened_step_);
    }
    Redraw();
    QDialog::reject();
}

}  // namespace dialogs
