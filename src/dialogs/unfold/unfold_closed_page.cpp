/*
 * Runs the closed unfold page, where the user may have to supply the side and the thickness. The
 * state lives on the sheet: the buttons and the thickness field pass changes to it, and
 * UpdateControls derives the controls from its flags. Opening the snap point dialog depends on the
 * same flags.
 */
#include "dialogs/unfold/unfold_closed_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page_rules.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

namespace dialogs {

CUnfoldClosedPage::CUnfoldClosedPage(CUnfoldDialogSheet* sheet) : CUnfoldPage(sheet, unfold_page_closed)
{
    kind_ = new QLabel(this);
    kind_->setObjectName("kind");
    Controls()->addWidget(kind_, 0, 0, 1, 3);
    AddThicknessRow(1, false);
    // Qt sends textChanged for text set by code as well as for typing, so both reach
    // TakeTypedThickness.
    connect(thickness_, &QLineEdit::textChanged, this, [this] { TakeTypedThickness(); });
    unfold_ = AddButton("Unfold", "unfold", 2, 0, [this] { OnUnfold(); });
    flip_ = AddButton("Flip", "flip", 2, 1, [this] { OnFlip(); });
    snap_points_ = AddButton("Snap points...", "snap_points", 3, 0, [this] { ShowSnapPointsDialog(*sheet_); });
    show_snap_points_ = new QCheckBox("Show snap points", this);
    show_snap_points_->setObjectName("show_snap_points");
    connect(show_snap_points_, &QCheckBox::clicked, this, [this] { OnShowSnapPoints(); });
    Controls()->addWidget(show_snap_points_, 3, 1, 1, 2);
    AddButton("Options...", "options", 4, 0, [this] { OnOptions(); });
    AddButton("Help...", "help", 4, 1, [this] { OnHelp(); });
}

void CUnfoldClosedPage::InitPage()
{
    ShowThickness(false);
    kind_->clear();
    SetMessage({});
}

void CUnfoldClosedPage::OnSetActive()
{
    sheet_->UpdateCompensationLabel();
    if (sheet_->m_blnUserEvents)
        StartAfresh(*sheet_);
    sheet_->m_nMode = unfold_page_closed;
}

// Marks the sheet as being in a flip while the direction changes, then puts back the interaction
// that was under way. The sheet must keep its own value afterwards, hence the save and restore
// around the call.
void CUnfoldClosedPage::OnFlip()
{
    const int saved = sheet_->m_nInteraction;
    sheet_->m_nInteraction = interaction_flip;
    sheet_->FlipDirection();
    sheet_->m_nInteraction = saved;
}

bool CUnfoldClosedPage::FlipEnabled() const { return flip_->isEnabled(); }

// Toggles the sheet's flag first, because UpdateControls takes both the check mark and the state
// of "Snap points..." from it.
void CUnfoldClosedPage::OnShowSnapPoints()
{
    sheet_->m_blnShowSnapPoints = !sheet_->m_blnShowSnapPoints;
    sheet_->UpdatePageControls();
    if (sheet_->Host() != nullptr)
        sheet_->Host()->RedrawViews();
}

void CUnfoldClosedPage::UpdateControls()
{
    const bool inputs = sheet_->HasInput() && sheet_->m_blnStartFaceSet && sheet_->m_blnClosedReady;
    const bool found = inputs && sheet_->m_blnAnalysed;
    // A start face without its other skin: the user gives side and thickness.
    const bool needs_direction = sheet_->Service().NeedsDirection();
    const bool compensation = CUnfoldDialogSheet::CompensationMethod() != 0;
    kind_->setText(found ? QString::fromStdString(sheet_->m_strStartFaceKind) : QString());
    // The field is refreshed only when no direction is needed; otherwise it would overwrite the
    // thickness the user is typing.
    if (found && !needs_direction)
        ShowThickness(false);
    // Side and thickness can be changed only when the face needs them and compensation makes use
    // of them. With compensation method 0 the field, its label and Flip stay disabled even if a
    // direction is needed.
    const bool editable = found && needs_direction && compensation;
    std::string text = thickness_->text().toStdString();
    thickness_label_->setEnabled(editable);
    thickness_->setEnabled(editable);
    flip_->setEnabled(editable);
    spin_->setEnabled(editable && services::is_number_text(text));
    // Some text must stand in the field even without compensation; with compensation the sheet's
    // thickness must also be positive. An empty field therefore disables Unfold in both cases.
    unfold_->setEnabled(found && !thickness_->text().isEmpty() &&
                        (is_positive(sheet_->GetThickness()) || !compensation));
    show_snap_points_->setEnabled(found);
    // Setting the mark from code sends no clicked signal, so this does not run OnShowSnapPoints
    // and toggle the flag back.
    show_snap_points_->setChecked(sheet_->m_blnShowSnapPoints);
    snap_points_->setEnabled(found && sheet_->m_blnShowSnapPoints);
    SetMessage(inputs && !sheet_->m_blnAnalysed ? sheet_->m_strMessage : std::string());
}

}  // namespace dialogs
