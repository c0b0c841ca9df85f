/*
 * Builds the page with the start-face prompt and the part name, and passes the user's actions on
 * to the sheet. The default name is kept in the sheet's settings, not here. Activating the page
 * resets the current unfold and puts the sheet into this page's mode.
 */
#include "dialogs/unfold/unfold_select_page.h"

#include <QGridLayout>
#include <QLineEdit>

#include "dialogs/shell/dialog_value.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "platform/services/string_table.h"

namespace dialogs {

CUnfoldSelectPage::CUnfoldSelectPage(CUnfoldDialogSheet* sheet) : CUnfoldPage(sheet, unfold_page_select)
{
    prompt_ = new ClickableLabel("Select start face", this, "prompt");
    // A click on the prompt reads the settings from the options again.
    prompt_->on_click = [this] { sheet_->LoadSettings(); };
    Controls()->addWidget(prompt_, 0, 0, 1, 3);
    auto* name_label = new ClickableLabel("Part name", this, "part_name_label");
    Controls()->addWidget(name_label, 1, 0);
    part_name_ = new QLineEdit(this);
    part_name_->setObjectName("part_name");
    Controls()->addWidget(part_name_, 1, 1, 1, 2);
    connect(part_name_, &QLineEdit::textChanged, this, [this] { OnPartNameChanged(); });
    AddButton("Set to default", "set_default", 2, 1, [this] { sheet_->SetDefaultPartName(); });
    AddButton("Change default...", "change_default", 2, 2, [this] { OnChangeDefault(); });
    AddButton("Options...", "options", 3, 1, [this] { OnOptions(); });
    AddButton("Help...", "help", 3, 2, [this] { OnHelp(); });
}

// Replaces the prompt text built into the constructor with the one from the string table.
void CUnfoldSelectPage::InitPage()
{
    prompt_->setText(QString::fromStdString(services::load_string(41519)));
    sheet_->UpdateDefaultPartName();
    SetMessage({});
}

void CUnfoldSelectPage::OnSetActive()
{
    sheet_->UpdateCompensationLabel();
    sheet_->m_nInteraction = interaction_select;
    sheet_->AnalyseStructure(false);
    sheet_->ResetUnfold();
    sheet_->SetPickFilter();
    // Written last, so the calls above run before this page's mode is set.
    sheet_->m_nMode = unfold_page_select;
}

std::string CUnfoldSelectPage::PartName() const { return part_name_->text().toStdString(); }

void CUnfoldSelectPage::SetPartName(const std::string& name) { part_name_->setText(QString::fromStdString(name)); }

void CUnfoldSelectPage::OnPartNameChanged()
{
    // QLineEdit emits textChanged for setText as well as for typing, so without this test
    // SetPartName would count as an edit by the user.
    if (!sheet_->m_blnUserEvents)
        return;
    sheet_->m_nInteraction = interaction_part_name;
    sheet_->UpdatePageControls();
}

void CUnfoldSelectPage::OnChangeDefault()
{
    sheet_->m_nInteraction = interaction_default_part_name;
    const auto name = ask_value_text(this, services::load_string(41533), sheet_->m_settings.m_strPartNameDefault);
    // Without an answer both the default and the part name stay as they were.
    if (!name)
        return;
    sheet_->m_settings.m_strPartNameDefault = *name;
    sheet_->SetDefaultPartName();
}

}  // namespace dialogs
