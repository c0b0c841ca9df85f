/*
 * Edits the placement of a part's sketch plane (angle, gap and their flips) and the display of its
 * 3D coordinate system. UpdateData(false) carries values from the part through the members to the
 * widgets; UpdateData(true) carries them back and lets write_to_part set and record them. Apply
 * and the two Flip buttons check the fields first and rebuild the part afterwards, while the
 * display switches write without a rebuild. The arrows change only the field texts, by steps that
 * the flat label buttons let the user choose.
 */
#include "dialogs/panels/sketch_plane_definition_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "dialogs/shell/dialog_value.h"
#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_ids.h"
#include "model/history/event_recorders.h"
#include "model/history/history_step.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"

namespace dialogs {

namespace {

// Serves as the smallest size and snap step, and as the slack around the limits of gap and angle.
constexpr double definition_tolerance = 1e-8;
constexpr double largest_size = 9999999.0;
constexpr double largest_part_angle = 180.0;

// Both the form of the text and its parsing must succeed. On false, UpdateData keeps the member's
// old value and fields_valid refuses the Apply.
bool field_number(const QLineEdit& edit, double& value)
{
    std::string text = edit.text().toStdString();
    return COptionsHolder::IsNumberText(text) && COptionsHolder::ParseDouble(text, value);
}

QString field_text(double value, bool angle)
{
    return QString::fromStdString(COptionsHolder::FormatValue(value, angle, true));
}

// Null stands for no part, no system, or a system of another type; callers then leave the display
// settings out and handle only the part's values.
dimensions::coordinate_system3d* system_of(const smpart* part)
{
    return part == nullptr ? nullptr
                           : dynamic_cast<dimensions::coordinate_system3d*>(part->get_PartCoordinateSystem3D());
}

// Builds one row and returns its edit; the label and arrows go back through the references so that
// the constructor can connect them. The object names derive from the name: "gap" gives
// "gap_label", "gap_up" and "gap_down".
QLineEdit* spin_field(QWidget* owner, QGridLayout* layout, int row, const char* label, const char* name,
                      QPushButton*& label_button, QToolButton*& up, QToolButton*& down)
{
    label_button = new QPushButton(label, owner);
    label_button->setFlat(true);
    label_button->setObjectName(QString(name) + "_label");
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    up = new QToolButton(owner);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QString(name) + "_up");
    down = new QToolButton(owner);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QString(name) + "_down");
    layout->addWidget(label_button, row, 0);
    layout->addWidget(edit, row, 1);
    layout->addWidget(up, row, 2);
    layout->addWidget(down, row, 3);
    return edit;
}

}  // namespace

