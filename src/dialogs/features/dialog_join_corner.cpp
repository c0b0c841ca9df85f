/*
 * Lets the user set how a corner is joined and hands the values back when Done is pressed.
 * SetValues has to run before the dialog is shown: it takes the values, and load() fills the
 * controls from them. A choice in the list, the radio buttons or the check box is saved and sent
 * to preview at once, while typed numbers wait for Apply, Done or the next choice. values_ is the
 * working copy, at_loading_ the reference that tells whether an edit is a change, and at_opening_
 * what Cancel puts back.
 */
#include "dialogs/features/dialog_join_corner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

// Slack for numbers that have been through text: a gap or angle this close to a limit or to the
// loaded value counts as equal to it.
constexpr double tiny = 1e-8;
constexpr const char* position_name = "lngJoinCorner";
constexpr int user_defined_angle = 2;

bool typed_number(const QLineEdit& edit, double& value)
{
    return read_number_field(edit.text().toStdString(), value);
}

}  // namespace

CDialogJoinCorner::CDialogJoinCorner(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Join Corner Feature");
    // When there are no general options the steps keep their defaults, 0.1 for the gap and 1 for
    // the angle.
    if (COptionsHolder::HasGeneral()) {
        gap_step_ = COptionsHolder::GetDesigner().m_dblJoinCornerGapSnap;
        angle_step_ = COptionsHolder::GetDesigner().m_dblJoinCornerAngleSnap;
    }
    auto* layout = new QVBoxLayout(this);
    auto* corner = new QGroupBox("Corner Method", this);
    auto* corner_grid = new QGridLayout(corner);
    method_ = new QComboBox(corner);
    method_->setObjectName("method");
    method_->addItems({"Inside Inside", "Inside Outside", "Outside Inside"});
    corner_grid->addWidget(new QLabel("Method", corner), 0, 0);
    corner_grid->addWidget(method_, 0, 1, 1, 2);
    gap_ = new QLineEdit(corner);
    gap_->setObjectName("gap");
    auto* gap_spin = new SpinArrows(corner);
    gap_spin->setObjectName("gap_spin");
    // The handlers expect the opposite sign of the arrows' direction: direction 1 becomes delta
    // -1, which steps up.
    gap_spin->on_step = [this](int direction) { OnGapSpin(-direction); };
    corner_grid->addWidget(new QLabel("Gap", corner), 1, 0);
    corner_grid->addWidget(gap_, 1, 1);
    corner_grid->addWidget(gap_spin, 1, 2);
    layout->addWidget(corner);

    auto* angle_box = new QGroupBox("Angle Method", this);
    angle_box->setObjectName("angle_method");
    auto* angle_grid = new QGridLayout(angle_box);
    angle_methods_ = new QButtonGroup(this);
    const char* const names[3] = {"Automatic", "Middle", "User Defined"};
    for (int method = 0; method < 3; ++method) {
        auto* radio = new QRadioButton(names[method], angle_box);
        radio->setObjectName(QString("angle_method%1").arg(method));
        // The button id is stored as values_.angle_method directly, so the order of names must
        // stay in step with those numbers and with user_defined_angle.
        angle_methods_->addButton(radio, method);
        angle_grid->addWidget(radio, method, 0, 1, 3);
    }
    angle_ = new QLineEdit(angle_box);
    angle_->setObjectName("angle");
    auto* angle_spin = new SpinArrows(angle_box);
    angle_spin->setObjectName("angle_spin");
    angle_spin->on_step = [this](int direction) { OnAngleSpin(-direction); };
    angle_spin_ = angle_spin;
    angle_grid->addWidget(new QLabel("Angle", angle_box), 3, 0);
    angle_grid->addWidget(angle_, 3, 1);
    angle_grid->addWidget(angle_spin, 3, 2);
    layout->addWidget(angle_box);

    adjust_ = new QCheckBox("Adjust radius to sketch", this);
    adjust_->setObjectName("adjust");
    layout->addWidget(adjust_);
    auto* buttons = new QHBoxLayout();
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("apply");
    auto* done = new QPushButton("Done", this);
    done->setObjectName("done");
    done->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    buttons->addWidget(apply_);
    buttons->addWidget(done);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // activated, idClicked and clicked fire for the user's actions but not for the setters in
    // load(). textChanged fires for both, which is why the typing handlers test loading_.
    connect(method_, &QComboBox::activated, this, [this] { on_choice(); });
    connect(angle_methods_, &QButtonGroup::idClicked, this, [this] { on_choice(); });
    // on_choice() compares just the two methods with the loaded values, so the check box has to
    // mark the change itself.
    connect(adjust_, &QCheckBox::clicked, this, [this] {
        changed_ = true;
        on_choice();
    });
    connect(gap_, &QLineEdit::textChanged, this, [this] { on_gap_typed(); });
    connect(angle_, &QLineEdit::textChanged, this, [this] { on_angle_typed(); });
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (save())
            apply();
    });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDialogJoinCorner::SetValues(const JoinCornerValues& values, bool second_case)
{
    // The copy for Cancel is taken before the angle is raised to the smallest allowed, so an angle
    // of 0 comes back as 0.
    values_ = at_opening_ = values;
    if (values_.angle < smallest_angle)
        values_.angle = smallest_angle;
    second_case_ = second_case;
    changed_ = false;
    load();
    restore_window_position(*this, position_name);
}

