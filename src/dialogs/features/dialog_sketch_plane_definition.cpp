/*
 * Lets the user define a sketch plane by one of three types, with a gap and, for the angular type,
 * an angle. The constructor loads stored values, writes them to the widgets and then sets armed_,
 * after which each text change re-evaluates which controls and whether OK are enabled. Arrow
 * buttons step the values by amounts the user can change by clicking the labels. accept stores
 * everything in the Designer options. The class at the end runs the dialog and copies type, gap
 * and angle out after OK.
 */
#include "dialogs/features/dialog_sketch_plane_definition.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <string>

#include "dialogs/features/line_preview_dialog.h"
#include "dialogs/shell/dialog_value.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

// One tolerance serves for lengths and degrees, and is also the smallest step accepted from the
// options.
constexpr double plane_tolerance = 1e-8;
constexpr double largest_plane_angle = 180.0;
constexpr double default_gap_step = 1.0;
constexpr double default_angle_step = 5.0;
constexpr std::string_view position_name = "SketchPlaneDefinitionDialog";
constexpr int caption_string = 61548;

// Lets rounding noise just below zero pass: -5e-9 is valid, -0.001 is not. There is no upper limit
// for a gap.
bool gap_valid(double gap) { return gap > -plane_tolerance; }
bool angle_valid(double angle) { return angle >= -plane_tolerance && angle <= largest_plane_angle + plane_tolerance; }
// A stored value that could not have come from this dialog reads as the default.
double stored_or(double stored, bool usable, double fallback)
{
    // The finite test is needed beside usable because infinity would pass the one-sided checks for
    // the gap and the steps.
    return std::isfinite(stored) && usable ? stored : fallback;
}

// A flat button looks like a caption but can be clicked, which is how the user reaches the step
// size.
QPushButton* label_button(QWidget* parent, const char* text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setObjectName(name);
    return button;
}

}  // namespace

