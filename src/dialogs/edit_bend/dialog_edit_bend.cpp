/*
 * Lets the user pick bends of a sheet metal part, give them a thickness, K-factor and inner
 * radius, and store these values with the bends. Showing the dialog scans the bodies into scan_
 * and limits picking to the bend faces found; PickFace then adds bends to selection_ or removes
 * them. Handlers change selection_ first and then call UpdateControls, which derives the enabled
 * states and the error text from it, and where faces change also UpdateHighlight. While code
 * writes into the fields, updates_enabled_ is false, because the text handlers would otherwise
 * treat that text as typed. Hiding or closing drops the selection and saves the window position
 * and filter options.
 */
#include "dialogs/edit_bend/dialog_edit_bend.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "bend_edit/bend_k_factors.h"
#include "bend_edit/stored_bend_data.h"
#include "compensation/bend_radius.h"
#include "compensation/compensation_table.h"
#include "compensation/materials_holder.h"
#include "dialogs/edit_bend/edit_bend_checks.h"
#include "dialogs/edit_bend/edit_bend_host.h"
#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"
#include "dialogs/shell/window_position.h"
#include "model/objects/bend_info_attribs.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace dialogs {
namespace {

// filter_mode_ keeps one flag in each decimal digit: the units digit is the radius filter and the
// tens digit the angle filter, so 11 means both. The values are added and subtracted, not combined
// as binary bits.
constexpr int radius_filter_bit = 1;
constexpr int angle_filter_bit = 10;

// An empty result from the string table gives the fallback, so labels and messages built from it
// are not blank.
std::string text_or(int id, const char* fallback)
{
    std::string text = services::load_string(id);
    return text.empty() ? fallback : text;
}

// K-factors go through this format too, not just radii and thicknesses.
std::string length_text(double value) { return COptionsHolder::FormatValue(value, false, true); }

// A number field's value, 0 when its text is no number.
double number_in(const std::string& text)
{
    // Stays 0 when the text is rejected, so a caller cannot tell a typed 0 from bad text. Places
    // where that matters use is_valid_positive instead.
    double value = 0.0;
    std::string copy = text;
    if (services::is_number_text(copy))
        services::parse_double(copy, value);
    return value;
}

// Compares pointers, not geometry, and searches from the start on each call.
bool in_list(const std::vector<ENTITY*>& list, const ENTITY* e)
{
    return std::find(list.begin(), list.end(), e) != list.end();
}

QLineEdit* field(QWidget* parent, const char* name, bool read_only = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(read_only);
    return edit;
}

QLabel* label(const std::string& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(QString::fromStdString(text), parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(const char* text, QWidget* parent, const char* name, bool checkable = false)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCheckable(checkable);
    return b;
}

}  // namespace

// The order matters: texts before the labels that use them, widgets before the connections, and
// stored options before the filter fields are filled. No part is scanned here; that waits until
// the dialog is shown.
CDialogEditBend::CDialogEditBend() : QDialog(nullptr)
{
    setWindowTitle("Edit Bend");
    setWindowIcon(QApplication::windowIcon());
    // Both wordings are kept because the labels change later: the radius label with the number of
    // sides a bend has, the angle label with the option for internal angles.
    inner_radius_text_ = text_or(41565, "Inner radius");
    radius_text_ = text_or(41564, "Radius");
    internal_angle_text_ = text_or(41566, "Internal angle");
    angle_text_ = text_or(41567, "Angle");

    auto* layout = new QVBoxLayout(this);
    auto* model = new QGroupBox("Model data", this);
    auto* model_grid = new QGridLayout(model);
    model_k_factor_ = field(model, "model_k_factor", true);
    model_radius_label_ = label(radius_text_, model, "model_radius_label");
    model_radius_ = field(model, "model_radius", true);
    model_angle_label_ = label(internal_angle_text_, model, "model_angle_label");
    model_angle_ = field(model, "model_angle", true);
    // Unlike the three fields above it, the thickness can be typed, but only while UpdateControls
    // enables it.
    thickness_label_ = label("Thickness", model, "thickness_label");
    thickness_ = field(model, "thickness");
    model_grid->addWidget(label("K-factor", model, "model_k_factor_label"), 0, 0);
    model_grid->addWidget(model_k_factor_, 0, 1);
    model_grid->addWidget(model_radius_label_, 1, 0);
    model_grid->addWidget(model_radius_, 1, 1);
    model_grid->addWidget(model_angle_label_, 2, 0);
    model_grid->addWidget(model_angle_, 2, 1);
    model_grid->addWidget(thickness_label_, 3, 0);
    model_grid->addWidget(thickness_, 3, 1);
    layout->addWidget(model);

    auto* fresh = new QGroupBox("New data", this);
    auto* fresh_grid = new QGridLayout(fresh);
    new_k_factor_label_ = label("K-factor", fresh, "new_k_factor_label");
    new_k_factor_ = field(fresh, "new_k_factor");
    // A pressed lock means that the typed value is kept: it goes into bends picked afterwards and
    // is not replaced by a computed one.
    k_factor_lock_ = button("L", fresh, "k_factor_lock", true);
    new_radius_label_ = label("Inner radius", fresh, "new_radius_label");
    new_radius_ = field(fresh, "new_radius");
    radius_lock_ = button("L", fresh, "radius_lock", true);
    select_tools_ = button("Select tools...", fresh, "select_tools");
    store_ = button("Store", fresh, "store");
    fresh_grid->addWidget(new_k_factor_label_, 0, 0);
    fresh_grid->addWidget(new_k_factor_, 0, 1);
    fresh_grid->addWidget(k_factor_lock_, 0, 2);
    fresh_grid->addWidget(new_radius_label_, 1, 0);
    fresh_grid->addWidget(new_radius_, 1, 1);
    fresh_grid->addWidget(radius_lock_, 1, 2);
    fresh_grid->addWidget(select_tools_, 2, 0, 1, 3);
    fresh_grid->addWidget(store_, 3, 0, 1, 3);
    layout->addWidget(fresh);

    auto* filter = new QGroupBox("Filter", this);
    auto* filter_grid = new QGridLayout(filter);
    radius_filter_ = new QCheckBox("Radius", filter);
    radius_filter_->setObjectName("radius_filter");
    radius_tolerance_field_ = field(filter, "radius_tolerance");
    angle_filter_ = new QCheckBox("Angle", filter);
    angle_filter_->setObjectName("angle_filter");
    angle_tolerance_field_ = field(filter, "angle_tolerance");
    add_all_ = button("Add  all", filter, "add_all");
    filter_grid->addWidget(radius_filter_, 0, 0);
    filter_grid->addWidget(radius_tolerance_field_, 0, 1);
    filter_grid->addWidget(angle_filter_, 1, 0);
    filter_grid->addWidget(angle_tolerance_field_, 1, 1);
    filter_grid->addWidget(add_all_, 2, 0, 1, 2);
    layout->addWidget(filter);

    auto* modes = new QHBoxLayout;
    add_mode_ = button("Add<<", this, "add_mode", true);
    remove_mode_ = button("Remove<<", this, "remove_mode", true);
    clear_all_ = button("Clear all", this, "clear_all");
    modes->addWidget(add_mode_);
    modes->addWidget(remove_mode_);
    modes->addWidget(clear_all_);
    layout->addLayout(modes);
    error_ = label("", this, "error");
    layout->addWidget(error_);

    // The clicked signals come from the user, but textChanged also follows setText. This is why
    // the code that fills fields turns updates_enabled_ off around it.
    connect(add_mode_, &QPushButton::clicked, this, [this] { OnAddMode(); });
    connect(remove_mode_, &QPushButton::clicked, this, [this] { OnRemoveMode(); });
    connect(radius_filter_, &QCheckBox::clicked, this, [this] { OnRadiusFilter(); });
    connect(angle_filter_, &QCheckBox::clicked, this, [this] { OnAngleFilter(); });
    connect(radius_tolerance_field_, &QLineEdit::textChanged, this, [this] { OnRadiusToleranceChange(); });
    connect(angle_tolerance_field_, &QLineEdit::textChanged, this, [this] { OnAngleToleranceChange(); });
    connect(k_factor_lock_, &QPushButton::clicked, this, [this] { OnLockClicked(); });
    connect(radius_lock_, &QPushButton::clicked, this, [this] { OnLockClicked(); });
    connect(thickness_, &QLineEdit::textChanged, this, [this] { OnThicknessChange(); });
    connect(new_k_factor_, &QLineEdit::textChanged, this, [this] { OnNewKFactorChange(); });
    connect(new_radius_, &QLineEdit::textChanged, this, [this] { OnNewRadiusChange(); });
    connect(add_all_, &QPushButton::clicked, this, [this] { OnAddAll(); });
    connect(select_tools_, &QPushButton::clicked, this, [this] { OnSelectTools(); });
    connect(store_, &QPushButton::clicked, this, [this] { OnStore(); });
    connect(clear_all_, &QPushButton::clicked, this, [this] { OnClearAll(); });

    // Initialisation: the options' copies, the stored place, the filter.
    LoadFilterOptions();
    restore_window_position(*this, position_name);
    // A stored tolerance that is zero or negative would not count as a valid positive number and
    // would keep "Add all" closed while its filter is on, so a small positive one replaces it.
    if (radius_tolerance_ < 0.0 || !non_zero(radius_tolerance_))
        radius_tolerance_ = 0.0001;
    if (angle_tolerance_ < 0.0 || !non_zero(angle_tolerance_))
        angle_tolerance_ = 0.0001;
    // Without this the two setText calls would run the tolerance handlers, which read the
    // formatted text back into the members and refresh controls that are not set up yet.
    updates_enabled_ = false;
    radius_tolerance_field_->setText(QString::fromStdString(services::format_number(radius_tolerance_, 8, true)));
    angle_tolerance_field_->setText(QString::fromStdString(services::format_number(angle_tolerance_, 8, true)));
    // Takes the digits apart: a mode of 10 gives 10 % 10 = 0, radius off, and 10 / 10 % 10 = 1,
    // angle on.
    radius_filter_->setChecked((filter_mode_ % 10) != 0);
    angle_filter_->setChecked((filter_mode_ / 10 % 10) != 0);
    updates_enabled_ = true;
    ResetSelection();
    UpdateControls();
}

CDialogEditBend::~CDialogEditBend() = default;

std::string CDialogEditBend::text_of(const QLineEdit* edit) const { return edit->text().toStdString(); }

std::string CDialogEditBend::label_text(const QLabel* l) const { return l->text().toStdString(); }

void CDialogEditBend::set_text(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
}

// Asks both buttons, since each is checkable by itself. If both or neither are down the answer is
// no, and a caller must not take that to mean remove mode.
bool CDialogEditBend::add_mode() const { return add_mode_->isChecked() && !remove_mode_->isChecked(); }

// Without general options the members keep the values they have. It runs again at each showing, so
// changes made elsewhere in the options are picked up.
void CDialogEditBend::LoadFilterOptions()
{
    if (!COptionsHolder::HasGeneral())
        return;
    const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    write_internal_angle_ = options.m_blnEditBendWriteInternalBendAngle;
    convert_splines_ = options.m_blnEditBendConvertNurbsSurfaces;
    show_candidates_ = options.m_blnEditBendShowCandidates;
    filter_mode_ = options.m_intEditBendFilterMode;
    radius_tolerance_ = options.m_dblEditBendFilterRadiusTolerance;
    angle_tolerance_ = options.m_dblEditBendFilterAngleTolerance;
}

// Copies the members back into the shared options and then has those saved. Hiding and closing
// both end here, so a filter setting survives to the next showing.
void CDialogEditBend::SaveFilterOptions()
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    options.SetEditBendWriteInternalBendAngle(write_internal_angle_);
    options.SetEditBendConvertNurbsSurfaces(convert_splines_);
    options.SetEditBendShowCandidates(show_candidates_);
    options.SetEditBendFilterMode(filter_mode_);
    options.SetEditBendFilterRadiusTolerance(radius_tolerance_);
    options.SetEditBendFilterAngleTolerance(angle_tolerance_);
    options.SaveSettings();
}

