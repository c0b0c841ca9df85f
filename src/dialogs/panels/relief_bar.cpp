/*
 * Edits one relief through copies of its values held in the panel. Load fills the members and
 * widgets from the feature, ReadFields brings the widgets back into the members, and Save writes
 * the members to the feature and records the differences. OnApply joins these for the Apply button
 * and both lists: it checks the texts, then the values together, saves, regenerates the part and
 * loads the result. fields_ says which parameter each of the two dimension fields stands for in
 * the current mode, so it has to keep the old mode's ids until Save is through.
 */
#include "dialogs/panels/relief_bar.h"
#include "dialogs/panels/panel_field_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/variables_edit.h"
#include "dialogs/shell/field_check_line.h"
#include "dialogs/shell/number_field.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "features/relief_reach.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

constexpr int relief_align_id = 52;
// Needed just for the undo record, since the mode itself is written by set_DimensionMode; the
// alignment's id serves for both writing and recording.
constexpr int relief_mode_id = 53;
// dimension_mode_fields picks from these the parameter each dimension field edits in a mode. A
// field id of 0 means the field has no parameter, and the methods below then neither read nor
// write one.
constexpr ZoneParameterIds relief_zone_ids{relief_profile::distance1_id, relief_profile::distance2_id,
                                           relief_profile::width_id};

QString relief_value_text(double value, bool reformat)
{
    return QString::fromStdString(reformat ? COptionsHolder::FormatValue(value, false, true)
                                           : number_field_text(value));
}

// Untouched fields keep the member: a value shown rounded is no change.
void read_relief_field(const QLineEdit& edit, double& member)
{
    // Load keeps the text it displayed in this property. If 1.23456 is displayed as 1.23 and left
    // alone, the member stays 1.23456, so the exact comparison in AnyChange still finds it equal.
    if (edit.property("shown").toString() == edit.text())
        return;
    double typed = 0.0;
    // Text that does not read as a number leaves the member at its last value. On Apply this
    // concerns the fields TypedRefusal skips, such as Depth when the alignment does not use it.
    if (read_number_field(edit.text().toStdString(), typed))
        member = typed;
}

}  // namespace

CReliefBar::CReliefBar(QWidget* parent) : CVariablesBar(parent)
{
    // The options are asked for only when they exist; without them the fields show the plain
    // number_field_text form.
    reformat_ = COptionsHolder::HasGeneral() && COptionsHolder::GetDesigner().m_blnFixDlgStartValues;
    auto* layout = new QVBoxLayout(this);
    auto edit = [this](QWidget* parent, const char* name) { return make_panel_field(this, parent, name); };
    // The spin is captured by value because the handler runs long after this constructor's locals
    // are gone.
    auto arrows = [this](QWidget* parent, const char* name, Spin spin) {
        return make_panel_spin(parent, name, [this, spin](int delta) { OnSpin(spin, delta); });
    };

    auto* dimension = new QGroupBox("Relief Dimension", this);
    auto* dimension_layout = new QGridLayout(dimension);
    // The list stays empty until OnInitBar fills it, which is why Load and ReadFields must cope
    // with a list that has no current item.
    mode_list_ = new QComboBox(dimension);
    mode_list_->setObjectName("dimension_mode");
    first_label_ = new QLabel(dimension);
    first_label_->setObjectName("first_label");
    second_label_ = new QLabel(dimension);
    second_label_->setObjectName("second_label");
    first_edit_ = edit(dimension, "first");
    second_edit_ = edit(dimension, "second");
    second_spin_ = arrows(dimension, "second_spin", Spin::second);
    dimension_layout->addWidget(mode_list_, 0, 0, 1, 3);
    add_field_row(dimension_layout, 1, first_label_, first_edit_, arrows(dimension, "first_spin", Spin::first));
    add_field_row(dimension_layout, 2, second_label_, second_edit_, second_spin_);
    layout->addWidget(dimension);

    auto* align = new QGroupBox("Align", this);
    auto* align_layout = new QGridLayout(align);
    align_list_ = new QComboBox(align);
    align_list_->setObjectName("alignment");
    // The position in this list is the alignment value itself: ReadFields takes the index as
    // align_ and Load sets the index from it. Reordering the items would change what is written to
    // the relief.
    align_list_->addItems({"Outside", "Inside", "Distance", "Zero"});
    depth_label_ = new QLabel("Depth", align);
    depth_edit_ = edit(align, "depth");
    depth_spin_ = arrows(align, "depth_spin", Spin::depth);
    align_layout->addWidget(align_list_, 0, 0, 1, 3);
    add_field_row(align_layout, 1, depth_label_, depth_edit_, depth_spin_);
    layout->addWidget(align);

    auto* cut_out = new QGroupBox("Cut out", this);
    auto* cut_layout = new QGridLayout(cut_out);
    gap_edit_ = edit(cut_out, "gap");
    extra_depth_edit_ = edit(cut_out, "extra_depth");
    add_field_row(cut_layout, 0, new QLabel("Gap", cut_out), gap_edit_, arrows(cut_out, "gap_spin", Spin::gap));
    add_field_row(cut_layout, 1, new QLabel("Extra depth", cut_out), extra_depth_edit_,
                  arrows(cut_out, "extra_depth_spin", Spin::extra_depth));
    layout->addWidget(cut_out);

    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    layout->addWidget(apply);
    // Why a typed value will not be taken, as soon as it is typed.
    field_check_ = new FieldCheckLine(this);
    layout->addWidget(field_check_);
    layout->addStretch(1);
    // setText emits textChanged too, so the check also runs while Load is halfway through the
    // fields. UpdateData repeats it once they are all filled, which replaces any passing refusal.
    for (CVariablesEdit* field : {first_edit_, second_edit_, depth_edit_, gap_edit_, extra_depth_edit_})
        connect(field, &QLineEdit::textChanged, this, [this] { field_check_->show_refusal(TypedRefusal()); });

    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // activated comes from the user's choice and not from setCurrentIndex, so Load can set both
    // lists without starting an Apply.
    connect(mode_list_, &QComboBox::activated, this, [this] { OnApply(); });
    connect(align_list_, &QComboBox::activated, this, [this] { OnApply(); });
}

