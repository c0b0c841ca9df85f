/*
 * A fixture gives each test its own profile, folders and option data, and helpers that drive the
 * sheet's widgets by object name. To see what a test saved, profile_bytes() flushes and reads the
 * file, profile_values() splits it into keys, and changed() compares two such maps. The scoped
 * members are in place before the constructor's body fills the profile, and they outlast the
 * destructor's body, which takes down the holder.
 */
#pragma once
// The options sheet offscreen: a fresh profile holding every option (as after
// a first start), the shipped option-set files, recorded message boxes and a
// colour chooser that answers without a window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "dialogs/options/colour_swatch.h"
#include "dialogs/options/options_page.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

class SheetTest : public ::testing::Test {
protected:
    SheetTest()
    {
        // Qt needs its application object before the first widget is created.
        ensure_test_application();
        for (const char* file : {"options_mm.txt", "options_in.txt"})
            std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / file,
                                       folders_.program_folder() / file);
        // The order matters: the first load gives the members their values, SaveAll writes them
        // out, and the second load then finds a profile that has every key.
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::SaveAll();
        COptionsHolder::LoadAll(false);
        NeighbourSlot<dialogs::ColourChooser>::install(&chooser_);
    }
    ~SheetTest() override
    {
        // chooser_ is a member and dies with the fixture, so the slot must not keep its address.
        NeighbourSlot<dialogs::ColourChooser>::install(nullptr);
        COptionsHolder::Destroy();
    }

    services::SettingsProfile& profile() { return services::SettingsProfile::current(); }
    std::string profile_bytes()
    {
        // Values still held in memory would be missing from the file without this.
        profile().flush();
        std::ifstream in(profile_.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // "section/key" -> stored text, for comparing two states of the profile.
    std::map<std::string, std::string> profile_values()
    {
        std::map<std::string, std::string> values;
        std::istringstream lines(profile_bytes());
        std::string section;
        for (std::string line; std::getline(lines, line);) {
            // The file is read in binary, so a line ending in CR LF still carries its CR here.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // "[OptionsGeneral]" has 16 characters, so substr(1, 14) leaves the bare name. Other
            // lines split at their first '=', so a value may contain more of them; lines without
            // one are skipped.
            if (line.starts_with('['))
                section = line.substr(1, line.size() - 2);
            else if (const auto equals = line.find('='); equals != std::string::npos)
                values[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
        }
        return values;
    }
    static std::map<std::string, std::string> changed(const std::map<std::string, std::string>& before,
                                                      const std::map<std::string, std::string>& after)
    {
        std::map<std::string, std::string> differences;
        for (const auto& [key, value] : after)
            if (!before.contains(key) || before.at(key) != value)
                differences[key] = value;
        // The loop above cannot see keys that vanished, so they are added here with a marker in
        // place of a value.
        for (const auto& [key, value] : before)
            if (!after.contains(key))
                differences[key] = "<removed>";
        return differences;
    }

    template <class Widget>
    static Widget& find(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<Widget*>(name);
        // A wrong name, a wrong widget type or a page not yet built ends the test with the name as
        // the message, instead of a null dereference.
        if (found == nullptr)
            throw std::runtime_error(name);
        return *found;
    }
    // Clicks like a user: the state changes, then the handlers run.
    static void click(QWidget& parent, const char* name) { find<QAbstractButton>(parent, name).click(); }
    static void type(QWidget& parent, const char* name, const QString& text)
    {
        QLineEdit& edit = find<QLineEdit>(parent, name);
        edit.setText(text);
        // setText() does not emit textEdited, which Qt keeps for typing by the user, so it is sent
        // by hand.
        emit edit.textEdited(text);
    }
    static void choose_colour(QWidget& parent, const char* name) { find<dialogs::ColourSwatch>(parent, name).Choose(); }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    options::PackedColor next_colour_ = 0x00123456;
    // Answers every colour question with next_colour_, without a window.
    struct NextColour : dialogs::ColourChooser {
        explicit NextColour(const options::PackedColor& next) : next_(next) {}
        std::optional<options::PackedColor> choose(options::PackedColor) override { return next_; }
        // A reference, not a copy: a test that assigns next_colour_ changes the next answer.
        const options::PackedColor& next_;
    } chooser_{next_colour_};
};
