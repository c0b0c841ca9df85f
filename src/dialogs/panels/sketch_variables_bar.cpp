/*
 * Shows one sketch's outline as a table and one of its vertices as two editable values, and
 * carries typed values back to the model. SetSketch and SetVertexDimensions choose what is shown;
 * UpdateData(false) loads the widgets from the model and UpdateData(true) writes them back. Typing
 * takes one of two paths: while the outline is not built, readable values go straight into the
 * vertex dimensions, and once it is built they are only previewed in an outline drag that Apply
 * finishes or cancel_typing drops. Undo steps for the first path come from comparing the model
 * with a snapshot taken before the first keystroke. The loading_, typing_ and values_changed_
 * flags hold this together and depend on the order in which they are set.
 */
#include "dialogs/panels/sketch_variables_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "dialogs/panels/variables_edit.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"

namespace dialogs {

namespace {

using dims = sketch_vertex_dimensions;

// What the two value fields stand for in one measure mode: their captions and the parameter ids
// that they read and write.
struct ModeRow {
    const char* caption1;
    const char* caption2;
    int id1, id2;
};
// The index is the measure mode as the vertex dimensions store it, and also the index of the
// mode's radio button, so this order and that of mode_texts must stay the same. Modes 1 to 3 have
// the angle second, which UpdateData relies on when it formats the second field.
constexpr ModeRow mode_rows[4] = {{"X", "Y", dims::distance_x_parameter, dims::distance_y_parameter},
                                  {"X", "Angle", dims::distance_x_parameter, dims::angle_parameter},
                                  {"Y", "Angle", dims::distance_y_parameter, dims::angle_parameter},
                                  {"Length", "Angle", dims::length_parameter, dims::angle_parameter}};

// The second argument tells FormatValue whether the value is an angle, as in UpdateData; here it
// is false, for a length.
QString format_length(double value) { return QString::fromStdString(COptionsHolder::FormatValue(value, false, true)); }

vm_qvl_tool_manager* active_manager()
{
    // Gives null both when no manager is active and when the active one is of another type, so
    // callers test the result.
    return dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
}

// A typed length or angle beyond this is no size a sheet-metal part has:
// refused, so that it cannot throw a corner so far that the rest of the
// plate becomes a point.
constexpr double largest_typed_value = 1e9;

// A typed number, or none for a text that is not one.
bool read_number(const QString& text, double& value)
{
    std::string typed = text.toStdString();
    // A text that fails this test leaves the caller's value untouched, which lets UpdateData keep
    // the old number.
    if (!COptionsHolder::IsNumberText(typed))
        return false;
    return COptionsHolder::ParseDouble(typed, value);
}

}  // namespace

// Builds the widgets, lays them out and connects them last, so that nothing done during the
// building reaches a handler. The widgets are children of the panel, which deletes them. The
// vertex group starts disabled until a vertex is given.
CSketchVariablesBar::CSketchVariablesBar(QWidget* parent) : CVariablesBar(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto make_radio = [this](const char* text, const char* name) {
        auto* button = new QRadioButton(QString::fromUtf8(text), this);
        button->setObjectName(name);
        return button;
    };
    auto make_check = [this](const char* text, const char* name) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(name);
        return box;
    };
    absolute_ = make_radio("Absolute", "absolute");
    relative_button_ = make_radio("Relative", "relative");
    // Radio buttons with the same parent exclude one another. The two separate groups let a
    // coordinate kind and a measure mode be checked at the same time.
    auto* coordinates = new QButtonGroup(this);
    coordinates->addButton(absolute_);
    coordinates->addButton(relative_button_);
    vertex_pick_ = make_check("Vertex", "vertex_pick");
    const char* mode_texts[4] = {"X, Y", "X, Angle", "Y, Angle", "Length, Angle"};
    auto* modes = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // The name points into a temporary string that lives until this call ends; setObjectName
        // has made its own QString from it by then.
        modes_[i] = make_radio(mode_texts[i], ("mode_" + std::to_string(i)).c_str());
        modes->addButton(modes_[i]);
    }
    caption1_ = new QLabel(this);
    caption1_->setObjectName("caption_1");
    caption2_ = new QLabel(this);
    caption2_->setObjectName("caption_2");
    edit1_ = new CVariablesEdit(this);
    edit1_->setObjectName("value_1");
    edit1_->set_owner(this);
    edit2_ = new CVariablesEdit(this);
    edit2_->setObjectName("value_2");
    edit2_->set_owner(this);
    origin_pick_ = make_check("Origin", "origin_pick");
    ortho_ = make_check("Ortho", "ortho");
    snap_ = make_check("Snap", "snap");
    grid_ = new QTableWidget(this);
    grid_->setObjectName("grid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("apply");
    apply_->setDefault(true);
    close_ = new QPushButton("Close", this);
    close_->setObjectName("close");

    auto* group = new QGridLayout;
    group->addWidget(new QLabel("Vertex Dimensions", this), 0, 0, 1, 3);
    group->addWidget(new QLabel("Coordinates", this), 1, 0);
    group->addWidget(absolute_, 2, 0);
    group->addWidget(relative_button_, 2, 1);
    group->addWidget(vertex_pick_, 2, 2);
    group->addWidget(new QLabel("Measure Mode", this), 3, 0);
    // Two modes to a row: mode 0 goes to row 4, column 0, and mode 3 to row 5, column 1.
    for (int i = 0; i < 4; ++i)
        group->addWidget(modes_[i], 4 + i / 2, i % 2);
    group->addWidget(new QLabel("Dimensions", this), 6, 0);
    group->addWidget(caption1_, 7, 0);
    group->addWidget(edit1_, 7, 1);
    group->addWidget(caption2_, 8, 0);
    group->addWidget(edit2_, 8, 1);
    layout->addLayout(group);
    auto* switches = new QGridLayout;
    switches->addWidget(origin_pick_, 0, 0);
    switches->addWidget(ortho_, 0, 1);
    switches->addWidget(snap_, 0, 2);
    layout->addLayout(switches);
    layout->addWidget(new QLabel("Absolute values:", this));
    layout->addWidget(grid_);
    layout->addWidget(new QLabel(QString::fromUtf8("\xC2\xA9 = Constrained"), this));
    auto* buttons = new QGridLayout;
    buttons->addWidget(apply_, 0, 0);
    buttons->addWidget(close_, 0, 1);
    layout->addLayout(buttons);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setWordWrap(true);
    layout->addWidget(message_);

    // The buttons and check boxes are connected by clicked, which setChecked does not emit, so the
    // panel can set them from code without running their handlers.
    connect(absolute_, &QRadioButton::clicked, this, [this] { OnRelative(false); });
    connect(relative_button_, &QRadioButton::clicked, this, [this] { OnRelative(true); });
    for (int i = 0; i < 4; ++i)
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { OnMode(i); });
    // textChanged, unlike clicked, is also emitted when code sets the text. That is why UpdateData
    // raises loading_ while it fills the fields.
    connect(edit1_, &QLineEdit::textChanged, this, [this] { OnValueChanged(1); });
    connect(edit2_, &QLineEdit::textChanged, this, [this] { OnValueChanged(2); });
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, [this] { OnClose(); });
    connect(snap_, &QCheckBox::clicked, this, [this](bool on) { SetSnap(on); });
    connect(vertex_pick_, &QCheckBox::clicked, this, [this](bool on) { OnVertexPick(on); });
    connect(origin_pick_, &QCheckBox::clicked, this, [this](bool on) { OnOriginPick(on); });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto selected = grid_->selectedRanges();
        // Only a selection of exactly one row picks a vertex; an empty selection or a range of
        // rows leaves the shown vertex as it is.
        if (selected.size() == 1 && selected.front().rowCount() == 1)
            OnGridSelection(selected.front().topRow());
    });
    enable_group(false);
}

