#include "dialogs/unfold/unfold_manual_page.h"

#include <QGridLayout>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page_rules.h"

namespace dialogs {

namespace {

constexpr const char* not_available = "Manual unfolding is not available in this version.";

}  // namespace

CUnfoldManualPage::CUnfoldManualPage(CUnfoldDialogSheet* sheet) : CUnfoldPage(sheet, unfold_page_manual)
{
    auto* notice = new QLabel(not_available, this);
    notice->setObjectName("not_available");
    notice->setWordWrap(true);
    Controls()->addWidget(notice, 0, 0, 1, 2);
    AddButton("Options...", "options", 1, 0, [this] { OnOptions(); });
    AddButton("Help...", "help", 1, 1, [this] { OnHelp(); });
}

void CUnfoldManualPage::InitPage() { SetMessage({}); }

void CUnfoldManualPage::OnSetActive()
{
    sheet_->UpdateCompensationLabel();
    if (sheet_->m_blnUserEvents)
        StartAfresh(*sheet_);
    sheet_->m_nMode = unfold_page_manual;
}

void CUnfoldManualPage::UpdateControls() { SetMessage({}); }

}  // namespace dialogs
