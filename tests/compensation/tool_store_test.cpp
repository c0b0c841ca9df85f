/*
 * Checks the text store of tool entries, in which a header line opens an entry and the lines up to
 * the next header belong to it. Reads can take the file from the program folder, while changes are
 * written to the user folder and leave the program's copy alone. An entry is replaced in two
 * steps: the file is split around it, then written again from the two halves with the new lines
 * between them.
 */
#include "compensation/tool_store.h"
#include "compensation_test_support.h"

namespace {

using Lines = std::vector<std::string>;

class ToolStore : public CompensationTest {
protected:
    const std::string three_entries = "[$TOOL$A$TOOL$]\r\na1\r\n"
                                      "[$TOOL$B$TOOL$]\r\nb1\r\nb2\r\n"
                                      "[$TOOL$C$TOOL$]\r\nc1\r\n";
};

TEST_F(ToolStore, ReadingFromAMissingStoreCreatesItEmpty)
{
    // The old content shows that a failed read clears the caller's list.
    Lines lines{"stale"};
    EXPECT_FALSE(compensation::read_tool_entry("tool_store.txt", "A", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(std::filesystem::exists(user_file("tool_store.txt")));
    EXPECT_EQ(read_bytes(user_file("tool_store.txt")), "");
}

TEST_F(ToolStore, ReadsOneEntry)
{
    write_bytes(program_file("tool_store.txt"), three_entries);
    Lines lines;
    ASSERT_TRUE(compensation::read_tool_entry("tool_store.txt", "B", lines));
    // The header comes back as the first line, and line ends are stripped.
    EXPECT_EQ(lines, (Lines{"[$TOOL$B$TOOL$]", "b1", "b2"}));
    // Entry names are case-sensitive.
    EXPECT_FALSE(compensation::read_tool_entry("tool_store.txt", "b", lines));
}

TEST_F(ToolStore, ReplacingTheMiddleEntryKeepsTheOthersInOrder)
{
    write_bytes(program_file("tool_store.txt"), three_entries);
    Lines before, after;
    // The lines of B itself go to neither list, so the caller has to supply the whole entry,
    // header included, when writing.
    compensation::split_tool_file("tool_store.txt", "B", before, after);
    EXPECT_EQ(before, (Lines{"[$TOOL$A$TOOL$]", "a1"}));
    EXPECT_EQ(after, (Lines{"[$TOOL$C$TOOL$]", "c1"}));
    ASSERT_TRUE(compensation::write_tool_file("tool_store.txt", {"[$TOOL$B$TOOL$]", "new"}, before, after));
    EXPECT_EQ(read_bytes(user_file("tool_store.txt")),
              "[$TOOL$A$TOOL$]\r\na1\r\n[$TOOL$B$TOOL$]\r\nnew\r\n[$TOOL$C$TOOL$]\r\nc1\r\n");
    EXPECT_EQ(read_bytes(program_file("tool_store.txt")), three_entries);
    // No rewrite file is left behind, in either folder.
    for (const auto& folder : {folders_.user_folder(), folders_.program_folder()}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), "tool_store.txt");
    }
}

TEST_F(ToolStore, AppendingAddsAtTheEnd)
{
    // This file ends its lines with a bare line feed, and the appended lines follow that style.
    write_bytes(user_file("tool_store.txt"), "[$TOOL$A$TOOL$]\na1\n");
    ASSERT_TRUE(compensation::append_tool_lines("tool_store.txt", {"[$TOOL$Z$TOOL$]", "z1"}));
    EXPECT_EQ(read_bytes(user_file("tool_store.txt")), "[$TOOL$A$TOOL$]\na1\n[$TOOL$Z$TOOL$]\nz1\n");
    // Unlike a read, an append to a missing store fails.
    EXPECT_FALSE(compensation::append_tool_lines("missing.txt", {"x"}));
}

TEST_F(ToolStore, RemovingFromTheInnerRadiusListTakesExactlyFiveLines)
{
    const std::string list = "\t$$<V12>$$\r\n1\r\n2\r\n3\r\n4\r\n\t$$<V16>$$\r\n5\r\n6\r\n7\r\n8\r\n";
    write_bytes(program_file("lower_tool_innerRadius_old.txt"), list);
    // Removing a name that isn't listed counts as success and makes no user copy.
    ASSERT_TRUE(compensation::remove_inner_radius_entry("V99"));
    EXPECT_FALSE(std::filesystem::exists(user_file("lower_tool_innerRadius_old.txt")));
    // An entry is its header plus four values, so V16 becomes the first line of the result.
    ASSERT_TRUE(compensation::remove_inner_radius_entry("V12"));
    EXPECT_EQ(read_bytes(user_file("lower_tool_innerRadius_old.txt")), "\t$$<V16>$$\r\n5\r\n6\r\n7\r\n8\r\n");
    EXPECT_EQ(read_bytes(program_file("lower_tool_innerRadius_old.txt")), list);
}

TEST_F(ToolStore, NamesThatLeaveTheDataFolderAreRefused)
{
    Lines lines;
    EXPECT_FALSE(compensation::read_tool_entry("../escape.txt", "A", lines));
    // The parent-folder step in the name is refused for writing as well as reading.
    EXPECT_FALSE(compensation::write_tool_file("../escape.txt", {"x"}, {}, {}));
}

}  // namespace
