/*
 * Gives each dialog test its own surroundings and takes them down again in reverse order. The
 * profile, folder and message members are constructed before the constructor's body runs and
 * outlive the destructor's body, so the options and the materials holder work inside the test
 * folders for their whole life.
 */
#pragma once
// Dialog tests run offscreen with a fresh profile, temporary data folders
// holding the shipped metric library, recorded message boxes, the options
// and the materials holder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QPushButton>

#include "compensation/materials_holder.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        ensure_test_application();
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        std::ifstream shipped(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "materials_metric.txt",
                              std::ios::binary);
        std::ofstream copy(folders_.program_folder() / "materials_metric.txt", std::ios::binary);
        copy << shipped.rdbuf();
        holder_ = &compensation::CMaterialsHolder::Create();
        holder_->LoadSettings(false);
    }
    ~DialogTest() override
    {
        // The materials holder goes before the options, the reverse of their creation.
        compensation::CMaterialsHolder::Destroy();
        COptionsHolder::Destroy();
    }

    std::filesystem::path user_file(const std::string& name) { return folders_.user_folder() / name; }
    // A missing file gives an empty string, so check for existence where the difference matters.
    static std::string read_bytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The assertion ends only this helper; the test itself goes on, marked as failed. A disabled
    // button ignores the click.
    static void click(QWidget& dialog, const char* button)
    {
        auto* found = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    compensation::CMaterialsHolder* holder_ = nullptr;
};
