/*
 * Checks a library of punch tools as text, as a file and as the place where features find their
 * caches. Text read in becomes tools that are sorted and merged with equal ones, and library_text
 * writes back those not marked NotInLibrary. Hidden tools stay in tools() and keep serving caches.
 * The tests that touch the disk create a ScopedTestFolders before the library reads or writes, and
 * keep it alive until their last check.
 */
#include "punch/punch_tool_library.h"

#include "ordinary_user.h"
#include "platform/services/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using punch::punch_tool;
using punch::punch_tool_library;
using punch::PunchToolKind;

// Binary mode keeps the carriage returns, so files can be compared byte for byte. A file that
// cannot be opened gives an empty string, which fails against any non-empty expectation.
std::string punch_library_file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Names in the library's own order. Hidden tools are included, because tools() holds them too.
std::vector<std::string> punch_library_names(const punch_tool_library& library)
{
    std::vector<std::string> names;
    for (const punch_tool* tool : library.tools())
        names.push_back(tool->get_Name());
    return names;
}

// One line of every kind, as the program writes them, in sorted order.
const std::string every_kind_library =
    "0 5.0000000000000000 small\r\n"
    "0 10.0000000000000000 M10\r\n"
    "1 10.0000000000000000 4.0000000000000000 slot\r\n"
    "2 10.0000000000000000 5.0000000000000000 \r\n"
    "3 20.0000000000000000 6 1 hex in\r\n"
    "4 12.0000000000000000 2.0000000000000000 45.0000000000000000 4.0000000000000000 dimple\r\n"
    "8 20.0000000000000000 3.0000000000000000 ball\r\n"
    "9 8.0000000000000000 anchor\r\n"
    "5 10.0000000000000000 4.0000000000000000 1.0000000000000000 dimple obround\r\n"
    "6 30.0000000000000000 10.0000000000000000 2.0000000000000000 louver one\r\n"
    "7 30.0000000000000000 10.0000000000000000 20.0000000000000000 2.0000000000000000 louver two\r\n"
    "10 20.0000000000000000 10.0000000000000000 90.0000000000000000 countersink\r\n";

// The round trip is exact only because the text is already in the library's order and has no two
// equal tools; otherwise sorting or merging would change it.
TEST(PunchToolLibrary, AProgramWrittenLibraryOfEveryKindReadsAndWritesBackByteForByte)
{
    punch_tool_library library;
    EXPECT_EQ(library.read_library_text(every_kind_library), 12);
    EXPECT_EQ(library.tools().size(), 12u);
    EXPECT_EQ(library.library_text(), every_kind_library);
}

TEST(PunchToolLibrary, AShuffledLibraryComesOutSorted)
{
    // The lines end in a bare newline and the last one has no line end at all; the reader accepts
    // both, while the writer uses carriage return and newline.
    const std::string shuffled =
        "10 20.0000000000000000 10.0000000000000000 90.0000000000000000 countersink\n"
        "9 8.0000000000000000 anchor\n"
        "0 10.0000000000000000 M10\n"
        "7 30.0000000000000000 10.0000000000000000 20.0000000000000000 2.0000000000000000 louver two\n"
        "3 20.0000000000000000 6 1 hex in\n"
        "6 30.0000000000000000 10.0000000000000000 2.0000000000000000 louver one\n"
        "2 10.0000000000000000 5.0000000000000000 \n"
        "4 12.0000000000000000 2.0000000000000000 45.0000000000000000 4.0000000000000000 dimple\n"
        "5 10.0000000000000000 4.0000000000000000 1.0000000000000000 dimple obround\n"
        "0 5.0000000000000000 small\n"
        "8 20.0000000000000000 3.0000000000000000 ball\n"
        "1 10.0000000000000000 4.0000000000000000 slot";
    punch_tool_library library;
    library.read_library_text(shuffled);
    // Group 4 keeps its kinds in reading order (anchorage, dimple, ball);
    // group 6 likewise (louver 1 before dimple obround).
    EXPECT_EQ(punch_library_names(library),
              (std::vector<std::string>{"small", "M10", "slot", "", "hex in", "anchor", "dimple", "ball", "louver one",
                                        "dimple obround", "louver two", "countersink"}));
    // Kinds that share a group keep their reading order, so reading the sorted output again must
    // not move anything.
    punch_tool_library again;
    again.read_library_text(library.library_text());
    EXPECT_EQ(again.library_text(), library.library_text());
}

// Kind codes 11 and -1 lie outside the known kinds, and "nan" is refused as a size. The other
// lines are taken, with out-of-range values clamped.
TEST(PunchToolLibrary, BadLinesAreSkippedAndEqualLinesMerge)
{
    const std::string text = "11 10 eleven\n"
                             "-1 10 minus\n"
                             "0 nan refused\n"
                             "0 10 first\n"
                             "0 10 second\n"
                             "3 10 1000 1 many\n"
                             "\n";
    punch_tool_library library;
    // Four lines count as read: "first", "second", "many" and the empty one. "second" counts
    // although it adds no tool, hence the three tools below.
    EXPECT_EQ(library.read_library_text(text), 4);
    const std::vector<punch_tool*> tools = library.tools();
    ASSERT_EQ(tools.size(), 3u);
    // The empty line is a circular tool at the smallest diameter.
    EXPECT_EQ(tools[0]->value(0), 0.0001);
    // When equal lines merge, the name read first stays.
    EXPECT_EQ(tools[1]->get_Name(), "first");
    // The 1000 edges of the line are clamped to 24, and the clamped number is what gets written
    // back.
    EXPECT_EQ(tools[2]->value(punch::member::number_of_edges), 24.0);
    EXPECT_EQ(library.library_text(), "0 0.0001000000000000 \r\n"
                                      "0 10.0000000000000000 first\r\n"
                                      "3 10.0000000000000000 24 1 many\r\n");
}