// A reset writes fixed coordinates and returns at once; going on would store the window's present
// place over them.
void CDialogEditBend::SavePosition(bool reset)
{
    if (reset) {
        auto& profile = services::SettingsProfile::current();
        profile.set_int("Dlg position", "lngEditBendDialogX", -100000);
        profile.set_int("Dlg position", "lngEditBendDialogY", -100000);
        return;
    }
    store_window_position(*this, position_name);
}

// A request for the state the dialog is already in does nothing, which avoids a second scan and
// the loss of the current selection. When hiding, OnShowWindow runs first so the position is taken
// while the window is still up.
void CDialogEditBend::ShowDialog(bool show)
{
    if (show == isVisible())
        return;
    if (show) {
        QDialog::show();
        OnShowWindow(true);
    } else {
        OnShowWindow(false);
        QDialog::hide();
    }
}

// Both directions first drop the colouring and the old selection, so a showing never starts with
// faces from an earlier scan. Hiding then only saves; showing reads the options, scans the part
// and colours the result.
void CDialogEditBend::OnShowWindow(bool show)
{
    UpdateHighlight(false);
    ResetSelection();
    if (!show) {
        SavePosition(false);
        SaveFilterOptions();
        return;
    }
    LoadFilterOptions();
    // ResetSelection has just dropped the previous table, so each showing computes K-factors with
    // the current options.
    calculator_ = std::make_unique<compensation::CompensationTable>();
    calculator_->LoadFromOptions();
    // Held in an optional so the wait cursor can be ended by hand once the scan is done, before
    // the controls are refreshed.
    std::optional<services::WaitCursor> wait(std::in_place);
    // With no host the scan gets an empty list of bodies, and the dialog opens with nothing to
    // add.
    collect_bend_faces(host_ != nullptr ? host_->PartBodies() : std::vector<BODY*>{}, scan_, convert_splines_);
    selection_.selected_faces.clear();
    selection_.stored_faces.assign(scan_.stored_faces.begin(), scan_.stored_faces.end());
    selection_.update_candidates(scan_);
    vm_qvl_single_pick* pick = tool_ != nullptr ? tool_->GetSinglePick() : nullptr;
    // Skipped when no bend face was found: ResetSelection lifts the restriction by emptying this
    // same list, so an empty one would not restrict anything.
    if (pick != nullptr && !scan_.bend_faces.empty()) {
        // Only bend faces can be picked while the dialog is up.
        pick->lists().inclusion = std::set<const ENTITY*>(scan_.bend_faces.begin(), scan_.bend_faces.end());
        // Remembers that the inclusion list was filled here, so that ResetSelection empties it
        // only in that case and leaves a list set by others alone.
        pick_restricted_ = true;
    }
    wait.reset();
    UpdateControls();
    UpdateHighlight(true);
}

