/*
 * Looks a text up in the current settings profile and returns a copy of it, or of the caller's
 * default.
 */
#include "model/operations/registry_text.h"

#include "platform/services/settings_profile.h"

namespace {

// Room for the value and its terminating zero.
constexpr std::size_t value_buffer_bytes = 1024;

}  // namespace

std::string read_registry_string(std::string_view key_path, std::string_view value_name, std::string_view default_text)
{
    if (key_path.empty() || value_name.empty())
        return std::string(default_text);
    const std::optional<std::string> stored = services::SettingsProfile::current().raw_text(key_path, value_name);
    // The terminating zero needs a byte too: 1023 bytes still fit, 1024 do not.
    if (!stored || stored->size() >= value_buffer_bytes)
        return std::string(default_text);
    return *stored;
}
