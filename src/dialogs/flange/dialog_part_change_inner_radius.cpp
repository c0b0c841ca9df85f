/*
 * Changes a part's inner radius, bending tools and material together. SetPart copies the part's
 * values into members, and the buttons work on those copies, so cancelling leaves the part's own
 * values alone. On OK, accept checks the radius, ApplyToPart writes and records only what differs,
 * and the result becomes the designer's default for new sketches. With tools in use the radius
 * written comes from the tooling, not from the text field.
 */
#include "dialogs/flange/dialog_part_change_inner_radius.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "compensation/bend_radius.h"
#include "compensation/materials_holder.h"
#include "dialogs/compensation/dialog_materials.h"
#include "dialogs/flange/tooling_undo.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

constexpr double radians_per_degree = 0.017453292519943295;
// ReadRadius enforces these limits and the message in accept spells them out, so the three places
// must change together.
constexpr double smallest_radius = 0.0001;
constexpr double largest_radius = 999999.0;
constexpr std::string_view position_name = "PartChangeInnerRadius";

// Uses the shared materials holder as the selection. Its material name is read back however the
// dialog was closed; false is returned only when there is no holder.
bool run_program_materials(QWidget* parent, std::string& material)
{
    compensation::CMaterialsHolder* holder = compensation::CMaterialsHolder::Instance();
    if (holder == nullptr)
        return false;
    // Selects the part's material first, so the dialog starts from it rather than from whatever
    // the holder last had.
    if (holder->GetMaterialName() != material)
        (void)holder->SelectMaterial(material);
    CDialogMaterials dialog(parent, *holder);
    dialog.exec();
    material = holder->GetMaterialName();
    return true;
}

}  // namespace