// Cleans up and saves before ending the tool, because ending it can hide the dialog from within
// this call. The visibility test at the end then finds nothing left to do.
void CDialogEditBend::OnClose()
{
    UpdateHighlight(false);
    ResetSelection();
    SavePosition(false);
    SaveFilterOptions();
    vm_qvl_tool_manager* manager = tool_ != nullptr ? tool_->GetToolManager() : nullptr;
    // Ending the tool hides the dialog; without one it hides itself.
    if (manager != nullptr && manager->IsToolActive(tool_edit_bend))
        manager->ActivateTool(tool_none, true);
    if (isVisible())
        QDialog::hide();
}

void CDialogEditBend::closeEvent(QCloseEvent* event)
{
    // Refuses Qt's own closing; OnClose hides the window itself, after the tool has been ended.
    event->ignore();
    OnClose();
}

// Escape arrives here. The inherited version would just hide the dialog and leave the tool active.
void CDialogEditBend::reject() { OnClose(); }

// Puts the dialog back to the state before any scan: no bends, add mode, locks open, picking
// unrestricted. Since the scan is dropped too, bends can be added again only after the next
// showing.
void CDialogEditBend::ResetSelection()
{
    vm_qvl_single_pick* pick = tool_ != nullptr ? tool_->GetSinglePick() : nullptr;
    // Must come before pick_restricted_ is reset below, or the restriction would stay on the pick
    // after the dialog is gone.
    if (pick_restricted_ && pick != nullptr)
        pick->lists().inclusion.clear();
    scan_ = BendFaceSet{};
    selection_ = EditBendSelection{};
    pick_restricted_ = false;
    calculator_.reset();
    updates_enabled_ = false;
    add_mode_->setChecked(true);
    remove_mode_->setChecked(false);
    k_factor_lock_->setChecked(false);
    radius_lock_->setChecked(false);
    model_radius_label_->setText(QString::fromStdString(radius_text_));
    model_angle_label_->setText(QString::fromStdString(write_internal_angle_ ? internal_angle_text_ : angle_text_));
    thickness_->setEnabled(false);
    updates_enabled_ = true;
    ClearFields();
    UpdateHighlight(true);
}

