#include "dialogs/panels/chamfer_variables_bar.h"

#include "dialogs/panels/panel_change_step.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/corner_panel_messages.h"
#include "dialogs/shell/number_field.h"
#include "features/chamfer_feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "options/options_holder.h"
#include "tools/corner_feature_edit.h"

namespace dialogs {

namespace {

constexpr double largest_chamfer_size = 999999.0;

bool is_chamfer_mode_shown(int mode) { return mode >= 0 && mode <= 2; }

// The parameters each mode shows in its two fields.
void chamfer_mode_parameters(int mode, int& id1, int& id2)
{
    switch (mode) {
    case chamfer_feature::two_distances:
        id1 = chamfer_feature::distance1_id;
        id2 = chamfer_feature::distance2_id;
        break;
    case chamfer_feature::distance1_and_angle:
        id1 = chamfer_feature::distance1_id;
        id2 = chamfer_feature::angle_id;
        break;
    case chamfer_feature::distance2_and_angle:
        id1 = chamfer_feature::distance2_id;
        id2 = chamfer_feature::angle_id;
        break;
    default:
        break;
    }
}

const char* chamfer_parameter_label(int id)
{
    if (id == chamfer_feature::distance1_id)
        return "Distance 1";
    if (id == chamfer_feature::distance2_id)
        return "Distance 2";
    return "Angle";
}

}  // namespace

CChamferVariablesBar::CChamferVariablesBar(QWidget* parent) : CVariablesBar(parent)
{
    chamfer_mode_parameters(mode_, id1_, id2_);
    auto* layout = new QVBoxLayout(this);
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    auto* fresh = new QPushButton("New Chamfer", this);
    fresh->setObjectName("new_chamfer");
    layout->addWidget(apply);
    layout->addWidget(fresh);

    auto* box = new QGroupBox("Chamfer Mode", this);
    auto* radios = new QVBoxLayout(box);
    const char* const mode_texts[3] = {"Distance1, Distance2", "Distance1, Angle", "Distance2, Angle"};
    for (int mode = 0; mode < 3; ++mode) {
        modes_[mode] = new QRadioButton(mode_texts[mode], box);
        modes_[mode]->setObjectName(QString("mode%1").arg(mode));
        radios->addWidget(modes_[mode]);
        connect(modes_[mode], &QRadioButton::clicked, this, [this, mode] { OnModeClicked(mode); });
    }
    layout->addWidget(box);

    auto* grid = new QGridLayout();
    label1_ = new QLabel("Parameter1", this);
    label1_->setObjectName("label1");
    label2_ = new QLabel("Parameter2", this);
    label2_->setObjectName("label2");
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("parameter1");
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName("parameter2");
    auto* spin1 = new SpinArrows(this);
    spin1->setObjectName("parameter1_spin");
    spin1->on_step = [this](int direction) { OnSpin(1, -direction); };
    auto* spin2 = new SpinArrows(this);
    spin2->setObjectName("parameter2_spin");
    spin2->on_step = [this](int direction) { OnSpin(2, -direction); };
    grid->addWidget(label1_, 0, 0, 1, 2);
    grid->addWidget(edit1_, 1, 0);
    grid->addWidget(spin1, 1, 1);
    grid->addWidget(label2_, 2, 0, 1, 2);
    grid->addWidget(edit2_, 3, 0);
    grid->addWidget(spin2, 3, 1);
    layout->addLayout(grid);
    dimension_check_ = new QCheckBox("Dim", this);
    dimension_check_->setObjectName("dim");
    // As wide as its square and label: a click anywhere on the box ticks it
    // (a stretched box answers only on those two).
    layout->addWidget(dimension_check_, 0, Qt::AlignLeft);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setWordWrap(true);
    layout->addWidget(message_);
    layout->addStretch(1);
    connect(dimension_check_, &QCheckBox::clicked, this, [this] { OnDimensionClick(); });

    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(fresh, &QPushButton::clicked, this, [this] {
        if (new_chamfer != nullptr)
            new_chamfer();
    });
    connect(edit1_, &QLineEdit::textEdited, this, [this] { OnParameterTyped(1); });
    connect(edit2_, &QLineEdit::textEdited, this, [this] { OnParameterTyped(2); });
}

std::string CChamferVariablesBar::message() const { return message_->text().toStdString(); }

bool CChamferVariablesBar::read_fields(double& typed1, double& typed2)
{
    const bool read1 = read_number_field_or_kept(edit1_->text().toStdString(), shown1_, value1_, typed1);
    const bool read2 = read_number_field_or_kept(edit2_->text().toStdString(), shown2_, value2_, typed2);
    std::string refused = refused_corner_size(chamfer_parameter_label(id1_), read1, typed1);
    if (refused.empty())
        refused = refused_corner_size(chamfer_parameter_label(id2_), read2, typed2);
    message_->setText(QString::fromStdString(refused));
    return refused.empty();
}

void CChamferVariablesBar::OnDimensionClick()
{
    if (feature_ == nullptr)
        return;
    const bool old = feature_->get_DimensionDisplay();
    const bool now = dimension_check_->isChecked();
    if (old == now)
        return;
    record_delta_state_event();
    record_change_boolean_event(feature_, chamfer_feature::dimension_display_id, old, now);
    feature_->set_DimensionDisplay(now);
    // Ticked, the dimensions are drawn also when something hid the feature's
    // display objects while it stayed here (an export dialog).
    if (now && !feature_->get_ShowDisplayObjects())
        (void)feature_->set_ShowDisplayObjects(true);
    feature_->update_display();
}

void CChamferVariablesBar::SetFeature(chamfer_feature* feature)
{
    if (feature_ != nullptr && feature_ != feature)
        corner_feature_edit::end(feature_);
    feature_ = feature;
    message_->clear();
    if (feature_ == nullptr)
        return;
    UpdateData(false);
    corner_feature_edit::begin(feature_);
}

void CChamferVariablesBar::load_from_feature()
{
    typing_ = false;
    mode_ = feature_->get_IntegerParameter(chamfer_feature::mode_id);
    // A mode the panel does not know leaves the fields on what they showed.
    chamfer_mode_parameters(mode_, id1_, id2_);
    value1_ = reference1_ = feature_->get_DoubleParameter(id1_);
    value2_ = reference2_ = feature_->get_DoubleParameter(id2_);
}

void CChamferVariablesBar::set_labels()
{
    if (!is_chamfer_mode_shown(mode_))
        return;
    label1_->setText(chamfer_parameter_label(id1_));
    label2_->setText(chamfer_parameter_label(id2_));
}

int CChamferVariablesBar::checked_mode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (modes_[mode]->isChecked())
            return mode;
    return mode_;
}

