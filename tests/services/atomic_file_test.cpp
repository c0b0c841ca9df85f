#include "platform/services/atomic_file.h"
#include "platform/services/program_files.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <set>
#include <sys/stat.h>

namespace services {
namespace {

using testing::count_files;
using testing::read_bytes;
using testing::write_bytes;

class AtomicFileTest : public ::testing::Test {
protected:
    ScopedTestFolders folders;
    std::filesystem::path folder() const { return folders.user_folder(); }
};

TEST_F(AtomicFileTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact)
{
    const std::filesystem::path target = folder() / "materials.txt";
    write_bytes(target, "old content\r\n");

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(target));
    ASSERT_TRUE(writer.write("new content, complete\r\n"));
    // The new bytes are all in the temporary file, but it is not yet renamed:
    // this is the state a crash at this point leaves on disk.
    EXPECT_EQ(read_bytes(target), "old content\r\n");
    EXPECT_EQ(read_bytes(writer.temporary_path()), "new content, complete\r\n");
    EXPECT_EQ(writer.temporary_path().parent_path(), folder());

    const std::filesystem::path temporary = writer.temporary_path();
    writer.discard();
    EXPECT_EQ(read_bytes(target), "old content\r\n");
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(count_files(folder()), 1u);
}

TEST_F(AtomicFileTest, CommitReplacesTheFileAndLeavesNoTemporaryBehind)
{
    const std::filesystem::path target = folder() / "settings.dat";
    write_bytes(target, "old");
    ::chmod(target.c_str(), 0640);

    const std::string bytes("line1\r\nline2\n\0binary\xFF", 21);
    std::string error;
    ASSERT_TRUE(write_file_atomically(target, bytes, &error)) << error;
    EXPECT_EQ(read_bytes(target), bytes);
    EXPECT_EQ(count_files(folder()), 1u);

    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhyAndChangesNothing)
{
    std::string error;
    const std::filesystem::path missing = folder() / "missing-folder" / "x.txt";
    EXPECT_FALSE(write_file_atomically(missing, "bytes", &error));
    EXPECT_EQ(error, missing.string() + " cannot be saved: the folder " + (folder() / "missing-folder").string() +
                         " does not exist.");

    // A target that cannot be replaced (a folder that is not empty) fails at the rename.
    const std::filesystem::path blocked = folder() / "blocked";
    write_bytes(blocked / "inside.txt", "keep");
    error.clear();
    EXPECT_FALSE(write_file_atomically(blocked, "bytes", &error));
    EXPECT_EQ(error, blocked.string() + " cannot be saved: a folder of that name is in the way.");
    EXPECT_EQ(read_bytes(blocked / "inside.txt"), "keep");
    EXPECT_EQ(count_files(folder()), 1u) << "the temporary file is removed after a failure";
}

// The system's reasons a save meets, in the words the user reads: the file,
// then why, naming the folder where the folder is the cause.
TEST(CannotSaveMessage, EveryReasonIsToldInPlainWordsWithTheFile)
{
    const std::filesystem::path target = "/parts/bracket.krv";
    const struct {
        int error;
        const char* why;
    } reasons[] = {
        {ENOENT, "the folder /parts does not exist."},
        {ENOTDIR, "a part of /parts is a file, not a folder."},
        {EACCES, "you may not write in the folder /parts."},
        {EPERM, "you may not write in the folder /parts."},
        {EROFS, "the folder /parts is on a disk that can only be read."},
        {ENOSPC, "the disk is full."},
        {EDQUOT, "your share of the disk is used up."},
        {ENAMETOOLONG, "the name is too long."},
        {EISDIR, "a folder of that name is in the way."},
        {EWOULDBLOCK, "another save of it is under way."},
    };
    for (const auto& reason : reasons)
        EXPECT_EQ(cannot_save_message(target, reason.error),
                  std::string("/parts/bracket.krv cannot be saved: ") + reason.why)
            << reason.error;
    // A reason without words of its own: the system's, as a clause.
    std::string system_words = std::strerror(EIO);
    system_words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(system_words[0])));
    EXPECT_EQ(cannot_save_message(target, EIO), "/parts/bracket.krv cannot be saved: " + system_words + ".");
    EXPECT_EQ(cannot_save_message("bracket.krv", ENOENT), "bracket.krv cannot be saved: the folder . does not exist.");
}

TEST_F(AtomicFileTest, UniqueFilesAreCreatedAndKeptUnderDistinctNames)
{
    std::set<std::filesystem::path> names;
    for (int i = 0; i < 20; ++i) {
        const std::optional<std::filesystem::path> file = create_unique_file(folder(), "kvp", ".dxf");
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(*file));
        EXPECT_EQ(file->parent_path(), folder());
        EXPECT_EQ(file->extension(), ".dxf");
        EXPECT_EQ(file->filename().string().rfind("kvp", 0), 0u);
        names.insert(*file);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_FALSE(create_unique_file(folder() / "no-such-folder", "kvp", ".dxf").has_value());
}

// A writer killed before it could clean up leaves its temporary file; the
// next writer of the same target removes it, and nothing else: not the
// temporary file of a writer still at work, not other targets' files, not
// names that only look alike.
TEST_F(AtomicFileTest, TheNextWriteRemovesWhatAKilledWriteOfTheSameTargetLeft)
{
    const std::filesystem::path target = folder() / "Bracket.krv";
    const std::string prefix = partial_file_prefix(target);
    EXPECT_EQ(prefix, ".Bracket.krv.partial-");
    const std::string abandoned = prefix + "a1B2c3";
    const std::vector<std::string> kept{prefix + "a1B2c", prefix + "a1B2c3d", prefix + "a1-2c3",
                                        ".Other.krv.partial-a1B2c3", "Bracket.krv.partial-a1B2c3"};
    write_bytes(folder() / abandoned, "half a model");
    for (const std::string& name : kept)
        write_bytes(folder() / name, "not ours");

    AtomicFileWriter running;
    ASSERT_TRUE(running.open(target)) << running.error();
    EXPECT_FALSE(std::filesystem::exists(folder() / abandoned));
    const std::filesystem::path running_temporary = running.temporary_path();
    EXPECT_EQ(running_temporary.filename().string().rfind(prefix, 0), 0u);

    std::string error;
    ASSERT_TRUE(write_file_atomically(target, "whole model", &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(running_temporary)) << "a writer at work keeps its file";
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder() / name)) << name;
    EXPECT_EQ(read_bytes(target), "whole model");
    running.discard();
    EXPECT_EQ(count_files(folder()), kept.size() + 1) << "the kept files and the target";
}

}  // namespace
}  // namespace services