// Empties the fields and opens the locks but leaves selection_ as it is.
void CDialogEditBend::ClearFields()
{
    // If the handlers ran here, the emptied thickness and radius fields would count as invalid
    // input and set those values to 0 in the selected bends.
    updates_enabled_ = false;
    model_radius_label_->setText(QString::fromStdString(radius_text_));
    for (QLineEdit* edit : {model_k_factor_, model_radius_, model_angle_, thickness_, new_k_factor_, new_radius_})
        edit->clear();
    thickness_->setEnabled(false);
    k_factor_lock_->setChecked(false);
    radius_lock_->setChecked(false);
    updates_enabled_ = true;
}

// The entry point for picks. It returns false for anything that is no face and when adding or
// removing failed, and then controls and colours stay as they were.
bool CDialogEditBend::PickFace(ENTITY* face)
{
    if (face == nullptr || !is_FACE(face))
        return false;
    if (add_mode()) {
        if (!AddFace(face))
            return false;
    } else if (!add_mode_->isChecked() && remove_mode_->isChecked()) {
        if (!RemoveFace(face))
            return false;
        // The fields may still show the bend just removed, so they are emptied; this also opens
        // the locks.
        ClearFields();
    }
    UpdateControls();
    UpdateHighlight(true);
    return true;
}

// Finds the bend in one of three ways: already selected, stored with the face, or collected from
// the geometry. It then makes that bend current and brings the other bends into line with its
// thickness. The early failures return before selection_ is touched.
bool CDialogEditBend::AddFace(ENTITY* face)
{
    if (!is_FACE(face))
        return false;
    bool exclude_k = false;
    bool exclude_radius = false;
    // Gives the bend the values of the locked fields. The exclude flags stop ShowBend from writing
    // the same field again from the bend's data.
    const auto take_locked_values = [&](SelectedBend& bend) {
        if (k_factor_lock_->isChecked()) {
            bend.values.wanted_k_factor = number_in(text_of(new_k_factor_));
            exclude_k = true;
        }
        if (radius_lock_->isChecked()) {
            bend.values.wanted_radius = number_in(text_of(new_radius_));
            exclude_radius = true;
        }
    };
    int current = -1;
    for (std::size_t i = 0; i < selection_.bends.size(); ++i)
        if (selection_.bends[i].contains(face)) {
            current = static_cast<int>(i);
            break;
        }
    SelectedBend fresh;
    bool is_new = false;
    if (current >= 0) {
        take_locked_values(selection_.bends[static_cast<std::size_t>(current)]);
    } else if (has_enabled_bend_data(face)) {
        bendinfo* info = find_bendinfo(face);
        fresh.values = stored_bend_values(*info);
        // The stored data belongs to a chain of faces, so both sides are gathered from it; if that
        // fails the bend is not added.
        if (!collect_bendinfo_chain_faces(info, fresh.picked_side, fresh.other_side))
            return false;
        take_locked_values(fresh);
        is_new = true;
    } else {
        CollectedBend found;
        bool collected = false;
        {
            // The extra block ends the wait cursor as soon as the bend is collected.
            services::WaitCursor wait;
            collected = collect_bend(static_cast<FACE*>(face), scan_, found);
        }
        if (!collected)
            return false;
        fresh = selected_bend_from(found);
        fresh.values.k_factor = modelled_k_factor(found, calculator_.get());
        double value = 0.0;
        // A newly collected bend starts with whatever usable values the fields show, locked or
        // not. Text that is not a valid positive number becomes 0, which the code treats as no
        // value.
        fresh.values.wanted_k_factor = is_valid_positive(text_of(new_k_factor_), value) ? value : 0.0;
        fresh.values.wanted_radius = is_valid_positive(text_of(new_radius_), value) ? value : 0.0;
        // A measured thickness wins; the typed one only fills the gap when collecting gave none.
        if (!non_zero(fresh.values.thickness) && is_valid_positive(text_of(thickness_), value))
            fresh.values.thickness = value;
        // Both new values came from the fields, so they need no rewriting. For the K-factor this
        // is taken back below when it is computed afresh.
        exclude_k = exclude_radius = true;
        is_new = true;
    }
    SelectedBend& bend = is_new ? fresh : selection_.bends[static_cast<std::size_t>(current)];
    double typed_thickness = 0.0;
    // Covers a bend with one side only while the thickness field is closed: the field can still
    // hold the thickness of a bend picked earlier, and the new bend takes that over.
    if (bend.other_side.empty() && !thickness_->isEnabled() && is_valid_positive(text_of(thickness_), typed_thickness))
        bend.values.thickness = typed_thickness;
    if (is_new) {
        // Moves the bend into the list and may reallocate it, so the reference named bend is not
        // used after this point; shown is fetched from the list instead.
        selection_.bends.push_back(std::move(fresh));
        current = static_cast<int>(selection_.bends.size()) - 1;
    }
    selection_.current = current;
    SelectedBend& shown = selection_.bends[static_cast<std::size_t>(current)];
    const double thickness = shown.values.thickness;
    const double wanted_radius = shown.values.wanted_radius;
    // An unlocked K-factor is recomputed for each selected bend with this bend's thickness and
    // wanted radius but with its own angle, so bends of different angles can get different
    // factors.
    if (!k_factor_lock_->isChecked()) {
        for (SelectedBend& b : selection_.bends)
            b.values.wanted_k_factor = wanted_k_factor(calculator_.get(), thickness, wanted_radius, b.values.angle);
        exclude_k = false;
    }
    // Selected bends share one thickness, that of the bend picked last.
    for (SelectedBend& b : selection_.bends)
        b.values.thickness = thickness;
    ShowBend(shown, !exclude_k, !exclude_radius);
    // Picking a bend again must not list its faces twice, so faces already present are passed
    // over.
    for (const auto* side : {&shown.picked_side, &shown.other_side})
        for (ENTITY* f : *side)
            if (!in_list(selection_.selected_faces, f))
                selection_.selected_faces.push_back(f);
    // Has to follow the changes to the selected faces, from which the candidates are derived anew.
    selection_.update_candidates(scan_);
    return true;
}