// Makes values_ the new reference for spotting changes and writes them to the controls. changed_
// is left as it is; SetValues is where it is cleared.
void CDialogJoinCorner::load()
{
    at_loading_ = values_;
    loading_ = true;
    method_->setCurrentIndex(values_.corner_method);
    gap_->setText(QString::fromStdString(COptionsHolder::FormatValue(values_.gap, false, true)));
    // button() gives null for an id that was not added. The radio buttons then stay as they are,
    // and save() keeps the stored method if none is checked.
    if (QAbstractButton* radio = angle_methods_->button(values_.angle_method))
        radio->setChecked(true);
    angle_->setText(QString::fromStdString(COptionsHolder::FormatValue(values_.angle, true, true)));
    adjust_->setChecked(values_.adjust_bend_to_sketch);
    loading_ = false;
    set_enabling();
}

void CDialogJoinCorner::set_enabling()
{
    // Two bends meet the same way whatever the corner method says.
    method_->setEnabled(!second_case_);
    const bool user_angle = angle_methods_->checkedId() == user_defined_angle;
    angle_->setEnabled(user_angle);
    angle_spin_->setEnabled(user_angle);
    apply_->setEnabled(changed_);
}

// Takes all controls into values_ together: a failed check shows a message and returns before
// anything is assigned here. Callers must not go on to apply or close on false.
bool CDialogJoinCorner::save()
{
    double gap = 0.0, angle = 0.0;
    if (!typed_number(*gap_, gap) || !typed_number(*angle_, angle)) {
        services::message_box(number_field_message);
        return false;
    }
    if (angle < smallest_angle - tiny || angle > largest_angle + tiny) {
        services::message_box("Please enter a number between 0.0001 and 179.9999.");
        return false;
    }
    values_.corner_method = method_->currentIndex();
    // A negative gap becomes 0. Below, an angle inside the slack under the limit, such as
    // 0.000099995, becomes 0.0001.
    values_.gap = gap > 0.0 ? gap : 0.0;
    values_.angle_method = angle_methods_->checkedId() >= 0 ? angle_methods_->checkedId() : values_.angle_method;
    values_.angle = angle > smallest_angle ? angle : smallest_angle;
    values_.adjust_bend_to_sketch = adjust_->isChecked();
    set_enabling();
    return true;
}

void CDialogJoinCorner::on_choice()
{
    if (loading_)
        return;
    // Picking the entry already shown also fires the signal; without this comparison it would
    // count as a change and be sent to preview.
    if (method_->currentIndex() != at_loading_.corner_method ||
        angle_methods_->checkedId() != at_loading_.angle_method)
        changed_ = true;
    if (save())
        apply();
}

