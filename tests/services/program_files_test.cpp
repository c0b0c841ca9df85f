/*
 * Checks how stored file names, often with Windows separators, are resolved against two folders:
 * the shipped program folder and the user's own. Reads look in the user folder first and fall back
 * to the program folder, while writes go to the user folder alone. Scoped test folders replace
 * both for the length of a test, so they have to exist before files are laid out or looked up.
 */
#include "platform/services/program_files.h"

#include "test_files.h"

#include <gtest/gtest.h>

namespace services {
namespace {

using testing::read_bytes;
using testing::write_bytes;

TEST(ProgramFilesTest, StoredWindowsPathsMapToPortableOnes)
{
    // The drive and its root are dropped as well, so an absolute Windows path becomes a relative
    // one that can be looked up under either folder.
    const struct {
        const char* stored;
        const char* mapped;
    } cases[] = {
        {"Tools\\x.pun", "Tools/x.pun"},
        {"Standard.kkf", "Standard.kkf"},
        {"Tools/Sub\\y.pun", "Tools/Sub/y.pun"},
        {"C:\\Program Files\\Korvane\\Standard.kkf", "Program Files/Korvane/Standard.kkf"},
        {"Tools\\.\\x.pun", "Tools/x.pun"},
        {"", ""},
    };
    for (const auto& test_case : cases) {
        EXPECT_EQ(map_stored_path(test_case.stored), std::filesystem::path(test_case.mapped)) << test_case.stored;
    }
}

TEST(ProgramFilesTest, ReadingPrefersTheUsersCopy)
{
    const ScopedTestFolders folders;
    write_bytes(folders.program_folder() / "Tools" / "x.pun", "program copy");
    write_bytes(folders.program_folder() / "Standard.kkf", "program only");

    EXPECT_EQ(find_program_file("Tools\\x.pun"), folders.program_folder() / "Tools" / "x.pun");
    EXPECT_EQ(read_program_file("Tools\\x.pun"), "program copy");

    write_bytes(folders.user_folder() / "Tools" / "x.pun", "user copy");
    EXPECT_EQ(find_program_file("Tools\\x.pun"), folders.user_folder() / "Tools" / "x.pun");
    EXPECT_EQ(read_program_file("Tools/x.pun"), "user copy");
    EXPECT_EQ(read_program_file("Standard.kkf"), "program only");

    EXPECT_FALSE(find_program_file("missing.txt").has_value());
    EXPECT_FALSE(read_program_file("missing.txt").has_value());
    EXPECT_FALSE(read_program_file("Tools").has_value()) << "a folder is not a file";
}

TEST(ProgramFilesTest, WritesGoToTheUserFolderWithExactBytes)
{
    const ScopedTestFolders folders;
    write_bytes(folders.program_folder() / "dxfset_mm.txt", "shipped");

    // Mixed control bytes, with no newline after the last one, would show up any text conversion
    // on the way to disk.
    const std::string bytes = "LAYER\r\n0\r\n\x1A";
    std::string error;
    ASSERT_TRUE(write_user_file("Sets\\dxfset_mm.txt", bytes, &error)) << error;
    EXPECT_EQ(read_bytes(folders.user_folder() / "Sets" / "dxfset_mm.txt"), bytes);
    EXPECT_EQ(read_bytes(folders.program_folder() / "dxfset_mm.txt"), "shipped")
        << "the program folder is never written";

    // The same name as the shipped file: the write creates a user copy, which the next read then
    // prefers.
    ASSERT_TRUE(write_user_file("dxfset_mm.txt", "changed"));
    EXPECT_EQ(read_program_file("dxfset_mm.txt"), "changed");
}

TEST(ProgramFilesTest, NamesLeadingOutOfTheFoldersAreRefused)
{
    const ScopedTestFolders folders;
    // A real file is placed just outside the program folder, so that a lookup of "../outside.txt"
    // is refused for where it leads and not because nothing is there.
    write_bytes(folders.program_folder().parent_path() / "outside.txt", "secret");
    for (const char* name : {"..\\outside.txt", "../outside.txt", "Tools/../../outside.txt", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(find_program_file(name).has_value());
        std::string error;
        EXPECT_FALSE(write_user_file(name, "x", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(read_bytes(folders.program_folder().parent_path() / "outside.txt"), "secret");
}

TEST(ProgramFilesTest, TestFoldersReplaceTheRealOnesAndRestoreThem)
{
    // Under the test program's global environment this is already a temporary folder, so the test
    // also covers one scope nested in another.
    const std::filesystem::path real_program = program_data_folder();
    std::filesystem::path inner_user;
    {
        const ScopedTestFolders folders;
        EXPECT_EQ(program_data_folder(), folders.program_folder());
        EXPECT_EQ(user_data_folder(), folders.user_folder());
        EXPECT_NE(folders.program_folder(), folders.user_folder());
        // Copied out because the scope deletes the folder, and the path is still needed to check
        // that it is gone.
        inner_user = folders.user_folder();
    }
    EXPECT_EQ(program_data_folder(), real_program);
    EXPECT_FALSE(std::filesystem::exists(inner_user));
}

}  // namespace
}  // namespace services
