/*
 * Connects the reference dimension tool to its Qt dialog through an abstract port, so the tool
 * never handles the widget class itself. The factory makes a dialog, gives it the tool's link and
 * wraps it in a port that owns it. From then on the tool's calls pass straight through to the
 * dialog, while the dialog calls back through the link. The port holds no state besides the
 * dialog, and its destructor cuts the link before the dialog is deleted.
 */
#include "dialogs/dimensions/reference_dimension_dialog_port.h"

#include "dialogs/dimensions/dialog_reference_dimension.h"

namespace dialogs {

// The link is stored as a plain pointer, so the tool must outlive the port or destroy it first. An
// unset parent_ function is allowed and gives a dialog without a parent window.
std::unique_ptr<ReferenceDimensionDialogPort> ReferenceDimensionDialogOfWindows::make(ReferenceDimensionToolLink& tool)
{
    auto dialog = std::make_unique<CDialogReferenceDimension>(parent_ ? parent_() : nullptr);
    dialog->SetTool(&tool);
    return std::make_unique<ReferenceDimensionDialogPortOfDialog>(std::move(dialog));
}

// Takes over the dialog, which must not be null: the calls below dereference it unchecked.
ReferenceDimensionDialogPortOfDialog::ReferenceDimensionDialogPortOfDialog(
    std::unique_ptr<CDialogReferenceDimension> dialog)
    : dialog_(std::move(dialog))
{
}

// The body runs before the member is destroyed, so the link is already cut when the widget's own
// teardown begins.
ReferenceDimensionDialogPortOfDialog::~ReferenceDimensionDialogPortOfDialog()
{
    // The tool that owned the dialog is going: nothing may call it back.
    dialog_->SetTool(nullptr);
}

void ReferenceDimensionDialogPortOfDialog::show(bool visible) { dialog_->setVisible(visible); }
bool ReferenceDimensionDialogPortOfDialog::is_visible() const { return dialog_->isVisible(); }
void ReferenceDimensionDialogPortOfDialog::set_dimension(dimensions::reference_dimension* dimension)
{
    dialog_->SetDimension(dimension);
}
dimensions::reference_dimension* ReferenceDimensionDialogPortOfDialog::dimension() const
{
    return dialog_->CurrentDimension();
}
bool ReferenceDimensionDialogPortOfDialog::is_new() const { return dialog_->IsNewDimension(); }
// The caller decides through run_handler whether the switch also runs the dialog's reaction to
// "New" or just sets the state.
void ReferenceDimensionDialogPortOfDialog::set_new(bool on, bool run_handler)
{
    dialog_->SetNewDimension(on, run_handler);
}
bool ReferenceDimensionDialogPortOfDialog::is_pick_offset() const { return dialog_->IsPickOffset(); }
void ReferenceDimensionDialogPortOfDialog::set_pick_offset(bool on) { dialog_->SetPickOffset(on); }
bool ReferenceDimensionDialogPortOfDialog::is_pick_plane() const { return dialog_->IsPickPlane(); }
void ReferenceDimensionDialogPortOfDialog::set_pick_plane(bool on) { dialog_->SetPickPlane(on); }
bool ReferenceDimensionDialogPortOfDialog::is_drive_parameter() const { return dialog_->IsDriveParameter(); }
void ReferenceDimensionDialogPortOfDialog::set_drive_parameter(bool on) { dialog_->SetDriveParameter(on); }
int ReferenceDimensionDialogPortOfDialog::type() const { return dialog_->DimensionType(); }
void ReferenceDimensionDialogPortOfDialog::set_type(int type) { dialog_->SetDimensionType(type); }
int ReferenceDimensionDialogPortOfDialog::location_kind() const { return dialog_->GetLocationKind(); }
double ReferenceDimensionDialogPortOfDialog::location_offset() const { return dialog_->GetLocationOffset(); }
void ReferenceDimensionDialogPortOfDialog::set_offset_text(double offset) { dialog_->SetOffsetText(offset); }
int ReferenceDimensionDialogPortOfDialog::display_config() const { return dialog_->DisplayConfig(); }
void ReferenceDimensionDialogPortOfDialog::set_display_config(int value) { dialog_->SetDisplayConfig(value); }
void ReferenceDimensionDialogPortOfDialog::set_selection_prompt(int code) { dialog_->SetSelectionPrompt(code); }
double ReferenceDimensionDialogPortOfDialog::wanted_value() const { return dialog_->WantedValue(); }
bool ReferenceDimensionDialogPortOfDialog::press_new() { return dialog_->press_new_button(); }

}  // namespace dialogs