bool CChamferVariablesBar::UpdateData(bool save)
{
    if (!save) {
        if (feature_ != nullptr)
            load_from_feature();
        loading_ = true;
        // Lengths and the angle alike show with the length precision.
        shown1_ = COptionsHolder::FormatValue(value1_, false, true);
        shown2_ = COptionsHolder::FormatValue(value2_, false, true);
        edit1_->setText(QString::fromStdString(shown1_));
        edit2_->setText(QString::fromStdString(shown2_));
        if (is_chamfer_mode_shown(mode_))
            modes_[mode_]->setChecked(true);
        if (feature_ != nullptr)
            dimension_check_->setChecked(feature_->get_DimensionDisplay());
        loading_ = false;
        set_labels();
        return true;
    }
    // A refused text changes nothing.
    double typed1 = 0.0, typed2 = 0.0;
    if (!read_fields(typed1, typed2))
        return false;
    value1_ = typed1;
    value2_ = typed2;
    // The texts now stand for the values read: a field typed back to what
    // it showed at load is an edit like any other.
    shown1_ = edit1_->text().toStdString();
    shown2_ = edit2_->text().toStdString();
    const int shown_id1 = id1_, shown_id2 = id2_;
    mode_ = checked_mode();
    if (feature_ != nullptr) {
        if (Commit(false))
            (void)Commit(true);
        double taken = 0.0;
        int taken_mode = 0;
        (void)feature_->set_DoubleParameter(shown_id1, value1_, taken, 1);
        (void)feature_->set_DoubleParameter(shown_id2, value2_, taken, 1);
        (void)feature_->set_IntegerParameter(chamfer_feature::mode_id, mode_, taken_mode, 1);
        feature_->update_display();
    }
    set_labels();
    return true;
}

