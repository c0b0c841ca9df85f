/*
 * Fills in the K-factor file setting on a first run, then marks the run as done.
 */
#include "session/first_run_defaults.h"

#include "platform/services/settings_profile.h"

namespace session {

void apply_first_run_defaults(const std::filesystem::path& program_folder)
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // A profile without "FirstRun" reads as 1, so it counts as new; a file name already set is
    // kept.
    if (profile.get_int("Setup", "FirstRun", 1) != 0 &&
        profile.get_string("OptionsCompensation", "m_strKFactorFileName", "").empty())
        profile.set_string("OptionsCompensation", "m_strKFactorFileName", (program_folder / "Standard.kkf").string());
    profile.set_int("Setup", "FirstRun", 0);
}

}  // namespace session