bool CReliefBar::OnInitBar()
{
    // Load runs while the mode list may still be empty and then leaves its index alone; the index
    // is set below, after the items are in. Without a feature mode_ starts at -1, which selects
    // nothing.
    UpdateData(false);
    mode_list_->clear();
    for (const char* item : dimension_mode_items)
        mode_list_->addItem(item);
    mode_list_->setCurrentIndex(mode_);
    return true;
}

// Null lets go of the relief: the fields keep their last texts, but TypedRefusal then finds
// nothing to refuse and the line under Apply is cleared.
void CReliefBar::SetFeature(relief_feature* feature)
{
    feature_ = feature;
    UpdateData(false);
}

// Saving here goes straight to Save, without the checks and the regeneration that OnApply puts
// around it. The labels and enabling come before the check because TypedRefusal asks the fields
// whether they are enabled.
bool CReliefBar::UpdateData(bool save)
{
    if (feature_ != nullptr) {
        if (save)
            Save();
        else
            Load();
    }
    SetLabelsAndEnabling();
    field_check_->show_refusal(TypedRefusal());
    return true;
}

void CReliefBar::Load()
{
    // An edit the part refused was taken back as an undo takes it, and the
    // panels let go of their features on the way: nothing to load then.
    if (feature_ == nullptr)
        return;
    gap_ = feature_->get_DoubleParameter(relief_profile::gap_id);
    depth_ = feature_->get_DoubleParameter(relief_profile::depth_id);
    extra_depth_ = feature_->get_DoubleParameter(relief_profile::extra_depth_id);
    mode_ = feature_->get_DimensionMode();
    align_ = feature_->get_Align();
    // A mode that is not known keeps the previous fields_, so the two dimension fields still have
    // a definite meaning.
    if (is_dimension_mode(mode_))
        fields_ = dimension_mode_fields(mode_, relief_zone_ids);
    // A field without a parameter is held as 0.0; AnyChange and Save skip it by its id, not by
    // this value.
    first_ = fields_.first_id != 0 ? feature_->get_DoubleParameter(fields_.first_id) : 0.0;
    second_ = fields_.second_id != 0 ? feature_->get_DoubleParameter(fields_.second_id) : 0.0;
    if (mode_list_->count() > 0)
        mode_list_->setCurrentIndex(mode_);
    align_list_->setCurrentIndex(align_);
    const std::pair<CVariablesEdit*, double> shown[] = {{first_edit_, first_},
                                                        {second_edit_, second_},
                                                        {depth_edit_, depth_},
                                                        {gap_edit_, gap_},
                                                        {extra_depth_edit_, extra_depth_}};
    for (const auto& [edit, value] : shown) {
        // The same string goes into the field and into "shown". If the two differed,
        // read_relief_field would take an untouched field for an edited one.
        const QString text = relief_value_text(value, reformat_);
        edit->setText(text);
        edit->setProperty("shown", text);
    }
}