void CDialogJoinCorner::apply()
{
    if (!changed_)
        return;
    if (preview)
        preview(values_);
    // Rewrites the texts in the options' format and makes the applied values the reference for
    // later edits.
    load();
}

// Runs on each keystroke and also when OnGapSpin sets the text. Text that is not a number is
// passed over quietly here; save() is what reports it.
void CDialogJoinCorner::on_gap_typed()
{
    double gap = 0.0;
    if (loading_ || !typed_number(*gap_, gap))
        return;
    if (std::fabs(gap - at_loading_.gap) >= tiny)
        changed_ = true;
    if (gap > 0.0 || std::fabs(gap) < tiny)
        values_.gap = gap > 0.0 ? gap : 0.0;
    set_enabling();
}

void CDialogJoinCorner::on_angle_typed()
{
    double angle = 0.0;
    if (loading_ || !typed_number(*angle_, angle))
        return;
    if (std::fabs(angle - at_loading_.angle) >= tiny)
        changed_ = true;
    // An angle outside the range, such as the 0 typed on the way to 0.5, leaves the last usable
    // one in values_.
    if (angle >= smallest_angle - tiny && angle <= largest_angle + tiny)
        values_.angle = angle;
    set_enabling();
}

void CDialogJoinCorner::OnGapSpin(int delta)
{
    double gap = 0.0;
    if (!typed_number(*gap_, gap))
        return;
    // With a step of 0.1, 0.1 stepped down gives 0 and is shown, while 0.05 would give -0.05 and
    // the step is dropped.
    gap += delta < 1 ? gap_step_ : -gap_step_;
    if (!(gap > 0.0 || std::fabs(gap) < tiny))
        return;
    gap_->setText(QString::fromStdString(COptionsHolder::FormatValue(std::fabs(gap) < tiny ? 0.0 : gap, false, true)));
}

void CDialogJoinCorner::OnAngleSpin(int delta)
{
    double angle = 0.0;
    if (!typed_number(*angle_, angle))
        return;
    angle += delta < 1 ? angle_step_ : -angle_step_;
    // A step past a limit is dropped, not cut to the limit: 1 less 1 gives 0, so the field stays
    // at 1.
    if (angle < smallest_angle - tiny || angle > largest_angle + tiny)
        return;
    angle_->setText(QString::fromStdString(COptionsHolder::FormatValue(angle, true, true)));
}

void CDialogJoinCorner::accept()
{
    // Bad input keeps the dialog open. Good input goes to preview before closing, if anything
    // changed.
    if (!save())
        return;
    apply();
    store_window_position(*this, position_name);
    if (COptionsHolder::HasGeneral()) {
        // The savers write the profile at once, not only at shutdown.
        COptionsHolder::GetDesigner().SetJoinCornerGapSnap(gap_step_);
        COptionsHolder::GetDesigner().SetJoinCornerAngleSnap(angle_step_);
    }
    QDialog::accept();
}

void CDialogJoinCorner::reject()
{
    // Only values_ goes back; preview is not called, and the window position is not stored as it
    // is in accept().
    values_ = at_opening_;
    QDialog::reject();
}

JoinCornerDialog::Answer JoinCornerDialogOfWindows::edit(JoinCornerValues& values, bool second_case)
{
    // The empty function means nothing is shown early and the values wait for Done.
    return edit(values, second_case, {});
}

JoinCornerDialog::Answer JoinCornerDialogOfWindows::edit(JoinCornerValues& values, bool second_case,
                                                         const std::function<void(const JoinCornerValues&)>& preview)
{
    CDialogJoinCorner dialog(parent_ ? parent_() : nullptr);
    dialog.SetValues(values, second_case);
    dialog.preview = preview;
    // On cancel the caller's values are left untouched, whatever preview was given meanwhile.
    if (dialog.exec() != QDialog::Accepted)
        return Answer::cancel;
    values = dialog.values();
    return Answer::ok;
}

}  // namespace dialogs
