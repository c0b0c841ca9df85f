/*
 * Runs the panel that measures along one axis of a dimension system, solves for the driven
 * parameter that gives the wanted value, and can store the result in the part as a constraint.
 * UpdateData is the hub: saving carries the widgets into the members and the system, loading
 * carries them back, and both directions end in AfterExchange, which sets what is enabled and
 * redraws. The select, solve and store handlers save first, so that they act on what was just
 * typed, and reload to show the outcome. Changes to the model are recorded for undo around the
 * system's own calls.
 */
#include "dialogs/panels/dimension_system_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dimensions/systems/dimension_system3d.h"
#include "model/design/feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/parameter_names.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "tools/dimension_system_tool.h"
#include "tools/tool_manager.h"

namespace dialogs {

using dimensions::dimension_system3d;

namespace {

// The first measured parameter: 31 X, 32 Y, 33 Z.
constexpr ParameterId measured_x = 31;

// The display options' boxes, in the panel's order, with the system's bits.
struct DisplayOptionBox {
    const char* text;
    // Becomes the check box's object name, by which the widget can be found.
    const char* name;
    int bit;
};
// Entry i belongs to display_checks_[i] in the constructor and in both directions of UpdateData,
// so the order and length here must agree with that array.
constexpr std::array<DisplayOptionBox, 5> display_option_boxes{{
    {"System", "system", dimension_system3d::show_system_bit},
    {"Measure widgets", "measure_widgets", dimension_system3d::measure_widgets_bit},
    {"X-Axis widgets", "x_axis_widgets", dimension_system3d::x_axis_widgets_bit},
    {"Y-Axis widgets", "y_axis_widgets", dimension_system3d::y_axis_widgets_bit},
    {"Dimensions", "dimensions", dimension_system3d::show_dimensions_bit},
}};
// Sizes this small draw nothing and are refused while typing.
constexpr double smallest_size = 1e-8;
// The arrows step the size by the sketch snap inside these bounds, so a
// system never shrinks out of sight or grows past any model.
constexpr double smallest_stepped_size = 0.0001;
// Only the arrows keep to this bound; a typed size is checked against smallest_size alone.
constexpr double largest_stepped_size = 999999.0;

QString number_text(double value)
{
    return QString::fromStdString(COptionsHolder::HasGeneral() ? COptionsHolder::FormatValue(value, false, true)
                                                               : std::to_string(value));
}

double driven_value(const dimension_system3d& system)
{
    // The cast gives null both for a missing driven entity and for one that is no entity_qvl;
    // either way the value reads as 0.
    const auto* driven = dynamic_cast<const entity_qvl*>(system.get_DrivenEntity());
    return driven != nullptr ? driven->get_DoubleParameter(system.get_DrivenParameter()) : 0.0;
}

}  // namespace

CDimensionSystemBar::CDimensionSystemBar(QWidget* parent) : CVariablesBar(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* insert = new QPushButton("Insert new system", this);
    insert->setObjectName("insert_new_system");
    layout->addWidget(insert);

    auto* place = new QGroupBox("1. Place system", this);
    auto* place_layout = new QGridLayout(place);
    size_edit_ = new QLineEdit(place);
    size_edit_->setObjectName("size");
    place_layout->addWidget(new QLabel("Drag and drop system", place), 0, 0, 1, 2);
    place_layout->addWidget(new QLabel("Size", place), 1, 0);
    place_layout->addWidget(size_edit_, 1, 1);
    auto* size_spin = new SpinArrows(place);
    size_spin->setObjectName("size_spin");
    // The up arrow raises the size: the step takes the delta's opposite sign.
    size_spin->on_step = [this](int direction) { OnSizeSpin(-direction); };
    place_layout->addWidget(size_spin, 1, 2);
    layout->addWidget(place);

    auto* measure = new QGroupBox("2. What to measure", this);
    auto* measure_layout = new QGridLayout(measure);
    axis_list_ = new QComboBox(measure);
    axis_list_->setObjectName("axis");
    axis_list_->addItems({"X", "Y", "Z"});
    measured_edit_ = new QLineEdit(measure);
    measured_edit_->setObjectName("value");
    // The measured value is a result, so the field is disabled and only the loading side of
    // UpdateData writes it.
    measured_edit_->setEnabled(false);
    wanted_edit_ = new QLineEdit(measure);
    wanted_edit_->setObjectName("wanted");
    measure_layout->addWidget(new QLabel("Axis", measure), 0, 0);
    measure_layout->addWidget(axis_list_, 0, 1);
    measure_layout->addWidget(new QLabel("Value", measure), 1, 0);
    measure_layout->addWidget(measured_edit_, 1, 1);
    measure_layout->addWidget(new QLabel("Wanted", measure), 2, 0);
    measure_layout->addWidget(wanted_edit_, 2, 1);
    layout->addWidget(measure);

    auto* drive = new QGroupBox("3. Drive parameter", this);
    auto* drive_layout = new QVBoxLayout(drive);
    select_button_ = new QPushButton("Select >>", drive);
    select_button_->setObjectName("select");
    select_button_->setCheckable(true);
    driven_feature_ = new QLabel(drive);
    driven_feature_->setObjectName("driven_feature");
    driven_parameter_ = new QLabel(drive);
    driven_parameter_->setObjectName("driven_parameter");
    drive_layout->addWidget(select_button_);
    drive_layout->addWidget(driven_feature_);
    drive_layout->addWidget(driven_parameter_);
    layout->addWidget(drive);

    auto* solve_group = new QGroupBox("4. Solve", this);
    auto* solve_layout = new QVBoxLayout(solve_group);
    auto* solve = new QPushButton("Solve", solve_group);
    solve->setObjectName("solve");
    store_button_ = new QPushButton("Store as feature", solve_group);
    store_button_->setObjectName("store");
    solve_layout->addWidget(solve);
    solve_layout->addWidget(store_button_);
    layout->addWidget(solve_group);

    auto* options = new QGroupBox("Display options", this);
    auto* options_layout = new QVBoxLayout(options);
    for (std::size_t i = 0; i < display_option_boxes.size(); ++i) {
        display_checks_[i] = new QCheckBox(display_option_boxes[i].text, options);
        display_checks_[i]->setObjectName(display_option_boxes[i].name);
        options_layout->addWidget(display_checks_[i]);
        // clicked comes from the user and not from setChecked, so loading the boxes does not start
        // a save. The activated and textEdited signals below are chosen to the same effect.
        QObject::connect(display_checks_[i], &QCheckBox::clicked, this, [this] { UpdateData(true); });
    }
    layout->addWidget(options);
    layout->addStretch();

    QObject::connect(insert, &QPushButton::clicked, this, [this] { OnInsertNewSystem(); });
    QObject::connect(axis_list_, &QComboBox::activated, this, [this] { OnAxis(); });
    QObject::connect(select_button_, &QPushButton::clicked, this, [this] { OnSelect(); });
    QObject::connect(solve, &QPushButton::clicked, this, [this] { OnSolve(); });
    QObject::connect(store_button_, &QPushButton::clicked, this, [this] { OnStore(); });
    QObject::connect(size_edit_, &QLineEdit::textEdited, this, [this] { OnSize(); });
    // Must stay last, since loading writes to the widgets created above.
    UpdateData(false);
}

// Null is accepted: UpdateData then reads nothing from a system and the fields show what the
// members last held.
void CDimensionSystemBar::SetDimensionSystem(dimension_system3d* system)
{
    system_ = system;
    UpdateData(false);
}

// Only the panel's state follows here; the tool itself is switched in OnSelect. The reload also
// replaces a text not yet saved with the system's value.
void CDimensionSystemBar::SetSelecting(bool on)
{
    select_ = on ? 1 : 0;
    UpdateData(false);
}

bool CDimensionSystemBar::UpdateData(bool save)
{
    if (save) {
        axis_ = axis_list_->currentIndex();
        select_ = select_button_->isChecked() ? 1 : 0;
        double typed = 0.0;
        // A text that does not parse leaves wanted_ as it was, so the system is given the previous
        // value again. The size below is treated alike, and also when it is under smallest_size.
        if (COptionsHolder::ParseDouble(wanted_edit_->text().toStdString(), typed))
            wanted_ = typed;
        if (COptionsHolder::ParseDouble(size_edit_->text().toStdString(), typed) && typed >= smallest_size)
            size_ = typed;
        if (system_ != nullptr) {
            (void)system_->set_MeasuredParameter(measured_x + axis_);
            if (system_->get_WantedValue() != wanted_ && stored_) {
                // A stored constraint's new wanted value is a change of the
                // part: it is undone as one.
                record_delta_state_event();
                // Recorded before set_WantedValue runs, because the old value is read from the
                // system and would be gone afterwards.
                record_change_double_event(system_, system_->get_MeasuredParameter(), system_->get_WantedValue(),
                                           wanted_);
            }
            system_->set_WantedValue(wanted_);
            for (std::size_t i = 0; i < display_option_boxes.size(); ++i)
                if (system_->get_DisplayOption(display_option_boxes[i].bit) != display_checks_[i]->isChecked())
                    system_->set_DisplayOption(display_option_boxes[i].bit, display_checks_[i]->isChecked());
            // size_ can also have been loaded from the system, where the typing check did not
            // apply, so the bound is tested again.
            if (size_ >= smallest_size)
                system_->set_Size(size_);
            system_->update_display();
        }
    } else if (system_ != nullptr) {
        // The list index is the distance from the X parameter: 32 gives 32 - 31 = 1, the Y entry.
        axis_ = system_->get_MeasuredParameter() - measured_x;
        measured_ = system_->get_DoubleParameter(system_->get_MeasuredParameter());
        wanted_ = system_->get_WantedValue();
        const feature* driven = system_->get_DrivenFeature();
        driven_feature_->setText(QString::fromStdString(driven != nullptr ? driven->get_FeatureName() : ""));
        driven_parameter_->setText(QString::fromStdString(
            system_->get_DrivenParameter() != 0 ? get_parameter_name(system_->get_DrivenParameter()) : ""));
        for (std::size_t i = 0; i < display_option_boxes.size(); ++i)
            display_checks_[i]->setChecked(system_->get_DisplayOption(display_option_boxes[i].bit));
        size_ = system_->get_Size();
    }
    // Runs without a system too, so the fields then show the members' values.
    if (!save) {
        // A measured parameter outside 31 to 33 shows as X; only the list is corrected, axis_
        // keeps its value until the next save.
        axis_list_->setCurrentIndex(axis_ >= 0 && axis_ <= 2 ? axis_ : 0);
        measured_edit_->setText(number_text(measured_));
        wanted_edit_->setText(number_text(wanted_));
        size_edit_->setText(number_text(size_));
        select_button_->setChecked(select_ != 0);
    }
    AfterExchange();
    return true;
}

// Storing fixes what is measured and what is driven, so the axis list and the select button are
// locked while the wanted value and the size stay editable. Without a system nothing is touched.
void CDimensionSystemBar::AfterExchange()
{
    if (system_ == nullptr)
        return;
    const bool stored = system_->is_stored_in_part();
    axis_list_->setEnabled(!stored);
    select_button_->setEnabled(!stored);
    // One button serves both directions; OnStore makes the same test to decide which one a click
    // means.
    store_button_->setText(stored ? "Remove Constraint" : "Store Constraint");
    system_->update_display();
    (void)shell_neighbour().redraw_active_view();
}

// The save gives the system its new measured parameter but leaves the measured value alone; the
// load then fetches it. Choosing Z sets parameter 33, and the second call shows that parameter's
// value.
void CDimensionSystemBar::OnAxis()
{
    UpdateData(true);
    UpdateData(false);
}

// Runs on each keystroke. An unfinished text, such as an empty field or "0", is passed over, and
// there is no reload, which would rewrite the text under the user's cursor.
void CDimensionSystemBar::OnSize()
{
    double typed = 0.0;
    if (COptionsHolder::ParseDouble(size_edit_->text().toStdString(), typed) && typed >= smallest_size)
        UpdateData(true);
}

void CDimensionSystemBar::OnSizeSpin(int delta)
{
    // The spin writes the text only; taking it over is the typing's rule.
    SpinSnapEdit(size_, *size_edit_, delta, false, false, smallest_stepped_size, largest_stepped_size);
    // textEdited is emitted for the user's own edits only, so a text set by code has to be taken
    // over by this call.
    OnSize();
}

// The panel does not create the system itself but sends the command to the active tool manager;
// without a manager nothing happens.
void CDimensionSystemBar::OnInsertNewSystem()
{
    if (IQVLToolManager* manager = services::get_active_tool_manager())
        (void)manager->OnCommand(vm_qvl_dimension_system_tool::add_dimension_system_command);
}

void CDimensionSystemBar::OnSelect()
{
    if (system_ == nullptr)
        return;
    // The checkable button has already toggled when clicked arrives, so this save puts the new
    // state into select_.
    UpdateData(true);
    IQVLToolManager* manager = services::get_active_tool_manager();
    // A stored constraint keeps its driven parameter: select_ is cleared and the reload at the end
    // lifts the button again.
    if (system_->is_stored_in_part()) {
        select_ = 0;
    } else if (select_ != 0) {
        (void)services::show_tip_once("OnCheckSelectParameter",
                                      "Select dimension to drive.\nClick features to display dimensions.");
        // A tool that is already active is left running instead of being started again.
        if (manager != nullptr && !manager->IsToolActive(tool_dimension_system))
            manager->ActivateTool(tool_dimension_system, true);
    } else if (manager != nullptr) {
        manager->ActivateTool(tool_none, true);
    }
    UpdateData(false);
}

// A stored constraint is solved by regenerating the part and judged by its measured value. One not
// yet stored is solved directly by the system, and the change of the driven parameter becomes an
// undo step.
void CDimensionSystemBar::OnSolve()
{
    if (system_ == nullptr)
        return;
    UpdateData(true);
    if (system_->is_stored_in_part()) {
        if (smpart* part = system_->get_SMPart())
            (void)regenerate_part(part, system_->get_DrivenEntity());
        // Success is read off the result: the measured value must lie within SPAresabs of the
        // wanted one.
        if (std::fabs(system_->get_WantedValue() - system_->get_DoubleParameter(system_->get_MeasuredParameter())) >=
            SPAresabs)
            services::message_box("Can not find a solution.");
        UpdateData(false);
        return;
    }
    if (system_->get_DrivenEntity() == nullptr) {
        services::message_box("No entity to change.");
        return;
    }
    // Read before solving, because the undo event needs the value the solve replaces.
    const double old_value = driven_value(*system_);
    const bool solved = system_->solve_constraint();
    // Reloads before the result is judged, so the fields are current when either message box
    // opens.
    UpdateData(false);
    if (!solved) {
        services::message_box("Can't control dimension...");
        return;
    }
    // 0 stands for no driven parameter, so there is no value change to record.
    if (system_->get_DrivenParameter() != 0) {
        // The state event goes before the events of its step, the order each recording in this
        // panel keeps.
        record_delta_state_event();
        record_change_double_event(system_->get_DrivenEntity(), system_->get_DrivenParameter(), old_value,
                                   driven_value(*system_));
    }
    services::message_box("Constraint Solved OK");
    (void)services::show_tip_once("Constraint Solved",
                                  "You can store this constraint to the part\nby selecting 'Store Constraint'.");
}

// Toggles the constraint: a stored system moves from the part back under the root, any other is
// solved first and then moved into the part.
void CDimensionSystemBar::OnStore()
{
    if (system_ == nullptr)
        return;
    UpdateData(true);
    if (system_->get_DrivenEntity() == nullptr) {
        services::message_box("No entity to change.");
        return;
    }
    smpart_manager* root = get_active_smpart_manager();
    if (system_->is_stored_in_part()) {
        // Part and predecessor are fetched before the removal, since the move event must name the
        // place the system leaves.
        smpart* part = system_->get_SMPart();
        ENTITY* previous = system_->get_PreviousFeature();
        if (system_->remove_Constraint()) {
            record_delta_state_event();
            record_move_entity_event(system_, part, previous, root, nullptr);
            stored_ = false;
            services::message_box("Constraint Removed");
        }
    } else {
        const double old_value = driven_value(*system_);
        // Storing is tried only after a successful solve; failure of either one ends in the
        // message below.
        if (system_->solve_constraint() && system_->store_Constraint()) {
            if (system_->get_DrivenParameter() != 0) {
                record_delta_state_event();
                record_change_double_event(system_->get_DrivenEntity(), system_->get_DrivenParameter(), old_value,
                                           driven_value(*system_));
                // Asked for after storing, so the part and predecessor name the system's new
                // place; this mirrors the move recorded on removal.
                record_move_entity_event(system_, root, nullptr, system_->get_SMPart(),
                                         system_->get_PreviousFeature());
            }
            // From here on UpdateData records a changed wanted value as an undo step.
            stored_ = true;
            services::message_box(
                "Constraint Solved OK and Stored to Part.\nThe part will now try to retain this constraint at all "
                "times.");
        } else {
            services::message_box("Can't control dimension...");
        }
    }
    system_->update_display();
    UpdateData(false);
}

ENTITY* CDimensionSystemBar::shown_entity() const { return system_; }

}  // namespace dialogs
