/*
 * Keeps a single options sheet behind a static pointer and moves its four groups to and from the
 * settings profile. Create has to run before the group getters, which dereference the pointer
 * without a test, whereas loading, saving and showing simply do nothing while there is no sheet.
 * At start-up the unit system is settled first, because the defaults depend on it, then the groups
 * are loaded, the materials table is made, and the groups are loaded once more. Shut-down saves
 * them all.
 */
#include "options/options_holder.h"

#include "options/option_strings.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

namespace {

constexpr std::string_view sheet_position_name = "OptionsSheet";

}  // namespace

COptionsSheet::COptionsSheet(std::string caption) : caption_(std::move(caption))
{
    // The groups are members of the sheet and the sheet cannot be copied, so these back pointers
    // stay valid for as long as the groups live.
    m_General.m_pOptionsSheet = this;
    m_Compensation.m_pOptionsSheet = this;
    m_Unfolder.m_pOptionsSheet = this;
    m_Designer.m_pOptionsSheet = this;
}

COptionsSheet::~COptionsSheet() = default;

void COptionsSheet::SetWindowOrigin(int left, int top)
{
    window_left_ = left;
    window_top_ = top;
}

// With a width of 800, a stored x of -900 puts the right edge at -100 and gives nothing, while
// -700 leaves the right edge at 100 and is accepted. The top edge is tested against the height in
// the same way.
std::optional<std::pair<int, int>> COptionsSheet::RestoreWindowPosition(int width, int height) const
{
    if (!m_blnPositionManaged)
        return std::nullopt;
    const auto position = services::load_dialog_position(sheet_position_name);
    if (position.x == services::DialogPosition::none || position.y == services::DialogPosition::none)
        return std::nullopt;
    // A window wholly left of or above the screen's origin could not be reached.
    if (position.x < 0 && position.x + width < 0)
        return std::nullopt;
    if (position.y < 0 && position.y + height < 0)
        return std::nullopt;
    return std::pair{position.x, position.y};
}

void COptionsSheet::SaveWindowPosition(bool reset)
{
    // Comes before the managed test, so a reset clears the stored position even when this sheet
    // does not manage one.
    if (reset) {
        services::clear_dialog_position(sheet_position_name);
        return;
    }
    if (!m_blnPositionManaged)
        return;
    services::save_dialog_position(sheet_position_name, {window_left_, window_top_});
}

void COptionsHolder::Create()
{
    // The old sheet goes before the new one is built. The Unfolder's constructor asks HasGeneral,
    // and with the pointer empty it uses its built-in values instead of reading the sheet being
    // replaced.
    sheet_.reset();
    sheet_ = std::make_unique<COptionsSheet>(options::string_or(41492, "Options"));
    sheet_->m_General.m_intUnitsType = services::SettingsProfile::current().get_int(
        COptionsGeneral::section, "m_intUnitsType", options::units_millimeters);
}

void COptionsHolder::Destroy() { sheet_.reset(); }

bool COptionsHolder::ShowOptions()
{
    OptionsSheetPresenter* presenter = NeighbourSlot<OptionsSheetPresenter>::installed();
    if (!sheet_ || !presenter)
        return false;
    // Position handling is switched on when the sheet opens on page 0, and nothing in this
    // function switches it off again for later openings on other pages.
    if (sheet_->GetActiveIndex() == 0)
        sheet_->m_blnPositionManaged = true;
    presenter->RunModal(*sheet_);
    return true;
}

int COptionsHolder::SetActivePage(int page)
{
    if (!sheet_)
        return 0;
    // Pages 1 to 3 are taken as given and anything else, such as 4 or -1, becomes page 0. The call
    // still returns 1 then; 0 means there is no sheet.
    sheet_->SetActivePage(page >= 1 && page <= 3 ? page : 0);
    return 1;
}

void COptionsHolder::LoadAll(bool defaults_only)
{
    if (!sheet_)
        return;
    // General is loaded first because the Unfolder's load builds its materials from General's
    // transparency, sides, colours and sizes.
    sheet_->m_General.LoadSettings(defaults_only);
    sheet_->m_Compensation.LoadSettings(defaults_only);
    sheet_->m_Unfolder.LoadSettings(defaults_only);
    sheet_->m_Designer.LoadSettings(defaults_only);
}

void COptionsHolder::SaveAll()
{
    if (!sheet_)
        return;
    sheet_->m_General.SaveSettings();
    sheet_->m_Compensation.SaveSettings();
    sheet_->m_Unfolder.SaveSettings();
    sheet_->m_Designer.SaveSettings();
    // On disk now, not only at a normal exit: a crash must not lose settings.
    services::SettingsProfile::current().flush();
}

std::string COptionsHolder::FormatValue(double value, bool angle, bool trim)
{
    // Before the sheet exists the built-in millimetre precisions serve.
    const int decimals = !sheet_
                             ? (angle ? 0 : 2)
                             : (angle ? sheet_->m_General.m_intAnglePrecision : sheet_->m_General.m_intLengthPrecision);
    return services::format_number(value, decimals, trim);
}

bool COptionsHolder::ParseDouble(const std::string& text, double& value) { return services::parse_double(text, value); }

bool COptionsHolder::IsNumberText(std::string& text) { return services::is_number_text(text); }

bool COptionsHolder::IsIntegerText(const std::string& text) { return services::is_integer_text(text); }

RoundedPosition COptionsHolder::RoundPosition(double x, double y, double z)
{
    // Rounding goes through the displayed text, so the numbers agree with what a dialog shows: at
    // a length precision of 2, 12.3456 becomes 12.35.
    const auto round = [](double v) { return options::parse_double_prefix(FormatValue(v, false, false)); };
    return {round(x), round(y), round(z)};
}

namespace options {

void start_up_options(const StartUpSteps& steps)
{
    auto& profile = services::SettingsProfile::current();
    if (profile.get_int("Setup", "UnitsTypeFirstRun", 1) == 1) {
        const int units = steps.ask_units_type ? steps.ask_units_type() : units_millimeters;
        COptionsHolder::Create();
        // The units must be set before the defaults are loaded, as millimetre and inch defaults
        // differ.
        COptionsHolder::GetGeneral().SetUnitsType(units);
        COptionsHolder::LoadAll(true);
        COptionsHolder::SaveAll();
        // Cleared last, so a first run that ends before this point asks for the units again next
        // time.
        profile.set_int("Setup", "UnitsTypeFirstRun", 0);
    } else {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(steps.shift_down);
    }
    if (steps.load_materials_table)
        steps.load_materials_table();
    COptionsHolder::LoadAll(false);
}

void shut_down_options() { COptionsHolder::SaveAll(); }

}  // namespace options
