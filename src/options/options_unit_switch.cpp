// The unit switch of the General options: millimetres and inches are separate
// worlds, so switching resets every option group and settings dialog to the
// defaults of the new system and clears stored dialog positions.

#include "options/option_strings.h"
#include "options/options_holder.h"
#include "options/resettable_settings.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

bool COptionsGeneral::SwitchUnitsType(int new_units)
{
    if (m_intUnitsType == new_units)
        return false;
    const int previous = m_intUnitsType;
    m_intUnitsType = new_units;
    const auto answer = services::message_box(options::string_or(41575, "Are you sure to reset the settings values."),
                                              options::string_or(57344, "Korvane"), services::MessageButtons::yes_no,
                                              services::MessageIcon::information);
    if (answer != services::MessageResult::yes) {
        SetUnitsType(previous);
        return false;
    }
    ResetAllSettings();
    ResetDialogPositions();
    // The page's set list now comes from the new system's file; the current
    // (default) set is applied, or the built-in defaults stay when it is missing.
    ApplyOptionSet(m_strCurrentOptionsName);
    return true;
}

void COptionsGeneral::ResetAllSettings()
{
    LoadSettings(true);
    SaveSettings();
    if (COptionsHolder::GetSheet() && &COptionsHolder::GetGeneral() == this) {
        auto& compensation = COptionsHolder::GetCompensation();
        compensation.LoadSettings(true);
        compensation.SaveSettings();
        auto& designer = COptionsHolder::GetDesigner();
        designer.LoadSettings(true);
        designer.SaveSettings();
        auto& unfolder = COptionsHolder::GetUnfolder();
        unfolder.LoadSettings(true);
        unfolder.SaveSettings();
    }
    options::reset_resettable_dialogs();
}

void COptionsGeneral::ResetDialogPositions()
{
    auto& profile = services::SettingsProfile::current();
    constexpr int not_stored = -999999;
    for (const auto name : options::reset_position_names()) {
        const std::string stem(name);
        if (profile.get_int(services::dialog_position_section, "lng" + stem + "X", not_stored) == not_stored)
            continue;
        services::clear_dialog_position(stem);
    }
}