void CReliefBar::ReadFields()
{
    // An index of -1, as in an empty list, keeps the member instead of turning it into an invalid
    // mode or alignment.
    if (mode_list_->currentIndex() >= 0)
        mode_ = mode_list_->currentIndex();
    if (align_list_->currentIndex() >= 0)
        align_ = align_list_->currentIndex();
    // fields_ is not refreshed in this method. After a new mode is chosen, first_ and second_
    // therefore still belong to the parameters the fields stood for when they were typed.
    read_relief_field(*first_edit_, first_);
    read_relief_field(*second_edit_, second_);
    read_relief_field(*depth_edit_, depth_);
    read_relief_field(*gap_edit_, gap_);
    read_relief_field(*extra_depth_edit_, extra_depth_);
}

// Compares doubles exactly, which works because untouched fields keep the very number Load read. A
// dimension field counts only if it has a parameter. The caller must have made sure that there is
// a feature.
bool CReliefBar::AnyChange() const
{
    return feature_->get_Align() != align_ || feature_->get_DoubleParameter(relief_profile::gap_id) != gap_ ||
           feature_->get_DoubleParameter(relief_profile::depth_id) != depth_ ||
           feature_->get_DoubleParameter(relief_profile::extra_depth_id) != extra_depth_ ||
           feature_->get_DimensionMode() != mode_ ||
           (fields_.first_id != 0 && feature_->get_DoubleParameter(fields_.first_id) != first_) ||
           (fields_.second_id != 0 && feature_->get_DoubleParameter(fields_.second_id) != second_);
}

// Works in three passes: read the old values, set the new ones, then record each value the feature
// really changed. Mixing the passes would lose old values that the records need.
void CReliefBar::Save()
{
    ReadFields();
    // With nothing changed the display is refreshed and the method ends before anything is
    // recorded, so an idle Apply adds no undo entry here.
    if (!AnyChange()) {
        feature_->update_display();
        return;
    }
    record_delta_state_event();
    const int old_align = feature_->get_Align();
    const int old_mode = feature_->get_DimensionMode();
    const double old_gap = feature_->get_DoubleParameter(relief_profile::gap_id);
    const double old_depth = feature_->get_DoubleParameter(relief_profile::depth_id);
    const double old_extra = feature_->get_DoubleParameter(relief_profile::extra_depth_id);
    // The values go under the ids the fields showed when they were typed; a
    // mode without a second dimension has none, and nothing is written.
    const DimensionModeFields typed = fields_;
    const double old_first = typed.first_id != 0 ? feature_->get_DoubleParameter(typed.first_id) : 0.0;
    const double old_second = typed.second_id != 0 ? feature_->get_DoubleParameter(typed.second_id) : 0.0;
    // The setters demand somewhere to report the value they took. It is not read; the records ask
    // the feature again instead.
    double taken = 0.0;
    int taken_int = 0;
    feature_->set_DoubleParameter(relief_profile::gap_id, gap_, taken, 1);
    feature_->set_DoubleParameter(relief_profile::depth_id, depth_, taken, 1);
    feature_->set_DoubleParameter(relief_profile::extra_depth_id, extra_depth_, taken, 1);
    (void)feature_->set_DimensionMode(mode_);
    feature_->set_IntegerParameter(relief_align_id, align_, taken_int, 0);
    // The mode is already the new one here, but the ids in typed are those of the mode before it.
    // A number typed as one dimension thus cannot land in the parameter that the new mode assigns
    // to the same field.
    if (typed.first_id != 0)
        feature_->set_DoubleParameter(typed.first_id, first_, taken, 1);
    if (typed.second_id != 0)
        feature_->set_DoubleParameter(typed.second_id, second_, taken, 1);

    // Records what the feature holds, not what was asked for. With a gap of 2 and 3 typed, an
    // accepted value is recorded as 2 to 3; if the setter kept 2, there is no record.
    auto record_double = [this](int id, double old_value) {
        const double new_value = feature_->get_DoubleParameter(id);
        if (old_value != new_value)
            record_change_double_event(feature_, id, old_value, new_value);
    };
    if (old_align != feature_->get_Align())
        record_change_integer_event(feature_, relief_align_id, old_align, feature_->get_Align());
    record_double(relief_profile::gap_id, old_gap);
    record_double(relief_profile::depth_id, old_depth);
    record_double(relief_profile::extra_depth_id, old_extra);
    if (old_mode != feature_->get_DimensionMode())
        record_change_integer_event(feature_, relief_mode_id, old_mode, feature_->get_DimensionMode());
    if (typed.first_id != 0)
        record_double(typed.first_id, old_first);
    if (typed.second_id != 0)
        record_double(typed.second_id, old_second);
    feature_->update_display();
}

