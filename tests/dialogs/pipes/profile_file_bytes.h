#pragma once
// The test profile's file exactly as written, to tell "left alone" from
// "written again with the same values".

#include "platform/services/settings_profile.h"

#include <fstream>
#include <sstream>
#include <string>

namespace pipe_dialogs::testing {

inline std::string profile_bytes(const services::ScopedTestProfile& profile) {
    services::SettingsProfile::current().flush();
    std::ifstream in(profile.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pipe_dialogs::testing