CSketchVariablesBar::~CSketchVariablesBar() = default;

bool CSketchVariablesBar::OnInitBar()
{
    // A click on any cell selects its whole row, so the selection handler sees a row whichever
    // column was hit.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Snap starts on when there are no general options to ask; otherwise it follows the designer
    // option that SetSnap writes.
    snap_->setChecked(!COptionsHolder::HasGeneral() || COptionsHolder::GetDesigner().m_blnSnap);
    UpdateData(false);
    return true;
}

void CSketchVariablesBar::release_entity()
{
    // This call still refills the table from the sketch, so the sketch must be readable when the
    // entity is released. The second call then drops the pointer and empties the table.
    SetVertexDimensions(nullptr, -1);
    SetSketch(nullptr);
}

// The first edge stands for the whole outline. This answer decides whether typed values go
// directly into the dimensions or through an outline drag.
bool CSketchVariablesBar::outline_built() const { return sketch_ != nullptr && sketch_->get_Edge(0) != nullptr; }

// Ends a preview without making a step. It does nothing when no preview is open, so handlers can
// call it freely before they change the vertex, the mode or the sketch.
void CSketchVariablesBar::cancel_typing()
{
    if (!typing_)
        return;
    typing_ = false;
    // The sketch is asked as well, because its drag may have ended by another way than this panel.
    if (sketch_ != nullptr && sketch_->has_OutlineDrag())
        sketch_->cancel_OutlineDrag();
}

std::string CSketchVariablesBar::typed_words() const
{
    // Reads the captions and fields as they stand, so it must be called before a reload replaces
    // the typed text. In mode 0 with 10 and 20 typed, the words end in "to X 10, Y 20".
    return "Setting " + corner_words(vertex_) + " to " + caption1_->text().toStdString() + " " +
           edit1_->text().toStdString() + ", " + caption2_->text().toStdString() + " " + edit2_->text().toStdString();
}

