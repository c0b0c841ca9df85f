#pragma once

// CTest runs the cases of one test program as separate processes side by
// side, so a fixed temporary folder name would be shared (and wiped) by
// cases running at the same time. Each call makes a new folder of its own.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

inline std::filesystem::path unique_temp_folder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder for " + prefix);
    return pattern;
}
