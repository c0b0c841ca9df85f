#pragma once
// The settings a profile gets on the program's first run.

#include <filesystem>

namespace session {

// On the first run an empty K-factor file name becomes the program folder's
// "Standard.kkf"; "FirstRun" is written 0 at every start.
void apply_first_run_defaults(const std::filesystem::path& program_folder);

}  // namespace session