// Marking the tools hidden and then reading is how a reload works: a line equal to a hidden tool
// shows that same tool again, and a tool that has no line stays hidden, so the caches that
// features use survive.
TEST(PunchToolLibrary, AReloadShowsListedToolsAgainAndKeepsTheirNamesAndCaches)
{
    punch_tool_library library;
    library.read_library_text("0 10 M10\n0 12 M12\n");
    // Puts a cache on the tool of diameter 10 before the reload, so that its survival can be
    // checked by address.
    punch::punch_cache* cache = library.find_Cache(PunchToolKind::circular, std::vector{10.0}, 2.0);
    ASSERT_NE(cache, nullptr);
    library.mark_all_NotInLibrary();
    library.read_library_text("0 10 renamed\n");
    const std::vector<punch_tool*> tools = library.tools();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->get_Name(), "M10");
    EXPECT_FALSE(tools[0]->is_NotInLibrary());
    EXPECT_TRUE(tools[1]->is_NotInLibrary());
    // The last argument is 3 instead of 2, and still the same cache comes back for this circular
    // tool.
    EXPECT_EQ(library.find_Cache(PunchToolKind::circular, std::vector{10.0}, 3.0), cache);
    EXPECT_EQ(library.library_text(), "0 10.0000000000000000 M10\r\n");
}

TEST(PunchToolLibrary, AFeatureWithoutAToolGetsAHiddenOneThatASecondFeatureShares)
{
    punch_tool_library library;
    // The library is empty, so the lookup itself adds the tool. It is marked hidden and therefore
    // never reaches the written text.
    punch::punch_cache* first = library.find_Cache(PunchToolKind::anchorage, std::vector{8.0}, 1.0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(library.tools().size(), 1u);
    EXPECT_TRUE(library.tools()[0]->is_NotInLibrary());
    EXPECT_EQ(library.find_Cache(PunchToolKind::anchorage, std::vector{8.0}, 1.0), first);
    EXPECT_EQ(library.library_text(), "");
    // A zero first size makes no tool.
    EXPECT_EQ(library.find_Cache(PunchToolKind::circular, std::vector{0.0}, 1.0), nullptr);
}

TEST(PunchToolLibrary, TheFileOfTheUnitSystemIsReadFromTheUserCopyFirstAndWrittenAtomically)
{
    services::ScopedTestFolders folders;
    EXPECT_EQ(punch::punch_tool_library_file_name(1), "tools/PunchTools_mm.txt");
    EXPECT_EQ(punch::punch_tool_library_file_name(0), "tools/PunchTools_in.txt");
    std::filesystem::create_directories(folders.program_folder() / "tools");
    std::ofstream(folders.program_folder() / "tools/PunchTools_mm.txt", std::ios::binary) << every_kind_library;

    punch_tool_library library;
    // No user copy has been written yet, so the program folder's file supplies the tools.
    ASSERT_TRUE(library.read_punch_tool_library());
    // Writing goes to the user folder. The test made a tools folder only under the program folder.
    ASSERT_TRUE(library.write_punch_tool_library().ok());
    const std::filesystem::path user_file = folders.user_folder() / "tools/PunchTools_mm.txt";
    EXPECT_EQ(punch_library_file_bytes(user_file), every_kind_library);

    // Replaces the user copy with a single tool. The program folder still has all twelve, so
    // getting one name back shows that the user copy is read alone, not merged.
    std::ofstream(user_file, std::ios::binary) << "0 3 user copy\r\n";
    punch_tool_library from_user;
    ASSERT_TRUE(from_user.read_punch_tool_library());
    EXPECT_EQ(punch_library_names(from_user), std::vector<std::string>{"user copy"});
}

TEST(PunchToolLibrary, AnUnwritableFolderKeepsTheOldFileAndReportsWhy)
{
    services::ScopedTestFolders folders;
    const std::filesystem::path tools_folder = folders.user_folder() / "tools";
    std::filesystem::create_directories(tools_folder);
    const std::filesystem::path user_file = tools_folder / "PunchTools_mm.txt";
    std::ofstream(user_file, std::ios::binary) << "0 10.0000000000000000 old\r\n";

    punch_tool_library library;
    // Differs from the file on disk, so a write that got through would be visible in the bytes.
    library.read_library_text("0 20 new\n");
    namespace fs = std::filesystem;
    const fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
    // The ordinary user must reach the folder, so that only the folder's own
    // permission stops the write.
    fs::permissions(folders.user_folder().parent_path(), open_to_all);
    fs::permissions(folders.user_folder(), open_to_all);
    // Read and execute without write: files in the folder can be opened, but none can be created,
    // renamed or removed there.
    fs::permissions(tools_folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permission bits do not stop a superuser, so the write runs as an ordinary user. The lambda
    // turns the result into text, either the failure message or "written".
    const std::string said = test_support::answer_as_ordinary_user([&] {
        const services::Result written = library.write_punch_tool_library();
        return written.failed() ? written.message() : std::string("written");
    });
    // Write permission is restored before the checks, so that the folder can be cleaned up
    // whatever they find.
    fs::permissions(tools_folder, fs::perms::owner_all);
    EXPECT_NE(said, "written");
    EXPECT_NE(said.find("PunchTools_mm.txt"), std::string::npos) << said;
    // The old bytes are complete, so the failed write neither emptied nor shortened the file.
    EXPECT_EQ(punch_library_file_bytes(user_file), "0 10.0000000000000000 old\r\n");
}

}  // namespace
