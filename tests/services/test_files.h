/*
 * Reads and writes whole files in binary mode, so that line ends and UTF-8 bytes stay as given,
 * and counts folder entries.
 */
#pragma once
// Small file helpers for the services tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace services::testing {

// A file that cannot be opened gives an empty string, not an error.
inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes)
{
    // Missing parent folders are created first, since opening a stream does not create them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Subfolders count as entries too, but their contents do not.
inline std::size_t count_files(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

}  // namespace services::testing