void CSketchVariablesBar::refuse_typed(const std::string& why)
{
    // The preview goes first, but the fields keep their text, so the message can still quote what
    // was typed.
    cancel_typing();
    message_->setText(QString::fromStdString(refusal_words(typed_words(), why)));
    services::beep();
}

void CSketchVariablesBar::reload_from_model()
{
    if (sketch_ == nullptr)
        return;
    // The dimensions are compared by address only: a vertex an undo took
    // away may have taken them with it.
    const bool vertex_kept = dimensions_ == nullptr || (vertex_ >= 0 && vertex_ < sketch_->get_VertexCount() &&
                                                        sketch_->get_VertexDimensions(vertex_) == dimensions_);
    // The pointer is dropped before UpdateData runs, because the load reads the mode and both
    // values through it. With no dimensions shown there is nothing to lose, and that case counts
    // as kept.
    if (!vertex_kept) {
        dimensions_ = nullptr;
        vertex_ = -1;
        enable_group(false);
    }
    UpdateData(false);
}

namespace {

// The history of the model the sketch belongs to; null without one.
history_manager* history_of(const sketch_feature* sketch)
{
    // Each link from sketch to part to root may be missing; the first null makes the result null.
    const smpart* part = sketch != nullptr ? sketch->get_SMPart() : nullptr;
    const smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    return root != nullptr ? root->get_HistoryManager() : nullptr;
}

}  // namespace

vm_qvl_sketch_tool* CSketchVariablesBar::sketch_tool() const
{
    vm_qvl_tool_manager* manager = active_manager();
    // Finds the sketch tool whether or not it is the active one. Code that needs it to be active
    // asks sketch_tool_active as well.
    return manager == nullptr ? nullptr : dynamic_cast<vm_qvl_sketch_tool*>(manager->tool(tool_sketch));
}

bool CSketchVariablesBar::sketch_tool_active() const
{
    vm_qvl_tool_manager* manager = active_manager();
    return manager != nullptr && manager->IsToolActive(tool_sketch);
}

// ---- what the sketch and its tool call ---------------------------------------------

void CSketchVariablesBar::SetSketch(sketch_feature* sketch)
{
    const bool changed = sketch != sketch_;
    // Must come before sketch_ is replaced: cancel_typing cancels the drag on the sketch the
    // pointer still names, which is the one the drag was begun on.
    if (changed)
        cancel_typing();
    sketch_ = sketch;
    // The same sketch again may have changed since the table was filled
    // (while the panel was hidden, or by an undo's walk).
    if (changed)
        RefreshGrid();
    else if (sketch_ != nullptr)
        FillGrid();
    // While the sketch tool is in its edge mode an origin cannot be picked, so the check box is
    // disabled then and enabled in the other modes.
    if (vm_qvl_sketch_tool* tool = sketch_tool(); tool != nullptr && sketch != nullptr)
        EnableOriginPick(tool->get_Mode() != vm_qvl_sketch_tool::mode_edge);
}

void CSketchVariablesBar::SetVertexDimensions(sketch_vertex_dimensions* dimensions, int vertex)
{
    // Values typed for another corner and not applied go.
    if (dimensions != dimensions_)
        cancel_typing();
    message_->clear();
    dimensions_ = dimensions;
    vertex_ = dimensions == nullptr ? -1 : vertex;
    // True means that no keystroke has come since the last load or Apply. The next keystroke then
    // takes a snapshot and clears the flag, so undo measures from the values shown now.
    values_changed_ = true;
    enable_group(dimensions != nullptr);
    UpdateData(false);
}

void CSketchVariablesBar::enable_group(bool on)
{
    for (QWidget* w :
         {static_cast<QWidget*>(caption1_), static_cast<QWidget*>(caption2_), static_cast<QWidget*>(edit1_),
          static_cast<QWidget*>(edit2_), static_cast<QWidget*>(absolute_), static_cast<QWidget*>(relative_button_)})
        w->setEnabled(on);
    for (QRadioButton* mode : modes_)
        mode->setEnabled(on);
    // The group only switches this box off. Enabling it depends on Relative and on the tool's
    // mode, which UpdateData decides.
    if (!on)
        vertex_pick_->setEnabled(false);
}

bool CSketchVariablesBar::IsOrtho() const { return ortho_->isChecked(); }
void CSketchVariablesBar::SetOrtho(bool on) { ortho_->setChecked(on); }
bool CSketchVariablesBar::IsSnap() const { return snap_->isChecked(); }
void CSketchVariablesBar::SetSnap(bool on)
{
    snap_->setChecked(on);
    // The choice is also written to the designer options, from which OnInitBar reads it again.
    // Without general options only the check box changes.
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetDesigner().SetSnap(on);
}
bool CSketchVariablesBar::IsVertexPick() const { return vertex_pick_->isChecked(); }
void CSketchVariablesBar::SetVertexPick(bool on) { vertex_pick_->setChecked(on); }
void CSketchVariablesBar::EnableVertexPick(bool on) { vertex_pick_->setEnabled(on); }
bool CSketchVariablesBar::IsOriginPick() const { return origin_pick_->isChecked(); }
void CSketchVariablesBar::SetOriginPick(bool on) { origin_pick_->setChecked(on); }
void CSketchVariablesBar::EnableOriginPick(bool on) { origin_pick_->setEnabled(on); }

