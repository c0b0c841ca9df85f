#pragma once
// Files are told apart by the end of their path name, without regard to case.

#include <filesystem>
#include <string>

// The path's extension in lower case, with its dot (".krv"); empty without one.
std::string lowercase_extension(const std::filesystem::path& path);