// Zero means no value. A missing model value empties its field, while a missing thickness,
// K-factor or wanted radius leaves the text there untouched, so typed input survives.
void CDialogEditBend::ShowBend(const SelectedBend& bend, bool show_k_factor, bool show_radius)
{
    const BendValues& v = bend.values;
    updates_enabled_ = false;
    set_text(model_k_factor_, non_zero(v.k_factor) ? length_text(v.k_factor) : "");
    // The radius is called the inner one only when both sides of the bend are known.
    model_radius_label_->setText(QString::fromStdString(bend.other_side.empty() ? radius_text_ : inner_radius_text_));
    set_text(model_radius_, non_zero(v.inner_radius) ? length_text(v.inner_radius) : "");
    // The bend keeps its angle in radians. With the internal angle option on, pi / 3 becomes 60
    // degrees and is shown as 180 - 60 = 120.
    const double degrees = services::rad_to_deg(v.angle);
    set_text(model_angle_, non_zero(v.angle) ? COptionsHolder::FormatValue(
                                                   write_internal_angle_ ? 180.0 - degrees : degrees, true, true)
                                             : "");
    if (non_zero(v.thickness))
        set_text(thickness_, length_text(v.thickness));
    if (show_k_factor && non_zero(v.wanted_k_factor))
        set_text(new_k_factor_, length_text(v.wanted_k_factor));
    if (show_radius && non_zero(v.wanted_radius))
        set_text(new_radius_, length_text(v.wanted_radius));
    updates_enabled_ = true;
}

// Handles a selected bend first, taking it out of the list and clearing data stored with it. If no
// selected bend contains the face, it clears the data stored with that face, and fails when there
// is none to clear.
bool CDialogEditBend::RemoveFace(ENTITY* face)
{
    if (!is_FACE(face))
        return false;
    const auto remove_from = [](std::vector<ENTITY*>& list, const std::vector<ENTITY*>& faces) {
        std::erase_if(list, [&](ENTITY* e) { return in_list(faces, e); });
    };
    for (std::size_t i = 0; i < selection_.bends.size(); ++i) {
        if (!selection_.bends[i].contains(face))
            continue;
        // The faces are copied before the erase below destroys the bend that holds them.
        std::vector<ENTITY*> faces = selection_.bends[i].picked_side;
        faces.insert(faces.end(), selection_.bends[i].other_side.begin(), selection_.bends[i].other_side.end());
        selection_.bends.erase(selection_.bends.begin() + static_cast<std::ptrdiff_t>(i));
        // Other bends may remain, but none is current until the next pick. Until then, typing in
        // the new data fields changes no bend.
        selection_.current = -1;
        std::vector<ENTITY*> cleared;
        if (find_bendinfo(face) != nullptr)
            clear_stored_bend(face, cleared);
        remove_from(selection_.selected_faces, faces);
        remove_from(selection_.stored_faces, faces);
        // The cleared data can cover faces beyond those of the selected bend, so they are taken
        // out separately.
        remove_from(selection_.stored_faces, cleared);
        selection_.update_candidates(scan_);
        return true;
    }
    std::vector<ENTITY*> cleared;
    if (!clear_stored_bend(face, cleared))
        return false;
    selection_.selected_faces.clear();
    remove_from(selection_.stored_faces, cleared);
    selection_.update_candidates(scan_);
    return true;
}

