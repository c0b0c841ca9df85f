/*
 * Drives SendToWelvarn through its refusals and one real start. The fixture lays out a small
 * installation in a temporary folder: profile values that point to the setup folder, and a shell
 * script in the program's place. The first test adds these pieces step by step, so that successive
 * calls get further through the checks, and passes its own starters so that no process runs. The
 * second test uses the default starter and compares the arguments that the script wrote to a file.
 */
#include "event_waits.h"
#include "unique_temp_folder.h"
#include "shell/output/view_export_handover.h"
#include "output_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>

#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

using namespace shell;

namespace {

class PartnerHandover : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_partner_handover_test");
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    // Built from folder_, so it must stay declared after it. This is only a path until
    // write_program creates the file.
    std::filesystem::path program_ = folder_ / "Ondrix 7" / "programs" / "welvarn.exe";

    void SetUp() override
    {
        std::filesystem::remove_all(folder_);
        // Only the program's folder is made, which lets a test have the profile values without the
        // program.
        std::filesystem::create_directories(program_.parent_path());
        // The name is kept outside the fixture, so it is reset before and after each test to keep
        // one test's name from reaching another.
        services::set_partner_user_name("");
    }
    void TearDown() override
    {
        services::set_partner_user_name("");
        std::filesystem::remove_all(folder_);
    }
    void write_partner_values()
    {
        auto& profile = services::SettingsProfile::current();
        // The lookup takes two steps: CurrentVersion gives 7.2, and the section ending in \7.2
        // gives the setup folder. The programs folder and welvarn.exe are then added to it.
        profile.set_string(partner_section, "CurrentVersion", "7.2");
        profile.set_string(std::string(partner_section) + "\\7.2", "SetupPath", (folder_ / "Ondrix 7").string());
    }
    // A stand-in partner program that writes each argument it gets on a line.
    void write_program()
    {
        // The script writes to a .tmp file and renames it, so arguments.txt appears only when it
        // is complete; the test that waits for the file could otherwise read half of it.
        std::ofstream(program_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                       (folder_ / "arguments.txt").string() + ".tmp\"\nmv \"" +
                                       (folder_ / "arguments.txt").string() + ".tmp\" \"" +
                                       (folder_ / "arguments.txt").string() + "\"\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }
    std::string last_message() const
    {
        // The method is const but the recorder is reached through a non-const access, hence the
        // cast. With no box recorded the result is an empty string, as back() on an empty list is
        // undefined.
        const auto boxes = const_cast<services::ScopedMessageRecorder&>(messages_)->message_boxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
};

TEST_F(PartnerHandover, RefusalsAndTheirMessages)
{
    int starts = 0;
    // The comma expression counts the call and then reports success, so a refusal that came too
    // late would show up in starts.
    const ProcessStarter count_starts = [&](const PartnerStartRequest&) { return ++starts, true; };

    EXPECT_EQ(SendToWelvarn("", count_starts), HandoverResult::no_file);
    EXPECT_EQ(last_message(), "No file to open.");

    // Not installed: silently nothing.
    EXPECT_EQ(SendToWelvarn("/tmp/KvpToDv.dxf", count_starts), HandoverResult::not_installed);
    // The one box is still the one from the empty path above, as the recorder is not cleared in
    // between.
    EXPECT_EQ(messages_->message_box_count(), 1u);

    write_partner_values();  // the values, but no program in the folder
    EXPECT_EQ(SendToWelvarn("/tmp/KvpToDv.dxf", count_starts), HandoverResult::program_missing);
    EXPECT_NE(last_message().find("Unable to create process \"Welvarn\""), std::string::npos);
    EXPECT_NE(last_message().find("welvarn.exe does not exist"), std::string::npos);

    write_program();
    // Quotes of both kinds and control characters, among them newline, tab and delete, are each
    // enough to refuse a name.
    const char* unsafe_names[] = {"Anna\"", "Anna'", "An\nna", "Anna\t", "\x7f"};
    for (const char* name : unsafe_names) {
        services::set_partner_user_name(name);
        EXPECT_EQ(SendToWelvarn("/tmp/KvpToDv.dxf", count_starts), HandoverResult::unsafe_user_name) << name;
    }
    EXPECT_EQ(starts, 0);

    services::set_partner_user_name("Anna");
    // All checks pass here and the starter itself fails, so the message carries no reason after
    // the program's name.
    EXPECT_EQ(SendToWelvarn("/tmp/KvpToDv.dxf", [](const PartnerStartRequest&) { return false; }),
              HandoverResult::start_failed);
    EXPECT_EQ(last_message(), "Unable to create process \"Welvarn\"");
}

TEST_F(PartnerHandover, ProgramGetsEachArgumentWhole)
{
    write_partner_values();
    write_program();
    // Spaces, a semicolon and a dollar sign would split or run commands in a
    // joined command line; as arguments they arrive as they are.
    services::set_partner_user_name("Anna Berg; rm -rf $HOME");
    // Nothing is created at this path; only its text travels, and its folder name has a space to
    // test the splitting.
    const std::string dxf = (folder_ / "Temp dir" / "KvpToDv.dxf").string();
    PartnerStartRequest planned;
    // Planning resolves the program and checks the name without starting anything, so the path can
    // be compared before the real run.
    ASSERT_EQ(plan_partner_start(dxf, services::get_partner_user_name(), planned), HandoverResult::started);
    EXPECT_EQ(planned.program, program_);
    ASSERT_EQ(SendToWelvarn(dxf), HandoverResult::started);
    const std::filesystem::path written = folder_ / "arguments.txt";
    // The call returns without waiting for the script to finish, so events are run until its file
    // appears.
    ASSERT_TRUE(test_support::run_events_until([&] { return std::filesystem::exists(written); }));
    EXPECT_EQ(output_test::read_bytes(written), "/user=Anna Berg; rm -rf $HOME\n/dxf=" + dxf + "\n");
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

}  // namespace
