/*
 * Edits one reference dimension, or the settings for the next new one, on behalf of the tool that
 * owns the picking. A user's change lands in settings_ or a member first, then ApplyToDimension
 * writes it to the dimension, if one is set, and refreshes the tool's preview, and UpdateControls
 * decides what is enabled. In the other direction SetDimension reads a dimension into the same
 * settings and fills the controls from them. Programmatic updates run under HandlersOff, because
 * most handlers return at once while m_blnHandleControls is false. Showing the dialog drops the
 * current dimension, so SetDimension has to follow the show.
 */
#include "dialogs/dimensions/dialog_reference_dimension.h"

#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/dimensions/reference_dimension_dialog_rules.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/shell/window_position.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tool_manager_interface.h"
#include "options/options_holder.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "tools/reference_dimension_tool_link.h"

namespace dialogs {

using namespace dimensions;

namespace {

constexpr int flat_pattern_display_type = 2;
constexpr const char* store_caption = "Store Constraint";
constexpr const char* remove_caption = "Remove Constraint";

// These are the types for which the handlers offer the offset of the tool's defined plane; radius
// and diameter start at offset 0 instead.
bool is_linear_or_line_angle(int type)
{
    return type == horizontal_dimension || type == vertical_dimension || type == aligned_dimension ||
           type == line_angle_dimension;
}

bool is_angle(int type) { return type == line_angle_dimension || type == face_angle_dimension; }

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Turns the control handlers off for a programmatic update of the controls.
class HandlersOff {
public:
    // Remembers the former state instead of assuming true, so guards can nest: SetDimension holds
    // one while ExchangeIntoControls opens and closes its own, and the handlers stay off until the
    // outer one ends.
    explicit HandlersOff(bool& flag) : flag_(flag), was_(flag) { flag_ = false; }
    ~HandlersOff() { flag_ = was_; }
    HandlersOff(const HandlersOff&) = delete;
    HandlersOff& operator=(const HandlersOff&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

CDialogReferenceDimension::CDialogReferenceDimension(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    store_->setText(store_caption);
    RestorePosition();
    LoadSettings(false);
    m_strText = "<>";
    {
        HandlersOff off(m_blnHandleControls);
        ExchangeIntoControls();
        FillControls();
    }
    UpdateControls();
    // A layout can report a spacing of -1; without the clamp that would add to the collapsed width
    // instead of reducing it.
    const int spacing = std::max(0, layout()->spacing());
    m_intFullWidth = sizeHint().width();
    // Collapsing hides the parametric group and the separator, and with them two gaps. With a full
    // width of 600, a group of 200, a separator of 4 and a spacing of 6, this gives 600 - 200 - 4
    // - 12 = 384.
    m_intCollapsedWidth =
        m_intFullWidth - parametric_->sizeHint().width() - separator_->sizeHint().width() - 2 * spacing;
    resize(m_intFullWidth, sizeHint().height());
    if (!settings_.m_blnDlgBoxIsExpanded) {
        // OnExpand toggles from the flag's present state. The controls are still expanded here, so
        // the flag has to say so first; the call then collapses the dialog and sets the flag back
        // to false.
        settings_.m_blnDlgBoxIsExpanded = true;
        OnExpand();
    }
}

// ---- What the tool calls ---------------------------------------------------

void CDialogReferenceDimension::SetDimension(reference_dimension* dimension)
{
    // Null is allowed and means no dimension is selected: the settings keep their last values, the
    // parametric part goes off and only the tool is refreshed.
    m_pDimension = dimension;
    if (dimension != nullptr) {
        settings_.m_dblEditLocationOffset = dimension->get_DoubleParameter(parameter::plane_offset);
        m_strText = dimension->get_Text();
        const int type = dimension->get_Type();
        // A type outside the known range leaves the last chosen type standing, so the setting can
        // always be used as a radio button id.
        if (type >= 0 && type < reference_dimension_type_count)
            settings_.m_intRadioDimType = type;
        const int kind = dimension->get_IntegerParameter(parameter::plane_kind);
        // The plane kind is taken over only if it is one of the location choices and the type has
        // such a choice. Otherwise the user's last location survives looking at, say, a radius
        // dimension.
        const bool kind_is_location = kind >= plane_xy && kind <= plane_by_snap_points;
        if (kind_is_location && (type == horizontal_dimension || type == vertical_dimension ||
                                 type == aligned_dimension || type == line_angle_dimension))
            settings_.m_intRadioLocationXY = kind;
        settings_.m_intDimensionDisplayConfig = dimension->get_DisplayConfiguration();
        // Both values keep their sign here, though the field shows only the magnitude; OnSolve
        // needs the sign of the measured one. A linked system's own wanted value then replaces the
        // measured one as the starting point.
        m_dblMeasured = m_dblWanted = dimension->compute_Value();
        if (const auto* system = LinkedSystem())
            m_dblWanted = system->get_WantedValue();
        HandlersOff off(m_blnHandleControls);
        ExchangeIntoControls();
        FillControls();
    }
    UpdateControls();
    // With -1 the dimension receives the values but is neither regenerated nor redrawn; the tool
    // still updates its preview and its plane.
    ApplyToDimension(true, -1, false);
}

void CDialogReferenceDimension::SetNewDimension(bool on, bool run_handler)
{
    // A hidden dialog ignores the call, as do the other setters of the check buttons below, so the
    // tool has to show it first.
    if (!isVisible())
        return;
    {
        HandlersOff off(m_blnHandleControls);
        new_->setChecked(on);
        m_blnNew = on;
    }
    // This must stay outside the guard's block: OnNew returns at once while the handlers are off.
    if (run_handler)
        OnNew();
}

// A button that is checked but disabled counts as off, and so does any button of a hidden dialog.
// The tool therefore sees a mode only while the user could switch it off; the three queries below
// follow the same rule.
bool CDialogReferenceDimension::IsNewDimension() const { return isVisible() && new_->isEnabled() && new_->isChecked(); }

bool CDialogReferenceDimension::IsPickOffset() const
{
    return isVisible() && offset_pick_->isEnabled() && offset_pick_->isChecked();
}

bool CDialogReferenceDimension::IsPickPlane() const
{
    return isVisible() && plane_pick_->isEnabled() && plane_pick_->isChecked();
}

bool CDialogReferenceDimension::IsDriveParameter() const
{
    return isVisible() && drive_->isEnabled() && drive_->isChecked();
}

void CDialogReferenceDimension::SetPickOffset(bool on)
{
    if (!isVisible())
        return;
    HandlersOff off(m_blnHandleControls);
    offset_pick_->setChecked(on);
    m_blnPickOffset = on;
}

void CDialogReferenceDimension::SetPickPlane(bool on)
{
    if (!isVisible())
        return;
    HandlersOff off(m_blnHandleControls);
    plane_pick_->setChecked(on);
    m_blnPickPlane = on;
}

void CDialogReferenceDimension::SetDriveParameter(bool on)
{
    if (!isVisible())
        return;
    {
        HandlersOff off(m_blnHandleControls);
        drive_->setChecked(on);
    }
    UpdateControls();
}

void CDialogReferenceDimension::SetOffsetText(double value)
{
    // An offset is a length: with the angle decimals a defined plane's 12.5
    // or a spin step of 0.25 would be rounded away.
    offset_->setText(qt(COptionsHolder::FormatValue(value, false, true)));
}

void CDialogReferenceDimension::SetDimensionType(int type)
{
    // Only a horizontal or vertical dimension can be switched from here; with another type chosen,
    // or an unknown one passed in, nothing happens. The dimension itself is not written: only the
    // setting and the controls change.
    const int current = settings_.m_intRadioDimType;
    if ((current != horizontal_dimension && current != vertical_dimension) || type == current || type < 0 ||
        type >= reference_dimension_type_count)
        return;
    settings_.m_intRadioDimType = type;
    HandlersOff off(m_blnHandleControls);
    ExchangeIntoControls();
    UpdateControls();
}

void CDialogReferenceDimension::SetSelectionPrompt(int code)
{
    switch (code) {
    case 1:
        prompt_->setText("Select sketch");
        break;
    case 2:
        prompt_->setText("Select dimension");
        break;
    case 3:
        prompt_->setText("Parameter selected");
        break;
    default:
        prompt_->clear();
    }
}

void CDialogReferenceDimension::SetDisplayConfig(int value)
{
    settings_.m_intDimensionDisplayConfig = value;
    settings_.SaveDisplayConfig();
    HandlersOff off(m_blnHandleControls);
    start_and_end_->setChecked((value & display_start_and_end_points) != 0);
}

int CDialogReferenceDimension::GetLocationKind() const
{
    // The location setting alone is not the plane in use: the type and the flat pattern view take
    // part too. Code that needs the real plane should ask here, as ApplyToDimension does.
    return reference_plane_kind(settings_.m_intRadioDimType, settings_.m_intRadioLocationXY, FlatPatternView());
}

double CDialogReferenceDimension::GetLocationOffset() const
{
    // The flat pattern view forces 0 without touching the stored offset, so an offset of 12.5 is
    // back once another view is active.
    return FlatPatternView() ? 0.0 : settings_.m_dblEditLocationOffset;
}

bool CDialogReferenceDimension::press_new_button()
{
    if (!isVisible() || !new_->isEnabled() || new_->isChecked())
        return false;
    // click() acts like the user's own press, signals included, whereas setChecked under a guard
    // would leave OnNew out. True is returned only if the button was really pressed.
    new_->click();
    return true;
}

// ---- Settings and position -------------------------------------------------

void CDialogReferenceDimension::RestorePosition() { restore_window_position(*this, reference_dimension_position_name); }

void CDialogReferenceDimension::SavePosition(bool reset) const
{
    if (reset)
        services::clear_dialog_position(reference_dimension_position_name);
    else
        store_window_position(*this, reference_dimension_position_name);
}

void CDialogReferenceDimension::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. They must not drop the dimension being edited.
    if (event->spontaneous())
        return;
    // Each opening starts without a dimension, so one set while the dialog was hidden is forgotten
    // here.
    m_pDimension = nullptr;
    ApplyToDimension(true, -1, false);
    UpdateControls();
}

void CDialogReferenceDimension::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimizing is no end of the dialog, so settings and position are stored only when the
    // program itself hides it.
    if (event->spontaneous())
        return;
    SaveSettings();
    SavePosition(false);
}

// OnDone, the Escape key and the window's close button all end up here, so the tool is ended the
// same way each time.
void CDialogReferenceDimension::reject()
{
    // Ending the tool hides the dialog with it; nothing of a dimension changes.
    if (IQVLToolManager* tools = services::get_active_tool_manager())
        tools->ActivateTool(0, true);
    QDialog::reject();
}

// ---- Controls --------------------------------------------------------------

void CDialogReferenceDimension::ExchangeIntoControls()
{
    HandlersOff off(m_blnHandleControls);
    // button() gives null for an id the group does not hold; the radio button checked before then
    // stays checked.
    if (QAbstractButton* location = location_->button(settings_.m_intRadioLocationXY))
        location->setChecked(true);
    // Setting even an equal text would move the cursor to the end and clear the undo history of
    // the field.
    if (text_->text() != qt(m_strText))
        text_->setText(qt(m_strText));
    new_->setChecked(m_blnNew);
    offset_pick_->setChecked(m_blnPickOffset);
    plane_pick_->setChecked(m_blnPickPlane);
    if (QAbstractButton* type = types_->button(settings_.m_intRadioDimType))
        type->setChecked(true);
}

void CDialogReferenceDimension::ExchangeFromControls()
{
    // checkedId() is -1 while no button of the group is checked; the setting then keeps its last
    // value instead of becoming an invalid id.
    if (location_->checkedId() >= 0)
        settings_.m_intRadioLocationXY = location_->checkedId();
    m_strText = text_->text().toStdString();
    m_blnNew = new_->isChecked();
    m_blnPickOffset = offset_pick_->isChecked();
    m_blnPickPlane = plane_pick_->isChecked();
    if (types_->checkedId() >= 0)
        settings_.m_intRadioDimType = types_->checkedId();
}

void CDialogReferenceDimension::FillControls()
{
    HandlersOff off(m_blnHandleControls);
    offset_->setText(qt(COptionsHolder::FormatValue(settings_.m_dblEditLocationOffset, false, true)));
    show_plane_->setChecked((settings_.m_intDimensionDisplayConfig & display_show_plane) != 0);
    start_and_end_->setChecked((settings_.m_intDimensionDisplayConfig & display_start_and_end_points) != 0);
    wanted_->setText(qt(WantedText(m_dblWanted)));
}

void CDialogReferenceDimension::UpdateControls()
{
    const bool shown = m_pDimension != nullptr && m_pDimension->get_ShowDisplayObjects();
    const LocationControls c =
        location_controls(settings_.m_intRadioDimType, settings_.m_intRadioLocationXY, FlatPatternView(), shown);
    // The ids 0 to 3 have to exist in the group, because button() returns null for an unknown one.
    location_->button(0)->setEnabled(c.xy);
    location_->button(1)->setEnabled(c.yz);
    location_->button(2)->setEnabled(c.xz);
    location_->button(3)->setEnabled(c.defined);
    offset_label_->setEnabled(c.offset_label);
    offset_->setEnabled(c.offset_edit);
    offset_spin_->setEnabled(c.offset_spin);
    offset_pick_->setEnabled(c.offset_pick);
    show_plane_->setEnabled(c.show_plane);
    plane_pick_->setVisible(true);
    plane_pick_->setEnabled(c.plane_pick);
    text_->setEnabled(c.text);
    start_and_end_->setEnabled(c.start_and_end);
    UpdateParametricControls();
}

void CDialogReferenceDimension::UpdateParametricControls()
{
    // Everything starts disabled and is switched on step by step: a horizontal or vertical
    // dimension enables the group and the drive button, a linked system adds the wanted value,
    // solving and storing. For other types, or without a dimension, the group stays off and the
    // wanted field is emptied.
    bool group = false, drive = false, prompt = false, wanted = false, solve = false, store = false;
    std::string wanted_text;
    const char* caption = store_caption;
    int prompt_code = 0;
    const int type = settings_.m_intRadioDimType;
    if ((type == horizontal_dimension || type == vertical_dimension) && m_pDimension != nullptr) {
        group = drive = prompt = true;
        wanted_text = COptionsHolder::FormatValue(std::fabs(m_dblWanted), false, true);
        if (const dimension_system3d_ver2* system = LinkedSystem()) {
            wanted = solve = store = true;
            prompt_code = 3;
            const bool stored = system->is_stored_in_part();
            // A constraint stored in the part already has its parameter, so choosing another is
            // closed off and the store button offers the removal instead.
            if (stored) {
                caption = remove_caption;
                drive = prompt = false;
            }
            if (wanted_->text().isEmpty()) {
                solve = false;
                store = stored;
            }
            // A suppressed system can neither be stored nor removed, whatever was decided above;
            // solving is left as it was.
            if (system->get_Suppressed() != 0)
                store = false;
        }
    }
    // Every update rewrites the prompt, clearing it for code 0. A caller that wants another prompt
    // has to set it after UpdateControls, as OnDriveParameter does.
    SetSelectionPrompt(prompt_code);
    {
        HandlersOff off(m_blnHandleControls);
        // The field is filled from m_dblWanted on each update, so a wanted value that was typed
        // but not yet solved is replaced by the last accepted one.
        wanted_->setText(qt(wanted_text));
    }
    store_->setText(caption);
    parametric_->setEnabled(group);
    drive_->setEnabled(drive);
    prompt_->setEnabled(prompt);
    wanted_label_->setEnabled(wanted);
    wanted_->setEnabled(wanted);
    wanted_spin_->setEnabled(wanted);
    solve_->setEnabled(solve);
    store_->setEnabled(store);
}

// regeneration chooses what follows the writing of the values: 0 calls regenerate_end, 1 only
// update_display, and -1 neither. Without a dimension the tool's preview is still refreshed, which
// is how changed settings show up for a dimension not yet placed.
void CDialogReferenceDimension::ApplyToDimension(bool notify_plane, int regeneration, bool redraw)
{
    if (m_pDimension != nullptr) {
        int kind_taken = 0;
        double offset_taken = 0;
        // The effective plane and offset are written, not the raw settings, so a flat pattern view
        // gets offset 0. The two "taken" variables only receive the setters' results and are not
        // read.
        m_pDimension->set_IntegerParameter(parameter::plane_kind, GetLocationKind(), kind_taken, 0);
        m_pDimension->set_DoubleParameter(parameter::plane_offset, GetLocationOffset(), offset_taken, 0);
        m_pDimension->set_Text(m_strText);
        m_pDimension->set_Type(settings_.m_intRadioDimType);
        m_pDimension->set_DisplayConfiguration(settings_.m_intDimensionDisplayConfig);
        if (regeneration == 0)
            m_pDimension->regenerate_end();
        else if (regeneration == 1)
            m_pDimension->update_display();
    }
    if (m_pTool != nullptr) {
        m_pTool->update_Preview();
        if (notify_plane)
            m_pTool->update_PlaneDisplay();
    }
    if (redraw)
        Redraw();
}

// The tool's defined plane gives the offset when it is drawn; else the user
// has to pick the plane first.
void CDialogReferenceDimension::OfferDefinedOffset(bool& turn_plane_pick_on)
{
    // The flag is only ever raised here, never cleared, so callers start it at false. They switch
    // the pick button on themselves, under a guard so that OnPlanePick does not run.
    reference_dimension_coordinat_system* defined = m_pTool != nullptr ? m_pTool->get_DefinedSystem() : nullptr;
    if (defined != nullptr && defined->get_ShowDisplayObjects())
        SetOffsetText(defined->get_Offset());
    else
        turn_plane_pick_on = true;
}

// ---- Handlers --------------------------------------------------------------

void CDialogReferenceDimension::OnLocation(int location)
{
    if (!m_blnHandleControls)
        return;
    settings_.m_intRadioLocationXY = location;
    // Choosing one of the fixed planes ends a pick of the defined plane: the highlighted picks go
    // first, then the button and its member are cleared together so that they agree.
    if (plane_pick_->isChecked()) {
        if (m_pTool != nullptr)
            m_pTool->highlight_Picks(false);
        HandlersOff off(m_blnHandleControls);
        plane_pick_->setChecked(false);
        m_blnPickPlane = false;
    }
    ApplyToDimension(true, 1, true);
    UpdateControls();
}

void CDialogReferenceDimension::OnDefined()
{
    if (!m_blnHandleControls)
        return;
    settings_.m_intRadioLocationXY = plane_by_snap_points;
    bool turn_plane_pick_on = false;
    // Only a new dimension takes the offset of the tool's defined plane; an existing one switched
    // to the defined plane keeps its own offset.
    if (new_->isChecked() && is_linear_or_line_angle(settings_.m_intRadioDimType) && m_pTool != nullptr)
        OfferDefinedOffset(turn_plane_pick_on);
    if (turn_plane_pick_on) {
        HandlersOff off(m_blnHandleControls);
        plane_pick_->setChecked(true);
        m_blnPickPlane = true;
    }
    ApplyToDimension(true, 1, true);
    UpdateControls();
}

void CDialogReferenceDimension::OnPlanePick()
{
    if (!m_blnHandleControls)
        return;
    m_blnPickPlane = plane_pick_->isChecked();
    if (m_pTool != nullptr)
        m_pTool->reset_Picks(true);
    Redraw();
}

void CDialogReferenceDimension::OnShowPlane(bool on)
{
    if (!m_blnHandleControls)
        return;
    int& config = settings_.m_intDimensionDisplayConfig;
    // Only this one bit changes; the flag for the start and end points in the same value must
    // survive.
    config = on ? config | display_show_plane : config & ~display_show_plane;
    ApplyToDimension(true, 1, true);
}

void CDialogReferenceDimension::OnOffsetLabel() { ask_spin_step(this, settings_.m_dblLocationOffsetSnap); }

void CDialogReferenceDimension::OnOffsetChanged()
{
    if (!m_blnHandleControls)
        return;
    double value = 0;
    // A text that does not parse, such as one half typed, leaves the last good offset in place,
    // and that one is applied again.
    if (COptionsHolder::ParseDouble(offset_->text().toStdString(), value))
        settings_.m_dblEditLocationOffset = value;
    ApplyToDimension(true, 1, true);
    UpdateControls();
}

void CDialogReferenceDimension::OnOffsetSpin(int delta)
{
    std::string text = offset_->text().toStdString();
    double value = 0;
    if (!COptionsHolder::IsNumberText(text) || !COptionsHolder::ParseDouble(text, value))
        return;
    const double step = settings_.m_dblLocationOffsetSnap;
    // The arrow's sign runs backwards: a delta of -1 raises the value. From 12.5 with a step of
    // 0.25, delta -1 gives 12.75 and delta 1 gives 12.25.
    SetOffsetText(delta <= 0 ? value + step : value - step);
}

void CDialogReferenceDimension::OnTextChanged()
{
    if (!m_blnHandleControls)
        return;
    ExchangeFromControls();
    ApplyToDimension(false, 1, true);
    UpdateControls();
}

void CDialogReferenceDimension::OnTypeButton(int type)
{
    if (!m_blnHandleControls)
        return;
    // Taken before OnDimensionType, which overwrites the setting; afterwards a real change could
    // not be told from a second click on the same type.
    const int before = settings_.m_intRadioDimType;
    OnDimensionType();
    if ((type == radius_dimension || type == diameter_dimension) && before != type && new_->isChecked())
        SetOffsetText(0);
}

void CDialogReferenceDimension::OnDimensionType()
{
    // checkedId() is -1 with no button checked; the type then counts as 0.
    const int chosen = std::max(0, types_->checkedId());
    const int current = settings_.m_intRadioDimType;
    if (chosen == current)
        return;
    // A linked system takes part in the decision, so the same change of type can be allowed for a
    // free dimension and refused for a driven one.
    const bool compatible = is_compatible_type_change(current, chosen, LinkedSystem() != nullptr);
    bool turn_plane_pick_on = false;
    if (m_pDimension != nullptr) {
        if (compatible) {
            settings_.m_intRadioDimType = chosen;
            ApplyToDimension(false, 1, true);
        } else {
            // The setting is left alone on a refusal; ExchangeIntoControls below then moves the
            // radio button back to the old type.
            services::beep();
        }
    } else {
        if (!compatible && new_->isChecked() && is_linear_or_line_angle(chosen) &&
            settings_.m_intRadioLocationXY == plane_by_snap_points && m_pTool != nullptr)
            OfferDefinedOffset(turn_plane_pick_on);
        // With no dimension selected an incompatible type is accepted, but the picks made for the
        // old type are dropped, since they do not fit the new one.
        if (!compatible && m_pTool != nullptr)
            m_pTool->reset_Picks(false);
        settings_.m_intRadioDimType = chosen;
        ApplyToDimension(true, -1, true);
    }
    {
        HandlersOff off(m_blnHandleControls);
        ExchangeIntoControls();
        // This has to follow the exchange, which sets the pick button from the old m_blnPickPlane
        // and would otherwise undo it.
        if (turn_plane_pick_on) {
            plane_pick_->setChecked(true);
            m_blnPickPlane = true;
        }
    }
    UpdateControls();
    Redraw();
}

void CDialogReferenceDimension::OnStartAndEnd(bool on)
{
    if (!m_blnHandleControls)
        return;
    int& config = settings_.m_intDimensionDisplayConfig;
    config = on ? config | display_start_and_end_points : config & ~display_start_and_end_points;
    settings_.SaveDisplayConfig();
    ApplyToDimension(false, 1, true);
    UpdateControls();
}

void CDialogReferenceDimension::OnNew()
{
    if (!m_blnHandleControls)
        return;
    // Switching "New" on or off lets go of the selected dimension first, so that the
    // ApplyToDimension call at the end reaches only the tool and leaves that dimension unchanged.
    m_pDimension = nullptr;
    m_blnNew = IsNewDimension();
    bool notify = false;
    const int type = settings_.m_intRadioDimType;
    if (m_blnNew) {
        if (is_linear_or_line_angle(type)) {
            notify = true;
            bool turn_plane_pick_on = false;
            if (GetLocationKind() == plane_by_snap_points && m_pTool != nullptr)
                OfferDefinedOffset(turn_plane_pick_on);
            if (turn_plane_pick_on) {
                HandlersOff off(m_blnHandleControls);
                plane_pick_->setChecked(true);
                m_blnPickPlane = true;
            }
        } else if (type == radius_dimension || type == diameter_dimension) {
            SetOffsetText(0);
        }
    } else {
        // Leaving the new mode also ends both kinds of picking; the guard keeps their handlers
        // from running in the middle of the change.
        HandlersOff off(m_blnHandleControls);
        offset_pick_->setChecked(false);
        plane_pick_->setChecked(false);
        m_blnPickOffset = m_blnPickPlane = false;
    }
    UpdateControls();
    if (m_pTool != nullptr)
        m_pTool->reset_Picks(false);
    ApplyToDimension(notify, -1, false);
}

void CDialogReferenceDimension::OnDriveParameter()
{
    if (!m_blnHandleControls)
        return;
    // Must come before the prompt is set below, because the update writes a prompt of its own.
    UpdateControls();
    if (drive_->isChecked()) {
        services::show_tip_once("OnCheckSelectParameter",
                                "Select dimension to drive.\nClick features to display dimensions.");
        SetSelectionPrompt(1);
    }
}

void CDialogReferenceDimension::OnWantedLabel() { ask_spin_step(this, settings_.m_dblDimensionSystemWantedSnap); }

void CDialogReferenceDimension::OnWantedSpin(int delta)
{
    std::string text = wanted_->text().toStdString();
    double value = 0;
    if (!COptionsHolder::IsNumberText(text) || !COptionsHolder::ParseDouble(text, value))
        return;
    const double step = settings_.m_dblDimensionSystemWantedSnap;
    value = delta <= 0 ? value + step : value - step;
    // A wanted distance is never negative; its sign comes from the measured value.
    if (value < 0)
        value = 0;
    // Only the text changes; m_dblWanted waits for OnSolve. Calling UpdateControls here would put
    // the old value back. With 0.3 in the field and a step of 0.5, the down arrow gives -0.2,
    // shown as 0, which OnSolve still refuses.
    HandlersOff off(m_blnHandleControls);
    wanted_->setText(qt(WantedText(value)));
}

void CDialogReferenceDimension::OnSolve(bool store)
{
    const QString previous = qt(WantedText(m_dblWanted));
    const std::string text = wanted_->text().toStdString();
    if (text.empty()) {
        services::message_box("No wanted value.");
        wanted_->setText(previous);
        return;
    }
    double value = 0;
    if (COptionsHolder::ParseDouble(text, value)) {
        // Rejects zero and negative input alike, anything below the kernel's distance tolerance,
        // and shows the last accepted value again.
        if (value < SPAresabs) {
            services::message_box("Invalid wanted value.");
            wanted_->setText(previous);
            return;
        }
        m_dblWanted = value;
    }
    // The user types a magnitude, so the side is taken from the measurement: measured -40 and
    // typed 50 give -50. Without this the dimension would flip to the other side.
    if (m_dblMeasured < 0 && m_dblWanted > 0)
        m_dblWanted = -m_dblWanted;
    if (m_pTool != nullptr) {
        if (store)
            m_pTool->store_Constraint();
        else
            m_pTool->solve_Constraint();
    }
    // Solving can change the geometry, so the value is measured again; the next call takes its
    // sign from it.
    if (m_pDimension != nullptr)
        m_dblMeasured = m_pDimension->compute_Value();
    UpdateControls();
}

void CDialogReferenceDimension::OnExpand()
{
    // The flag describes the state before the click and is turned over only at the end. The widths
    // are those worked out in the constructor, and the height the user chose is kept.
    const bool collapse = settings_.m_blnDlgBoxIsExpanded;
    separator_->setVisible(!collapse);
    parametric_->setVisible(!collapse);
    expand_->setText(collapse ? ">>" : "<<");
    resize(collapse ? m_intCollapsedWidth : m_intFullWidth, height());
    settings_.m_blnDlgBoxIsExpanded = !collapse;
}

void CDialogReferenceDimension::OnDone() { reject(); }

// ---- Helpers ---------------------------------------------------------------

dimension_system3d_ver2* CDialogReferenceDimension::LinkedSystem() const
{
    // The link is looked up on each call instead of being kept, so a system attached or removed by
    // the tool is noticed at the next update. A linked entity of another kind counts as no link,
    // which the type test ensures before the cast.
    if (m_pDimension == nullptr)
        return nullptr;
    ENTITY* linked = m_pDimension->get_ParametricDimension();
    return is_dimension_system3d_ver2(linked) ? static_cast<dimension_system3d_ver2*>(linked) : nullptr;
}

bool CDialogReferenceDimension::FlatPatternView() const
{
    return services::get_active_view_display_type() == flat_pattern_display_type;
}

std::string CDialogReferenceDimension::WantedText(double value) const
{
    // The sign is dropped for display only; m_dblWanted still holds it. The type setting chooses
    // between angle and length formatting, so it must be up to date before the text is made.
    return COptionsHolder::FormatValue(std::fabs(value), is_angle(settings_.m_intRadioDimType), true);
}

void CDialogReferenceDimension::Redraw() const { NeighbourSlot<ShellNeighbour>::get().redraw_active_view(); }

}  // namespace dialogs
