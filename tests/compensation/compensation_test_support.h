#pragma once
// A clean world for each test: a temporary profile, temporary program and
// user folders, recorded message boxes and a fresh options holder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

// Angles in the tests are written in degrees; the compensation code takes radians.
inline constexpr double radians_per_degree = std::numbers::pi / 180.0;

class CompensationTest : public ::testing::Test {
protected:
    CompensationTest()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~CompensationTest() override { COptionsHolder::Destroy(); }

    void use_inches() { COptionsHolder::GetGeneral().SetUnitsType(options::units_inches); }

    std::filesystem::path program_file(const std::string& name) { return folders_.program_folder() / name; }
    std::filesystem::path user_file(const std::string& name) { return folders_.user_folder() / name; }

    static void write_bytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string read_bytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::string shipped(const std::string& name)
    {
        return read_bytes(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / name);
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};