bool CChamferVariablesBar::Commit(bool record)
{
    if (feature_ == nullptr)
        return false;
    // The undo step opens only for what is recorded, so a mode clicked again
    // or an Apply with nothing typed leaves no empty step.
    PanelChangeStep step(feature_);
    if (step.note_double(id1_, reference1_, value1_, record && applying_)) {
        // The next Apply starts from what this one recorded.
        reference1_ = value1_;
        retake_reference1_ = true;
    }
    if (step.note_double(id2_, reference2_, value2_, record && applying_)) {
        reference2_ = value2_;
        retake_reference2_ = true;
    }
    if (!mode_change_pending_ || mode_ == snapshot_.mode)
        return !record && step.changed();
    if (!record)
        return true;
    // Undone, the mode goes back first and then its two sizes as they were.
    step.open();
    record_change_double_event(feature_, snapshot_.id1, snapshot_.value1, snapshot_.value1);
    record_change_double_event(feature_, snapshot_.id2, snapshot_.value2, snapshot_.value2);
    record_change_integer_event(feature_, chamfer_feature::mode_id, snapshot_.mode, mode_);
    retake_snapshot_ = true;
    mode_change_pending_ = false;
    return false;
}

void CChamferVariablesBar::OnParameterTyped(int field)
{
    if (loading_ || feature_ == nullptr)
        return;
    // The size before the first keystroke is the old value of the undo step.
    if (field == 1 && retake_reference1_) {
        reference1_ = feature_->get_DoubleParameter(id1_);
        retake_reference1_ = false;
    } else if (field == 2 && retake_reference2_) {
        reference2_ = feature_->get_DoubleParameter(id2_);
        retake_reference2_ = false;
    }
    if (!is_chamfer_mode_shown(feature_->get_IntegerParameter(chamfer_feature::mode_id)))
        return;
    if (!typing_) {
        before_typing_ = {feature_->get_ChamferDistance1(), feature_->get_ChamferDistance2(),
                          feature_->get_ChamferAngle()};
        typing_ = true;
    }
    if (UpdateData(true))
        return;
    // A text Apply would refuse previews the sizes from before the typing,
    // so that no value passed on the way ("1e3" while "1e308" is typed)
    // stays on the corners behind a refusal.
    feature_->set_ChamferDistance1(before_typing_.distance1);
    feature_->set_ChamferDistance2(before_typing_.distance2);
    feature_->set_ChamferAngle(before_typing_.angle);
    feature_->update_display();
}

void CChamferVariablesBar::OnModeClicked(int /*mode*/)
{
    if (feature_ != nullptr && retake_snapshot_) {
        mode_change_pending_ = true;
        retake_snapshot_ = false;
        snapshot_.mode = feature_->get_IntegerParameter(chamfer_feature::mode_id);
        snapshot_.id1 = id1_;
        snapshot_.id2 = id2_;
        snapshot_.value1 = feature_->get_DoubleParameter(id1_);
        snapshot_.value2 = feature_->get_DoubleParameter(id2_);
    }
    // A refused text or the mode already shown records nothing: the next
    // click takes its own snapshot.
    if (!UpdateData(true) || mode_ == snapshot_.mode) {
        mode_change_pending_ = false;
        retake_snapshot_ = true;
    }
    if (feature_ != nullptr)
        if (smpart* part = feature_->get_SMPart())
            (void)regenerate_part(part);
    UpdateData(false);
}

void CChamferVariablesBar::OnApply()
{
    applying_ = true;
    const bool read = UpdateData(true);
    applying_ = false;
    if (!read || feature_ == nullptr)
        return;
    typing_ = false;
    if (feature_->get_SMPart() != nullptr) {
        (void)corner_feature_edit::commit(feature_);
        message_->setText(QString::fromStdString(reduced_chamfer_corners(*feature_)));
    }
}

void CChamferVariablesBar::OnSpin(int field, int delta)
{
    // The spin only writes the text; the field's own change handling takes
    // it over as if typed.
    if (field == 1) {
        SpinSnapEdit(value1_, *edit1_, delta, false, false, 0.0, largest_chamfer_size);
        OnParameterTyped(1);
    } else {
        SpinSnapEdit(value2_, *edit2_, delta, false, false, 0.0, largest_chamfer_size);
        OnParameterTyped(2);
    }
}

void CChamferVariablesBar::showEvent(QShowEvent* event)
{
    CVariablesBar::showEvent(event);
    if (!event->spontaneous() && feature_ != nullptr)
        corner_feature_edit::begin(feature_);
}

void CChamferVariablesBar::hideEvent(QHideEvent* event)
{
    CVariablesBar::hideEvent(event);
    if (!event->spontaneous() && feature_ != nullptr)
        corner_feature_edit::end(feature_);
}

ENTITY* CChamferVariablesBar::shown_entity() const { return feature_; }

}  // namespace dialogs
