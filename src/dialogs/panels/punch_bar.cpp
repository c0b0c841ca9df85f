/*
 * Shows one punch's sizes, distances, insertion point and library entry, and carries edits between
 * the widgets and the punch. UpdateData is the hub: false loads the punch into values_ and the
 * fields, true checks the fields, records the change and writes the punch. Live edits, spin steps,
 * Apply and Dim clicks all end in UpdateData(true), while old_ and applied_ decide what a step in
 * the history starts from. show_rows must have set ids_ for the current kind before parameters are
 * loaded, written or compared, since an id of 0 switches a row off. Placing and moving go through
 * the punch tool, which shares the Sketch and Origin button states.
 */
#include "dialogs/panels/punch_bar.h"

#include "dialogs/panels/panel_change_step.h"

#include <algorithm>
#include <string>
#include <vector>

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
#include "dialogs/panels/panel_field_rows.h"
#include "dialogs/panels/punch_bar_kinds.h"
#include "dialogs/panels/punch_bar_library.h"
#include "dialogs/panels/variables_edit.h"
#include "dialogs/shell/field_check.h"
#include "dialogs/shell/number_field.h"
#include "model/history/event_recorders.h"
#include "model/operations/value_refusals.h"
#include "model/objects/part_regeneration.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "punch/active_punch_tool_library.h"
#include "punch/punch_cache.h"
#include "punch/punch_feature_base.h"
#include "punch/punch_tool_features.h"
#include "punch/punch_tool_library.h"
#include "tools/punch_placement.h"
#include "tools/punch_tool.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"