// ---- data exchange -------------------------------------------------------------------

void CSketchVariablesBar::set_captions()
{
    // A mode outside 0 to 3, such as the -1 used when no vertex is shown, gives empty captions and
    // ids of 0. The write and record paths take an id of 0 as no parameter.
    const bool known = mode_ >= 0 && mode_ < 4;
    caption1_->setText(known ? mode_rows[mode_].caption1 : "");
    caption2_->setText(known ? mode_rows[mode_].caption2 : "");
    id1_ = known ? mode_rows[mode_].id1 : 0;
    id2_ = known ? mode_rows[mode_].id2 : 0;
}

// The order matters: the mode is read first, set_captions turns it into the two ids, and only then
// can the values be read by those ids. relative_ is 1 or 0 for a vertex and -1 without one, which
// matches neither button.
void CSketchVariablesBar::load_values()
{
    if (dimensions_ != nullptr) {
        relative_ = dimensions_->get_BooleanParameter(dims::relative_parameter) ? 1 : 0;
        mode_ = dimensions_->get_IntegerParameter(dims::measure_mode_parameter);
        set_captions();
        value1_ = dimensions_->get_DoubleParameter(id1_);
        value2_ = dimensions_->get_DoubleParameter(id2_);
    } else {
        mode_ = relative_ = -1;
        set_captions();
        value1_ = value2_ = 0.0;
    }
}

// With save false the model is loaded into the widgets; with save true the widgets are written
// into the vertex dimensions. A save without a vertex does nothing and still returns true.
bool CSketchVariablesBar::UpdateData(bool save)
{
    if (!save) {
        if (sketch_ != nullptr)
            FillGrid();
        load_values();
        // Keeps OnValueChanged quiet while the texts are set. Without it each setText would count
        // as typing, lock a parameter and write values back to the model.
        loading_ = true;
        for (int i = 0; i < 4; ++i)
            modes_[i]->setChecked(i == mode_);
        absolute_->setChecked(relative_ == 0);
        relative_button_->setChecked(relative_ == 1);
        const bool edge_mode = sketch_tool() != nullptr && sketch_tool()->get_Mode() == vm_qvl_sketch_tool::mode_edge;
        if (dimensions_ != nullptr) {
            edit1_->setText(format_length(value1_));
            // Only mode 0 has a length in the second field; modes 1, 2 and 3 have an angle there.
            const bool angle = mode_ >= 1 && mode_ <= 3;
            edit2_->setText(QString::fromStdString(COptionsHolder::FormatValue(value2_, angle, true)));
            // Another vertex can serve as reference only for relative coordinates, and not while
            // the tool is in its edge mode.
            vertex_pick_->setEnabled(relative_ != 0 && !edge_mode);
        } else {
            edit1_->clear();
            edit2_->clear();
        }
        // Kept as text so that Apply can tell an edit by comparing texts. Rounding in the display
        // is then never taken for a change.
        loaded1_ = edit1_->text();
        loaded2_ = edit2_->text();
        if (edge_mode)
            origin_pick_->setEnabled(false);
        loading_ = false;
        return true;
    }
    if (dimensions_ == nullptr)
        return true;
    // Takes over the new mode number but leaves id1_ and id2_ as they were, since set_captions is
    // not called here. Going from mode 0 to mode 3, the fields are still written as X and Y, then
    // the mode is stored, and the following UpdateData(false) reads Length and Angle.
    for (int i = 0; i < 4; ++i)
        if (modes_[i]->isChecked())
            mode_ = i;
    // A text that is not a number leaves its value as it was.
    double typed = 0.0;
    if (read_number(edit1_->text(), typed))
        value1_ = typed;
    if (read_number(edit2_->text(), typed))
        value2_ = typed;
    (void)api_run([&] {
        // While the outline is drawn the values go in one by one; a built
        // outline takes them together, judged as one step
        // (preview_typed_values, OnApply).
        if (!outline_built()) {
            double taken = 0.0;
            // A value the vertex refuses keeps the old one, shown again.
            if (id1_ != 0 && !dimensions_->set_DoubleParameter(id1_, value1_, taken, 0))
                value1_ = taken;
            if (id2_ != 0 && !dimensions_->set_DoubleParameter(id2_, value2_, taken, 0))
                value2_ = taken;
        }
        // Stored after the values, which were typed under the mode that was shown until now.
        int mode_taken = 0;
        dimensions_->set_IntegerParameter(dims::measure_mode_parameter, mode_, mode_taken, 0);
    });
    // While the sketch tool is active, no undo events are recorded from here.
    if (!sketch_tool_active())
        record_changes();
    dimensions_->update_display();
    return true;
}

