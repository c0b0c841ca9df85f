/*
 * Gives each tooling dialog test its own profile, folders and loaded options, plus helpers that
 * find a dialog's widgets by object name. The scoped members are built before the constructor
 * body, which copies the catalogues into the test folders and then loads the options. The
 * destructor body drops the options while those members still exist.
 */
#pragma once
// The press-brake tooling dialogs run offscreen with a fresh profile, data
// folders holding the shipped catalogues, recorded message boxes and the
// options.

#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>

class ToolsDialogTest : public ::testing::Test {
protected:
    ToolsDialogTest()
    {
        ensure_test_application();
        std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Tools", tools_folder(),
                              std::filesystem::copy_options::recursive);
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~ToolsDialogTest() override { COptionsHolder::Destroy(); }

    std::filesystem::path tools_folder() const { return folders_.program_folder() / "Tools"; }
    std::filesystem::path user_path(const std::string& name) const { return folders_.user_folder() / name; }

    // Reads in binary so line endings stay as stored; a file that cannot be opened gives an empty
    // string.
    static std::string bytes_of(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A missing widget is recorded as a failure and returned as null, so callers check the pointer
    // before using it.
    template <class Widget>
    static Widget* child(QWidget& dialog, const char* name)
    {
        auto* found = dialog.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(QWidget& dialog, const char* name, const char* text)
    {
        if (auto* edit = child<QLineEdit>(dialog, name))
            edit->setText(text);
    }
    static void click(QWidget& dialog, const char* name)
    {
        if (auto* button = child<QPushButton>(dialog, name))
            button->click();
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
};