// Works out each enabled state from selection_, scan_ and the buttons, so it can be called after
// any change and needs no record of what changed.
void CDialogEditBend::UpdateControls()
{
    const bool selected = !selection_.bends.empty();
    const bool last_two_sided = selected && !selection_.bends.back().other_side.empty();
    model_radius_label_->setText(QString::fromStdString(last_two_sided ? inner_radius_text_ : radius_text_));
    const bool any_two_sided = std::any_of(selection_.bends.begin(), selection_.bends.end(),
                                           [](const SelectedBend& b) { return !b.other_side.empty(); });
    // A bend with two sides brings its thickness along, so one such bend in the selection closes
    // the field for typing.
    thickness_->setEnabled(selected && !any_two_sided);
    new_radius_->setEnabled(selected && !radius_lock_->isChecked());
    new_k_factor_->setEnabled(selected && !k_factor_lock_->isChecked());
    k_factor_lock_->setEnabled(true);
    radius_lock_->setEnabled(true);
    // Tools determine the radius, so they cannot be chosen while the radius is locked.
    select_tools_->setEnabled(!radius_lock_->isChecked());

    std::string message;
    if (add_mode() && selected) {
        // The check gets the texts as well as the bends' values, since a field can hold text that
        // never became a value.
        NewDataTexts texts{thickness_->isEnabled(), text_of(thickness_), text_of(new_k_factor_), text_of(new_radius_)};
        std::vector<BendValues> values;
        for (const SelectedBend& b : selection_.bends)
            values.push_back(b.values);
        if (const auto error = check_new_data(texts, values)) {
            const QLabel* named = error->field == ErrorField::thickness  ? thickness_label_
                                  : error->field == ErrorField::k_factor ? new_k_factor_label_
                                                                         : new_radius_label_;
            const std::string format =
                error->too_large ? text_or(41568, "%s value is too large.") : text_or(41469, "%s value is invalid.");
            // The field's own label fills the format: a bad thickness gives "Thickness value is
            // invalid." with the built-in text. The message also decides whether "Store" is open.
            message = services::c_format(format.c_str(), label_text(named).c_str());
        }
        store_->setEnabled(message.empty());
    } else {
        store_->setEnabled(false);
    }
    error_->setText(QString::fromStdString(message));

    const bool removable = !selection_.stored_faces.empty() || selected;
    remove_mode_->setEnabled(removable);
    // Leaves remove mode once nothing can be removed. OnAddMode calls this method again, but by
    // then the remove button is up, so the nesting ends after one level.
    if (!removable && remove_mode_->isChecked())
        OnAddMode();
    clear_all_->setEnabled(removable);

    const bool has_bend_faces = !scan_.bend_faces.empty();
    // The filters compare with the bend shown, so without a selection they are closed. "Add all"
    // stays open and then takes the bend faces unfiltered.
    if (!selected) {
        for (QWidget* w : std::initializer_list<QWidget*>{radius_filter_, angle_filter_, radius_tolerance_field_,
                                                          angle_tolerance_field_})
            w->setEnabled(false);
        add_all_->setEnabled(has_bend_faces);
    } else if (!add_mode()) {
        for (QWidget* w : std::initializer_list<QWidget*>{radius_filter_, angle_filter_, radius_tolerance_field_,
                                                          angle_tolerance_field_, add_all_})
            w->setEnabled(false);
    } else {
        radius_filter_->setEnabled(true);
        angle_filter_->setEnabled(true);
        radius_tolerance_field_->setEnabled(radius_filter_->isChecked());
        angle_tolerance_field_->setEnabled(angle_filter_->isChecked());
        // A tolerance must leave a positive lower bound: a shown radius of 3 with tolerance 0.5
        // gives 2.5 and is fine, while 0.5 with 0.5 gives 0 and closes "Add all". A switched-off
        // filter does not count.
        const auto bound_usable = [&](const QLineEdit* tolerance, const QLineEdit* shown) {
            if (!tolerance->isEnabled())
                return true;
            double t = 0.0;
            return is_valid_positive(text_of(tolerance), t) && !text_of(shown).empty() &&
                   number_in(text_of(shown)) - t > 0.0 && non_zero(number_in(text_of(shown)) - t);
        };
        add_all_->setEnabled(bound_usable(radius_tolerance_field_, model_radius_) &&
                             bound_usable(angle_tolerance_field_, model_angle_) && has_bend_faces);
    }
}

// Old colours are removed first in either case, so calling it with false is how the highlighting
// is taken away. The redraw follows even when nothing was coloured.
void CDialogEditBend::UpdateHighlight(bool show)
{
    colouring_.RemoveAll();
    if (show && COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
        colouring_.Colour(selection_.selected_faces, options.GetManCurMaterial());
        if (show_candidates_)
            colouring_.Colour(selection_.candidate_faces, options.GetManCanMaterial());
        // Stored faces that are also selected or candidates are left out, so this last pass does
        // not paint over the earlier ones.
        std::vector<ENTITY*> stored_only;
        for (ENTITY* f : selection_.stored_faces)
            if (!in_list(selection_.selected_faces, f) && !in_list(selection_.candidate_faces, f))
                stored_only.push_back(f);
        colouring_.Colour(stored_only, options.GetManSelMaterial());
    }
    if (host_ != nullptr)
        host_->RedrawViews();
}

void CDialogEditBend::OnAddMode()
{
    // Clicking the button that is already down would release it, so the state is set explicitly.
    // The two buttons act as a pair only because both handlers set both.
    add_mode_->setChecked(true);
    remove_mode_->setChecked(false);
    UpdateControls();
}

// Changes only what the next pick does; the bends already selected stay, though "Store" is closed
// until add mode returns.
void CDialogEditBend::OnRemoveMode()
{
    add_mode_->setChecked(false);
    remove_mode_->setChecked(true);
    UpdateControls();
}

void CDialogEditBend::OnRadiusFilter()
{
    if (!updates_enabled_)
        return;
    // Relies on each click really flipping the check: 10 becomes 11 when the radius filter goes on
    // and 10 again when it goes off. A second addition without a change would spoil the digit.
    filter_mode_ += radius_filter_->isChecked() ? radius_filter_bit : -radius_filter_bit;
    UpdateControls();
}

void CDialogEditBend::OnAngleFilter()
{
    if (!updates_enabled_)
        return;
    // Works on the tens digit in the same way, for example 1 to 11, and leaves the radius digit
    // alone.
    filter_mode_ += angle_filter_->isChecked() ? angle_filter_bit : -angle_filter_bit;
    UpdateControls();
}

void CDialogEditBend::OnRadiusToleranceChange()
{
    if (!updates_enabled_)
        return;
    double value = 0.0;
    // Half-typed or bad text keeps the last usable tolerance, which is the one saved later.
    // UpdateControls reads the text itself and closes "Add all" meanwhile.
    if (is_valid_positive(text_of(radius_tolerance_field_), value))
        radius_tolerance_ = value;
    UpdateControls();
}

void CDialogEditBend::OnAngleToleranceChange()
{
    if (!updates_enabled_)
        return;
    double value = 0.0;
    if (is_valid_positive(text_of(angle_tolerance_field_), value))
        angle_tolerance_ = value;
    UpdateControls();
}

