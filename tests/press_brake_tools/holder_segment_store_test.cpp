/*
 * Exercises the segment table kept in tool_store.txt: making the default store, reading one tool's
 * section, writing it back and finding the place for a new length. The fixture gives each test its
 * own folders and lets it set or fetch the whole file as raw bytes. Rows hold their cells as text;
 * a test reads them, edits them and writes them back, then checks that the rest of the file did
 * not move.
 */
#include "press_brake_tools/holder_segment_store.h"

#include "platform/services/program_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class HolderSegmentStore : public ::testing::Test {
protected:
    HolderSegmentStore() : folder_(folders_.user_folder() / "upper tool library metric" / "F")
    {
        std::filesystem::create_directories(folder_);
    }
    std::string store_bytes() const
    {
        std::ifstream in(folder_ / "tool_store.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write_store(const std::string& bytes) const
    {
        std::ofstream(folder_ / "tool_store.txt", std::ios::binary) << bytes;
    }

    // Declared before folder_ because members are initialised in declaration order and folder_ is
    // built from this one's user folder.
    services::ScopedTestFolders folders_;
    std::filesystem::path folder_;
};

TEST_F(HolderSegmentStore, TheDefaultStoreIsWrittenOnlyWhenThereIsNoneAndShownWithoutTrailingZeros)
{
    ASSERT_TRUE(press_brake_tools::create_default_holder_store(folder_, "P", false));
    const std::string expected = "[$TOOL$P$TOOL$]\r\n\t<TYPE>[20.00]<NUM>[0]<HOLM>[]\r\n"
                                 "\t<TYPE>[40.00]<NUM>[0]<HOLM>[]\r\n\t<TYPE>[100.00]<NUM>[0]<HOLM>[*]\r\n";
    EXPECT_EQ(store_bytes(), expected);
    // An existing store counts as success but is left alone: no section Q is added.
    ASSERT_TRUE(press_brake_tools::create_default_holder_store(folder_, "Q", true));
    EXPECT_EQ(store_bytes(), expected);
    // The last argument limits the decimals shown, so the stored 20.00 reads as "20".
    const auto rows = press_brake_tools::read_segment_rows(folder_, "P", 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].length, "20");
    EXPECT_EQ(rows[2].length, "100");
    EXPECT_EQ(rows[2].mark, "*");
    // Section names are matched with case, so "p" does not find "P".
    EXPECT_TRUE(press_brake_tools::read_segment_rows(folder_, "p", 2).empty());
    // A path that climbs out of the user folder through ".." gets no store name.
    EXPECT_FALSE(press_brake_tools::holder_store_name(folders_.user_folder() / ".." / "elsewhere"));
}

TEST_F(HolderSegmentStore, RewritingOneSectionLeavesEveryOtherLineByteIdentical)
{
    const std::string before = "; kept comment\r\n[$TOOL$Q$TOOL$]\r\n\t<TYPE>[10.125]<NUM>[1]<HOLM>[]\r\n";
    const std::string after = "[$TOOL$R$TOOL$]\r\n\t<TYPE>[7]<NUM>[3]\r\n";
    write_store(before + "[$TOOL$P$TOOL$]\r\n\t<TYPE>[20.26]<NUM>[2]<HOLM>[x]\r\n" + after +
                "[$TOOL$P$TOOL$]\r\n\t<TYPE>[99.00]<NUM>[9]<HOLM>[]\r\n");
    // With one decimal the stored 20.26 shows as "20.3". The row has to carry its stored text
    // along, or the write below would put the rounded length in the file.
    auto rows = press_brake_tools::read_segment_rows(folder_, "P", 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].length, "20.3");
    rows[0].count = "5";
    press_brake_tools::SegmentRow added;
    added.length = "35.125";
    added.count = "0";
    rows.push_back(added);
    ASSERT_TRUE(press_brake_tools::write_segment_rows(folder_, "P", rows).ok());
    // The unedited length keeps its stored text; the second P is gone.
    EXPECT_EQ(store_bytes(), before +
                                 "[$TOOL$P$TOOL$]\r\n\t<TYPE>[20.26]<NUM>[5]<HOLM>[x]\r\n"
                                 "\t<TYPE>[35.125]<NUM>[0]<HOLM>[]\r\n" +
                                 after);

    // A missing tag leaves its cell empty.
    const auto r_rows = press_brake_tools::read_segment_rows(folder_, "R", 2);
    ASSERT_EQ(r_rows.size(), 1u);
    EXPECT_EQ(r_rows[0].count, "3");
    EXPECT_EQ(r_rows[0].mark, "");

    // A missing section is appended.
    const std::string kept = store_bytes();
    // A new length is padded to two decimals, so "20" is stored as 20.00, while 35.125 above kept
    // its third decimal.
    press_brake_tools::SegmentRow first;
    first.length = "20";
    first.count = "1";
    ASSERT_TRUE(press_brake_tools::write_segment_rows(folder_, "S", {first}).ok());
    EXPECT_EQ(store_bytes(), kept + "[$TOOL$S$TOOL$]\r\n\t<TYPE>[20.00]<NUM>[1]<HOLM>[]\r\n");
}

TEST_F(HolderSegmentStore, AFractionalOrMissingCountWritesNothing)
{
    write_store("[$TOOL$P$TOOL$]\r\n\t<TYPE>[20.00]<NUM>[0]<HOLM>[]\r\n");
    const std::string kept = store_bytes();
    for (const char* count : {"2.7", "x", ""}) {
        // Rows are read afresh in each round, so a bad count from the previous round does not
        // carry over.
        auto rows = press_brake_tools::read_segment_rows(folder_, "P", 2);
        rows[0].count = count;
        const auto result = press_brake_tools::write_segment_rows(folder_, "P", rows);
        EXPECT_FALSE(result.ok()) << count;
        EXPECT_EQ(result.message(), " not a real number ");
        EXPECT_EQ(store_bytes(), kept);
    }
}

TEST_F(HolderSegmentStore, NewLengthsGoInAscendingOrder)
{
    std::vector<press_brake_tools::SegmentRow> rows(3);
    rows[0].length = "20";
    rows[1].length = "40";
    rows[2].length = "100";
    struct Case {
        const char* typed;
        // The index the new row would take, or nothing when the text is already listed or is no
        // number. Duplicates are judged by text: "40" is refused, but "40.0" gets index 1, in
        // front of the 40. A length above all others gets 3, the end of the list.
        std::optional<std::size_t> at;
        const char* text;
    };
    const Case cases[] = {{"35", 1, "35"},     {"40", std::nullopt, "40"},   {"40.0", 1, "40.0"},
                          {"12,5", 0, "12.5"}, {"abc", std::nullopt, "abc"}, {"200", 3, "200"}};
    for (const Case& c : cases) {
        // The call may rewrite its text, as it turns "12,5" into "12.5", so it is given a copy
        // that can change.
        std::string text = c.typed;
        EXPECT_EQ(press_brake_tools::segment_insert_position(rows, text), c.at) << c.typed;
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