void CSketchVariablesBar::take_snapshot()
{
    if (dimensions_ == nullptr)
        return;
    // Reads through the current ids, so a snapshot can be compared only as long as the fields mean
    // the same parameters. It must therefore be taken before anything loads another mode.
    snapshot_.value1 = dimensions_->get_DoubleParameter(id1_);
    snapshot_.value2 = dimensions_->get_DoubleParameter(id2_);
    snapshot_.mode = dimensions_->get_IntegerParameter(dims::measure_mode_parameter);
    snapshot_.relative = dimensions_->get_BooleanParameter(dims::relative_parameter);
}

// Compares the model with the snapshot and records what differs as one step. The caller must have
// dimensions set. During typing values_changed_ is false, so keystrokes record nothing: an X of 10
// typed over as 1, 12 and 125 becomes a single change from 10 to 125 when OnApply raises the flag.
void CSketchVariablesBar::record_changes()
{
    const int mode_now = dimensions_->get_IntegerParameter(dims::measure_mode_parameter);
    const double now1 = dimensions_->get_DoubleParameter(id1_);
    const double now2 = dimensions_->get_DoubleParameter(id2_);
    // The mode counts only while OnMode is running, which took its snapshot just before the write.
    const bool mode_differs = mode_now != snapshot_.mode && mode_changing_;
    // A built outline's corner is recorded whole by its outline's step.
    const bool values_recorded = values_changed_ && !outline_built();
    const bool value1_differs = values_recorded && id1_ != 0 && now1 != snapshot_.value1;
    const bool value2_differs = values_recorded && id2_ != 0 && now2 != snapshot_.value2;
    if (!mode_differs && !value1_differs && !value2_differs)
        return;
    // Comes once, before the single changes and after the early return, so a call that finds no
    // difference adds nothing to the history.
    record_delta_state_event();
    if (mode_differs)
        record_change_integer_event(dimensions_, dims::measure_mode_parameter, snapshot_.mode, mode_now);
    if (value1_differs)
        record_change_double_event(dimensions_, id1_, snapshot_.value1, now1);
    if (value2_differs)
        record_change_double_event(dimensions_, id2_, snapshot_.value2, now2);
    // The recorded values become the new starting point, so a second Apply with the same values
    // finds no difference.
    take_snapshot();
}

// ---- handlers -----------------------------------------------------------------------------

void CSketchVariablesBar::OnRelative(bool relative)
{
    if (dimensions_ == nullptr)
        return;
    cancel_typing();
    vertex_pick_->setEnabled(relative);
    // The old state is read before the switch, because the undo events need both sides of the
    // change.
    const bool old_relative = dimensions_->get_Relative();
    const int old_reference = dimensions_->get_ReferenceVertex();
    bool taken = false;
    (void)api_run([&] { dimensions_->set_BooleanParameter(dims::relative_parameter, relative, taken, 0); });
    // Tests what the dimensions hold now and not what was asked for, so a refused switch is not
    // recorded.
    if (dimensions_->get_Relative() != old_relative) {
        record_delta_state_event();
        record_change_boolean_event(dimensions_, dims::relative_parameter, old_relative, dimensions_->get_Relative());
        // On the way to absolute the reference vertex is recorded too, so that undo can bring back
        // the vertex the values were measured from.
        if (!relative)
            record_change_integer_event(dimensions_, dims::reference_vertex_parameter, old_reference,
                                        dimensions_->get_ReferenceVertex());
    }
    UpdateData(false);
}

void CSketchVariablesBar::OnMode(int mode)
{
    if (dimensions_ == nullptr)
        return;
    cancel_typing();
    // Lets record_changes count the mode during the save below. The snapshot must come before that
    // save, or old and new mode would be equal and no step would be made.
    mode_changing_ = true;
    take_snapshot();
    // The save reads the mode from the buttons, so the button must be checked even when the call
    // did not come from a click.
    modes_[mode]->setChecked(true);
    UpdateData(true);
    // The save is followed by a load, which brings the captions, ids and values of the new mode
    // into the fields.
    UpdateData(false);
    mode_changing_ = false;
}

void CSketchVariablesBar::OnValueChanged(int which)
{
    if (loading_ || dimensions_ == nullptr)
        return;
    // Only the first keystroke after a load takes the snapshot. Later ones keep it, so it still
    // holds the values from before the typing.
    if (values_changed_) {
        take_snapshot();
        values_changed_ = false;
    }
    const int id = which == 1 ? id1_ : id2_;
    // The value being typed is the one to lock. In mode 1 the second field has the angle id, which
    // gives locked_angle; an id that is none of the three tested falls to locked_length.
    const int locked = id == dims::distance_x_parameter   ? dims::locked_distance_x
                       : id == dims::distance_y_parameter ? dims::locked_distance_y
                       : id == dims::angle_parameter      ? dims::locked_angle
                                                          : dims::locked_length;
    (void)api_run([&] { dimensions_->set_LockedParameter(locked); });
    // A built outline only previews the pair and waits for Apply; an outline still being drawn
    // takes the value at once.
    if (outline_built())
        preview_typed_values();
    else
        UpdateData(true);
}

