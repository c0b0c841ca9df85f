#pragma once
// Helpers shared by the output tests: reading a written file's bytes back.
// Their application object is the shared one of qt_test_application.h.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace output_test {

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A little-endian 32-bit field of a file's bytes.
inline std::uint32_t u32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int n = 3; n >= 0; --n)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(n)]);
    return value;
}

}  // namespace output_test
