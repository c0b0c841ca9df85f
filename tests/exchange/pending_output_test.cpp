/*
 * Checks an output file that is first written under a temporary name and takes its real name on
 * commit. Constructing the object reserves the temporary file, the caller writes to temp_path, and
 * commit moves the result into place; destruction without a commit removes it. The tests look at
 * the folder's listing after each path, so they also catch stray files. Failures are reported
 * through the return value and error, and the older output has to survive them.
 */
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
        // Being in the target's own folder keeps the temporary file on the same file system, where
        // a rename is enough to put it in place.
        EXPECT_EQ(std::filesystem::path(output.temp_path()).parent_path(), folder.path());
        write_text(output.temp_path(), "content");
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_TRUE(output.commit()) << output.error();
    }
    EXPECT_EQ(read_text(target), "content");
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"out.sat"});
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // Only the owner's bits are checked, because those for group and others may depend on the
    // umask.
    EXPECT_NE(info.st_mode & S_IRUSR, 0u);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST(PendingOutput, LeavesNothingBehindWhenNotCommitted)
{
    TestFolder folder;
    {
        // The scope ends without a commit, as when a translation fails halfway.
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
        // Nothing is written to the temporary file, so commit finds it empty and must refuse
        // before it touches the older file.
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
    // Commit stays callable without a reservation and simply fails.
    EXPECT_FALSE(output.commit());
}

// A run that was killed leaves its temporary file; the next run for the
// same output removes it, and nothing else: not the file of a run still at
// work, not other outputs' files, not names that only look alike.
TEST(PendingOutput, RemovesWhatAKilledRunForTheSameOutputLeft)
{
    TestFolder folder;
    const std::string abandoned = ".out.step.kvx_trans-a1B2c3.tmp";
    // Each name differs from the abandoned one in a single point: five characters in place of six,
    // another suffix, another output, no leading dot.
    const std::vector<std::string> kept{".out.step.kvx_trans-a1B2c.tmp", ".out.step.kvx_trans-a1B2c3.sat",
                                        ".other.step.kvx_trans-a1B2c3.tmp", "out.step.kvx_trans-a1B2c3.tmp"};
    write_text(folder.file(abandoned), "half a file");
    for (const std::string& name : kept)
        write_text(folder.file(name), "not ours");
    PendingOutput running(folder.file("out.step"));
    ASSERT_TRUE(running.reserved()) << running.error();
    EXPECT_FALSE(std::filesystem::exists(folder.file(abandoned)));
    {
        // A second object for the same output while the first is alive: its clean-up must not take
        // the file of the first.
        PendingOutput next(folder.file("out.step"));
        ASSERT_TRUE(next.reserved()) << next.error();
        EXPECT_TRUE(std::filesystem::exists(running.temp_path())) << "a run at work keeps its file";
    }
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    // An rfind that starts at position 0 tests for a prefix. It ties the names written by hand
    // above to those really in use; were the scheme to change, the test would otherwise check the
    // wrong names.
    EXPECT_EQ(std::filesystem::path(running.temp_path()).filename().string().rfind(".out.step.kvx_trans-", 0), 0u);
}

}  // namespace
