/*
 * Runs the automatic unfold page, where the thickness is shown but cannot be typed. The page keeps
 * no results itself: UpdateControls reads the sheet's input, analysis flag, message and thickness
 * and sets the controls from them. It must therefore run again whenever that state changes.
 */
#include "dialogs/unfold/unfold_automatic_page.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page_rules.h"
#include "platform/services/string_table.h"

namespace dialogs {

CUnfoldAutomaticPage::CUnfoldAutomaticPage(CUnfoldDialogSheet* sheet) : CUnfoldPage(sheet, unfold_page_automatic)
{
    structure_ = new ClickableLabel("", this, "structure");
    Controls()->addWidget(structure_, 0, 0, 1, 3);
    AddThicknessRow(1, true);
    unfold_ = AddButton("Unfold", "unfold", 2, 0, [this] { OnUnfold(); });
    ref_edge_ = AddButton("Ref. edge...", "ref_edge", 2, 1, [this] { OnReferenceEdge(*sheet_); });
    AddButton("Options...", "options", 3, 0, [this] { OnOptions(); });
    AddButton("Help...", "help", 3, 1, [this] { OnHelp(); });
}

void CUnfoldAutomaticPage::InitPage()
{
    ShowThickness(false);
    structure_->clear();
    SetMessage({});
    // The automatic unfold measures the thickness itself.
    thickness_label_->setEnabled(false);
    thickness_->setEnabled(false);
    spin_->setEnabled(false);
}

// Starts afresh only when m_blnUserEvents is set; the compensation label and the mode are brought
// up to date either way.
void CUnfoldAutomaticPage::OnSetActive()
{
    sheet_->UpdateCompensationLabel();
    if (sheet_->m_blnUserEvents)
        StartAfresh(*sheet_);
    sheet_->m_nMode = unfold_page_automatic;
}

void CUnfoldAutomaticPage::UpdateControls()
{
    const bool found = sheet_->HasInput() && sheet_->m_blnAnalysed;
    structure_->setText(found ? QString::fromStdString(services::load_string(41518)) : QString());
    if (found)
        ShowThickness(false);
    thickness_label_->setEnabled(false);
    thickness_->setEnabled(false);
    spin_->setEnabled(false);
    // The sheet's message appears only when there is input that has not been analysed; otherwise
    // the line is emptied, so an old message does not linger.
    SetMessage(sheet_->HasInput() && !sheet_->m_blnAnalysed ? sheet_->m_strMessage : std::string());
    // Compensation method 0 can run without a thickness; the others need a positive one.
    unfold_->setEnabled(found &&
                        (CUnfoldDialogSheet::CompensationMethod() == 0 || is_positive(sheet_->GetThickness())));
    // With a single edge there is nothing to choose between, so the button needs at least two.
    ref_edge_->setEnabled(found && sheet_->ReferenceEdgeCount() > 1);
}

bool CUnfoldAutomaticPage::ReferenceEdgeEnabled() const { return ref_edge_->isEnabled(); }

}  // namespace dialogs