CDialogPartChangeInnerRadius::CDialogPartChangeInnerRadius(QWidget* parent)
    : QDialog(parent), run_tools_(run_program_tools_settings), run_material_(run_program_materials)
{
    setWindowTitle("Change inner radius");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QGridLayout(this);
    radius_edit_ = new QLineEdit(this);
    radius_edit_->setObjectName("inner_radius");
    use_tools_ = new QCheckBox("Use tools", this);
    use_tools_->setObjectName("use_tools");
    tools_ = new QPushButton("Tools...", this);
    tools_->setObjectName("tools");
    material_button_ = new QPushButton("Material...", this);
    material_button_->setObjectName("material");
    current_ = new QLabel("Current:", this);
    current_->setObjectName("current");
    // Kept as the fixed prefix: the label is rebuilt from it each time, so material names do not
    // pile up.
    current_label_ = current_->text().toStdString();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");

    layout->addWidget(new QLabel("Inner radius", this), 0, 0);
    layout->addWidget(radius_edit_, 0, 1);
    layout->addWidget(use_tools_, 1, 0);
    layout->addWidget(tools_, 1, 1);
    layout->addWidget(material_button_, 2, 0);
    layout->addWidget(current_, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);

    connect(use_tools_, &QCheckBox::clicked, this, [this] { OnUseTools(); });
    connect(tools_, &QPushButton::clicked, this, [this] { OnTools(); });
    connect(material_button_, &QPushButton::clicked, this, [this] { OnMaterial(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialogPartChangeInnerRadius::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Shows the members' defaults, so the dialog is usable even if SetPart is never called or gets
    // null.
    LoadControls();
}

void CDialogPartChangeInnerRadius::SetPart(smpart* part)
{
    part_ = part;
    part_has_tooling_ = false;
    if (part_ == nullptr)
        return;
    radius_ = part_->get_InnerRadius();
    material_ = part_->get_MaterialName();
    // Tooling found on the part switches Use tools on. It is copied by value, so later choices can
    // be compared with the part's own in ApplyToPart.
    if (const bendinfo_designer* tooling = part_->find_BendinfoDesigner()) {
        part_has_tooling_ = true;
        use_tools_flag_ = true;
        tooling_ = tooling_values(*tooling);
    }
    LoadControls();
}

void CDialogPartChangeInnerRadius::showEvent(QShowEvent* event)
{
    if (!position_restored_) {
        position_restored_ = true;
        restore_window_position(*this, position_name);
    }
    QDialog::showEvent(event);
}

void CDialogPartChangeInnerRadius::ShowRadius(double radius)
{
    radius_edit_->setText(QString::fromStdString(COptionsHolder::FormatValue(radius, false, true)));
}

void CDialogPartChangeInnerRadius::LoadControls()
{
    use_tools_->setChecked(use_tools_flag_);
    ShowRadius(radius_);
    current_->setText(QString::fromStdString(current_label_ + " " + material_));
    UpdateEnabling();
}

// Exactly one source of the radius is open at a time: the text field, or the tools button.
void CDialogPartChangeInnerRadius::UpdateEnabling()
{
    radius_edit_->setEnabled(!use_tools_flag_);
    tools_->setEnabled(use_tools_flag_);
}

void CDialogPartChangeInnerRadius::OnUseTools()
{
    use_tools_flag_ = use_tools_->isChecked();
    UpdateEnabling();
}

void CDialogPartChangeInnerRadius::OnTools()
{
    if (!use_tools_flag_ || !run_tools_)
        return;
    // The tools dialog edits a copy, so cancelling it leaves tooling_ as it was.
    ToolingValues chosen = tooling_;
    const ToolsSettingsAnswer answer = run_tools_(this, chosen, true);
    if (answer == ToolsSettingsAnswer::cancelled)
        return;
    if (answer == ToolsSettingsAnswer::accepted) {
        tooling_.die_name = chosen.die_name;
        tooling_.die_width = chosen.die_width;
        tooling_.die_radius = chosen.die_radius;
        tooling_.die_angle_degrees = chosen.die_angle_degrees;
        tooling_.punch_name = chosen.punch_name;
        tooling_.punch_radius = chosen.punch_radius;
    }
    // Delete tool keeps the values but still marks them as of the current version.
    tooling_.version = 1;
    if (answer != ToolsSettingsAnswer::accepted)
        return;
    const double thickness = part_ != nullptr ? part_->get_Thickness() : 0.0;
    // The bend angle is passed as its supplement in radians: 60 degrees would become 180 - 60 =
    // 120 degrees, about 2.0944. The result is only shown; with tools in use ApplyToPart asks the
    // part for the radius it writes.
    ShowRadius(compensation::CalculateBendRadius(
        M_PI - bend_angle_degrees_ * radians_per_degree, thickness, material_, tooling_.die_width, tooling_.die_radius,
        tooling_.die_angle_degrees * radians_per_degree, tooling_.punch_radius));
}

void CDialogPartChangeInnerRadius::OnMaterial()
{
    // The callback changes material_ directly; the part receives it only in ApplyToPart.
    if (!run_material_ || !run_material_(this, material_))
        return;
    current_->setText(QString::fromStdString(current_label_ + " " + material_));
}

bool CDialogPartChangeInnerRadius::ReadRadius(double& radius) const
{
    double typed = 0.0;
    // The negated comparisons also refuse a value that is not a number, for which every comparison
    // is false. 0.0001 itself passes and 0.00005 does not; on refusal the caller's radius is left
    // untouched.
    if (!read_number_field(radius_edit_->text().toStdString(), typed) || !(typed >= smallest_radius) ||
        !(typed <= largest_radius))
        return false;
    radius = typed;
    return true;
}

void CDialogPartChangeInnerRadius::ApplyToPart(double radius)
{
    if (part_ == nullptr)
        return;
    // The old values are read before anything is set, because the recorded events need both the
    // old and the new one.
    const std::string old_material = part_->get_MaterialName();
    const double old_radius = part_->get_InnerRadius();
    const bendinfo_designer* old_tooling = part_->find_BendinfoDesigner();
    // With tools on, tooling changes when the part has none or a different one; with tools off,
    // when the part has one to remove.
    const bool tooling_changes = use_tools_flag_ ? old_tooling == nullptr || !(tooling_values(*old_tooling) == tooling_)
                                                 : old_tooling != nullptr;
    // With tools on the typed radius does not count, so only new tooling can ask for a new radius
    // here.
    const bool radius_may_change = use_tools_flag_ ? tooling_changes : std::fabs(radius - old_radius) >= 1e-12;
    // Leaving before the first record call means that pressing OK without a change adds nothing to
    // the history.
    if (material_ == old_material && !tooling_changes && !radius_may_change)
        return;
    record_delta_state_event();
    if (material_ != old_material) {
        part_->set_Material(material_);
        record_change_string_event(part_, PARAMETER_PART_MATERIAL, old_material, material_);
    }
    double new_radius = radius;
    if (use_tools_flag_) {
        (void)replace_tooling_recorded(part_, tooling_);
        double from_tooling = 0.0;
        // Asked after the material and tooling are in place, so the answer reflects both. The
        // angle is 90 degrees in radians; if the part gives no radius, the old one stays.
        new_radius = part_->get_DesignerInnerRadius(1.5707963267948966, from_tooling) ? from_tooling : old_radius;
    } else {
        (void)remove_tooling_recorded(part_);
    }
    // Skips both the setter and its event when the radius came out the same, as after a change of
    // material alone with tools off.
    if (new_radius != old_radius) {
        part_->set_InnerRadius(new_radius);
        record_change_double_event(part_, PARAMETER_PART_INNER_RADIUS, old_radius, new_radius);
    }
}

// Tool values are saved even with Use tools off; the separate flag records whether they are in
// use.
void CDialogPartChangeInnerRadius::SaveDesignerDefaults(double radius) const
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsDesigner& d = COptionsHolder::GetDesigner();
    d.SetCreateSketchInnerRadius(radius);
    d.SetCreateSketchHasTools(use_tools_flag_);
    d.SetCreateSketchPunchName(tooling_.punch_name);
    d.SetCreateSketchPunchRadius(tooling_.punch_radius);
    d.SetCreateSketchDieName(tooling_.die_name);
    d.SetCreateSketchDieWidth(tooling_.die_width);
    d.SetCreateSketchDieRadius(tooling_.die_radius);
    d.SetCreateSketchDieAngle(tooling_.die_angle_degrees);
    d.SetCreateSketchToolVersion(tooling_.version);
    d.SetCreateSketchPunchCatalogueName(tooling_.punch_catalogue);
    d.SetCreateSketchDieCatalogueName(tooling_.die_catalogue);
}

void CDialogPartChangeInnerRadius::accept()
{
    // The radius is checked before the part changes, so a refused value
    // leaves the part as it was while the dialog stays open.
    double radius = 0.0;
    // The text is checked even when tools are in use and the field is disabled.
    if (!ReadRadius(radius)) {
        services::message_box("Please enter a number between 0.0001 and 999999.", "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::warning);
        radius_edit_->setFocus();
        return;
    }
    radius_ = radius;
    ApplyToPart(radius);
    // Read back from the part, since the tooling may have given another radius than the typed one.
    SaveDesignerDefaults(part_ != nullptr ? part_->get_InnerRadius() : radius);
    store_window_position(*this, position_name);
    QDialog::accept();
}

// Runs the dialog modally. True means the user pressed OK with a valid radius, not that the part
// changed.
bool edit_part_inner_radius(QWidget* parent, smpart* part)
{
    CDialogPartChangeInnerRadius dialog(parent);
    dialog.SetPart(part);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace dialogs
