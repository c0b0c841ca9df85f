/*
 * Tests the steps of the program's start as plain functions, without an application object or a
 * window. The command line tests pass argument lists and compare what is read from them. The
 * first-run test writes to a scoped settings profile, and the DXF tests work on small text files
 * in a temporary folder. The question to the user is handed in as a function, so each test fixes
 * the answer beforehand.
 */
#include "unique_temp_folder.h"
#include "shell/frame/startup_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/services/settings_profile.h"

namespace {

using services::MessageResult;

TEST(PartnerStart, UserNameIsCheckedBeforeItIsKept)
{
    struct Case {
        std::vector<std::string> arguments;
        bool valid;
        std::optional<std::string> user;
    };
    // The name is looked at only after the partner switch, in either letter case; the switch alone
    // is valid and gives no user. Once a second argument follows, it must be /USER= with a name
    // that is not empty and holds no quotes, line breaks or control characters. In the last row a
    // file comes first, so its /USER is ignored.
    const Case cases[] = {
        {{}, true, std::nullopt},
        {{"/drevanta"}, true, std::nullopt},
        {{"/DREVANTA", "/user=Anna Berg"}, true, "Anna Berg"},
        {{"/DREVANTA", "/USER="}, false, std::nullopt},
        {{"/DREVANTA", "/NAME=Anna"}, false, std::nullopt},
        {{"/DREVANTA", "/USER=An\"na"}, false, std::nullopt},
        {{"/DREVANTA", "/USER=An'na"}, false, std::nullopt},
        {{"/DREVANTA", "/USER=Anna\nrm"}, false, std::nullopt},
        {{"/DREVANTA", std::string("/USER=An\x01na")}, false, std::nullopt},
        {{"part.krv", "/USER=x"}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Labels a failure with the second argument; shorter rows get an empty label.
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : "");
        const shell::PartnerStart start = shell::parse_partner_start(c.arguments);
        EXPECT_EQ(start.valid, c.valid);
        EXPECT_EQ(start.user, c.user);
    }
    // The switch counts here after a file; given as the sole argument it is not such a start.
    EXPECT_TRUE(shell::is_autocad_start({"x.krv", "/autocad"}));
    EXPECT_FALSE(shell::is_autocad_start({"/AutoCAD"}));
}

TEST(CommandLine, FilesAreTheArgumentsButTheSwitches)
{
    // A leading slash does not make a switch, since full paths begin with one too: /home/a/Box.krv
    // is kept and -x is dropped. The files keep their order.
    EXPECT_EQ(shell::files_to_open({"/home/a/Box.krv", "-x", "b.sat"}),
              (std::vector<std::string>{"/home/a/Box.krv", "b.sat"}));
    EXPECT_EQ(shell::files_to_open({"/DREVANTA", "/USER=anna", "/p/c.krv"}), (std::vector<std::string>{"/p/c.krv"}));
    EXPECT_EQ(shell::files_to_open({"/p/d.krv", "/AutoCAD"}), (std::vector<std::string>{"/p/d.krv"}));
}

TEST(FirstRun, KFactorFileAndFirstRunFlag)
{
    services::ScopedTestProfile profile;
    services::SettingsProfile& settings = services::SettingsProfile::current();
    shell::apply_first_run_defaults("/opt/korvane");
    EXPECT_EQ(settings.get_string("OptionsCompensation", "m_strKFactorFileName", ""), "/opt/korvane/Standard.kkf");
    EXPECT_EQ(settings.get_int("Setup", "FirstRun", 1), 0);
    // Clears the entry so that a second write of the default would show; it stays cleared because
    // FirstRun is already 0.
    settings.set_string("OptionsCompensation", "m_strKFactorFileName", "");
    shell::apply_first_run_defaults("/opt/korvane");  // not the first run any more
    EXPECT_EQ(settings.get_string("OptionsCompensation", "m_strKFactorFileName", ""), "");
}

// Gives each test an empty folder and helpers to write, read and look for settings files in it.
class DxfSettings : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_dxf_settings_test");
    void SetUp() override
    {
        // Removes what a run that ended before TearDown may have left behind.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void put(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    // A file that does not exist also reads as empty text, so use has() to tell whether it is
    // there.
    std::string text(const std::string& name) const
    {
        std::ifstream in(folder_ / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool has(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    // Each file gets its own text, so a test can tell by content which file ended up under which
    // name.
    void put_all()
    {
        put("dxfset_mm.txt", "mm current");
        put("dxfset_in.txt", "in current");
        put("dxfset_mm_temp.txt", "mm new");
        put("dxfset_in_temp.txt", "in new");
    }
};

MessageResult answer_yes(std::string_view) { return MessageResult::yes; }
MessageResult answer_no(std::string_view) { return MessageResult::no; }
MessageResult answer_cancel(std::string_view) { return MessageResult::cancel; }
// For cases that must not ask: the failure is recorded but the function goes on, so it still has
// to return an answer.
MessageResult never_asked(std::string_view)
{
    ADD_FAILURE() << "asked";
    return MessageResult::cancel;
}

TEST_F(DxfSettings, AnswersDecideWhichSetIsCurrent)
{
    put_all();
    // Cancel counts as success and moves nothing, so the next call finds the same four files.
    EXPECT_TRUE(shell::take_new_dxf_settings(folder_, answer_cancel));
    EXPECT_EQ(text("dxfset_mm.txt"), "mm current");
    EXPECT_TRUE(has("dxfset_mm_temp.txt"));
    // Yes moves the current files to the _old names and the _temp files into their place.
    EXPECT_TRUE(shell::take_new_dxf_settings(folder_, answer_yes));
    EXPECT_EQ(text("dxfset_mm.txt"), "mm new");
    EXPECT_EQ(text("dxfset_in.txt"), "in new");
    EXPECT_EQ(text("dxfset_mm_old.txt"), "mm current");
    EXPECT_EQ(text("dxfset_in_old.txt"), "in current");
    EXPECT_FALSE(has("dxfset_mm_temp.txt"));
    // The Yes above used up the _temp files, so new ones are needed before No can be tried.
    put("dxfset_mm_temp.txt", "mm newer");
    put("dxfset_in_temp.txt", "in newer");
    EXPECT_TRUE(shell::take_new_dxf_settings(folder_, answer_no));
    // No keeps the current set and removes the offered one, so "mm newer" is dropped.
    EXPECT_EQ(text("dxfset_mm.txt"), "mm new");
    EXPECT_FALSE(has("dxfset_in_temp.txt"));
}

TEST_F(DxfSettings, NewFilesWithoutCurrentOnesAreTakenWithoutAQuestion)
{
    put("dxfset_mm_temp.txt", "mm new");
    put("dxfset_in_temp.txt", "in new");
    EXPECT_TRUE(shell::take_new_dxf_settings(folder_, never_asked));
    EXPECT_EQ(text("dxfset_in.txt"), "in new");
}

// A step that fails (here: the old copy cannot take its name) leaves the
// current and the new set where they were.
TEST_F(DxfSettings, FailureLosesNoSet)
{
    put_all();
    // The inner folder keeps the one in the way from being empty, so it cannot simply be replaced
    // by a file.
    std::filesystem::create_directories(folder_ / "dxfset_in_old.txt" / "blocked");
    EXPECT_FALSE(shell::take_new_dxf_settings(folder_, answer_yes));
    // Nothing blocks the mm files themselves; they are checked too because both units must change
    // together or not at all.
    EXPECT_EQ(text("dxfset_mm.txt"), "mm current");
    EXPECT_EQ(text("dxfset_in.txt"), "in current");
    EXPECT_EQ(text("dxfset_mm_temp.txt"), "mm new");
    EXPECT_EQ(text("dxfset_in_temp.txt"), "in new");
}

}  // namespace
