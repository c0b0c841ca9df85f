// The views DXF writer against files written by hand from the format, and
// read back for the rules a golden file cannot show on its own.

#include "export/views/ihl_circle.h"
#include "export/views/views_dxf_writer.h"
#include "platform/kernel/hlr/ihl_segment.h"

#include "views_test_support.h"
#include "views_test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using views_test::entity_values;
using views_test::read_bytes;

// Compares whole files byte for byte with stored ones, and checks handles, line types, angles and
// failed writes by reading values or the folder back. The fixture gives a test an empty folder and
// an element list. Writing leaves the elements with the test, so the fixture loses them
// afterwards. The switch passed to the writer decides whether hidden elements are written.
std::string golden(const char* name) { return read_bytes(fs::path(KORVANE_GOLDEN_DIR) / name); }

class ViewsDxfFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so tests of this fixture running at the same time do
        // not touch each other's files.
        folder = fs::temp_directory_path() /
                 ("views_dxf_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since one test counts the entries of the
        // folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        views_test::lose_all(elements);
        fs::remove_all(folder);
    }
    fs::path folder;
    ENTITY_LIST elements;
};

TEST_F(ViewsDxfFile, LineAndQuarterArcRecordsMatchTheHandWrittenFile)
{
    elements.add(new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(10, 5, 0), IHL_SEGMENT::visible_edge));
    // The arc is hidden, so it reaches the file only because the switch is on below.
    elements.add(new ihl_arc(SPAposition(5, 5, 0), 2.5, false, 0.0, std::numbers::pi / 2));
    const fs::path file = folder / "out.dxf";
    ASSERT_TRUE(WriteHiddenLineDxf(elements, file.string(), true));
    EXPECT_EQ(read_bytes(file), golden("line_and_arc_0_90.dxf"));
}

// A square plate 100 x 100 with a hole of radius 10 in its middle, seen from
// above: four edges and the hole's circle.
TEST_F(ViewsDxfFile, SquarePlateTopViewMatchesTheHandWrittenFile)
{
    const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    // The modulo closes the outline: the fourth edge runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        elements.add(new IHL_SEGMENT(corners[i], corners[(i + 1) % 4], IHL_SEGMENT::visible_edge));
    elements.add(new ihl_circle(SPAposition(50, 50, 0), 10, true));
    const fs::path file = folder / "plate.dxf";
    ASSERT_TRUE(WriteHiddenLineDxf(elements, file.string(), false));
    EXPECT_EQ(read_bytes(file), golden("square_plate_top.dxf"));
}

TEST_F(ViewsDxfFile, OnlyHiddenElementsWithTheSwitchOffGiveAnEmptyEntitiesSection)
{
    elements.add(new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(1, 0, 0), IHL_SEGMENT::hidden_edge));
    elements.add(new ihl_circle(SPAposition(0, 0, 0), 3, false));
    const fs::path file = folder / "hidden.dxf";
    // The call succeeds although nothing passes the switch; only a list that is empty from the
    // start is refused.
    ASSERT_TRUE(WriteHiddenLineDxf(elements, file.string(), false));
    EXPECT_EQ(read_bytes(file), golden("hidden_only_switch_off.dxf"));
}

TEST_F(ViewsDxfFile, HiddenElementsLeftOutTakeNoHandles)
{
    // Every third segment from 0 to 18 is hidden, which makes 7 hidden and 13 visible; with the
    // circle, 14 elements are written when the switch is off.
    for (int i = 0; i < 20; ++i)
        elements.add(new IHL_SEGMENT(SPAposition(i, 0, 0), SPAposition(i, 1, 0),
                                     i % 3 == 0 ? IHL_SEGMENT::hidden_outline : IHL_SEGMENT::visible_edge));
    elements.add(new ihl_circle(SPAposition(0, 0, 0), 3, true));
    const std::string off = HiddenLineDxfText(elements, false);
    // Handles are hexadecimal and run without gaps, so the fourteenth is E. Group codes are
    // compared as text, so they must be given with the same padding as in the file.
    EXPECT_EQ(entity_values(off, "  5"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(entity_values(off, "6"), std::vector<std::string>(14, "CONTINUOUS"));

    const std::string on = HiddenLineDxfText(elements, true);
    const std::vector<std::string> handles = entity_values(on, "  5");
    ASSERT_EQ(handles.size(), 21u);
    // 21 elements in hexadecimal.
    EXPECT_EQ(handles.back(), "15");
    const std::vector<std::string> types = entity_values(on, "6");
    EXPECT_EQ(std::count(types.begin(), types.end(), "HIDDEN"), 7);
}

TEST_F(ViewsDxfFile, AnArcIsWrittenOnlyAsArcInDegrees)
{
    elements.add(new ihl_arc(SPAposition(1, 2, 0), 4, true, std::numbers::pi, 1.5 * std::numbers::pi));
    const std::string text = HiddenLineDxfText(elements, true);
    // An arc also passes is_ihl_circle, so a writer that asked for circles first would put out a
    // CIRCLE here.
    EXPECT_EQ(text.find("CIRCLE"), std::string::npos);
    EXPECT_EQ(entity_values(text, " 50"), std::vector<std::string>{"180.0000000000000000"});
    EXPECT_EQ(entity_values(text, " 51"), std::vector<std::string>{"270.0000000000000000"});
    EXPECT_EQ(entity_values(text, "  8"), std::vector<std::string>{"0"});
}

TEST_F(ViewsDxfFile, NothingIsWrittenForAnEmptyListOrPath)
{
    const fs::path file = folder / "none.dxf";
    EXPECT_FALSE(WriteHiddenLineDxf(elements, file.string(), true));
    EXPECT_FALSE(fs::exists(file));
    // With an element in the list, the empty path is the only reason left to refuse.
    elements.add(new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(1, 0, 0), 1));
    EXPECT_FALSE(WriteHiddenLineDxf(elements, "", true));
}

TEST_F(ViewsDxfFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    elements.add(new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(1, 0, 0), 1));
    const fs::path missing_folder = folder / "missing" / "out.dxf";
    EXPECT_FALSE(WriteHiddenLineDxf(elements, missing_folder.string(), true));
    EXPECT_FALSE(fs::exists(missing_folder));

    // A folder in the file's place cannot be replaced: the write fails late,
    // at the rename, and must leave the folder and no temporary file.
    const fs::path taken = folder / "taken.dxf";
    fs::create_directories(taken);
    // The file inside shows that the folder's content survives, and keeps the folder from being
    // replaced as an empty one.
    std::ofstream(taken / "keep.txt") << "old";
    EXPECT_FALSE(WriteHiddenLineDxf(elements, taken.string(), true));
    EXPECT_EQ(read_bytes(taken / "keep.txt"), "old");
    // The one entry is taken.dxf itself. A temporary file would be a second, and so would the
    // missing folder if the first call had created it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
