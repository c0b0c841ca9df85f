/*
 * Edits the radius and dimension flag of one corner fillet, previewing while the user types and
 * recording undo on Apply. Typing and spin steps end in OnRadiusTyped(), which sets the radius on
 * the feature unrecorded. Apply goes through UpdateData(true), which records the step from
 * old_radius_ to the new radius, and then commits through corner_feature_edit. old_radius_
 * therefore has to hold the radius from before the preview, since the feature itself no longer
 * does. recording_ and dimension_click_ tell RecordChanges() which of the two values it may
 * record.
 */
#include "dialogs/panels/fillet_variables_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHideEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/corner_panel_messages.h"
#include "dialogs/panels/variables_edit.h"
#include "dialogs/shell/number_field.h"
#include "features/fillet_feature.h"
#include "model/history/event_recorders.h"
#include "options/options_holder.h"
#include "tools/corner_feature_edit.h"

namespace dialogs {

namespace {

constexpr int key_return = 13;
// Both limits bound the spin arrows; the lower one is also the floor RecordChanges() applies to a
// typed radius.
constexpr double smallest_radius = 0.0001;
constexpr double largest_radius = 999999.0;

}  // namespace

CFilletVariablesBar::CFilletVariablesBar(QWidget* parent) : CVariablesBar(parent)
{
    // Read once, so a later change of the option does not reach a panel that already exists.
    reformat_ = COptionsHolder::HasGeneral() && COptionsHolder::GetDesigner().m_blnFixDlgStartValues;
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Fillet radius", this);
    auto* grid = new QGridLayout(box);
    radius_edit_ = new CVariablesEdit(box);
    radius_edit_->setObjectName("radius");
    radius_edit_->set_owner(this);
    auto* spin = new SpinArrows(box);
    spin->setObjectName("radius_spin");
    // The arrows report the opposite sign to the one the spin helpers take: a step of +1 arrives
    // as OnSpin(-1), which raises the radius.
    spin->on_step = [this](int direction) { OnSpin(-direction); };
    dimension_check_ = new QCheckBox("Dim", box);
    dimension_check_->setObjectName("dim");
    grid->addWidget(radius_edit_, 0, 0);
    grid->addWidget(spin, 0, 1);
    // As wide as its square and label: a click anywhere on the box ticks it
    // (a stretched box answers only on those two).
    grid->addWidget(dimension_check_, 1, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(box);
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    auto* fresh = new QPushButton("New Fillet", this);
    fresh->setObjectName("new_fillet");
    layout->addWidget(apply);
    layout->addWidget(fresh);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setWordWrap(true);
    layout->addWidget(message_);
    layout->addStretch(1);

    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(fresh, &QPushButton::clicked, this, [this] {
        // Tested at click time, since the callback is assigned from outside after construction;
        // until then the button does nothing.
        if (new_fillet != nullptr)
            new_fillet();
    });
    // clicked and textEdited fire for user input only, so the setChecked() and setText() calls in
    // UpdateData(false) do not start an edit.
    connect(dimension_check_, &QCheckBox::clicked, this, [this] { OnDimensionClick(); });
    connect(radius_edit_, &QLineEdit::textEdited, this, [this] { OnRadiusTyped(); });
}

std::string CFilletVariablesBar::message() const { return message_->text().toStdString(); }

bool CFilletVariablesBar::read_radius(double& typed)
{
    const bool read = read_number_field(radius_edit_->text().toStdString(), typed);
    const std::string refused = refused_corner_size("The fillet radius", read, typed);
    // Set on success too: the empty text then clears an earlier refusal.
    message_->setText(QString::fromStdString(refused));
    return refused.empty();
}

void CFilletVariablesBar::SetFeature(fillet_feature* feature)
{
    // Setting the same feature again does not end its edit, but it reloads the fields and takes a
    // new starting radius.
    if (feature_ != nullptr && feature_ != feature)
        corner_feature_edit::end(feature_);
    feature_ = feature;
    message_->clear();
    if (feature_ == nullptr)
        return;
    // The starting point for undo and for falling back from a refused text.
    old_radius_ = feature_->get_FilletRadius();
    UpdateData(false);
    corner_feature_edit::begin(feature_);
}

// Loading without a feature shows the panel's own last values. Saving without one still takes over
// the radius and the flag and returns true; false means that the radius text was refused.
bool CFilletVariablesBar::UpdateData(bool save)
{
    if (!save) {
        if (feature_ != nullptr) {
            radius_ = feature_->get_FilletRadius();
            dimension_ = feature_->get_DimensionDisplay();
        }
        loading_ = true;
        radius_edit_->setText(QString::fromStdString(reformat_ && feature_ != nullptr
                                                         ? COptionsHolder::FormatValue(radius_, false, true)
                                                         : number_field_text(radius_)));
        dimension_check_->setChecked(dimension_);
        loading_ = false;
        return true;
    }
    // A refused text changes nothing.
    double typed = 0.0;
    if (!read_radius(typed))
        return false;
    radius_ = typed;
    dimension_ = dimension_check_->isChecked();
    if (feature_ == nullptr)
        return true;
    // Has to come before the setters: RecordChanges() compares dimension_ with what the feature
    // still holds, and after set_DimensionDisplay() the two would be equal and nothing would be
    // recorded.
    if (RecordChanges(false))
        (void)RecordChanges(true);
    feature_->set_FilletRadius(radius_);
    feature_->set_DimensionDisplay(dimension_);
    feature_->update_display();
    return true;
}

// Returns whether the radius or the flag differs from its old value; with record false it does
// nothing else. The radius is recorded only while recording_ is set, the flag only during a click
// on its box. A dimension click in the middle of typing thus leaves the radius change for Apply to
// record.
bool CFilletVariablesBar::RecordChanges(bool record)
{
    bool changed = false;
    bool opened = false;
    const auto open_group = [&] {
        if (!opened && (recording_ || dimension_click_))
            record_delta_state_event();
        opened = true;
    };
    // A radius of 0.00005 is compared and recorded as 0.0001.
    const double taken = radius_ < smallest_radius ? smallest_radius : radius_;
    if (taken != old_radius_) {
        changed = true;
        if (record && recording_) {
            open_group();
            record_change_double_event(feature_, fillet_feature::radius_id, old_radius_, taken);
        }
    }
    if (dimension_ != feature_->get_DimensionDisplay()) {
        changed = true;
        if (record && dimension_click_) {
            open_group();
            record_change_boolean_event(feature_, fillet_feature::dimension_display_id,
                                        feature_->get_DimensionDisplay(), dimension_);
        }
    }
    return changed;
}

void CFilletVariablesBar::OnRadiusTyped()
{
    if (loading_ || feature_ == nullptr)
        return;
    // Only the first keystroke after an Apply takes the old radius from the feature, because later
    // ones would read back the preview. With 5 on the feature, typing "12" previews 1 and then 12
    // while old_radius_ stays 5, so Apply records 5 to 12.
    if (recording_)
        old_radius_ = feature_->get_FilletRadius();
    recording_ = false;
    // Typing only previews: nothing is recorded until Apply. A text Apply
    // would refuse previews the radius from before the typing, so that no
    // value passed on the way ("1e3" while "1e308" is typed) stays on the
    // corners behind a refusal.
    double typed = 0.0;
    radius_ = read_radius(typed) ? typed : old_radius_;
    feature_->set_FilletRadius(radius_);
    (void)feature_->set_ShowDisplayObjects(true);
    feature_->update_display();
}

void CFilletVariablesBar::OnApply()
{
    // Must be set before UpdateData(), otherwise the typed radius would reach the feature without
    // an undo record.
    recording_ = true;
    // The radius before this Apply's edits: typing already previewed them.
    const double before = old_radius_;
    if (!UpdateData(true))
        return;
    if (feature_ != nullptr) {
        // Read back from the feature, so the next edit starts from the radius it really holds.
        old_radius_ = feature_->get_FilletRadius();
        (void)corner_feature_edit::commit(feature_);
        // Apply stays enabled, so one that changes nothing in the view says
        // what it did.
        std::string said = reduced_fillet_corners(*feature_);
        // The note on shortened corners takes precedence; the other one is asked for only when
        // there is none.
        if (said.empty())
            said = fillet_apply_without_visible_change(*feature_, old_radius_ != before);
        message_->setText(QString::fromStdString(said));
    }
    // Runs without a feature too, so a radius typed into an empty panel still becomes the default
    // for new fillets.
    double typed = 0.0;
    if (COptionsHolder::HasGeneral() && read_number_field(radius_edit_->text().toStdString(), typed) &&
        typed > 0.0 && typed >= 1e-8)
        COptionsHolder::GetDesigner().SetFilletRadius(typed);  // written to the profile at once
}

void CFilletVariablesBar::OnEditKeyUp(int key)
{
    if (key == key_return)
        OnApply();
}

void CFilletVariablesBar::OnSpin(int delta)
{
    const bool was = reformat_;
    // Switched off for the step, so that a reload of the field during it would show the plain
    // number and not the formatted one.
    reformat_ = false;
    SpinSnapEdit(radius_, *radius_edit_, delta, false, false, smallest_radius, largest_radius);
    reformat_ = was;
    // Called by hand, because text set by code does not emit textEdited and the step would
    // otherwise not be previewed.
    OnRadiusTyped();
}

void CFilletVariablesBar::OnDimensionClick()
{
    // Raised around UpdateData() so that the click becomes an undo step at once, without waiting
    // for Apply.
    dimension_click_ = true;
    (void)UpdateData(true);
    if (feature_ != nullptr) {
        // Ticked, the dimensions are drawn also when something hid the
        // feature's display objects while it stayed here (an export dialog).
        if (dimension_ && !feature_->get_ShowDisplayObjects())
            (void)feature_->set_ShowDisplayObjects(true);
        feature_->update_display();
    }
    dimension_click_ = false;
}

void CFilletVariablesBar::showEvent(QShowEvent* event)
{
    CVariablesBar::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimised or
    // restored. They are passed over here and in hideEvent(), so the edit goes on through them.
    if (!event->spontaneous() && feature_ != nullptr)
        corner_feature_edit::begin(feature_);
}

void CFilletVariablesBar::hideEvent(QHideEvent* event)
{
    CVariablesBar::hideEvent(event);
    if (!event->spontaneous() && feature_ != nullptr)
        corner_feature_edit::end(feature_);
}

ENTITY* CFilletVariablesBar::shown_entity() const { return feature_; }

}  // namespace dialogs
