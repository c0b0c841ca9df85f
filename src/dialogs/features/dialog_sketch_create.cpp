/*
 * Collects the type, sizes, thickness, inner radius, tools and material for a new sketch in the
 * public member choices. The constructor builds the widgets, fills choices from the Designer
 * options, then copies choices into the widgets. Clicks copy the widgets back through
 * save_controls, and the tool handlers recompute the inner radius from punch, die, thickness and
 * material. OK validates the number fields, writes choices to the options and closes. The class at
 * the end runs the dialog modally and hands choices to its caller only after OK.
 */
#include "dialogs/features/dialog_sketch_create.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "compensation/bend_radius.h"
#include "compensation/materials_holder.h"
#include "dialogs/compensation/dialog_materials.h"
#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

constexpr double degrees_to_radians = 0.017453292519943295;
// Both limits are themselves accepted. Zero and negative entries fall below the lower one and are
// refused.
constexpr double smallest_value = 0.0001;
constexpr double largest_value = 999999.0;
// The bend the inner radius is computed for.
constexpr double bend_angle_degrees = 90.0;

QString length_text(double value) { return QString::fromStdString(COptionsHolder::FormatValue(value, false, true)); }

// Leaves value untouched unless the text is a number within the limits, so a bad entry keeps the
// last good value. For example, "0" parses but is below 0.0001, so the result is false and value
// stays as it was.
bool read_in_range(const QLineEdit& edit, double& value)
{
    std::string text = edit.text().toStdString();
    double typed = 0.0;
    if (!COptionsHolder::IsNumberText(text) || !COptionsHolder::ParseDouble(text, typed))
        return false;
    if (typed < smallest_value || typed > largest_value)
        return false;
    value = typed;
    return true;
}

// The default ToolsRunner. It seeds the settings dialog from tools and turns off loading from the
// options, so the dialog works on this sketch's punch and die. tools is written only after OK with
// m_intDeleteTool at 0; any other ending returns false and leaves it unchanged.
bool run_program_tools_settings(QWidget* parent, CDialogSketchCreate::Tools& tools)
{
    CDialogBendToolsSettings settings(parent);
    settings.SetRestorePosition(false);
    settings.SetLoadFromOptions(false);
    settings.m_strDieName = tools.die_name;
    settings.m_dblDieWidth = tools.die_width;
    settings.m_dblDieRadius = tools.die_radius;
    settings.m_dblDieAngle = tools.die_angle;
    settings.m_strPunchName = tools.punch_name;
    settings.m_dblPunchRadius = tools.punch_radius;
    if (settings.exec() != QDialog::Accepted || settings.m_intDeleteTool != 0)
        return false;
    // The values follow the declaration order of Tools: die name, punch name, die width, die
    // radius, die angle, punch radius. Four of them are plain doubles, so reordering the struct
    // would swap them without a compile error.
    tools = {settings.m_strDieName,     settings.m_strPunchName,   settings.m_dblDieWidth,
             settings.m_dblDieRadius,   settings.m_dblDieAngle,    settings.m_dblPunchRadius};
    return true;
}

// Gives an empty name when there is no materials holder, so callers need no null check of their
// own.
std::string current_material()
{
    const compensation::CMaterialsHolder* holder = compensation::CMaterialsHolder::Instance();
    return holder == nullptr ? std::string() : holder->GetMaterialName();
}

}  // namespace

