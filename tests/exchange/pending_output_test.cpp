#include "exchange/translator/pending_output.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using exchange_testing::read_text;
using exchange_testing::TestFolder;
using exchange_testing::write_text;

TEST(PendingOutput, AppearsUnderItsNameOnlyOnCommit)
{
    TestFolder folder;
    const std::string target = folder.file("out.sat");
    {
        PendingOutput output(target);
        ASSERT_TRUE(output.reserved()) << output.error();
        EXPECT_EQ(std::filesystem::path(output.temp_path()).parent_path(), folder.path());
        write_text(output.temp_path(), "content");
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_TRUE(output.commit()) << output.error();
    }
    EXPECT_EQ(read_text(target), "content");
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"out.sat"});
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IRUSR, 0u);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST(PendingOutput, LeavesNothingBehindWhenNotCommitted)
{
    TestFolder folder;
    {
        PendingOutput output(folder.file("out.step"));
        write_text(output.temp_path(), "half a file");
    }
    EXPECT_TRUE(folder.listing().empty());
}

TEST(PendingOutput, RefusesAnEmptyResultAndKeepsTheOlderFile)
{
    TestFolder folder;
    const std::string target = folder.file("out.igs");
    write_text(target, "older");
    {
        PendingOutput output(target);
        EXPECT_FALSE(output.commit());
        EXPECT_NE(output.error().find("empty"), std::string::npos);
    }
    EXPECT_EQ(read_text(target), "older");
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"out.igs"});
}

TEST(PendingOutput, SaysWhenTheFolderIsMissing)
{
    TestFolder folder;
    PendingOutput output(folder.file("no/such/folder/out.sat"));
    EXPECT_FALSE(output.reserved());
    EXPECT_NE(output.error().find("cannot create"), std::string::npos);
    EXPECT_FALSE(output.commit());
}

}  // namespace
