/*
 * Edits the size, position, rotation and insertion point of a circular, rectangular or obround
 * punch. UpdateData(false) carries the punch's parameters into values_ and on into the field
 * texts; UpdateData(true) goes the other way and checks the texts before it touches anything.
 * Typing, the insertion radios and the spin arrows pass through OnLiveEdit, which changes the
 * punch at once, while old_ keeps the values that OnApply compares with to record the change.
 * kind_ decides which parameter the size field stands for, so it must be current before a
 * parameter is read or written.
 */
#include "dialogs/panels/punch_variables_bar.h"

#include "dialogs/panels/panel_change_step.h"

#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/variables_edit.h"
#include "dialogs/shell/number_field.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/value_refusals.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "punch/punch_feature.h"
#include "tools/tool_manager.h"

namespace dialogs {

namespace {

// The live edit of the insertion point radios.
constexpr int insertion_field = -1;
// The lowest and highest kind OnKindChosen accepts. The numbers are also the positions in the kind
// box, with Rectangular as 1 between them.
constexpr int kind_circular = 0;
constexpr int kind_obround = 2;

vm_qvl_tool_manager* older_punch_tool_manager()
{
    // Gives null when the active manager is of another type, so callers have to test the result.
    return dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
}

// The ids a field is read by and written with.
int read_id(int field, int size_id)
{
    switch (field) {
    case CPunchVariablesBar::size:
        return size_id;
    case CPunchVariablesBar::size_y:
        return punch_feature::size_y_id;
    case CPunchVariablesBar::distance1:
        return punch_feature::distance1_id;
    case CPunchVariablesBar::distance2:
        return punch_feature::distance2_id;
    default:
        return punch_feature::angle_id;
    }
}

// The distances are loaded through one id and stored through another; the other fields use the
// same id both ways. Old values are taken by the written id too, so that a recorded change
// compares and names one and the same parameter.
int written_id(int field, int size_id)
{
    if (field == CPunchVariablesBar::distance1)
        return punch_feature::distance1_unrounded_id;
    if (field == CPunchVariablesBar::distance2)
        return punch_feature::distance2_unrounded_id;
    return read_id(field, size_id);
}

}  // namespace

CPunchVariablesBar::CPunchVariablesBar(QWidget* parent) : CVariablesBar(parent), tool_manager(&older_punch_tool_manager)
{
    // Read once here, so a later change of the option does not reach a panel that already exists.
    // HasGeneral is asked first because the designer options are only fetched when it says yes.
    reformat_ = COptionsHolder::HasGeneral() && COptionsHolder::GetDesigner().m_blnFixDlgStartValues;
    auto* layout = new QVBoxLayout(this);
    kinds_ = add_kind_box(this, layout, "Punch Type");

    auto* grid = new QGridLayout();
    const char* const names[field_count] = {"size", "size_y", "distance1", "distance2", "rotation"};
    const char* const captions[field_count] = {"Size", "", "Position", "", "Rotation"};
    for (int field = 0; field < field_count; ++field) {
        auto* edit = make_panel_field(this, this, names[field]);
        const std::string spin_name = std::string(names[field]) + "_spin";
        auto* spin = make_panel_spin(this, spin_name.c_str(), [this, field](int delta) { OnSpin(field, delta); });
        add_field_row(grid, field, new QLabel(captions[field], this), edit, spin);
        fields_[static_cast<std::size_t>(field)] = edit;
        spins_[static_cast<std::size_t>(field)] = spin;
        // textEdited comes from the user's typing only, not from setText, so loading the fields
        // does not count as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, field] { OnLiveEdit(field); });
    }
    layout->addLayout(grid);

    auto* insertion_box = new QGroupBox("Insertion Point:", this);
    auto* insertion_grid = new QGridLayout(insertion_box);
    for (int point = 0; point < insertion_count; ++point) {
        auto* radio = new QRadioButton(insertion_box);
        radio->setObjectName(QString("insertion%1").arg(point));
        // Points run row by row through a 3 by 3 grid: point 4 lands in row 1, column 1, the
        // middle, and point 8 in the bottom right corner.
        insertion_grid->addWidget(radio, point / 3, point % 3);
        insertions_[static_cast<std::size_t>(point)] = radio;
        connect(radio, &QRadioButton::clicked, this, [this] { OnLiveEdit(insertion_field); });
    }
    layout->addWidget(insertion_box);

    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    dim_ = new QCheckBox("Dim", this);
    dim_->setObjectName("dim");
    insert_multiple_ = new QCheckBox("Insert Multiple", this);
    insert_multiple_->setObjectName("insert_multiple");
    auto* edit_plane = new QPushButton("Edit Sketch Plane", this);
    edit_plane->setObjectName("edit_sketch_plane");
    layout->addWidget(apply);
    layout->addWidget(dim_);
    layout->addWidget(insert_multiple_);
    layout->addWidget(edit_plane);
    layout->addStretch(1);

    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(dim_, &QCheckBox::clicked, this, [this] { OnDimClick(); });
    connect(insert_multiple_, &QCheckBox::clicked, this, [this] { (void)UpdateData(true); });
    connect(edit_plane, &QPushButton::clicked, this, [this] { OnEditSketchPlane(); });
    // activated is sent for a choice by the user, even of the entry already shown, and not for
    // setCurrentIndex; the many calls that put the box back therefore do not come round to
    // OnKindChosen.
    connect(kinds_, &QComboBox::activated, this, [this](int index) { OnKindChosen(index); });
}

bool CPunchVariablesBar::OnInitBar()
{
    UpdateData(false);
    kinds_->clear();
    kinds_->addItems({"Circular", "Rectangular", "Obround"});
    // Needed after the filling, because clearing the box and adding entries moves its current
    // index. The entries have to stay in the order of the kind numbers.
    kinds_->setCurrentIndex(kind_);
    return true;
}

int CPunchVariablesBar::size_parameter() const
{
    return kind_ == kind_circular ? punch_feature::diameter_id : punch_feature::size_x_id;
}

// With null the panel lets go of the punch but leaves its kind, values and texts as they are.
// Otherwise the kind is read first, since the enabling depends on it, and the old values are taken
// last, as the starting point for the next Apply.
void CPunchVariablesBar::SetFeature(punch_feature* punch)
{
    feature_ = punch;
    if (feature_ == nullptr)
        return;
    kind_ = static_cast<int>(feature_->get_Kind());
    kinds_->setCurrentIndex(kind_);
    set_enabling();
    UpdateData(false);
    take_old_values();
}

void CPunchVariablesBar::set_enabling()
{
    // A punch on a sketch plane keeps its kind.
    kinds_->setEnabled(feature_ == nullptr || feature_->get_SketchPlaneEntity() == nullptr);
    // A circular punch has neither a second size nor a rotation, so those fields and their arrows
    // are switched off together.
    const bool sized_kind = kind_ != kind_circular;
    for (int field : {size_y, rotation}) {
        fields_[static_cast<std::size_t>(field)]->setEnabled(sized_kind);
        spins_[static_cast<std::size_t>(field)]->setEnabled(sized_kind);
    }
}

// Returns false only when saving meets a text it refuses; the reason is then in refusal_, and
// neither values_ nor the punch has changed. Without a punch, loading shows the values already
// held and saving just stores them here.
bool CPunchVariablesBar::UpdateData(bool save)
{
    if (!save) {
        if (feature_ != nullptr) {
            // Set before the loop because size_parameter depends on it: kind 0 reads the diameter
            // into the size field, kinds 1 and 2 read size x.
            kind_ = static_cast<int>(feature_->get_Kind());
            for (int field = 0; field < field_count; ++field)
                values_.fields[static_cast<std::size_t>(field)] =
                    feature_->get_DoubleParameter(read_id(field, size_parameter()));
            values_.insertion = feature_->get_IntegerParameter(punch_feature::insertion_id);
            // Whatever the punch holds for these, a circular one shows 0, 0 and the middle
            // insertion point. The save branch does not write them back for this kind.
            if (kind_ == kind_circular) {
                values_.fields[size_y] = 0.0;
                values_.fields[rotation] = 0.0;
                values_.insertion = 4;
            }
            dimension_ = feature_->get_DimensionDisplay();
            kinds_->setCurrentIndex(kind_);
        }
        // Keeps OnLiveEdit from taking the filling of the controls for an edit and storing
        // half-loaded values.
        loading_ = true;
        for (int field = 0; field < field_count; ++field) {
            const double value = values_.fields[static_cast<std::size_t>(field)];
            // The text is remembered as well as shown, so that saving can tell a field left alone
            // from an edited one and keep the full value behind a rounded text.
            shown_[static_cast<std::size_t>(field)] = reformat_ && feature_ != nullptr
                                                          ? COptionsHolder::FormatValue(value, field == rotation, true)
                                                          : number_field_text(value);
            fields_[static_cast<std::size_t>(field)]->setText(
                QString::fromStdString(shown_[static_cast<std::size_t>(field)]));
        }
        for (int point = 0; point < insertion_count; ++point)
            insertions_[static_cast<std::size_t>(point)]->setChecked(point == values_.insertion);
        dim_->setChecked(dimension_);
        loading_ = false;
        return true;
    }
    // A text that is no number changes nothing.
    Values read = values_;
    // All fields are read into the copy first, so a bad text in the last one leaves the earlier
    // ones unstored too.
    for (int field = 0; field < field_count; ++field)
        if (!read_number_field_or_kept(
                fields_[static_cast<std::size_t>(field)]->text().toStdString(), shown_[static_cast<std::size_t>(field)],
                values_.fields[static_cast<std::size_t>(field)], read.fields[static_cast<std::size_t>(field)])) {
            refusal_ = number_field_message;
            return false;
        }
    // Nor does a size of 0 or below, which the punch would clamp to a pinhole.
    refusal_ = kind_ == kind_circular
                   ? refusal_unless_above_zero("punch diameter", read.fields[size])
                   : refusal_unless_above_zero("punch size x", read.fields[size]);
    // The kind test matters: a circular punch carries 0 as size y, which would be refused here.
    // The first reason found is the one kept.
    if (refusal_.empty() && kind_ != kind_circular)
        refusal_ = refusal_unless_above_zero("punch size y", read.fields[size_y]);
    if (!refusal_.empty())
        return false;
    // With no radio checked, the insertion point held before stays.
    for (int point = 0; point < insertion_count; ++point)
        if (insertions_[static_cast<std::size_t>(point)]->isChecked())
            read.insertion = point;
    values_ = read;
    // The texts now stand for the values read: a field typed back to what
    // it showed at load is an edit like any other.
    for (int field = 0; field < field_count; ++field)
        shown_[static_cast<std::size_t>(field)] = fields_[static_cast<std::size_t>(field)]->text().toStdString();
    dimension_ = dim_->isChecked();
    if (feature_ == nullptr)
        return true;
    // The first pass only asks whether anything differs, the second records it. Both must come
    // before the setters below, because the Dim comparison reads the punch's present flag, which
    // would already equal the new one afterwards.
    if (RecordChanges(false))
        (void)RecordChanges(true);
    // The values handed back through the setters' taken arguments are not looked at, so values_
    // and the texts keep what was typed.
    double taken = 0.0;
    if (kind_ != kind_circular) {
        int taken_insertion = 0;
        (void)feature_->set_IntegerParameter(punch_feature::insertion_id, values_.insertion, taken_insertion, 1);
    }
    for (int field : {size, size_y, rotation}) {
        if (field != size && kind_ == kind_circular)
            continue;
        (void)feature_->set_DoubleParameter(written_id(field, size_parameter()),
                                            values_.fields[static_cast<std::size_t>(field)], taken, 1);
    }
    for (int field : {distance1, distance2})
        (void)feature_->set_DoubleParameter(written_id(field, size_parameter()),
                                            values_.fields[static_cast<std::size_t>(field)], taken, 1);
    bool taken_flag = false;
    (void)feature_->set_BooleanParameter(punch_feature::dimension_display_id, dimension_, taken_flag, 1);
    feature_->update_display();
    return true;
}

void CPunchVariablesBar::take_old_value(int field)
{
    if (feature_ == nullptr)
        return;
    if (field == insertion_field) {
        old_.insertion = feature_->get_IntegerParameter(punch_feature::insertion_id);
        return;
    }
    // Read from the punch and not from values_, by the id the change will be recorded under.
    old_.fields[static_cast<std::size_t>(field)] = feature_->get_DoubleParameter(written_id(field, size_parameter()));
}

void CPunchVariablesBar::take_old_values()
{
    take_old_value(insertion_field);
    for (int field = 0; field < field_count; ++field)
        take_old_value(field);
}

// With record false it reports whether anything differs and records nothing; with record true it
// records and returns false, so only the first form answers the question.
bool CPunchVariablesBar::RecordChanges(bool record)
{
    if (feature_ == nullptr)
        return false;
    // Nothing to record leaves no empty step.
    PanelChangeStep step(feature_);
    // Between two Applies applied_ is false, so live edits reach the punch without entering the
    // history. The Dim flag below goes by dim_clicked_ instead and is recorded at the click,
    // whatever typing is still pending.
    const bool apply = record && applied_;
    const auto compare = [&](int field) {
        (void)step.note_double(written_id(field, size_parameter()), old_.fields[static_cast<std::size_t>(field)],
                               values_.fields[static_cast<std::size_t>(field)], apply);
    };
    compare(size);
    if (kind_ != kind_circular) {
        compare(size_y);
        compare(rotation);
        (void)step.note_integer(punch_feature::insertion_id, old_.insertion, values_.insertion, apply);
    }
    compare(distance1);
    compare(distance2);
    (void)step.note_boolean(punch_feature::dimension_display_id, feature_->get_DimensionDisplay(), dimension_,
                            record && dim_clicked_);
    return !record && step.changed();
}

void CPunchVariablesBar::OnLiveEdit(int field)
{
    if (loading_ || feature_ == nullptr)
        return;
    // Only the first edit after an Apply takes the old value. Typing 12 over 10 stores 1 and then
    // 12 in the punch, but old_ stays at 10, so Apply records 10 to 12 and not 1 to 12.
    if (applied_)
        take_old_value(field);
    applied_ = false;
    (void)UpdateData(true);
}

void CPunchVariablesBar::OnApply()
{
    // Set before UpdateData, because RecordChanges records the values only while it is true.
    applied_ = true;
    if (!UpdateData(true)) {
        // Told at Apply, not at every keystroke.
        if (!refusal_.empty())
            services::message_box(refusal_);
        return;
    }
    if (feature_ == nullptr)
        return;
    // The next Apply records only what is edited after this one.
    take_old_values();
    // A punch that is not in a part has nothing to regenerate.
    if (smpart* part = feature_->get_SMPart())
        (void)regenerate_part(part);
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsDesigner& designer = COptionsHolder::GetDesigner();
    // The applied values go into the designer options, by kind. A circular punch writes its
    // diameter alone; its 0 rotation and middle insertion point would otherwise replace those kept
    // for the other kinds.
    if (kind_ == kind_circular) {
        designer.m_dblPunchDiameter = values_.fields[size];
    } else {
        designer.m_dblPunchSizeX = values_.fields[size];
        designer.m_dblPunchSizeY = values_.fields[size_y];
        designer.m_dblPunchRotationDegrees = values_.fields[rotation];
        designer.m_intPunchInsertionCenter = values_.insertion;
    }
}

void CPunchVariablesBar::OnDimClick()
{
    // Raised for this one save only, so that the flag change is recorded at the click without
    // waiting for Apply.
    dim_clicked_ = true;
    (void)UpdateData(true);
    dim_clicked_ = false;
    if (feature_ != nullptr)
        (void)feature_->set_ShowDisplayObjects(true);
}

// Uses feature_ without a test, so the caller must have made sure there is a punch, as
// OnKindChosen does.
void CPunchVariablesBar::record_kind_change(int old_kind, int new_kind)
{
    // Only a punch in a part has a history to join.
    if (feature_->get_SMPart() == nullptr)
        return;
    record_delta_state_event();
    record_change_integer_event(feature_, punch_feature::kind_id, old_kind, new_kind);
}

void CPunchVariablesBar::OnKindChosen(int kind)
{
    // The box already shows the new choice when this runs, so each way of turning it down has to
    // set the box back to kind_. The sketch plane is tested here as well as in set_enabling, which
    // covers calls that do not come from the box.
    if (feature_ == nullptr || kind < kind_circular || kind > kind_obround ||
        feature_->get_SketchPlaneEntity() != nullptr) {
        kinds_->setCurrentIndex(kind_);
        return;
    }
    // The shown values go to the old kind's parameters first.
    if (!UpdateData(true)) {
        kinds_->setCurrentIndex(kind_);
        return;
    }
    const int old_kind = kind_;
    // Picking the same kind again records nothing and only reloads the fields.
    if (kind != old_kind) {
        record_kind_change(old_kind, kind);
        int taken = 0;
        (void)feature_->set_IntegerParameter(punch_feature::kind_id, kind, taken, 1);
        // Must change before the reload below: going from Circular to Obround, the size field
        // stops standing for the diameter and shows size x.
        kind_ = kind;
        feature_->update_display();
        if (smpart* part = feature_->get_SMPart())
            (void)regenerate_part(part);
    }
    set_enabling();
    UpdateData(false);
    take_old_values();
}

// Does nothing for a punch without a sketch plane. The manager is asked for at each click, so the
// default follows the active document; an empty tool_manager is tested first because calling one
// throws.
void CPunchVariablesBar::OnEditSketchPlane()
{
    if (feature_ == nullptr || feature_->get_SketchPlaneEntity() == nullptr)
        return;
    // Tool 4 is the one that edits a sketch plane's lines.
    if (vm_qvl_tool_manager* tools = tool_manager ? tool_manager() : nullptr)
        (void)tools->ActivateTool(tool_construction_line);
}

void CPunchVariablesBar::OnSpin(int field, int delta)
{
    if (field < 0 || field >= field_count)
        return;
    // The limits for the two sizes, starting just above the 0 that UpdateData refuses. Rotation
    // runs from 0 to 359.9999, and the distances may be negative.
    double minimum = 0.0001, maximum = 999999.0;
    const bool angle = field == rotation;
    if (angle) {
        minimum = 0.0;
        maximum = 359.9999;
    } else if (field == distance1 || field == distance2) {
        minimum = -999999.0;
    }
    const bool was = reformat_;
    // Off for the length of the step, so that a load in the meantime would show the plain number
    // text; the earlier setting returns at the end.
    reformat_ = false;
    // A copy, so values_ does not change here. The stepped value gets there by way of the field's
    // text, through the same checks and old value handling as typing.
    double member = values_.fields[static_cast<std::size_t>(field)];
    SpinSnapEdit(member, *fields_[static_cast<std::size_t>(field)], delta, false, angle, minimum, maximum);
    // The stepped value is stored at once, as typing stores it.
    OnLiveEdit(field);
    reformat_ = was;
}

bool CPunchVariablesBar::IsInsertMultiple() const { return insert_multiple_->isChecked(); }

ENTITY* CPunchVariablesBar::shown_entity() const { return feature_; }

}  // namespace dialogs
