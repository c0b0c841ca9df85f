#pragma once
// Private to the services: fresh temporary folders for the test scopes.

#include <filesystem>
#include <string_view>

namespace services {

// Creates a new folder with a unique name (prefix + random characters) in the
// system's temporary folder; throws std::filesystem::filesystem_error on failure.
std::filesystem::path make_temporary_folder(std::string_view prefix);

}  // namespace services
