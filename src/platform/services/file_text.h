#pragma once
// The whole content of a file, byte for byte, as the readers of model, SAT
// and translated files take it.

#include <filesystem>
#include <string>

namespace services {

// False when the file cannot be opened or reading it fails; text is then
// unspecified.
bool read_whole_file(const std::filesystem::path& path, std::string& text);

}  // namespace services