CDialogSketchCreate::CDialogSketchCreate(QWidget* parent) : QDialog(parent), run_tools_(run_program_tools_settings)
{
    setWindowTitle("Create New Sketch");
    auto* layout = new QGridLayout(this);
    // Returns the plain QWidget pointer, so each caller casts back to the type it has just created
    // in the same expression.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    rectangle_ = static_cast<QRadioButton*>(named(new QRadioButton("Rectangle", this), "rectangle"));
    freeform_ = static_cast<QRadioButton*>(named(new QRadioButton("Freeform", this), "freeform"));
    auto* types = new QButtonGroup(this);
    types->addButton(rectangle_);
    types->addButton(freeform_);
    length_ = static_cast<QLineEdit*>(named(new QLineEdit(this), "length"));
    times_ = new QLabel("x", this);
    width_ = static_cast<QLineEdit*>(named(new QLineEdit(this), "width"));
    offset_lines_ = static_cast<QCheckBox*>(named(new QCheckBox("Create Offset Lines", this), "offset_lines"));
    thickness_label_ = new QLabel("Thickness", this);
    thickness_ = static_cast<QLineEdit*>(named(new QLineEdit(this), "thickness"));
    radius_label_ = new QLabel("Inner radius", this);
    inner_radius_ = static_cast<QLineEdit*>(named(new QLineEdit(this), "inner_radius"));
    use_tools_ = static_cast<QCheckBox*>(named(new QCheckBox("Use tools", this), "use_tools"));
    tools_ = static_cast<QPushButton*>(named(new QPushButton("Tools...", this), "tools"));
    material_ = static_cast<QPushButton*>(named(new QPushButton("Material...", this), "material"));
    current_ = static_cast<QLabel*>(named(new QLabel("Current:", this), "current"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    layout->addWidget(new QLabel("Sketch type", this), 0, 0);
    layout->addWidget(rectangle_, 1, 0);
    layout->addWidget(freeform_, 1, 1);
    layout->addWidget(length_, 2, 0);
    layout->addWidget(times_, 2, 1);
    layout->addWidget(width_, 2, 2);
    layout->addWidget(offset_lines_, 3, 0, 1, 3);
    layout->addWidget(new QLabel("Dimensions", this), 4, 0);
    layout->addWidget(thickness_label_, 5, 0);
    layout->addWidget(thickness_, 5, 1);
    layout->addWidget(radius_label_, 6, 0);
    layout->addWidget(inner_radius_, 6, 1);
    layout->addWidget(use_tools_, 7, 0);
    layout->addWidget(tools_, 7, 1);
    layout->addWidget(material_, 8, 0);
    layout->addWidget(current_, 8, 1, 1, 2);
    layout->addWidget(buttons, 9, 0, 1, 3);

    // The clicked signal comes from the user's clicks and not from setChecked, so load_controls
    // can set the buttons without running save_controls on half-filled fields. The range result is
    // dropped here because only Tools and OK depend on it.
    connect(rectangle_, &QRadioButton::clicked, this, [this] { (void)save_controls(); });
    connect(freeform_, &QRadioButton::clicked, this, [this] { (void)save_controls(); });
    connect(offset_lines_, &QCheckBox::clicked, this, [this] { (void)save_controls(); });
    connect(use_tools_, &QCheckBox::clicked, this, [this] { OnUseTools(); });
    connect(tools_, &QPushButton::clicked, this, [this] { OnTools(); });
    connect(material_, &QPushButton::clicked, this, [this] { OnMaterial(); });
    // accept is virtual, so this connection reaches the override below, with its validation and
    // storing, and not just the base version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The bare caption is kept before load_controls appends the material name. Later updates start
    // again from it, so names do not pile up in the label.
    material_label_ = current_->text().toStdString();
    load_settings();
    load_controls();
    update_enabling();
}

void CDialogSketchCreate::load_settings()
{
    // Everything starts from the defaults of CreateSketchChoices, and the material is filled in
    // before the early return. Without general options the dialog therefore still shows the
    // current material.
    choices = {};
    choices.material = current_material();
    if (!COptionsHolder::HasGeneral())
        return;
    const COptionsDesigner& d = COptionsHolder::GetDesigner();
    // A stored type other than 1 reads as 0, the rectangle, so exactly one radio button ends up
    // checked in load_controls.
    choices.sketch_type = d.m_intCreateSketchType == 1 ? 1 : 0;
    choices.inner_radius = d.m_dblCreateSketchInnerRadius;
    choices.thickness = d.m_dblCreateSketchThickness;
    choices.length = d.m_dblCreateSketchRectangleLength;
    choices.width = d.m_dblCreateSketchRectangleWidth;
    choices.offset_lines = d.m_blnFreeformCreateOffsetLines;
    choices.use_tools = d.m_blnCreateSketchHasTools;
    choices.punch_name = d.GetCreateSketchPunchName();
    choices.punch_radius = d.m_dblCreateSketchPunchRadius;
    choices.die_name = d.GetCreateSketchDieName();
    choices.die_width = d.m_dblCreateSketchDieWidth;
    choices.die_radius = d.m_dblCreateSketchDieRadius;
    choices.die_angle = d.m_dblCreateSketchDieAngle;
    choices.tool_version = d.m_intCreateSketchToolVersion;
    choices.punch_catalogue = d.GetCreateSketchPunchCatalogueName();
    choices.die_catalogue = d.GetCreateSketchDieCatalogueName();
    // With tools in use the stored radius is replaced by a fresh result, since the material comes
    // from the holder and may differ from the one in force when the radius was stored. This must
    // follow the loading of thickness and tool values, which the calculation reads.
    if (choices.use_tools)
        compute_inner_radius();
}

void CDialogSketchCreate::load_controls()
{
    rectangle_->setChecked(choices.sketch_type == 0);
    freeform_->setChecked(choices.sketch_type == 1);
    length_->setText(length_text(choices.length));
    width_->setText(length_text(choices.width));
    offset_lines_->setChecked(choices.offset_lines);
    thickness_->setText(length_text(choices.thickness));
    inner_radius_->setText(length_text(choices.inner_radius));
    use_tools_->setChecked(choices.use_tools);
    current_->setText(QString::fromStdString(material_label_ + " " + choices.material));
}

// Type and check boxes are always taken over; each number is taken over only if it is in range. A
// false result can therefore come with some fields already updated.
bool CDialogSketchCreate::save_controls()
{
    choices.sketch_type = freeform_->isChecked() ? 1 : 0;
    choices.offset_lines = offset_lines_->isChecked();
    choices.use_tools = use_tools_->isChecked();
    // The single & is deliberate: && would stop at the first bad field and leave the later ones
    // unread. With length "abc" and width "50", the width is still stored as 50, the length keeps
    // its old value and read is false.
    const bool read = read_in_range(*length_, choices.length) & read_in_range(*width_, choices.width) &
                      read_in_range(*thickness_, choices.thickness) &
                      read_in_range(*inner_radius_, choices.inner_radius);
    update_enabling();
    return read;
}

// The inner radius can be typed only while tools are off, because with tools it is a computed
// value. Both rules here read the widgets and not choices, so the widgets must be set first.
void CDialogSketchCreate::update_enabling()
{
    const bool tools = use_tools_->isChecked();
    tools_->setEnabled(tools);
    inner_radius_->setEnabled(!tools);
    const bool freeform = freeform_->isChecked();
    offset_lines_->setEnabled(freeform);
    // A rectangle always needs length and width. A freeform outline needs them only for its offset
    // lines.
    const bool sizes = !freeform || offset_lines_->isChecked();
    length_->setEnabled(sizes);
    times_->setEnabled(sizes);
    width_->setEnabled(sizes);
}

// Uses choices and not the texts on screen, so handlers call save_controls first to pick up a
// newly typed thickness. The result goes both to choices and to the edit field.
void CDialogSketchCreate::compute_inner_radius()
{
    // The calculation takes radians: 180 degrees less the 90 degree bend leaves 90 degrees, about
    // 1.5708. The die angle is kept in degrees and converted in the call, so 88 becomes about
    // 1.5359.
    const double included = M_PI - bend_angle_degrees * degrees_to_radians;
    choices.inner_radius = compensation::CalculateBendRadius(included, choices.thickness, choices.material,
                                                             choices.die_width, choices.die_radius,
                                                             choices.die_angle * degrees_to_radians,
                                                             choices.punch_radius);
    if (inner_radius_ != nullptr)
        inner_radius_->setText(length_text(choices.inner_radius));
}

void CDialogSketchCreate::OnUseTools()
{
    (void)save_controls();
    // A die width or punch radius of practically zero means no tools have been chosen yet, as
    // after an OK without tools, which stores zeros. The radius then stays as it is until OnTools
    // brings real values. Switching tools off also keeps the last radius, now open for editing.
    if (choices.use_tools && std::fabs(choices.die_width) >= 1e-8 && std::fabs(choices.punch_radius) >= 1e-8)
        compute_inner_radius();
}

void CDialogSketchCreate::OnTools()
{
    // All number fields must be in range before the tools dialog opens, since the radius computed
    // afterwards depends on the typed thickness.
    if (!save_controls() || !choices.use_tools)
        return;
    // The runner works on a copy, so a cancelled tools dialog leaves choices untouched. The order
    // of values must match the declaration of Tools.
    Tools tools{choices.die_name,   choices.punch_name, choices.die_width,
                choices.die_radius, choices.die_angle,  choices.punch_radius};
    // An empty runner counts as a cancelled one.
    const bool taken = run_tools_ && run_tools_(this, tools);
    if (taken) {
        choices.die_name = tools.die_name;
        choices.punch_name = tools.punch_name;
        choices.die_width = tools.die_width;
        choices.die_radius = tools.die_radius;
        choices.die_angle = tools.die_angle;
        choices.punch_radius = tools.punch_radius;
    }
    // The tool version is stored whatever the answer.
    choices.tool_version = 1;
    // This goes to the options at once and not in accept, so it remains even if the sketch dialog
    // is then cancelled.
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetDesigner().SetCreateSketchToolVersion(1);
    if (taken)
        compute_inner_radius();
}

void CDialogSketchCreate::OnMaterial()
{
    compensation::CMaterialsHolder* holder = compensation::CMaterialsHolder::Instance();
    if (holder == nullptr)
        return;
    CDialogMaterials materials(this, *holder);
    // The result of exec is not looked at. The material is read again from the holder afterwards,
    // so the label shows whatever is current there however the dialog was closed.
    materials.exec();
    choices.material = current_material();
    current_->setText(QString::fromStdString(material_label_ + " " + choices.material));
}

void CDialogSketchCreate::accept()
{
    // A value out of range keeps the dialog open.
    if (!save_controls())
        return;
    // Without tools, names and sizes are cleared so that neither the caller nor the options
    // receive a punch and die that were not used. The inner radius is kept, as it is then the
    // typed value.
    if (!choices.use_tools) {
        choices.punch_name.clear();
        choices.die_name.clear();
        choices.punch_catalogue.clear();
        choices.die_catalogue.clear();
        choices.punch_radius = choices.die_width = choices.die_radius = choices.die_angle = 0.0;
    }
    choices.operation = 2;
    if (COptionsHolder::HasGeneral()) {
        COptionsDesigner& d = COptionsHolder::GetDesigner();
        // The flag governs only the stored option. The caller finds operation set to 2 in choices
        // either way.
        if (store_operation_)
            d.SetCreateSketchOperation(2);
        d.SetCreateSketchType(choices.sketch_type);
        d.SetCreateSketchInnerRadius(choices.inner_radius);
        d.SetCreateSketchThickness(choices.thickness);
        d.SetCreateSketchRectangleLength(choices.length);
        d.SetCreateSketchRectangleWidth(choices.width);
        d.SetFreeformCreateOffsetLines(choices.offset_lines);
        d.SetCreateSketchHasTools(choices.use_tools);
        d.SetCreateSketchPunchName(choices.punch_name);
        d.SetCreateSketchPunchRadius(choices.punch_radius);
        d.SetCreateSketchDieName(choices.die_name);
        d.SetCreateSketchDieWidth(choices.die_width);
        d.SetCreateSketchDieRadius(choices.die_radius);
        d.SetCreateSketchDieAngle(choices.die_angle);
        d.SetCreateSketchToolVersion(choices.tool_version);
        d.SetCreateSketchPunchCatalogueName(choices.punch_catalogue);
        d.SetCreateSketchDieCatalogueName(choices.die_catalogue);
    }
    QDialog::accept();
}

// The caller's choices are overwritten as a whole after OK and left alone on cancel. The parent
// window is asked for at each run, and an empty parent function gives a dialog without a parent.
CreateSketchAnswer SketchCreateDialogOfWindows::run(CreateSketchChoices& choices, bool store_operation)
{
    CDialogSketchCreate dialog(parent_ ? parent_() : nullptr);
    dialog.set_store_operation(store_operation);
    if (dialog.exec() != QDialog::Accepted)
        return CreateSketchAnswer::cancelled;
    choices = dialog.choices;
    return CreateSketchAnswer::ok;
}

}  // namespace dialogs
