/*
 * Exercises the rules that turn a typed tool name into a file of a library folder. Name and path
 * functions give their verdict silently, while CheckToolFileName also talks to the user: a message
 * for a bad name and a question before a file is replaced. The fixture gives each test a temporary
 * folder and records the message boxes, with the answers queued beforehand.
 */
#include "press_brake_tools/tool_file_names.h"

#include "platform/services/messages.h"
#include "unique_temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ToolFileNames : public ::testing::Test {
protected:
    ToolFileNames() : folder_(unique_temp_folder("tool-names")) {}
    ~ToolFileNames() override { std::filesystem::remove_all(folder_); }

    std::string folder_text() const { return folder_.string() + "/"; }

    std::filesystem::path folder_;
    services::ScopedMessageRecorder messages_;
};

TEST_F(ToolFileNames, UnsafeNamesAreRefused)
{
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:d", "a*", "a?", "<a", "a>", "a|b", ".hidden", "trailing.",
                             " lead", "trail ", "tab\there", "bell\a"})
        EXPECT_FALSE(press_brake_tools::is_safe_tool_name(name)) << name;
    for (const char* name : {"P", "a.b", "V 30", "die-01"})
        EXPECT_TRUE(press_brake_tools::is_safe_tool_name(name)) << name;
    // Only the last extension is dropped, so dots inside a tool name survive. A name made of a
    // leading dot and one word has no extension to drop, as in std::filesystem.
    EXPECT_EQ(press_brake_tools::tool_name_of_file("a.b.lower"), "a.b");
    EXPECT_EQ(press_brake_tools::tool_name_of_file(".lower"), ".lower");
    // The empty path stands for a refusal, so a caller has to test for it before using the result.
    EXPECT_EQ(press_brake_tools::child_of_library(folder_, ".."), std::filesystem::path());
    EXPECT_EQ(press_brake_tools::child_of_library(folder_, "a/b"), std::filesystem::path());
    EXPECT_EQ(press_brake_tools::child_of_library(folder_, "x"), folder_ / "x");
    // The path x/../.. climbs to the parent of folder_, although its text still begins with
    // folder_. The folder does not count as lying inside itself either.
    EXPECT_FALSE(press_brake_tools::lies_inside(folder_ / "x" / ".." / "..", folder_));
    EXPECT_FALSE(press_brake_tools::lies_inside(folder_, folder_));
}

TEST_F(ToolFileNames, TheCheckRefusesBadNamesAndAsksBeforeReplacingOnlyAnExactName)
{
    EXPECT_FALSE(press_brake_tools::CheckToolFileName("", folder_text(), ".upper"));
    EXPECT_FALSE(press_brake_tools::CheckToolFileName("a/b", folder_text(), ".upper"));
    EXPECT_FALSE(press_brake_tools::CheckToolFileName("..", folder_text(), ".upper"));
    ASSERT_EQ(messages_->message_box_count(), 3u);
    for (const auto& box : messages_->message_boxes())
        EXPECT_EQ(box.text, "Invalid file name !");
    messages_->clear();
    // An empty folder path refuses without a word; a folder without tools asks nothing.
    EXPECT_FALSE(press_brake_tools::CheckToolFileName("P", "", ".upper"));
    EXPECT_TRUE(press_brake_tools::CheckToolFileName("P", folder_text(), ".upper"));
    EXPECT_EQ(messages_->message_box_count(), 0u);

    // Each temporary stream closes at the end of its statement, so both files are on disk before
    // the check looks. Neither call below asks: p differs from P.upper in case, and Q exists only
    // with the other extension.
    std::ofstream(folder_ / "P.upper") << "old";
    std::ofstream(folder_ / "Q.lower") << "old";
    EXPECT_TRUE(press_brake_tools::CheckToolFileName("p", folder_text(), ".upper"));
    EXPECT_TRUE(press_brake_tools::CheckToolFileName("Q", folder_text(), ".upper"));
    EXPECT_EQ(messages_->message_box_count(), 0u);
    // The answer has to be queued before the call that asks. Cancel makes the check return false,
    // ok makes it return true.
    messages_->queue_answer(services::MessageResult::cancel);
    EXPECT_FALSE(press_brake_tools::CheckToolFileName("P", folder_text(), ".upper"));
    messages_->queue_answer(services::MessageResult::ok);
    EXPECT_TRUE(press_brake_tools::CheckToolFileName("P", folder_text(), ".upper"));
    ASSERT_EQ(messages_->message_box_count(), 2u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "File exists, do you want to replace the old file");
    EXPECT_EQ(messages_->message_boxes()[0].buttons, services::MessageButtons::ok_cancel);
    EXPECT_EQ(messages_->message_boxes()[0].icon, services::MessageIcon::question);
}

}  // namespace