// Points fields_ at the parameters of mode_, so in an Apply it may run only after Save has used
// the old ids. Without a feature the labels are still set, but the enabling is left as it was.
void CReliefBar::SetLabelsAndEnabling()
{
    if (is_dimension_mode(mode_))
        fields_ = dimension_mode_fields(mode_, relief_zone_ids);
    first_label_->setText(fields_.first_label);
    second_label_->setText(fields_.second_label);
    if (feature_ == nullptr)
        return;
    // In mode 1 the second dimension is locked whatever the flush sides say.
    const bool second = mode_ != 1;
    second_label_->setEnabled(second);
    second_spin_->setEnabled(second);
    const bool depth = align_ == relief_profile::distance;
    depth_label_->setEnabled(depth);
    depth_edit_->setEnabled(depth);
    depth_spin_->setEnabled(depth);
    // The start side locks the first field and the end side the second; either one locks the mode,
    // and only both together lock the gap and extra depth. With just the start flush, the first
    // field and the mode are closed while gap and extra depth stay open.
    const bool start_locked = feature_->get_StartFlush();
    const bool end_locked = feature_->get_EndFlush();
    first_edit_->setEnabled(!start_locked);
    second_edit_->setEnabled(second && !end_locked);
    mode_list_->setEnabled(!start_locked && !end_locked);
    gap_edit_->setEnabled(!(start_locked && end_locked));
    extra_depth_edit_->setEnabled(!(start_locked && end_locked));
}

// Judges the texts in the widgets, not the members, so it can run on each keystroke without
// changing the panel's values. With several bad fields the table's order decides which one is
// reported.
std::optional<FieldRefusal> CReliefBar::TypedRefusal() const
{
    if (feature_ == nullptr)
        return std::nullopt;
    // Both sides flush: no slots, and the gap and extra depth are not used.
    // The depth counts by the alignment chosen in the list, which a list
    // change applies with the fields.
    const bool slotted = !(feature_->get_StartFlush() && feature_->get_EndFlush());
    const int align = align_list_->currentIndex() >= 0 ? align_list_->currentIndex() : align_;
    // A slot stands on the plate's edge: its distance from an end is never
    // below 0, and a width of nothing leaves the flange no edge.
    const auto zone_rule = [](int id) {
        return id == relief_profile::width_id ? NumberRule::greater_than(0.0) : NumberRule::not_below(0.0);
    };
    // The labels are also the keys by which FieldNamed finds the widget again, so a label changed
    // here must be changed there.
    const struct {
        const CVariablesEdit* edit;
        std::string label;
        bool used;
        NumberRule rule;
    } fields[] = {
        {first_edit_, first_label_->text().toStdString(), first_edit_->isEnabled(), zone_rule(fields_.first_id)},
        {second_edit_, second_label_->text().toStdString(), fields_.second_id != 0 && second_edit_->isEnabled(),
         zone_rule(fields_.second_id)},
        {depth_edit_, "Depth", align == relief_profile::distance, NumberRule::greater_than(0.0)},
        {gap_edit_, "Gap", slotted && gap_edit_->isEnabled(), NumberRule::greater_than(0.0)},
        {extra_depth_edit_, "Extra depth", slotted && extra_depth_edit_->isEnabled(), NumberRule::not_below(0.0)},
    };
    for (const auto& field : fields) {
        if (!field.used)
            continue;
        // The fields show 15 significant digits, so a tiny size reads "1e-05".
        if (FieldReading reading =
                read_field(field.label, field.edit->text().toStdString(), field.rule.with_exponent());
            reading.refusal)
            return reading.refusal;
    }
    return std::nullopt;
}

// The fixed labels are compared first, then the first dimension's current label; whatever is left
// means the second field. This holds only while the labels are those the refusal was made with, so
// mode_ must not change in between.
QWidget* CReliefBar::FieldNamed(const std::string& label) const
{
    if (label == "Depth")
        return depth_edit_;
    if (label == "Gap")
        return gap_edit_;
    if (label == "Extra depth")
        return extra_depth_edit_;
    if (label == first_label_->text().toStdString())
        return first_edit_;
    return second_edit_;
}