void CSketchVariablesBar::preview_typed_values()
{
    double first = 0.0, second = 0.0;
    // Half typed ("-", "1e"): the corner waits for a number.
    if (!read_number(edit1_->text(), first) || !read_number(edit2_->text(), second))
        return;
    // One drag covers the whole typing. Later keystrokes place the corner again within it, so
    // cancelling returns to the state before the first one.
    if (!typing_) {
        sketch_->begin_OutlineDrag();
        typing_ = true;
    }
    // Shown at once, judged as the pair it is; Apply makes it a step.
    const std::optional<std::string> refusal = sketch_->place_TypedCorner(vertex_, first, second);
    // A refusal here only shows its message and keeps the drag open, since the next keystroke may
    // make the pair acceptable. An accepted pair clears the message.
    message_->setText(refusal ? QString::fromStdString(refusal_words(typed_words(), *refusal)) : QString());
    sketch_->update_display();
    dimensions_->update_display();
    (void)shell_neighbour().redraw_active_view();
}

std::string CSketchVariablesBar::message() const { return message_->text().toStdString(); }

void CSketchVariablesBar::OnApply()
{
    message_->clear();
    // Apply stays enabled, so a click that can do nothing says why.
    if (!edit1_->isEnabled() || !edit2_->isEnabled()) {
        message_->setText("Nothing to apply: select a vertex in the table first.");
        return;
    }
    if (outline_built()) {
        apply_typed_values();
        return;
    }
    // Must be read before UpdateData(false) below, which replaces both the fields and the loaded
    // texts.
    const bool typed = edit1_->text() != loaded1_ || edit2_->text() != loaded2_;
    history_manager* history = history_of(sketch_);
    // Marks where the history stood before this Apply records anything, so that what comes after
    // it can be told apart if the rebuild fails.
    const event_qvl* newest = history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
    // Switches recording on for the save that follows; the keystrokes before it had left it off.
    values_changed_ = true;
    UpdateData(true);
    vm_qvl_sketch_tool* tool = sketch_tool();
    // For a new sketch the tool's own Done command takes over, and the rebuild and reload below
    // are skipped.
    if (tool != nullptr && tool->IsNewSketch()) {
        tool->OnCommand(services::ids::ID_DONE);
        return;
    }
    // A value the part cannot be rebuilt with (a sketch measured from the
    // vertex cannot follow it) is taken back with what it recorded, the part
    // rebuilt as it was; the user is told what the rebuild met either way.
    if (sketch_ != nullptr && sketch_->get_SMPart() != nullptr)
        answer_edit_regeneration(sketch_->get_SMPart(), regenerate_part(sketch_->get_SMPart()), newest);
    UpdateData(false);
    if (!typed)
        message_->setText("Nothing changed: the vertex already has these values.");
}

// The Apply for a built outline: checks both texts, places the corner and finishes the drag as one
// step. Each way out after the first check reloads the fields from the model.
void CSketchVariablesBar::apply_typed_values()
{
    const bool typed = edit1_->text() != loaded1_ || edit2_->text() != loaded2_;
    // The open preview is tested too. Typing 12 over 10 and then 10 again gives equal texts, but
    // the drag is still open and has to be finished.
    if (!typed && !typing_) {
        message_->setText("Nothing changed: the vertex already has these values.");
        return;
    }
    // Each value is checked before anything changes: a refusal leaves the
    // corner, the history and the saved file as they were.
    double first = 0.0, second = 0.0;
    // Runs the same checks on both fields; the pointers let the loop fill first and second. The
    // first bad field ends it, so one message names one value.
    for (const auto& [edit, caption, value] : {std::tuple{edit1_, caption1_, &first}, {edit2_, caption2_, &second}}) {
        const std::string text = edit->text().toStdString();
        const std::string name = caption->text().toStdString();
        if (!read_number(edit->text(), *value)) {
            refuse_typed(name + " \"" + text + "\" is not a number");
            return reload_after_apply();
        }
        // The sign does not matter and the limit itself is still accepted.
        if (std::fabs(*value) > largest_typed_value) {
            refuse_typed(name + " " + text + " is too large");
            return reload_after_apply();
        }
    }
    // Taken while the fields still show the typed text; it becomes the description of the finished
    // step.
    const std::string what = typed_words();
    // Opens the drag when no preview has done so, because the corner is placed and finished within
    // one.
    if (!typing_) {
        sketch_->begin_OutlineDrag();
        typing_ = true;
    }
    if (const std::optional<std::string> refusal = sketch_->place_TypedCorner(vertex_, first, second)) {
        refuse_typed(*refusal);
        return reload_after_apply();
    }
    // Cleared before the drag is finished, so that a cancel_typing called from now on does not try
    // to cancel it.
    typing_ = false;
    const OutlineChangeResult result = sketch_->finish_OutlineDrag(what, false);
    if (!result.taken) {
        // A failed regeneration has told why; a judgement says it here.
        if (!result.refusal.empty()) {
            message_->setText(QString::fromStdString(result.refusal));
            services::beep();
        }
    } else if (sketch_->get_SMPart() != nullptr) {
        // What the part's rebuild meets is told, as a redo of the step,
        // which rebuilds the whole part, tells it.
        show_regeneration_messages(regenerate_part(sketch_->get_SMPart()).messages);
    }
    reload_after_apply();
}