// Pressing a lock changes no bend; it only opens or closes the field. The locked value takes
// effect when bends are added or factors recomputed.
void CDialogEditBend::OnLockClicked()
{
    if (updates_enabled_)
        UpdateControls();
}

// A locked factor is left alone. Otherwise each bend gets its own factor, or 0 when the input
// behind it is invalid, and the field shows that of the last bend in the list.
void CDialogEditBend::RecomputeKFactors(bool invalid)
{
    if (k_factor_lock_->isChecked())
        return;
    double last = 0.0;
    for (SelectedBend& b : selection_.bends) {
        const BendValues& v = b.values;
        b.values.wanted_k_factor =
            invalid ? 0.0 : wanted_k_factor(calculator_.get(), v.thickness, v.wanted_radius, v.angle);
        last = b.values.wanted_k_factor;
    }
    // With the handler active, writing the last bend's factor would pass for typing, and
    // OnNewKFactorChange would copy it over the individual factors of the other bends.
    updates_enabled_ = false;
    set_text(new_k_factor_, !invalid && non_zero(last) ? length_text(last) : "");
    updates_enabled_ = true;
}

// Shared by the thickness and radius fields; the member pointer says which value the text goes to.
// The values must be set before the K-factors, which are computed from them.
void CDialogEditBend::ApplyToSelection(const QLineEdit* field, double BendValues::*value_of)
{
    if (!updates_enabled_)
        return;
    if (selection_.current >= 0 && !selection_.bends.empty()) {
        // Text that is no valid positive number clears the value, and with
        // it the K-factors computed from it.
        double value = 0.0;
        const bool valid = is_valid_positive(text_of(field), value);
        for (SelectedBend& b : selection_.bends)
            b.values.*value_of = valid ? value : 0.0;
        RecomputeKFactors(!valid);
    }
    UpdateControls();
}

void CDialogEditBend::OnThicknessChange() { ApplyToSelection(thickness_, &BendValues::thickness); }

void CDialogEditBend::OnNewKFactorChange()
{
    if (!updates_enabled_)
        return;
    double value = 0.0;
    // Bad text leaves the bends' previous factors standing, unlike the thickness and radius
    // fields, which clear theirs. A valid one replaces the computed factors of the whole
    // selection.
    if (selection_.current >= 0 && is_valid_positive(text_of(new_k_factor_), value))
        for (SelectedBend& b : selection_.bends)
            b.values.wanted_k_factor = value;
    UpdateControls();
}

void CDialogEditBend::OnNewRadiusChange() { ApplyToSelection(new_radius_, &BendValues::wanted_radius); }

// Builds a filter from the fields, lets add_all_bends extend the selection, then completes the
// values of the bends that were added. An active filter whose numbers cannot be read ends the
// method before anything is added.
void CDialogEditBend::OnAddAll()
{
    if (scan_.bend_faces.empty())
        return;
    AddAllFilter filter;
    // Being checked is not enough: with nothing selected the box is disabled and may still be
    // checked, and then it must not filter.
    if (radius_filter_->isEnabled() && radius_filter_->isChecked()) {
        std::string shown = text_of(model_radius_);
        std::string tolerance = text_of(radius_tolerance_field_);
        if (!services::is_number_text(shown) || !services::is_number_text(tolerance))
            return;
        filter.by_radius = true;
        filter.radius = number_in(shown);
        filter.radius_tol = number_in(tolerance);
    }
    if (angle_filter_->isEnabled() && angle_filter_->isChecked()) {
        std::string shown = text_of(model_angle_);
        std::string tolerance = text_of(angle_tolerance_field_);
        if (!services::is_number_text(shown) || !services::is_number_text(tolerance))
            return;
        filter.by_angle = true;
        // Turns a shown internal angle back into the bend angle: 120 becomes 60. The tolerance
        // needs no such step, as a difference is the same in both.
        filter.angle_degrees = write_internal_angle_ ? 180.0 - number_in(shown) : number_in(shown);
        filter.angle_tol = number_in(tolerance);
    }
    double value = 0.0;
    filter.thickness = is_valid_positive(text_of(thickness_), value) ? value : 0.0;
    filter.wanted_radius = is_valid_positive(text_of(new_radius_), value) ? value : 0.0;
    filter.wanted_k_factor = is_valid_positive(text_of(new_k_factor_), value) ? value : 0.0;

    std::optional<services::WaitCursor> wait(std::in_place);
    const bool was_empty = selection_.bends.empty();
    // Marks where the new bends begin, since they are appended behind the existing ones.
    const std::size_t before = selection_.bends.size();
    const int added = add_all_bends(selection_, scan_, filter);
    if (added > 0) {
        const double t = selection_.bends.front().values.thickness;
        for (std::size_t i = before; i < selection_.bends.size(); ++i) {
            SelectedBend& b = selection_.bends[i];
            // The modelled K-factor of a bend found with both sides.
            if (!b.other_side.empty() && calculator_ != nullptr)
                b.values.k_factor =
                    bend_k_factor(*calculator_, b.values.thickness, b.values.inner_radius, b.values.angle);
            // A bend that carries tools gets its radius from them instead of from the field,
            // unless the radius is locked. The die angle is kept in degrees and converted here,
            // while the bend angle is already in radians.
            if (!radius_lock_->isChecked() && b.values.has_tools == 1) {
                const auto* materials = compensation::CMaterialsHolder::Instance();
                b.values.wanted_radius = compensation::CalculateBendRadius(
                    std::numbers::pi - b.values.angle, b.values.thickness,
                    materials != nullptr ? materials->GetMaterialName() : std::string(), b.values.die_width,
                    b.values.die_radius, services::deg_to_rad(b.values.die_angle), b.values.punch_radius);
            }
        }
        // Runs after the radii are settled, because the factor depends on them. A bend lacking
        // radius or angle keeps the factor it has, and without a thickness none is recomputed.
        if (!k_factor_lock_->isChecked() && calculator_ != nullptr)
            for (SelectedBend& b : selection_.bends)
                if (non_zero(t) && non_zero(b.values.wanted_radius) && non_zero(b.values.angle))
                    b.values.wanted_k_factor = bend_k_factor(*calculator_, t, b.values.wanted_radius, b.values.angle);
        // If bends were selected before, the fields already describe one of them and are left
        // alone.
        if (was_empty)
            ShowBend(selection_.bends[static_cast<std::size_t>(selection_.current)], !k_factor_lock_->isChecked(),
                     !radius_lock_->isChecked());
    }
    wait.reset();
    UpdateControls();
    UpdateHighlight(true);
}