namespace dialogs {

namespace {

constexpr int ids_select_origin = 61592;  // "Select Origin"
constexpr int punch_distance1_id = 16;
constexpr int punch_distance2_id = 17;
// The distances are written without the grid rounding the read ids apply.
constexpr int punch_distance1_set_id = 18;
constexpr int punch_distance2_set_id = 19;
constexpr int punch_insertion_id = 24;
constexpr int punch_dimension_id = 56;
constexpr int punch_diameter_id = 20;
// The program speaks English: its library entries use that code page's
// diameter sign and words.
constexpr std::string_view list_language = "ENGLISH";

// May be null, so each caller checks before using it.
punch::punch_tool_library* active_library()
{
    return punch::ActivePunchToolLibrarySlot::get().get_punch_tool_library();
}

// Null when there is no active manager or it is of another type.
vm_qvl_tool_manager* active_tool_manager()
{
    return dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
}

}  // namespace

// Fields are numbered 0 and 1 for the distances and 2 onwards for the parameter rows, whose slots
// start at 0. Field 4 is therefore "parameter3", with the label object "label3", kept in
// labels_[2] and ids_[2]. The code that reads, spins and records relies on this offset of two.
CPunchBar::CPunchBar(QWidget* parent) : CVariablesBar(parent), tool_manager(&active_tool_manager)
{
    // Without general options the fields use the plain number text.
    reformat_ = COptionsHolder::HasGeneral() && COptionsHolder::GetDesigner().m_blnFixDlgStartValues;
    auto* layout = new QVBoxLayout(this);

    kinds_ = add_kind_box(this, layout, "Punch Type");

    auto* library_box = new QGroupBox("Library", this);
    auto* library_grid = new QGridLayout(library_box);
    library_ = new QComboBox(library_box);
    library_->setObjectName("library");
    description_ = new QLineEdit(library_box);
    description_->setObjectName("description");
    auto* add = new QPushButton("Add to Library", library_box);
    add->setObjectName("add_to_library");
    auto* remove = new QPushButton("Remove from Library", library_box);
    remove->setObjectName("remove_from_library");
    library_grid->addWidget(library_, 0, 0, 1, 2);
    library_grid->addWidget(new QLabel("Descr.", library_box), 1, 0);
    library_grid->addWidget(description_, 1, 1);
    library_grid->addWidget(add, 2, 0);
    library_grid->addWidget(remove, 2, 1);
    layout->addWidget(library_box);
    // activated comes only from the user's choice, so the setCurrentIndex calls in fill_library do
    // not pick a tool.
    connect(library_, &QComboBox::activated, this, [this](int index) { OnLibraryPicked(index); });
    connect(add, &QPushButton::clicked, this, [this] { OnAddToLibrary(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveFromLibrary(); });
    // textEdited is not sent for setText, so a description filled in from a library tool does not
    // overwrite the one kept in the options.
    connect(description_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (COptionsHolder::HasGeneral())
            COptionsHolder::GetDesigner().m_strPunchDescription = text.toStdString();
    });

    auto* position = new QGroupBox("Position", this);
    auto* position_grid = new QGridLayout(position);
    sketch_ = new QPushButton("Sketch", position);
    sketch_->setObjectName("sketch");
    sketch_->setCheckable(true);
    origin_ = new QPushButton("Origin", position);
    origin_->setObjectName("origin");
    origin_->setCheckable(true);
    position_grid->addWidget(sketch_, 0, 0);
    position_grid->addWidget(origin_, 0, 1);
    layout->addWidget(position);

    auto* grid = new QGridLayout();
    const char* const field_names[field_count] = {"distance1",  "distance2",  "parameter1", "parameter2",
                                                  "parameter3", "parameter4", "parameter5"};
    for (int field = 0; field < field_count; ++field) {
        auto* edit = make_panel_field(this, this, field_names[field]);
        const std::string spin_name = std::string(field_names[field]) + "_spin";
        auto* spin = make_panel_spin(this, spin_name.c_str(), [this, field](int delta) { OnSpin(field, delta); });
        QLabel* label = nullptr;
        if (field < 2) {
            label = new QLabel(field == 0 ? "Distance 1" : "Distance 2", this);
        } else {
            label = new QLabel(this);
            label->setObjectName(QString("label%1").arg(field - 1));
            labels_[static_cast<std::size_t>(field - 2)] = label;
        }
        add_field_row(grid, field, label, edit, spin);
        fields_[static_cast<std::size_t>(field)] = edit;
        spins_[static_cast<std::size_t>(field)] = spin;
        // Each keystroke goes to the punch at once; Apply adds the history step, the messages and
        // the regeneration.
        connect(edit, &QLineEdit::textEdited, this, [this] { OnLiveEdit(); });
    }
    check_ = new QCheckBox(this);
    check_->setObjectName("parameter6");
    grid->addWidget(check_, field_count, 1);
    connect(check_, &QCheckBox::clicked, this, [this] { OnLiveEdit(); });
    layout->addLayout(grid);

    auto* insertion_box = new QGroupBox("Insertion Point:", this);
    auto* insertion_grid = new QGridLayout(insertion_box);
    for (int point = 0; point < insertion_count; ++point) {
        auto* radio = new QRadioButton(insertion_box);
        radio->setObjectName(QString("insertion%1").arg(point));
        // Three to a row: index 4 goes to row 1, column 1.
        insertion_grid->addWidget(radio, point / 3, point % 3);
        insertions_[static_cast<std::size_t>(point)] = radio;
        connect(radio, &QRadioButton::clicked, this, [this] { OnLiveEdit(); });
    }
    layout->addWidget(insertion_box);

    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    insert_multiple_ = new QCheckBox("Insert Multiple", this);
    insert_multiple_->setObjectName("insert_multiple");
    dim_ = new QCheckBox("Dim", this);
    dim_->setObjectName("dim");
    layout->addWidget(apply);
    layout->addWidget(insert_multiple_);
    layout->addWidget(dim_);
    layout->addStretch(1);

    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(dim_, &QCheckBox::clicked, this, [this] { OnDimClick(); });
    connect(kinds_, &QComboBox::activated, this, [this](int index) { OnKindChosen(index); });
    // clicked passes the new checked state, and setChecked from code does not raise it, so the
    // SetCheck methods can be called without coming back here.
    connect(sketch_, &QPushButton::clicked, this, [this](bool on) { OnSketchToggled(on); });
    connect(origin_, &QPushButton::clicked, this, [this](bool on) { OnOriginToggled(on); });
}

bool CPunchBar::OnInitBar()
{
    // Loading comes first because it may change kind_, which then selects the entry in the
    // refilled box.
    UpdateData(false);
    kinds_->clear();
    // Entries are added in kind order, so an index in the box is the kind number itself, as
    // OnKindChosen assumes.
    for (int kind = 0; kind < punch_kind_count; ++kind)
        kinds_->addItem(punch_bar_kind(kind).name);
    kinds_->setCurrentIndex(kind_);
    show_rows();
    if (COptionsHolder::HasGeneral())
        description_->setText(QString::fromStdString(COptionsHolder::GetDesigner().GetPunchDescription()));
    return true;
}

// A null punch, or one whose tool kind is outside the table, keeps the kind now shown, so the
// result can index the kind table as long as kind_ can.
int CPunchBar::punch_kind_of(const punch_feature_ver2* punch) const
{
    const int kind = punch != nullptr ? punch->get_ToolKind() : -1;
    return kind >= 0 && kind < punch_kind_count ? kind : kind_;
}

// A punch counts as placed once another feature precedes it. Placement decides whether changes are
// recorded, whether the part is regenerated and whether the kind can still be changed.
bool CPunchBar::is_placed() const { return feature_ != nullptr && feature_->get_PreviousFeature() != nullptr; }

// Null when no manager is set or active, or when its punch slot holds another type. The manager is
// asked for on each call and not stored, so a change of active manager is followed.
vm_qvl_punch_tool* CPunchBar::punch_tool() const
{
    vm_qvl_tool_manager* tools = tool_manager ? tool_manager() : nullptr;
    return tools == nullptr ? nullptr : dynamic_cast<vm_qvl_punch_tool*>(tools->tool(tool_punch));
}

// Switches the panel to another punch, or to none. With null the list is emptied and the fields
// keep their last values. Being given the same punch again reloads the values but takes no
// snapshot, so edits not yet applied still count from their old starting point.
void CPunchBar::SetFeature(punch_feature_ver2* punch)
{
    library_->clear();
    if (punch == feature_ && punch != nullptr) {
        fill_library();
        feature_->save_Defaults();
        feature_->load_Defaults();
        UpdateData(false);
        return;
    }
    feature_ = punch;
    if (feature_ == nullptr)
        return;
    feature_->save_Defaults();
    feature_->load_Defaults();
    UpdateData(false);
    // The rows depend on placement as well as kind, so they are worked out again even when the
    // kind stayed the same.
    show_rows();
    fill_library();
    // Needs the ids that show_rows has just set, and makes this punch's present values the start
    // of the next recorded change.
    take_snapshot();
    // A placed punch keeps its kind.
    kinds_->setEnabled(!is_placed());
    EnableSketch(false);
    EnableOrigin(true);
    SetCheckSketch(false);
    SetCheckOrigin(false);
}

// Fits captions, visibility and ids_ to kind_ and is_placed(). A slot without a row gets id 0, and
// loading, writing, snapshots and recording all skip it.
void CPunchBar::show_rows()
{
    const PunchBarKind& rows = punch_bar_kind(kind_);
    ids_.fill(0);
    for (int slot = 0; slot < 5; ++slot) {
        // A copy, so that blanking the edge count below leaves the shared table alone. For a
        // placed polygon the emptied row hides the field and sets its id to 0, so the edge count
        // is neither read back nor written.
        PunchBarRow row = rows.numbers[static_cast<std::size_t>(slot)];
        // The edge count of a placed polygon stays as it was placed.
        if (row.id == punch_polygon_edges_id && is_placed())
            row = {};
        const bool shown = row.caption != nullptr;
        labels_[static_cast<std::size_t>(slot)]->setText(shown ? row.caption : "");
        labels_[static_cast<std::size_t>(slot)]->setVisible(shown);
        fields_[static_cast<std::size_t>(slot + 2)]->setVisible(shown);
        spins_[static_cast<std::size_t>(slot + 2)]->setVisible(shown);
        ids_[static_cast<std::size_t>(slot)] = row.id;
    }
    check_->setVisible(rows.check.caption != nullptr);
    check_->setText(rows.check.caption != nullptr ? rows.check.caption : "");
    ids_[5] = rows.check.id;
}

// Gives a reference into values_, so assigning to it changes the panel's stored value. The field
// must be from 0 to field_count - 1: 0 and 1 are the distances, and 5 is parameters[3].
double& CPunchBar::field_member(int field)
{
    if (field == 0)
        return values_.distance1;
    if (field == 1)
        return values_.distance2;
    return values_.parameters[static_cast<std::size_t>(field - 2)];
}

// With save false, copies the punch to values_ and the widgets and returns true. With save true,
// reads the widgets, and on a field it cannot accept returns false with the reason in refusal_,
// leaving values_ and the punch as they were. Without a punch, a save still updates values_ and
// dimension_ but has nothing to write to.
bool CPunchBar::UpdateData(bool save)
{
    if (!save) {
        if (feature_ != nullptr) {
            // The kind has to be settled before the loop below, because show_rows replaces the ids
            // that the loop reads.
            if (const int kind = punch_kind_of(feature_); kind != kind_) {
                kind_ = kind;
                kinds_->setCurrentIndex(kind_);
                show_rows();
            }
            for (int slot = 0; slot < 5; ++slot)
                if (const int id = ids_[static_cast<std::size_t>(slot)]; id != 0)
                    values_.parameters[static_cast<std::size_t>(slot)] = feature_->get_DoubleParameter(id);
            if (ids_[5] != 0)
                values_.check = feature_->get_BooleanParameter(ids_[5]);
            values_.distance1 = feature_->get_DoubleParameter(punch_distance1_id);
            values_.distance2 = feature_->get_DoubleParameter(punch_distance2_id);
            values_.insertion = feature_->get_IntegerParameter(punch_insertion_id);
            dimension_ = feature_->get_DimensionDisplay();
        }
        // While this is set OnLiveEdit returns at once, so filling the widgets cannot write
        // half-loaded values back to the punch.
        loading_ = true;
        for (int field = 0; field < field_count; ++field) {
            const double value = field_member(field);
            // The text put in the field is remembered, so that a later save can tell a typed
            // number from one that was only displayed, perhaps rounded.
            shown_[static_cast<std::size_t>(field)] = reformat_ && feature_ != nullptr
                                                          ? COptionsHolder::FormatValue(value, false, true)
                                                          : number_field_text(value);
            fields_[static_cast<std::size_t>(field)]->setText(
                QString::fromStdString(shown_[static_cast<std::size_t>(field)]));
        }
        check_->setChecked(values_.check);
        // An insertion value outside the buttons checks none of them; the number itself stays in
        // values_.
        if (values_.insertion >= 0 && values_.insertion < insertion_count)
            insertions_[static_cast<std::size_t>(values_.insertion)]->setChecked(true);
        dim_->setChecked(dimension_);
        loading_ = false;
        return true;
    }
    // A text that is no number changes nothing; hidden rows are not read.
    Values read = values_;
    // All results go to the copy first. If Distance 1 reads 12 and Distance 2 is no number, the 12
    // is dropped too and the punch keeps both old distances.
    for (int field = 0; field < field_count; ++field) {
        if (field >= 2 && ids_[static_cast<std::size_t>(field - 2)] == 0)
            continue;
        double& target = field == 0   ? read.distance1
                         : field == 1 ? read.distance2
                                      : read.parameters[static_cast<std::size_t>(field - 2)];
        const std::string typed = fields_[static_cast<std::size_t>(field)]->text().toStdString();
        const std::string& shown = shown_[static_cast<std::size_t>(field)];
        if (!read_number_field_or_kept(typed, shown, field_member(field), target)) {
            refusal_ = number_field_message;
            return false;
        }
        // A typed number beyond any sheet's size would only overflow the
        // punch's geometry; a value kept from the file is left as it stands.
        if (typed != shown) {
            // The caption the user sees names the field in the refusal text.
            const std::string label = field == 0   ? "Distance 1"
                                      : field == 1 ? "Distance 2"
                                                   : labels_[static_cast<std::size_t>(field - 2)]->text().toStdString();
            if (const auto refused = check_value(label, target, NumberRule::any(), typed)) {
                refusal_ = refused->text;
                return false;
            }
        }
    }
    // A diameter or size of 0 or below changes nothing either: the punch
    // would clamp it to a pinhole the user did not ask for.
    for (int slot = 0; slot < 5; ++slot) {
        // Goes by the kind's table and not by ids_, so a row hidden for a placed punch is tested
        // too, with the value it kept.
        const PunchBarRow& row = punch_bar_kind(kind_).numbers[static_cast<std::size_t>(slot)];
        if (row.caption == nullptr || !punch_row_needs_above_zero(row.id))
            continue;
        // A caption "Diameter" becomes "punch diameter" in the message.
        QString what = QString("punch ") + row.caption;
        refusal_ = refusal_unless_above_zero(what.toLower().toStdString(),
                                             read.parameters[static_cast<std::size_t>(slot)]);
        if (!refusal_.empty())
            return false;
    }
    // Reached only when all fields are accepted, so a reason left from an earlier refusal does not
    // show at the next Apply.
    refusal_.clear();
    read.check = check_->isChecked();
    // With no button checked, the insertion point copied from values_ stands.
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
    // The first pass only asks whether anything differs, and the second runs just when something
    // does. Both must come before the setters below, because the old Dim state is still read from
    // the punch itself.
    if (RecordChanges(false))
        (void)RecordChanges(true);
    double taken = 0.0;
    (void)feature_->set_DoubleParameter(punch_distance1_set_id, values_.distance1, taken, 1);
    (void)feature_->set_DoubleParameter(punch_distance2_set_id, values_.distance2, taken, 1);
    // Hidden slots have id 0 and are skipped, so the punch keeps what it has there.
    for (int slot = 0; slot < 5; ++slot)
        if (const int id = ids_[static_cast<std::size_t>(slot)]; id != 0)
            (void)feature_->set_DoubleParameter(id, values_.parameters[static_cast<std::size_t>(slot)], taken, 1);
    if (ids_[5] != 0) {
        bool taken_check = false;
        (void)feature_->set_BooleanParameter(ids_[5], values_.check, taken_check, 1);
    }
    int taken_insertion = 0;
    (void)feature_->set_IntegerParameter(punch_insertion_id, values_.insertion, taken_insertion, 1);
    feature_->set_DimensionDisplay(dimension_);
    // Comes last, so the display is rebuilt once with all the new values.
    feature_->update_display();
    return true;
}

// Reads the punch and not the fields, so it has to run before an edit is written for old_ to hold
// the state before it. Slots with id 0 keep stale values, which does no harm because RecordChanges
// skips the same slots.
void CPunchBar::take_snapshot()
{
    if (feature_ == nullptr)
        return;
    old_.distance1 = feature_->get_DoubleParameter(punch_distance1_id);
    old_.distance2 = feature_->get_DoubleParameter(punch_distance2_id);
    old_.insertion = feature_->get_IntegerParameter(punch_insertion_id);
    for (int slot = 0; slot < 5; ++slot)
        if (const int id = ids_[static_cast<std::size_t>(slot)]; id != 0)
            old_.parameters[static_cast<std::size_t>(slot)] = feature_->get_DoubleParameter(id);
    if (ids_[5] != 0)
        old_.check = feature_->get_BooleanParameter(ids_[5]);
}

// With record false it reports whether the old and new values differ; with record true it notes
// them and returns false. The old values come from old_, except Dim, which is compared with the
// punch's present state.
bool CPunchBar::RecordChanges(bool record)
{
    // Only a punch placed in a part has a history; a tool's preview has none.
    if (!is_placed())
        return false;
    // A Dim click or Apply with nothing of its own to record leaves no step.
    PanelChangeStep step(feature_);
    // Live edits clear applied_, so even their recording pass notes the sizes and distances with
    // false. Only OnApply, which sets applied_ before saving, gets true here.
    const bool apply = record && applied_;
    for (int slot = 0; slot < 5; ++slot)
        if (const int id = ids_[static_cast<std::size_t>(slot)]; id != 0)
            (void)step.note_double(id, old_.parameters[static_cast<std::size_t>(slot)],
                                   values_.parameters[static_cast<std::size_t>(slot)], apply);
    if (ids_[5] != 0)
        (void)step.note_boolean(ids_[5], old_.check, values_.check, apply);
    (void)step.note_integer(punch_insertion_id, old_.insertion, values_.insertion, apply);
    (void)step.note_double(punch_distance1_set_id, old_.distance1, values_.distance1, apply);
    (void)step.note_double(punch_distance2_set_id, old_.distance2, values_.distance2, apply);
    (void)step.note_boolean(punch_dimension_id, feature_->get_DimensionDisplay(), dimension_, record && dim_clicked_);
    // The caller uses the result of the first pass only, so the recording pass has nothing to
    // report.
    return !record && step.changed();
}

// A placed punch does not wait, whether it has an origin point or not, and neither does a panel
// without a punch.
bool CPunchBar::waits_for_origin() const
{
    return feature_ != nullptr && !is_placed() && feature_->get_MeasureOriginSnapPoint() == nullptr;
}

// Uses the status line and not a message box, so it can come up while the user is typing.
void CPunchBar::ask_for_origin() const
{
    services::set_status_text(services::load_string(ids_select_origin));
}

// Writes a valid edit straight to the punch and stays silent about a refused one; the reason waits
// in refusal_ for Apply.
void CPunchBar::OnLiveEdit()
{
    if (loading_ || feature_ == nullptr)
        return;
    // The first edit after an Apply fixes the starting point, and later ones leave it alone. With
    // Distance 1 at 10, typing 12 and then 15 snapshots 10 once, so the next Apply notes 10 to 15
    // and not 12 to 15.
    if (applied_)
        take_snapshot();
    applied_ = false;
    // Copies are needed because UpdateData replaces values_. After a refused edit they still
    // match, and no prompt appears.
    const double distance1 = values_.distance1, distance2 = values_.distance2;
    (void)UpdateData(true);
    // Distances are measured from the origin: before one is picked they
    // place nothing, and the user is told what is missing.
    if (waits_for_origin() && (values_.distance1 != distance1 || values_.distance2 != distance2))
        ask_for_origin();
}

// Saves the fields, records the step, regenerates the part of a placed punch and keeps the values
// as defaults. A refused field ends it early, so neither the part, the options nor the defaults
// see a value that was not accepted.
void CPunchBar::OnApply()
{
    // Must be set before UpdateData, where RecordChanges reads it to decide whether the step is
    // noted for Apply.
    applied_ = true;
    if (!UpdateData(true)) {
        // Told at Apply, not at every keystroke.
        if (!refusal_.empty())
            services::message_box(refusal_);
        return;
    }
    if (feature_ == nullptr)
        return;
    if (waits_for_origin())
        ask_for_origin();
    // The next Apply records only what is edited after this one.
    take_snapshot();
    // A tool's preview is only updated on screen; a placed punch needs its part rebuilt for the
    // new cut to show.
    if (is_placed()) {
        if (smpart* part = feature_->get_SMPart())
            (void)regenerate_part(part);
        // Sized or moved off the plates, or over the whole of one, the
        // punch cuts nothing: told as when it is placed with the tool.
        if (const std::string notice = punch_placement::cuts_nothing_notice(*feature_); !notice.empty())
            services::message_box(notice, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    }
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetDesigner().m_ePunchType = kind_;
    feature_->save_Defaults();
}

void CPunchBar::OnDimClick()
{
    // Raised only around this save, so that RecordChanges notes the Dim change for a click on the
    // box and not for an ordinary edit.
    dim_clicked_ = true;
    (void)UpdateData(true);
    dim_clicked_ = false;
    if (feature_ != nullptr)
        (void)feature_->set_ShowDisplayObjects(true);
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetDesigner().m_blnPunchDialogBarDimensionDisplay = dimension_;
}

// Steps one field and passes the result through OnLiveEdit. A field number out of range is
// ignored.
void CPunchBar::OnSpin(int field, int delta)
{
    if (field < 0 || field >= field_count)
        return;
    PunchSpinLimits limits;
    if (field >= 2) {
        // The current diameter goes into the limits of the other sizes; -1 stands for no punch.
        // The distances skip this and use the default limits.
        const double diameter = feature_ != nullptr ? feature_->get_DoubleParameter(punch_diameter_id) : -1.0;
        // Parameter rows count from 1 here, so field 2 asks for the limits of row 1.
        limits = punch_spin_limits(kind_, field - 1, diameter);
    }
    const bool was = reformat_;
    reformat_ = false;
    // A local copy: the step reaches values_ only through the field's text. OnLiveEdit can then
    // still compare the distances before and after.
    double member = field_member(field);
    SpinSnapEdit(member, *fields_[static_cast<std::size_t>(field)], delta, false, limits.angle, limits.minimum,
                 limits.maximum);
    // The stepped text reaches the punch as typing does.
    OnLiveEdit();
    reformat_ = was;
}

// Swaps the tool's preview for one of the chosen kind. The box already shows the new choice when
// this runs, so each way out that refuses it sets the index back to kind_. Freeform is handled
// first because it starts a sketch and needs no preview.
void CPunchBar::OnKindChosen(int kind)
{
    if (feature_ == nullptr) {
        kinds_->setCurrentIndex(kind_);
        return;
    }
    if (kind == punch_kind_freeform) {
        start_freeform_sketch();
        return;
    }
    vm_qvl_punch_tool* tool = punch_tool();
    // Changing kind is for a preview only, and needs the punch tool to supply the new one.
    if (is_placed() || tool == nullptr || kind < 0 || kind >= punch_kind_freeform) {
        kinds_->setCurrentIndex(kind_);
        return;
    }
    punch_feature_ver2* old = feature_;
    (void)old->set_ShowDisplayObjects(false);
    tool->set_PunchKind(kind);
    punch_feature_ver2* next = tool->get_PreviewFeature();
    if (next == nullptr || next == old) {
        kinds_->setCurrentIndex(kind_);
        return;
    }
    // The new preview takes over the old one's position, so changing kind does not make the user
    // place the punch again.
    next->copy_Position_from(*old);
    next->update_display();
    feature_ = next;
    // Loading also moves kind_ and the rows to the new punch, since UpdateData asks it for its
    // tool kind; nothing here sets kind_ directly.
    UpdateData(false);
    (void)UpdateData(true);
    show_rows();
    fill_library();
    take_snapshot();
}

// Rebuilds the list for the shown punch and selects the first tool equal to it, with its name as
// the description. With no match the index is -1 and the description stays empty. Items carry
// plain tool pointers that the panel does not own, so the list is filled again after each change
// to the library.
void CPunchBar::fill_library()
{
    library_->clear();
    description_->clear();
    punch::punch_tool_library* library = active_library();
    if (feature_ == nullptr || library == nullptr)
        return;
    const punch::punch_tool shown(static_cast<punch::PunchToolKind>(kind_), punch_tool_values_of(*feature_, kind_));
    int matching = -1;
    // The entries name the tool with its sizes (a tool without a name shows
    // its sizes alone) and offer only the tools that fit the punch: of its
    // kind, and for a polygon of its number of edges. The texts are the
    // bytes of the English code page.
    for (const punch::PunchToolListEntry& entry : punch::library_list(*library, feature_, list_language)) {
        punch::punch_tool* tool = entry.tool;
        library_->addItem(QString::fromLatin1(entry.text), QVariant::fromValue(reinterpret_cast<quintptr>(tool)));
        if (matching < 0 && tool->is_SameTool(shown)) {
            matching = library_->count() - 1;
            description_->setText(QString::fromStdString(tool->get_Name()));
        }
    }
    library_->setCurrentIndex(matching);
}

// Copies the picked tool's values into the punch, reloads the panel from it and regenerates the
// part if the punch is placed.
void CPunchBar::OnLibraryPicked(int index)
{
    if (feature_ == nullptr || index < 0 || index >= library_->count())
        return;
    auto* tool = reinterpret_cast<punch::punch_tool*>(library_->itemData(index).value<quintptr>());
    if (tool == nullptr)
        return;
    if (is_placed()) {
        // The picked values are an edit like any other: the next Apply
        // records them from the values before the pick.
        if (applied_)
            take_snapshot();
        applied_ = false;
    }
    apply_punch_tool_values(*feature_, *tool);
    feature_->update_display();
    // The load brings the tool's values into the fields; the save after it puts them through the
    // same checks and recording as typed ones.
    UpdateData(false);
    (void)UpdateData(true);
    show_rows();
    fill_library();
    if (is_placed())
        if (smpart* part = feature_->get_SMPart())
            (void)regenerate_part(part);
}

// Writes the active library to its file and reads the file back into the open ones. Returns false
// without a library or when writing fails; a failed write is reported here, so callers need no
// message of their own.
bool CPunchBar::write_library()
{
    punch::punch_tool_library* library = active_library();
    if (library == nullptr)
        return false;
    const services::Result written = library->write_punch_tool_library();
    if (written.failed()) {
        services::message_box(written.message());
        return false;
    }
    // The file is what the library now holds: read again, it shows exactly
    // the tools that were written. Every open document reads the same file,
    // so each of their libraries is read again too, not only this one.
    std::vector<punch::punch_tool_library*> libraries =
        punch::ActivePunchToolLibrarySlot::get().open_punch_tool_libraries();
    // The active library may be missing from the open ones. It is added only then, so it is not
    // read twice.
    if (std::find(libraries.begin(), libraries.end(), library) == libraries.end())
        libraries.push_back(library);
    for (punch::punch_tool_library* each : libraries) {
        // Marking everything as absent first means that a tool no longer in the file does not keep
        // its old mark after the read.
        each->mark_all_NotInLibrary();
        (void)each->read_punch_tool_library();
    }
    return true;
}

// Puts the shown punch's tool in the library under the typed description. Freeform and higher
// kinds are left out.
void CPunchBar::OnAddToLibrary()
{
    punch::punch_tool_library* library = active_library();
    if (feature_ == nullptr || library == nullptr || kind_ < 0 || kind_ >= punch_kind_freeform)
        return;
    // The part's own thickness wins; the option, or 1.0 without options, serves a punch that has
    // no part.
    double thickness = COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblCreateSketchThickness : 1.0;
    if (smpart* part = feature_->get_SMPart())
        thickness = part->get_Thickness();
    const punch::PunchToolValues values = punch_tool_values_of(*feature_, kind_);
    punch::punch_cache* cache = library->find_Cache(static_cast<punch::PunchToolKind>(kind_), values, thickness);
    punch::punch_tool* tool = cache != nullptr ? cache->get_Tool() : nullptr;
    if (tool == nullptr) {
        services::message_box("This punch cannot be added to the library.");
        return;
    }
    tool->set_NotInLibrary(false);
    // An empty description leaves the tool's present name alone.
    if (description_->isEnabled() && !description_->text().isEmpty())
        tool->set_Name(description_->text().toStdString());
    (void)write_library();
    fill_library();
}

// Marks the selected tool as not in the library instead of deleting it, so pointers to it stay
// valid. With nothing selected the index is -1 and nothing happens.
void CPunchBar::OnRemoveFromLibrary()
{
    const int index = library_->currentIndex();
    if (index < 0 || index >= library_->count())
        return;
    auto* tool = reinterpret_cast<punch::punch_tool*>(library_->itemData(index).value<quintptr>());
    if (tool == nullptr)
        return;
    tool->set_NotInLibrary(true);
    fill_library();
    (void)write_library();
    // write_library has read the file again, so the list is built anew from the marks that gives.
    fill_library();
}

// Lets go of the shown punch before sketching, so later edits in the panel cannot reach it. The
// rows are set after both feature_ and kind_, since they depend on the two.
void CPunchBar::start_freeform_sketch()
{
    feature_ = nullptr;
    kind_ = punch_kind_freeform;
    show_rows();
    vm_qvl_tool_manager* tools = tool_manager ? tool_manager() : nullptr;
    if (tools == nullptr)
        return;
    // The sketch starts on the flat the user clicks, with the option and
    // select-sketch prompt of a freeform punch.
    (void)start_freeform_sketch_on_flat(*tools);
}

void CPunchBar::SetCheckSketch(bool on)
{
    sketch_checked_ = on;
    sketch_->setChecked(on);
}

void CPunchBar::SetCheckOrigin(bool on)
{
    origin_checked_ = on;
    origin_->setChecked(on);
}

void CPunchBar::EnableSketch(bool on) { sketch_->setEnabled(on); }

void CPunchBar::EnableOrigin(bool on) { origin_->setEnabled(on); }

bool CPunchBar::IsInsertMultiple() const { return insert_multiple_->isChecked(); }

// Pressed or released, the Sketch button clears and disables Origin, and the tool is given the
// same two states so that panel and tool agree.
void CPunchBar::OnSketchToggled(bool on)
{
    sketch_checked_ = on;
    SetCheckOrigin(false);
    EnableOrigin(false);
    if (vm_qvl_punch_tool* tool = punch_tool()) {
        tool->set_CheckSketch(on);
        tool->set_CheckOrigin(false);
        tool->EndSketchPlane();
    }
}

// Works in two ways. With the punch tool already active, the click only switches it between its
// modes and restarts the placing. Otherwise the tool is started to move the origin of the punch
// shown now.
void CPunchBar::OnOriginToggled(bool on)
{
    origin_checked_ = on;
    vm_qvl_tool_manager* tools = tool_manager ? tool_manager() : nullptr;
    vm_qvl_punch_tool* tool = punch_tool();
    if (tools == nullptr || tool == nullptr)
        return;
    if (tools->IsToolActive(tool_punch)) {
        SetCheckSketch(false);
        tool->set_CheckSketch(false);
        tool->set_CheckOrigin(on);
        tool->ResetPlacing();
        return;
    }
    // Starting the tool shows its preview here; the punch to move is the
    // one shown before.
    punch_feature_ver2* edited = feature_;
    (void)tools->ActivateTool(tool_punch);
    // Activation can fail, and then there is no edit to begin.
    if (!tools->IsToolActive(tool_punch))
        return;
    // If the tool does not accept this punch for an origin edit, it is switched off again and not
    // left running with nothing to move.
    if (!tool->BeginEditOrigin(edited))
        (void)tools->ActivateTool(tool_none);
}

ENTITY* CPunchBar::shown_entity() const { return feature_; }

}  // namespace dialogs