// Brings the fields back to what the model holds, whether the values were taken or refused, and
// arms the next keystroke for a new snapshot. The message is set again afterwards so that the
// result of the Apply stays visible.
void CSketchVariablesBar::reload_after_apply()
{
    values_changed_ = true;
    const QString told = message_->text();
    UpdateData(false);
    message_->setText(told);
}

void CSketchVariablesBar::OnClose()
{
    vm_qvl_tool_manager* manager = active_manager();
    if (manager == nullptr)
        return;
    // Values typed and not applied are not kept: only Apply makes a step.
    cancel_typing();
    if (sketch_ != nullptr) {
        // Runs after cancel_typing, so the part is not rebuilt from a corner that was only
        // previewed.
        if (sketch_->get_SMPart() != nullptr)
            regenerate_part(sketch_->get_SMPart());
        sketch_->set_ShowDisplayObjects(false);
    }
    manager->ActivateTool(tool_none, true);
    panels_neighbour().show_part_manager_bar();
}

void CSketchVariablesBar::OnGridSelection(int row)
{
    // Row 0 is the heading, so table row n belongs to rows_[n - 1]. If the first vertex has a
    // radius, rows 1 to 3 are the vertex, its arc centre and its radius, and row 4 is the second
    // vertex, held in rows_[3].
    if (sketch_ == nullptr || row < 1 || row > static_cast<int>(rows_.size()))
        return;
    const RowKind kind = rows_[static_cast<std::size_t>(row - 1)];
    // Only kind 0, a vertex, can be edited here; arc centre rows are kind 2 and radius rows kind
    // 3.
    if (kind.kind != 0)
        return;
    sketch_->select_VertexDimension(kind.index);
    SetVertexDimensions(sketch_->get_VertexDimensions(kind.index), kind.index);
}

void CSketchVariablesBar::OnVertexPick(bool on)
{
    // Sets the box for callers other than the click. Unchecking starts nothing and only leaves the
    // box off.
    vertex_pick_->setChecked(on);
    if (on)
        start_pick(true);
}

void CSketchVariablesBar::OnOriginPick(bool on)
{
    origin_pick_->setChecked(on);
    if (on)
        start_pick(false);
}

void CSketchVariablesBar::start_pick(bool reference_vertex)
{
    // Inside the sketch tool the tool reads the check at the next click.
    vm_qvl_tool_manager* manager = active_manager();
    if (manager == nullptr || manager->get_ActiveToolKind() == tool_sketch)
        return;
    manager->ActivateTool(tool_sketch, true);
    vm_qvl_sketch_tool* tool = sketch_tool();
    // Activation may not succeed, so the tool is asked again before a pick is begun on it.
    if (tool == nullptr || !manager->IsToolActive(tool_sketch))
        return;
    const bool started =
        reference_vertex ? tool->BeginPickReferenceVertex(sketch_, vertex_) : tool->BeginPickOrigin(sketch_, vertex_);
    // A pick that cannot start must not leave the user inside the sketch tool.
    if (!started)
        manager->ActivateTool(tool_none, true);
}

// Switches between absolute and relative like OnRelative, but it toggles the present state,
// updates the values in the same block and records the reference vertex in both directions. An
// open preview is dropped first.
void CSketchVariablesBar::FlipVertexDimensions()
{
    if (dimensions_ == nullptr)
        return;
    cancel_typing();
    const bool old_relative = dimensions_->get_Relative();
    const int old_reference = dimensions_->get_ReferenceVertex();
    bool taken = false;
    (void)api_run([&] {
        dimensions_->set_BooleanParameter(dims::relative_parameter, !old_relative, taken, 0);
        dimensions_->update_Values();
    });
    UpdateData(false);
    vm_qvl_sketch_tool* tool = sketch_tool();
    const bool picking_edge =
        sketch_tool_active() && tool != nullptr && tool->get_Mode() == vm_qvl_sketch_tool::mode_edge;
    // Recorded only if the switch was really taken, a sketch tool exists and that tool is not
    // active in its edge mode.
    if (tool != nullptr && !picking_edge && dimensions_->get_Relative() != old_relative) {
        record_delta_state_event();
        record_change_boolean_event(dimensions_, dims::relative_parameter, old_relative, dimensions_->get_Relative());
        record_change_integer_event(dimensions_, dims::reference_vertex_parameter, old_reference,
                                    dimensions_->get_ReferenceVertex());
    }
}

