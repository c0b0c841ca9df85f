/*
 * Default page behaviour: activation writes the members to the controls, leaving reads them back,
 * and Apply runs the page's OK.
 */
#include "dialogs/options/options_page.h"

#include "dialogs/options/options_sheet_dialog.h"

namespace dialogs {

OptionsPage::OptionsPage(COptionsSheetDialog& sheet) : sheet_(sheet) {}

void OptionsPage::OnSetActive() { exchange_.ToControls(); }

// A false result makes the sheet return to this tab or abandon Apply.
bool OptionsPage::OnKillActive() { return exchange_.FromControls(); }

bool OptionsPage::OnApply() { return OnOK(); }

void OptionsPage::SetModified() { sheet_.SetModified(); }

void OptionsPage::SetModifiedAndRedraw()
{
    SetModified();
    update();
}

void OptionsPage::FinishOK()
{
    COptionsSheet& data = sheet_.Data();
    data.SaveWindowPosition(false);
    data.m_Compensation.RegenerateIfMethodChanged();
}

}  // namespace dialogs
