/*
 * Keeps the recent files list in memory and mirrors it to the settings profile. The constructor
 * loads it, and each change to the list rewrites the stored values at once, so no separate save is
 * needed.
 */
#include "shell/frame/recent_files.h"

#include <algorithm>

#include "platform/services/settings_profile.h"

namespace shell {
namespace {

constexpr const char* recent_files_section = "Recent File List";

// Indexes count from 0 and stored names from 1: index 0 is "File1".
std::string value_name(std::size_t index) { return "File" + std::to_string(index + 1); }

// One file under two spellings ("a/../b.krv", "b.krv") is one entry.
std::filesystem::path normal_form(const std::filesystem::path& path)
{
    // With the error code, a failure does not throw; the path as given is then normalized instead.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

}  // namespace

RecentFileList::RecentFileList()
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    for (std::size_t i = 0; i < recent_file_count; ++i) {
        const std::string stored = profile.get_string(recent_files_section, value_name(i), "");
        // Gaps close up: with only File1 and File3 stored, they become entries 0 and 1. Of equal
        // entries the first stays.
        if (!stored.empty() && std::find(files_.begin(), files_.end(), stored) == files_.end())
            files_.emplace_back(stored);
    }
}

void RecentFileList::Add(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    const std::filesystem::path entry = normal_form(path);
    // The old entry must go before the insert, or the new one would be erased too. Adding c to a,
    // b, c, d gives c, a, b, d.
    files_.erase(std::remove(files_.begin(), files_.end(), entry), files_.end());
    files_.insert(files_.begin(), entry);
    if (files_.size() > recent_file_count)
        files_.resize(recent_file_count);
    write();
}

void RecentFileList::Remove(std::size_t index)
{
    if (index >= files_.size())
        return;
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    write();
}

std::string RecentFileList::menu_text(std::size_t index, const std::filesystem::path& path)
{
    return "&" + std::to_string(index + 1) + " " + path.filename().string();
}

void RecentFileList::write() const
{
    // Slots past the end are removed; otherwise a dropped file would come back at the next load.
    services::SettingsProfile& profile = services::SettingsProfile::current();
    for (std::size_t i = 0; i < recent_file_count; ++i) {
        if (i < files_.size())
            profile.set_string(recent_files_section, value_name(i), files_[i].string());
        else
            profile.remove(recent_files_section, value_name(i));
    }
}

}  // namespace shell