// Tries the values on a copy of the relief's sizes, so a refusal leaves the feature untouched. It
// relies on ReadFields having run, because it judges the members.
std::string CReliefBar::Refusal() const
{
    relief_profile::Sizes asked = feature_->get_Sizes();
    asked.align = relief_profile::checked_align(align_);
    // With a flush side the mode is locked, so the copy keeps the relief's own mode.
    if (!feature_->get_StartFlush() && !feature_->get_EndFlush())
        asked.mode = relief_profile::checked_mode(mode_);
    (void)relief_profile::set_size(asked, relief_profile::gap_id, gap_);
    (void)relief_profile::set_size(asked, relief_profile::depth_id, depth_);
    (void)relief_profile::set_size(asked, relief_profile::extra_depth_id, extra_depth_);
    if (fields_.first_id != 0)
        (void)relief_profile::set_size(asked, fields_.first_id, first_);
    if (fields_.second_id != 0)
        (void)relief_profile::set_size(asked, fields_.second_id, second_);
    return relief_reach::refusal(*feature_, asked);
}

void CReliefBar::OnApply()
{
    if (feature_ == nullptr)
        return;
    // A field that holds no value the relief can take stops the Apply (and
    // a list's change with it) before anything changes; what was typed and
    // chosen stays, to be mended.
    if (const std::optional<FieldRefusal> typed = TypedRefusal()) {
        // An alignment chosen in the list stays chosen, its Depth open to be
        // typed, and is taken with the next Apply.
        if (align_list_->currentIndex() >= 0)
            align_ = align_list_->currentIndex();
        // Only the alignment was taken from its list, not the mode. The labels and ids therefore
        // still fit the mode in which the fields were typed, and FieldNamed below finds the right
        // widget.
        SetLabelsAndEnabling();
        field_check_->show_refusal(typed);
        tell_refusal(*typed, FieldNamed(typed->field));
        return;
    }
    // AnyChange and Refusal work on the members, so the widgets are read before them. Save reads
    // again and gets the same values.
    ReadFields();
    // Unchanged values are not judged again, but the Apply still goes on to Save and the
    // regeneration.
    if (AnyChange())
        if (const std::string why = Refusal(); !why.empty()) {
            services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
            // Unlike a refused text, a refused combination is dropped: the fields go back to the
            // relief's values.
            Load();
            SetLabelsAndEnabling();
            return;
        }
    // Both are fetched before Save: the part because feature_ may be null after the rebuild, the
    // newest undo event because it marks the state to which a failed edit goes back.
    smpart* part = feature_->get_SMPart();
    const event_qvl* before = newest_undo_event(part);
    Save();
    // What the rebuild met is told; a change the part cannot be rebuilt
    // with goes back as an undo takes it (and the panel lets go of the
    // relief on the way).
    if (part != nullptr)
        answer_edit_regeneration(part, regenerate_part(part, feature_), before);
    // The regeneration derives the sizes the mode does not fix.
    Load();
    SetLabelsAndEnabling();
}

// Steps the value in the panel; this handler does not save, so the relief gets the new value from
// an Apply. The two dimension fields take their limits from the mode's fields_, while the others
// have fixed ones.
void CReliefBar::OnSpin(Spin spin, int delta)
{
    const bool was = reformat_;
    reformat_ = false;
    switch (spin) {
    case Spin::first:
        SpinSnapEdit(first_, *first_edit_, delta, false, false, fields_.first_minimum, fields_.first_maximum);
        break;
    case Spin::second:
        SpinSnapEdit(second_, *second_edit_, delta, false, false, fields_.second_minimum, fields_.second_maximum);
        break;
    case Spin::depth:
        SpinSnapEdit(depth_, *depth_edit_, delta, false, false, 0.0001, 999999.0);
        break;
    case Spin::gap:
        SpinSnapEdit(gap_, *gap_edit_, delta, false, false, 0.0001, 999999.0);
        break;
    case Spin::extra_depth:
        SpinSnapEdit(extra_depth_, *extra_depth_edit_, delta, false, false, 0.0001, 999999.0);
        break;
    }
    reformat_ = was;
}

ENTITY* CReliefBar::shown_entity() const { return feature_; }

}  // namespace dialogs
