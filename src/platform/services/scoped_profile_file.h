#pragma once
// A settings profile of the caller's own in place of the user's, for a
// batch program, a benchmark or a test that brings its own settings.

#include <filesystem>
#include <memory>

#include "platform/services/settings_profile.h"

namespace services {

// Makes SettingsProfile::current() the INI file at ini_file until destroyed,
// so the user's profile stays untouched. Nests with ScopedTestProfile.
class ScopedProfileFile {
public:
    explicit ScopedProfileFile(const std::filesystem::path& ini_file);
    ~ScopedProfileFile();
    ScopedProfileFile(const ScopedProfileFile&) = delete;
    ScopedProfileFile& operator=(const ScopedProfileFile&) = delete;

private:
    std::unique_ptr<SettingsProfile> profile_;
    SettingsProfile* previous_ = nullptr;
};

}  // namespace services