// Takes tools for the current bend and applies them to the whole selection. Version 1 asks through
// the settings dialog, version 2 reuses the current bend's tools without asking, and any other
// version ends here.
void CDialogEditBend::OnSelectTools()
{
    const bool has_current = selection_.current >= 0 && selection_.current < static_cast<int>(selection_.bends.size());
    BendValues tools;
    if (has_current)
        tools = selection_.bends[static_cast<std::size_t>(selection_.current)].values;
    if (tools.version == 1) {
        // The dialog shows the tools last used (loading from the options
        // stays on); what the user picks there replaces the bend's tools.
        CDialogBendToolsSettings settings(this);
        settings.SetOkAllowed(true);
        if (has_current) {
            settings.m_strPunchName = tools.punch_name;
            settings.m_dblPunchRadius = tools.punch_radius;
            settings.m_strDieName = tools.die_name;
            settings.m_dblDieWidth = tools.die_width;
            settings.m_dblDieRadius = tools.die_radius;
            settings.m_dblDieAngle = tools.die_angle;
        }
        // A function set in run_tools_settings_ takes the place of the modal dialog and answers
        // for it.
        const bool accepted =
            run_tools_settings_ ? run_tools_settings_(settings) : settings.exec() == QDialog::Accepted;
        // Leaving without acceptance, or with a tool deletion recorded, keeps the bends as they
        // were.
        if (!accepted || settings.m_intDeleteTool != 0)
            return;
        tools.punch_name = settings.m_strPunchName;
        tools.punch_radius = settings.m_dblPunchRadius;
        tools.die_name = settings.m_strDieName;
        tools.die_width = settings.m_dblDieWidth;
        tools.die_radius = settings.m_dblDieRadius;
        tools.die_angle = settings.m_dblDieAngle;
    } else if (tools.version != 2) {
        return;
    }
    // The settings can be run without a current bend, but then there is nothing to apply the
    // choice to.
    if (!has_current || selection_.bends.empty())
        return;
    double last_k = 0.0;
    double last_radius = 0.0;
    const auto* materials = compensation::CMaterialsHolder::Instance();
    const std::string material = materials != nullptr ? materials->GetMaterialName() : std::string();
    // Each bend gets its own radius from the same tools, as thickness and angle enter the
    // calculation. The K-factor follows from that radius, so it comes second.
    for (SelectedBend& b : selection_.bends) {
        BendValues& v = b.values;
        v.wanted_radius = compensation::CalculateBendRadius(std::numbers::pi - v.angle, v.thickness, material,
                                                            tools.die_width, tools.die_radius,
                                                            services::deg_to_rad(tools.die_angle), tools.punch_radius);
        // A missing thickness, angle or table gives 0 instead of a computed factor.
        const double k = calculator_ != nullptr && non_zero(v.thickness) && non_zero(v.angle)
                             ? bend_k_factor(*calculator_, v.thickness, v.wanted_radius, v.angle)
                             : 0.0;
        if (!k_factor_lock_->isChecked())
            v.wanted_k_factor = k;
        v.has_tools = 1;
        v.die_name = tools.die_name;
        v.die_width = tools.die_width;
        v.die_radius = tools.die_radius;
        v.die_angle = tools.die_angle;
        v.punch_name = tools.punch_name;
        v.punch_radius = tools.punch_radius;
        v.version = tools.version;
        v.punch_catalogue = tools.punch_catalogue;
        v.die_catalogue = tools.die_catalogue;
        last_k = k;
        last_radius = v.wanted_radius;
    }
    // Otherwise writing the radius would run OnNewRadiusChange and give each bend the radius of
    // the last one.
    updates_enabled_ = false;
    if (!k_factor_lock_->isChecked())
        set_text(new_k_factor_, length_text(last_k));
    set_text(new_radius_, length_text(last_radius));
    // Locks the radius found from the tools, so it cannot be typed over and bends picked next take
    // it as well. Unlocking it opens the tool selection again.
    radius_lock_->setChecked(true);
    updates_enabled_ = true;
    UpdateControls();
}

// Stores only in add mode, the same condition under which UpdateControls opens the button.
// Clearing the fields afterwards also releases the locks, so the next bend starts without
// carried-over values.
void CDialogEditBend::OnStore()
{
    if (!add_mode())
        return;
    store_selected_bends(selection_, scan_, true);
    ClearFields();
    UpdateControls();
    UpdateHighlight(true);
}

void CDialogEditBend::OnClearAll()
{
    // When nothing was cleared the fields, controls and colours are left as they are.
    if (!clear_all_bend_data(selection_, scan_))
        return;
    ClearFields();
    UpdateControls();
    UpdateHighlight(true);
}

}  // namespace dialogs