// ---- the table ----------------------------------------------------------------------------

void CSketchVariablesBar::ClearGrid()
{
    grid_->clear();
    grid_->setRowCount(0);
    grid_->setColumnCount(0);
}

void CSketchVariablesBar::RefreshGrid()
{
    // Clearing first means that a null sketch leaves an empty table instead of the rows of the
    // previous one.
    ClearGrid();
    if (sketch_ == nullptr)
        return;
    FillGrid();
}

void CSketchVariablesBar::FillGrid()
{
    if (sketch_ == nullptr)
        return;
    const int vertices = sketch_->get_VertexCount();
    int arcs = 0;
    // Each vertex with a radius needs two more rows, for its arc centre and its radius. Four
    // vertices with one radius give 4 + 2 + 1 = 7 table rows with the heading, and 6 entries in
    // rows_.
    for (int i = 0; i < vertices; ++i)
        arcs += sketch_->get_Radius(i) != 0.0 ? 1 : 0;
    // Blocks the table's signals until the function ends. A selection change during the fill would
    // otherwise reach OnGridSelection, which loads the vertex and fills the table again.
    const QSignalBlocker quiet(grid_);
    grid_->setColumnCount(3);
    grid_->setRowCount(vertices + 2 * arcs + 1);
    rows_.assign(static_cast<std::size_t>(vertices + 2 * arcs), RowKind{});
    auto put = [this](int row, int column, const QString& text) {
        // The table owns its items and deletes the one that a new item replaces, so refilling
        // without clearing leaks nothing.
        grid_->setItem(row, column, new QTableWidgetItem(text));
    };
    put(0, 0, "");
    put(0, 1, "X");
    put(0, 2, "Y");
    SPAposition origin(0, 0, 0);
    const bool has_origin = sketch_->get_ReferencePosition(origin);
    // Vertices and arc centres alike: in the flat's reference frame, from
    // the origin point when one is set.
    const flat_object* flat = sketch_->get_FlatObject();
    // Changes into the flat's frame first and subtracts the origin afterwards. With an origin of
    // (5, 5), a point at (15, 5) in that frame is shown as 10 and 0. Without a flat the sketch's
    // own coordinates are used.
    const auto measured = [&](const SPAposition& in_sketch) {
        const SPAposition p = flat != nullptr ? in_sketch * flat->get_InverseReferenceTransf() : in_sketch;
        return has_origin ? SPAposition(p.x() - origin.x(), p.y() - origin.y(), p.z() - origin.z()) : p;
    };
    // Starts below the heading. The loop steps once for each vertex and the body twice more for
    // one with a radius, so row and rows_ stay in step.
    int row = 1;
    for (int i = 0; i < vertices; ++i, ++row) {
        const SPAposition p = measured(sketch_->get_VertexPosition(i));
        const QString mark = sketch_->has_SnapPoint(i) ? QString::fromStdString(services::load_string(41666)) : "";
        put(row, 0, QString::number(i + 1));
        put(row, 1, format_length(p.x()) + mark);
        put(row, 2, format_length(p.y()) + mark);
        rows_[static_cast<std::size_t>(row - 1)] = {0, i};
        if (sketch_->get_Radius(i) == 0.0)
            continue;
        const SPAposition c = measured(sketch_->get_ArcCenter(i));
        ++row;
        put(row, 0, QString("C%1").arg(i + 1));
        put(row, 1, format_length(c.x()));
        put(row, 2, format_length(c.y()));
        rows_[static_cast<std::size_t>(row - 1)] = {2, i};
        ++row;
        put(row, 0, QString("R%1").arg(i + 1));
        put(row, 1, "R=");
        put(row, 2, format_length(sketch_->get_Radius(i)));
        rows_[static_cast<std::size_t>(row - 1)] = {3, i};
    }
    // The axes must mark the same origin the table has just been measured from, so each fill also
    // moves them and redraws the view.
    show_axes_at_origin();
}

// The plane draws its axes where the table measures from: at the sketch's
// origin point, in the plane's own frame, X along the plane's x.
void CSketchVariablesBar::show_axes_at_origin()
{
    // Expects a sketch, which FillGrid has checked. If its plane is not a sketch_plane, neither
    // the axes nor the view are touched.
    auto* plane = dynamic_cast<sketch_plane*>(sketch_->get_SketchPlane());
    if (plane == nullptr)
        return;
    // Begins at zero, and the result of the query is ignored, because a sketch without an origin
    // point is no error here.
    SPAposition origin(0, 0, 0);
    (void)sketch_->get_ReferencePosition(origin);
    (void)sketch_display_objects().set_plane_axes(plane, origin * plane->get_InverseCoordinateTransform(),
                                                  SPAvector(1.0, 0.0, 0.0));
    plane->update_display();
    sketch_->update_display();
    (void)shell_neighbour().redraw_active_view();
}

ENTITY* CSketchVariablesBar::shown_entity() const { return sketch_; }

}  // namespace dialogs
