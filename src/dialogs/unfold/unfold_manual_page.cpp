/*
 * Turns clicks on the manual unfold controls into calls on the sheet, which holds the walk, the
 * thickness and the interaction mode. The page itself keeps two mode flags, and SwitchMode brings
 * flags, buttons and sheet into step. UpdateControls goes the other way: it reads the sheet and
 * its manual set and derives texts and enabled states from them, so the page shows a change to the
 * walk once it has run.
 */
#include "dialogs/unfold/unfold_manual_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/dialog_bend_lines_settings.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page_rules.h"
#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace dialogs {

CUnfoldManualPage::CUnfoldManualPage(CUnfoldDialogSheet* sheet) : CUnfoldPage(sheet, unfold_page_manual)
{
    kind_ = new QLabel(this);
    kind_->setObjectName("kind");
    Controls()->addWidget(kind_, 0, 0, 1, 3);
    AddThicknessRow(1, false);
    // AddThicknessRow must have run, as it creates the field. textChanged also fires when code
    // sets the text, so TakeTypedThickness itself ignores changes made with user events off.
    connect(thickness_, &QLineEdit::textChanged, this, [this] { TakeTypedThickness(); });
    add_ = AddButton("Add>>", "add", 2, 0, [this] { ToggleAdd(); });
    remove_ = AddButton("Remove>>", "remove", 2, 1, [this] { ToggleRemove(); });
    // A checkable button flips its own state on a click, and SwitchMode then sets it from the
    // flags. The handlers listen to clicked, so setChecked does not call them again.
    add_->setCheckable(true);
    remove_->setCheckable(true);
    flip_ = AddButton("Flip", "flip", 3, 0, [this] { sheet_->FlipDirection(); });
    unfold_ = AddButton("Unfold", "unfold", 3, 1, [this] { OnUnfold(); });
    bend_lines_ = AddButton("Bend Lines...", "bend_lines", 4, 0, [this] {
        CDialogBendLinesSettings dialog(*sheet_, this);
        dialog.exec();
    });
    ref_edge_ = AddButton("Ref. edge...", "ref_edge", 4, 1, [this] { OnReferenceEdge(*sheet_); });
    show_all_ = new QCheckBox("Show all connections", this);
    show_all_->setObjectName("show_all_connections");
    connect(show_all_, &QCheckBox::clicked, this, [this] { OnShowAllConnections(); });
    Controls()->addWidget(show_all_, 5, 0, 1, 3);
    AddButton("Options...", "options", 6, 0, [this] { OnOptions(); });
    AddButton("Help...", "help", 6, 1, [this] { OnHelp(); });
}

// Resets the page's own buttons and flags. The sheet's interaction and pickable faces stay as they
// are, whereas SwitchMode resets those too when it turns a mode off.
void CUnfoldManualPage::ClearModes()
{
    add_->setChecked(false);
    remove_->setChecked(false);
    add_mode_ = false;
    remove_mode_ = false;
}

void CUnfoldManualPage::InitPage()
{
    kind_->clear();
    ShowThickness(true);
    ClearModes();
    SetMessage({});
}

void CUnfoldManualPage::OnSetActive()
{
    sheet_->UpdateCompensationLabel();
    ClearModes();
    if (sheet_->m_blnUserEvents) {
        if (sheet_->ConvertToManual())
            ToggleAdd();
        else
            StartAfresh(*sheet_);
    }
    sheet_->m_nMode = unfold_page_manual;
    // A part with faces to pick starts in Add mode.
    if (sheet_->m_blnUserEvents && collect_active_part_faces(false).count() > 0)
        ToggleAdd();
}

void CUnfoldManualPage::ToggleAdd() { SwitchMode(true, !add_mode_); }

void CUnfoldManualPage::ToggleRemove() { SwitchMode(false, !remove_mode_); }

// Turning one mode on turns the other off: with Remove on, a call with add and on both true leaves
// add_mode_ true and remove_mode_ false. Turning either off clears both flags and the pickable
// faces.
void CUnfoldManualPage::SwitchMode(bool add, bool on)
{
    // At most one mode is on; the buttons show which.
    add_mode_ = add && on;
    remove_mode_ = !add && on;
    add_->setChecked(add_mode_);
    remove_->setChecked(remove_mode_);
    if (on) {
        sheet_->m_nInteraction = add ? interaction_manual_add : interaction_manual_remove;
        sheet_->ShowPickableFaces(add);
    } else {
        sheet_->m_nInteraction = interaction_none;
        sheet_->ClearPickableFaces();
    }
}

void CUnfoldManualPage::OnShowAllConnections()
{
    const services::WaitCursor waiting;
    // The Add or Remove interaction is put aside while the active face is added again, and
    // restored below.
    const int saved = sheet_->m_nInteraction;
    sheet_->m_nInteraction = interaction_show_connections;
    // The setting is flipped rather than read from the check box, which shows its opposite: a
    // filter going from true to false leaves the box checked. The service gets the new value
    // before the face is added again.
    sheet_->m_settings.m_blnManualAddFilter = !sheet_->m_settings.m_blnManualAddFilter;
    sheet_->Service().SetManualAddFilter(sheet_->m_settings.m_blnManualAddFilter);
    // Stepping to the active face again offers its neighbours under the new rule.
    if (const unfold_workflow::GeManualUnfold* set = sheet_->Service().GetManualSet())
        if (FACE* active = set->GetActiveFace())
            sheet_->AddManualFace(active);
    sheet_->m_nInteraction = saved;
    show_all_->setChecked(!sheet_->m_settings.m_blnManualAddFilter);
}

bool CUnfoldManualPage::FlipEnabled() const { return flip_->isEnabled(); }

bool CUnfoldManualPage::ReferenceEdgeEnabled() const { return ref_edge_->isEnabled(); }

void CUnfoldManualPage::UpdateControls()
{
    const unfold_workflow::GeManualUnfold* set = sheet_->Service().GetManualSet();
    const bool walking = set != nullptr && set->GetStepCount() > 0;
    const bool compensation = CUnfoldDialogSheet::CompensationMethod() != 0;
    kind_->setText(walking ? QString::fromStdString(unfold_workflow::GetFaceKindName(sheet_->m_nActiveFaceKind))
                           : QString());
    std::string text = thickness_->text().toStdString();
    thickness_label_->setEnabled(walking && compensation);
    thickness_->setEnabled(walking && compensation);
    // StepThickness ignores a field without a number, so the arrows are disabled for it.
    spin_->setEnabled(walking && compensation && services::is_number_text(text));
    remove_->setEnabled(walking);
    flip_->setEnabled(walking && compensation && sheet_->Service().GetDirection() != 0);
    // Without a compensation method the walk alone is enough; with one the thickness must be
    // positive too. Thickness 0 therefore disables Unfold under method 1 but not under method 0.
    unfold_->setEnabled(walking && (!compensation || is_positive(sheet_->GetThickness())));
    bend_lines_->setEnabled(walking);
    ref_edge_->setEnabled(walking && sheet_->ReferenceEdgeCount() > 1);
    show_all_->setChecked(!sheet_->m_settings.m_blnManualAddFilter);
    SetMessage(sheet_->m_strMessage);
}

}  // namespace dialogs