// The question for a new step is held as a function, so it can be exchanged; ask_spin_step is the
// default.
CSketchPlaneDefinitionBar::CSketchPlaneDefinitionBar(QWidget* parent)
    : CVariablesBar(parent), ask_step_([](QWidget* owner, double& step) { return ask_spin_step(owner, step); })
{
    setWindowTitle("Sketch Plane Definition");
    auto* layout = new QVBoxLayout(this);
    auto* display = new QGroupBox("Display options", this);
    auto* display_layout = new QGridLayout(display);
    system_ = new QCheckBox("System", display);
    system_->setObjectName("system");
    x_axis_ = new QCheckBox("X-Axis widgets", display);
    x_axis_->setObjectName("x_axis_widgets");
    y_axis_ = new QCheckBox("Y-Axis widgets", display);
    y_axis_->setObjectName("y_axis_widgets");
    display_layout->addWidget(system_, 0, 0, 1, 4);
    display_layout->addWidget(x_axis_, 1, 0, 1, 4);
    display_layout->addWidget(y_axis_, 2, 0, 1, 4);
    QPushButton* size_label = nullptr;
    QToolButton* size_up = nullptr;
    QToolButton* size_down = nullptr;
    size_edit_ = spin_field(display, display_layout, 3, "Size", "size", size_label, size_up, size_down);
    layout->addWidget(display);

    auto* transform = new QGroupBox("Transform", this);
    auto* transform_layout = new QGridLayout(transform);
    QPushButton* angle_label = nullptr;
    QToolButton* angle_up = nullptr;
    QToolButton* angle_down = nullptr;
    angle_edit_ = spin_field(transform, transform_layout, 0, "Angle", "angle", angle_label, angle_up, angle_down);
    flip_angle_button_ = new QPushButton("Flip", transform);
    // A checkable button toggles before it emits clicked, so OnApply already finds the new flip
    // state in the button.
    flip_angle_button_->setCheckable(true);
    flip_angle_button_->setObjectName("flip_angle");
    transform_layout->addWidget(flip_angle_button_, 0, 4);
    QPushButton* gap_label = nullptr;
    QToolButton* gap_up = nullptr;
    QToolButton* gap_down = nullptr;
    gap_edit_ = spin_field(transform, transform_layout, 1, "Gap", "gap", gap_label, gap_up, gap_down);
    flip_gap_button_ = new QPushButton("Flip", transform);
    flip_gap_button_->setCheckable(true);
    flip_gap_button_->setObjectName("flip_gap");
    transform_layout->addWidget(flip_gap_button_, 1, 4);
    layout->addWidget(transform);
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    layout->addWidget(apply);
    layout->addStretch();

    // clicked is not emitted by setChecked, so UpdateData(false) can fill the boxes without
    // writing back to the part.
    for (QCheckBox* box : {system_, x_axis_, y_axis_})
        connect(box, &QCheckBox::clicked, this, [this] { OnDisplaySwitch(); });
    connect(flip_angle_button_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(flip_gap_button_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // The control's delta: -1 for the up arrow, +1 for the down arrow.
    connect(size_up, &QToolButton::clicked, this, [this] { OnSpinSize(-1); });
    connect(size_down, &QToolButton::clicked, this, [this] { OnSpinSize(1); });
    connect(angle_up, &QToolButton::clicked, this, [this] { OnSpinAngle(-1); });
    connect(angle_down, &QToolButton::clicked, this, [this] { OnSpinAngle(1); });
    connect(gap_up, &QToolButton::clicked, this, [this] { OnSpinGap(-1); });
    connect(gap_down, &QToolButton::clicked, this, [this] { OnSpinGap(1); });
    connect(size_label, &QPushButton::clicked, this, [this] { OnSizeLabel(); });
    connect(angle_label, &QPushButton::clicked, this, [this] { OnAngleLabel(); });
    connect(gap_label, &QPushButton::clicked, this, [this] { OnGapLabel(); });
}

bool CSketchPlaneDefinitionBar::OnInitBar()
{
    UpdateData(false);
    // Without general options the snap counts as 1.0, so size and gap then step by 1.
    const double snap = COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblSketchSnap : 1.0;
    // A stored snap that is no step at all leaves the default.
    if (snap >= definition_tolerance) {
        size_step_ = snap;
        gap_step_ = snap;
    }
    // The angle has no option behind it: each initialisation puts its step back to 5, whatever was
    // chosen through the label.
    angle_step_ = 5.0;
    return true;
}

// With null the members keep their last values and the widgets are filled from those.
void CSketchPlaneDefinitionBar::SetPart(smpart* part)
{
    part_ = part;
    UpdateData(false);
}

bool CSketchPlaneDefinitionBar::UpdateData(bool save)
{
    if (!save) {
        if (part_ != nullptr) {
            if (const dimensions::coordinate_system3d* system = system_of(part_)) {
                // The three switches are bits of one integer, which is why write_to_part can
                // record them together.
                const int flags = system->get_DisplayFlags();
                show_system_ = (flags & dimensions::coordinate_system3d::show_system_bit) != 0;
                x_widgets_ = (flags & dimensions::coordinate_system3d::x_axis_widgets_bit) != 0;
                y_widgets_ = (flags & dimensions::coordinate_system3d::y_axis_widgets_bit) != 0;
                size_ = system->get_Size();
            }
            gap_ = part_->get_Gap();
            angle_ = part_->get_Angle();
            flip_angle_ = part_->get_FlipAngle();
            flip_gap_ = part_->get_FlipGap();
        }
        system_->setChecked(show_system_);
        x_axis_->setChecked(x_widgets_);
        y_axis_->setChecked(y_widgets_);
        size_edit_->setText(field_text(size_, false));
        angle_edit_->setText(field_text(angle_, true));
        gap_edit_->setText(field_text(gap_, false));
        flip_angle_button_->setChecked(flip_angle_);
        flip_gap_button_->setChecked(flip_gap_);
        return true;
    }
    show_system_ = system_->isChecked();
    x_widgets_ = x_axis_->isChecked();
    y_widgets_ = y_axis_->isChecked();
    flip_angle_ = flip_angle_button_->isChecked();
    flip_gap_ = flip_gap_button_->isChecked();
    double value = 0.0;
    // Each number is taken on its own: a text that does not parse leaves that member as it was and
    // does not stop the others.
    if (field_number(*size_edit_, value))
        size_ = value;
    if (field_number(*angle_edit_, value))
        angle_ = value;
    if (field_number(*gap_edit_, value))
        gap_ = value;
    // Without a part the members still take over the widgets' state, but there is nothing to write
    // or redraw.
    if (part_ == nullptr)
        return true;
    write_to_part();
    shell_neighbour().redraw_active_view();
    return true;
}

void CSketchPlaneDefinitionBar::write_to_part()
{
    // One step of the user's (history_step.h): what changed is recorded,
    // so that Undo takes it back and the document is marked; what did not
    // change records nothing.
    const history_step step;
    dimensions::coordinate_system3d* system = system_of(part_);
    // The old values are read before the setters run, since afterwards the part and system can
    // only give the new ones. The zeros for a missing system are never recorded, as its records
    // are skipped below.
    const int flags_before = system != nullptr ? system->get_DisplayFlags() : 0;
    const double size_before = system != nullptr ? system->get_Size() : 0.0;
    const double angle_before = part_->get_Angle();
    const double gap_before = part_->get_Gap();
    const bool flip_angle_before = part_->get_FlipAngle();
    const bool flip_gap_before = part_->get_FlipGap();
    (void)api_run([&] {
        if (system != nullptr) {
            system->set_ShowSystem(show_system_);
            system->set_XAxisWidgets(x_widgets_);
            system->set_YAxisWidgets(y_widgets_);
            system->set_Size(size_);
        }
        part_->set_Angle(angle_);
        part_->set_Gap(gap_);
        part_->set_FlipAngle(flip_angle_);
        part_->set_FlipGap(flip_gap_);
    });
    if (system != nullptr) {
        // One record covers all three switches. The new values are read back from the objects, so
        // the records hold what was really set.
        record_change_integer_event(system, dimensions::system_display_flags, flags_before, system->get_DisplayFlags());
        record_change_double_event(system, dimensions::system_size, size_before, system->get_Size());
        system->update_display();
    }
    record_change_double_event(part_, PARAMETER_PART_ANGLE, angle_before, part_->get_Angle());
    record_change_double_event(part_, PARAMETER_PART_GAP, gap_before, part_->get_Gap());
    record_change_boolean_event(part_, PARAMETER_PART_FLIP_ANGLE, flip_angle_before, part_->get_FlipAngle());
    record_change_boolean_event(part_, PARAMETER_PART_FLIP_GAP, flip_gap_before, part_->get_FlipGap());
}

// Refuses all if one text is no number or one value is out of range. Sizes run from 1e-8 to
// 9999999. Gap and angle may fall short of 0 by rounding: -1e-9 passes and -1 does not. An angle
// of 180 passes, 181 does not.
bool CSketchPlaneDefinitionBar::fields_valid() const
{
    double size = 0.0, angle = 0.0, gap = 0.0;
    if (!field_number(*size_edit_, size) || !field_number(*angle_edit_, angle) || !field_number(*gap_edit_, gap))
        return false;
    // A size or gap beyond what the spins reach is no placement a part can
    // be built in (1e308 typed): refused as any other value out of range.
    return size >= definition_tolerance && size <= largest_size && gap > -definition_tolerance && gap <= largest_size &&
           angle >= -definition_tolerance && angle <= largest_part_angle + definition_tolerance;
}

void CSketchPlaneDefinitionBar::OnApply()
{
    // Nothing has reached the part yet, and the typed texts stay in their fields. The members
    // still hold the former flips, and putting them back with setChecked emits no clicked, so
    // OnApply is not entered again.
    if (!fields_valid()) {
        // A Flip that cannot be applied stays as the part has it.
        flip_angle_button_->setChecked(flip_angle_);
        flip_gap_button_->setChecked(flip_gap_);
        return;
    }
    // The values and the rebuild they ask for are one step.
    const history_step step;
    // The values must be in the part before it is regenerated. The step that write_to_part opens
    // lies inside the one above, which keeps both in one undo.
    UpdateData(true);
    if (part_ != nullptr)
        regenerate_part(part_);
}

// Goes through the same saving as Apply, with its undo record and redraw, but does not regenerate
// the part.
void CSketchPlaneDefinitionBar::OnDisplaySwitch() { UpdateData(true); }

void CSketchPlaneDefinitionBar::OnSpinSize(int delta)
{
    // The spin works on a copy, so size_ keeps its value while the field's text moves on;
    // UpdateData(true) later reads the text.
    double unused = size_;
    // The lower limit is the smallest size fields_valid accepts, so spinning cannot reach a size
    // of 0.
    SpinDoubleEdit(unused, *size_edit_, delta < 1 ? -size_step_ : size_step_, false, false, definition_tolerance,
                   largest_size);
}

void CSketchPlaneDefinitionBar::OnSpinAngle(int delta)
{
    double unused = angle_;
    // The range 0 to 180 lies within what fields_valid accepts, so an angle spun to either end can
    // still be applied.
    SpinDoubleEdit(unused, *angle_edit_, delta < 1 ? -angle_step_ : angle_step_, false, true, 0.0, largest_part_angle);
}

void CSketchPlaneDefinitionBar::OnSpinGap(int delta)
{
    double unused = gap_;
    // The gap may be spun down to exactly 0, unlike the size.
    SpinDoubleEdit(unused, *gap_edit_, delta < 1 ? -gap_step_ : gap_step_, false, false, 0.0, largest_size);
}

void CSketchPlaneDefinitionBar::OnSizeLabel()
{
    // Calling an empty std::function would throw, so an unset question leaves the step as it is.
    if (ask_step_)
        ask_step_(this, size_step_);
}

void CSketchPlaneDefinitionBar::OnAngleLabel()
{
    // The step is passed by reference, so a new one counts from the next click on an arrow; the
    // angle itself does not change.
    if (ask_step_)
        ask_step_(this, angle_step_);
}

void CSketchPlaneDefinitionBar::OnGapLabel()
{
    if (ask_step_)
        ask_step_(this, gap_step_);
}

ENTITY* CSketchPlaneDefinitionBar::shown_entity() const { return part_; }

}  // namespace dialogs
