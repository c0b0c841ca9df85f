#pragma once
// Helpers shared by the output tests: the one application object of the
// test program, and reading a written file's bytes back.

#include <QApplication>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace output_test {

// Left to the end of the process: destroying it among other statics crashes.
inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "shell_output_tests";
    static char* argv[] = {name, nullptr};
    static auto* app =
        QApplication::instance() ? static_cast<QApplication*>(QApplication::instance()) : new QApplication(argc, argv);
    return *app;
}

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