CDialogSketchPlaneDefinition::CDialogSketchPlaneDefinition(QWidget* parent)
    : QDialog(parent), ask_step_([](QWidget* owner, double& step) { return ask_spin_step(owner, step); })
{
    // The built-in title is used when the string table yields an empty text.
    const std::string caption = services::load_string(caption_string);
    setWindowTitle(QString::fromStdString(caption.empty() ? "Sketch Plane Definition" : caption));
    auto* layout = new QGridLayout(this);
    // The index in these arrays is the type number used for type_, the options and the comparison
    // with SketchPlaneChoices::planar_angular, so the order must not change.
    static constexpr const char* type_texts[] = {"Planar Parallel", "Planar Angular", "On 3 Vertices"};
    static constexpr const char* type_names[] = {"planar_parallel", "planar_angular", "on_3_vertices"};
    for (int i = 0; i < 3; ++i) {
        types_[i] = new QRadioButton(type_texts[i], this);
        types_[i]->setObjectName(type_names[i]);
        layout->addWidget(types_[i], i, 0, 1, 4);
        connect(types_[i], &QRadioButton::clicked, this, [this] { OnType(); });
    }
    gap_label_ = label_button(this, "Gap", "gap_label");
    gap_edit_ = new QLineEdit(this);
    gap_edit_->setObjectName("gap");
    gap_up_ = arrow_button(this, Qt::UpArrow, "gap_up");
    gap_down_ = arrow_button(this, Qt::DownArrow, "gap_down");
    angle_label_ = label_button(this, "Angle", "angle_label");
    angle_edit_ = new QLineEdit(this);
    angle_edit_->setObjectName("angle");
    angle_up_ = arrow_button(this, Qt::UpArrow, "angle_up");
    angle_down_ = arrow_button(this, Qt::DownArrow, "angle_down");
    layout->addWidget(gap_label_, 3, 0);
    layout->addWidget(gap_edit_, 3, 1);
    layout->addWidget(gap_up_, 3, 2);
    layout->addWidget(gap_down_, 3, 3);
    layout->addWidget(angle_label_, 4, 0);
    layout->addWidget(angle_edit_, 4, 1);
    layout->addWidget(angle_up_, 4, 2);
    layout->addWidget(angle_down_, 4, 3);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 5, 0, 1, 4);

    // textChanged fires for setText as well as for typing. The armed_ test keeps the dialog's own
    // writes from re-evaluating the controls halfway through an update.
    connect(gap_edit_, &QLineEdit::textChanged, this, [this] {
        if (armed_)
            update_enabling();
    });
    connect(angle_edit_, &QLineEdit::textChanged, this, [this] {
        if (armed_)
            update_enabling();
    });
    connect(gap_up_, &QToolButton::clicked, this, [this] { OnSpinGap(1); });
    connect(gap_down_, &QToolButton::clicked, this, [this] { OnSpinGap(-1); });
    connect(angle_up_, &QToolButton::clicked, this, [this] { OnSpinAngle(1); });
    connect(angle_down_, &QToolButton::clicked, this, [this] { OnSpinAngle(-1); });
    connect(gap_label_, &QPushButton::clicked, this, [this] { OnGapLabel(); });
    connect(angle_label_, &QPushButton::clicked, this, [this] { OnAngleLabel(); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    const services::DialogPosition position = services::load_dialog_position(position_name);
    if (position.stored())
        move(position.x, position.y);
    // The order matters: values first, then widgets, then arming. The single update_enabling at
    // the end makes up for the notifications ignored until then.
    load_settings();
    load_controls();
    armed_ = true;
    update_enabling();
}

void CDialogSketchPlaneDefinition::load_settings()
{
    if (!COptionsHolder::HasGeneral())
        return;
    const COptionsDesigner& d = COptionsHolder::GetDesigner();
    const int type = d.m_intSketchPlaneDefinitionType;
    type_ = type >= 0 && type <= 2 ? type : 0;
    gap_ = stored_or(d.m_dblSketchPlaneDefinitionOffset, gap_valid(d.m_dblSketchPlaneDefinitionOffset), 0.0);
    angle_ =
        stored_or(d.m_dblSketchPlaneDefinitionAngleDegrees, angle_valid(d.m_dblSketchPlaneDefinitionAngleDegrees), 0.0);
    // A step below the tolerance would leave the arrows without visible effect, so a stored 0
    // becomes 1.0 here and 5.0 for the angle.
    gap_step_ = stored_or(d.m_dblSketchPlaneDefinitionOffsetSnap,
                          d.m_dblSketchPlaneDefinitionOffsetSnap >= plane_tolerance, default_gap_step);
    angle_step_ = stored_or(d.m_dblSketchPlaneDefinitionAngleDegreesSnap,
                            d.m_dblSketchPlaneDefinitionAngleDegreesSnap >= plane_tolerance, default_angle_step);
}

// Puts back the previous state of armed_ instead of setting it to true. Called from load_controls,
// which has already disarmed the dialog, it must leave it disarmed. Callers that need the controls
// refreshed call update_enabling themselves.
void CDialogSketchPlaneDefinition::write_quietly(QLineEdit& edit, double value, bool angle)
{
    const bool was = armed_;
    armed_ = false;
    edit.setText(QString::fromStdString(COptionsHolder::FormatValue(value, angle, true)));
    armed_ = was;
}

void CDialogSketchPlaneDefinition::load_controls()
{
    const bool was = armed_;
    armed_ = false;
    types_[type_]->setChecked(true);
    write_quietly(*gap_edit_, gap_, false);
    write_quietly(*angle_edit_, angle_, true);
    armed_ = was;
    result_type_ = type_;
}

int CDialogSketchPlaneDefinition::checked_type() const
{
    for (int i = 0; i < 3; ++i)
        if (types_[i]->isChecked())
            return i;
    return 0;
}

// A text that is not a number keeps the last good value. Ranges are not checked here;
// update_enabling does that and holds OK disabled meanwhile.
void CDialogSketchPlaneDefinition::save_controls()
{
    type_ = checked_type();
    double value = 0.0;
    if (number_in(*gap_edit_, value))
        gap_ = value;
    if (number_in(*angle_edit_, value))
        angle_ = value;
    result_type_ = type_;
}

void CDialogSketchPlaneDefinition::update_enabling()
{
    // Reads the radio buttons and not type_, so the result is right even before save_controls has
    // run.
    const bool angular = checked_type() == SketchPlaneChoices::planar_angular;
    angle_label_->setEnabled(angular);
    angle_edit_->setEnabled(angular);
    angle_up_->setEnabled(angular);
    angle_down_->setEnabled(angular);

    bool ok = true;
    double gap = 0.0;
    const bool gap_number = number_in(*gap_edit_, gap);
    // The arrows need only a number to start from, not a valid one. With -3 in the field OK is
    // disabled, yet one click on an arrow brings the gap back to 0 or above if the step is at most
    // 3 or the result is clamped.
    gap_up_->setEnabled(gap_number);
    gap_down_->setEnabled(gap_number);
    if (!gap_number || !gap_valid(gap))
        ok = false;
    // The angle counts only for the angular type. For the other two, an unreadable angle text does
    // not block OK.
    if (angular) {
        double angle = 0.0;
        const bool angle_number = number_in(*angle_edit_, angle);
        angle_up_->setEnabled(angle_number);
        angle_down_->setEnabled(angle_number);
        if (!angle_number || !angle_valid(angle))
            ok = false;
    }
    ok_->setEnabled(ok);
}

void CDialogSketchPlaneDefinition::OnType()
{
    if (!armed_)
        return;
    save_controls();
    update_enabling();
}

// Steps from the text on screen, so a freshly typed number is the starting point. Results below
// zero stop at 0: a gap of 0.5 with step 1 goes down to -0.5 and is written as 0.
void CDialogSketchPlaneDefinition::OnSpinGap(int direction)
{
    double value = 0.0;
    if (!number_in(*gap_edit_, value))
        return;
    value += direction > 0 ? gap_step_ : -gap_step_;
    if (value < 0.0 || std::fabs(value) < plane_tolerance)
        value = 0.0;
    gap_ = value;
    write_quietly(*gap_edit_, value, false);
    // Needed because the quiet write above suppressed the textChanged handler.
    update_enabling();
}

void CDialogSketchPlaneDefinition::OnSpinAngle(int direction)
{
    double value = 0.0;
    if (!number_in(*angle_edit_, value))
        return;
    value += direction > 0 ? angle_step_ : -angle_step_;
    if (std::fabs(value) < plane_tolerance || value < 0.0)
        value = 0.0;
    // Values are held within 0 to 180: 178 with step 5 gives 183 and is written as 180, while 3
    // stepped down gives -2 and becomes 0.
    if (value >= largest_plane_angle - plane_tolerance)
        value = largest_plane_angle;
    angle_ = value;
    write_quietly(*angle_edit_, value, true);
    update_enabling();
}

void CDialogSketchPlaneDefinition::OnGapLabel()
{
    // The step is handed over by reference, so the next arrow click uses what the prompt leaves in
    // it. It reaches the options only through accept.
    if (ask_step_)
        ask_step_(this, gap_step_);
}

void CDialogSketchPlaneDefinition::OnAngleLabel()
{
    if (ask_step_)
        ask_step_(this, angle_step_);
}

void CDialogSketchPlaneDefinition::accept()
{
    // The state of ok_ stands for the validity of the fields, as update_enabling refreshes it
    // after each edit. This also stops calls to accept that do not come from the button.
    if (!ok_->isEnabled())
        return;
    save_controls();
    if (COptionsHolder::HasGeneral()) {
        COptionsDesigner& d = COptionsHolder::GetDesigner();
        d.SetSketchPlaneDefinitionType(type_);
        d.SetSketchPlaneDefinitionOffset(gap_);
        d.SetSketchPlaneDefinitionOffsetSnap(gap_step_);
        d.SetSketchPlaneDefinitionAngleDegrees(angle_);
        d.SetSketchPlaneDefinitionAngleDegreesSnap(angle_step_);
    }
    // Reached only on OK, so a cancelled dialog changes neither the stored values nor the
    // position.
    services::save_dialog_position(position_name, {pos().x(), pos().y()});
    QDialog::accept();
}

// ---- the seam ----------------------------------------------------------------------------------

SketchPlaneDefinitionDialogOfWindows::SketchPlaneDefinitionDialogOfWindows(std::function<QWidget*()> parent, Runner run)
    : parent_(std::move(parent)), run_(std::move(run))
{
    // An empty runner is replaced by the usual modal exec, so run can call run_ without testing
    // it. A runner that is passed in decides itself how the dialog is driven and which result it
    // returns.
    if (!run_)
        run_ = [](QDialog& dialog) { return dialog.exec(); };
}

CreateSketchAnswer SketchPlaneDefinitionDialogOfWindows::run(SketchPlaneChoices& choices)
{
    CDialogSketchPlaneDefinition dialog(parent_ ? parent_() : nullptr);
    // Any result other than Accepted leaves the caller's choices unchanged.
    if (run_(dialog) != QDialog::Accepted)
        return CreateSketchAnswer::cancelled;
    choices.type = dialog.result_type();
    choices.gap = dialog.gap();
    choices.angle_degrees = dialog.angle();
    return CreateSketchAnswer::ok;
}

}  // namespace dialogs
