// The punch table: its cell texts, its rows and the column blocks it
// continues in, read back from the records written.

#include "export/dxf/dxf_punch_table.h"
#include "options/option_values.h"

#include "dxf_entity_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace export_dxf;
using dxf_test::entity_records;
using dxf_test::EntityRecord;
using dxf_test::of_type;

ExportDxfSettings table_defaults()
{
    ExportDxfSettings s;
    s.set_defaults(options::units_millimeters);
    return s;
}

// The record stands alone, outside any record set: the table functions take single records, so no
// drawing is needed here.
GeLoopShape table_record(int shape, double x = 0, double y = 0)
{
    GeLoopShape r;
    r.shape = shape;
    r.kind = shape == ge_shape_rectangle ? 1 : shape == ge_shape_slot ? 2 : 0;
    r.centre = SPAposition(x, y, 0);
    return r;
}

struct CellCase {
    const char* want;
    GeLoopShape record;
};

TEST(PunchCellText, EachKindComposesPrefixNameSizesAndSuffix)
{
    GeLoopShape rect = table_record(ge_shape_rectangle);
    rect.length = 20, rect.width = 10;
    GeLoopShape named_rect = rect;
    named_rect.name = "T";
    GeLoopShape square = table_record(ge_shape_rectangle);
    // The sides differ by 1e-7 and still count as equal, so the text is "Sq 15" with one size. An
    // exact comparison would make it a rectangle.
    square.length = 15, square.width = 15.0000001;
    GeLoopShape polygon = table_record(ge_shape_polygon);
    polygon.diameter = 12, polygon.sideCount = 6, polygon.acrossCorners = false;
    GeLoopShape dimple = table_record(ge_shape_emboss_round);
    // The dimple prints extra2 before extra1, 3 and then 90 degrees, while the louver below prints
    // extra1 first, 45 degrees and then 3.
    dimple.diameter = 20, dimple.extra2 = 3, dimple.extra1 = 90;
    GeLoopShape dimple_hole = dimple;
    // The inner diameter adds the second size after the slash, and extraFlag turns the ending from
    // Up to Down.
    dimple_hole.innerDiameter = 8, dimple_hole.extraFlag = true;
    GeLoopShape louver = table_record(ge_shape_louver_open);
    louver.length = 40, louver.width = 8, louver.extra1 = 45, louver.extra2 = 3;
    GeLoopShape countersink = table_record(ge_shape_countersink);
    countersink.diameter = 12, countersink.innerDiameter = 6, countersink.extraFlag = true;
    GeLoopShape round = table_record(ge_shape_round);
    round.diameter = 10;
    GeLoopShape named_round = round;
    named_round.name = "T";
    GeLoopShape ball = table_record(ge_shape_weld_boss);
    ball.diameter = 6, ball.extra2 = 1.5;
    // The literals are split after the diameter sign because a hex escape takes all hex digits
    // that follow it: "\x98" and "12" in one literal would be read as a single escape.
    const CellCase cases[] = {
        {"Rec 20x10", rect},
        {"Rec T 20x10", named_rect},
        {"Sq 15", square},
        {"P \xC3\x98" "12 #6 Out", polygon},
        {"ER \xC3\x98" "20x3x90\xC2\xB0 Up", dimple},
        {"ER \xC3\x98" "20/\xC3\x98" "8x3x90\xC2\xB0 Down", dimple_hole},
        {"LOE 40x8x45\xC2\xB0x3 Up", louver},
        {"CS \xC3\x98" "12/\xC3\x98" "6 Down", countersink},
        {"\xC3\x98" "10", round},
        {"T \xC3\x98" "10", named_round},
        {"WB \xC3\x98" "6x1.5 Up", ball},
        {"", table_record(11)},
    };
    const ExportDxfSettings s = table_defaults();
    for (const CellCase& c : cases)
        EXPECT_EQ(punch_cell_text(c.record, s, 2), c.want);

    // With the prefix and the suffix cleared no stray space may stay at either end. The prefix "P"
    // has no space of its own, so the one after it in the last check is added when the text is
    // composed.
    ExportDxfSettings bare = s;
    bare.m_strPrefixPolygon.clear();
    bare.m_strSuffixPolygonOut.clear();
    EXPECT_EQ(punch_cell_text(polygon, bare, 2), "\xC3\x98" "12 #6");
    bare.m_strPrefixPolygon = "P";
    EXPECT_EQ(punch_cell_text(polygon, bare, 2), "P \xC3\x98" "12 #6");
}

struct TableTest : ::testing::Test {
    TableTest() : writer(table_defaults(), options::units_millimeters, 2) {}
    DxfR12Writer writer;
};

TEST_F(TableTest, TheHeaderRowHasItsBorderEdgesAndTitles)
{
    for (bool angle : {false, true}) {
        DxfPunchTable table(writer, 2, 1, 1, 100.0);
        SPAposition cursor(200, 100, 0);
        // A null record with number 0 writes the header. The cursor is passed by reference and
        // moves down, so the rows that follow must be given the same one.
        const auto records = entity_records(table.WritePunchTableRow(nullptr, SPAposition(0, 0, 0), cursor, 0, angle));
        // Four columns have five vertical edges, and with the top border and the lower edge that
        // makes 7 lines. The angle column adds one edge, 8 in all.
        EXPECT_EQ(of_type(records, "LINE").size(), angle ? 8u : 7u) << "top border, lower edge, column edges";
        const auto texts = of_type(records, "TEXT");
        ASSERT_EQ(texts.size(), angle ? 5u : 4u);
        EXPECT_EQ(texts[0].value("  1"), "Pos");
        // The first column is 10.5 wide, so its title is centred at 200 + 5.25 = 205.25.
        EXPECT_NEAR(texts[0].number(" 10"), 200 + 10.5 / 2, 1e-9) << "titles centred in their cells";
        // The header moves the cursor by two row heights of 6.3, from 100 down to 87.4.
        EXPECT_NEAR(cursor.y(), 100 - 2 * 6.3, 1e-9);
        // The angle column is 108.5 - 94.5 = 14 wide.
        EXPECT_NEAR(table.state.width, angle ? 108.5 : 94.5, 1e-9);
    }
}

TEST_F(TableTest, RowsGiveNumberPositionFromTheOriginDimensionAndAngle)
{
    DxfPunchTable table(writer, 2, 1, 2, 100.0);
    SPAposition cursor(200, 100, 0);
    const SPAposition origin(10, 20, 0);
    std::string out = table.WritePunchTableRow(nullptr, origin, cursor, 0, true);
    GeLoopShape down = table_record(ge_shape_rectangle, 40.5, 27.25);
    down.length = 20, down.width = 10, down.angle = 270;
    GeLoopShape half = down;
    half.angle = 180;
    // The header's texts are counted first, so the rows' values can be addressed from there, five
    // to a row.
    const std::size_t before = of_type(entity_records(out), "TEXT").size();
    out += table.WritePunchTableRow(&down, origin, cursor, 1, true);
    out += table.WritePunchTableRow(&half, origin, cursor, 2, true);
    const auto texts = of_type(entity_records(out), "TEXT");
    ASSERT_EQ(texts.size(), before + 10);
    EXPECT_EQ(texts[before + 0].value("  1"), "1");
    // Positions are measured from the origin given: 40.5 - 10 = 30.5, and 27.25 - 20 = 7.25 in the
    // next cell.
    EXPECT_EQ(texts[before + 1].value("  1"), "30.5");
    EXPECT_EQ(texts[before + 2].value("  1"), "7.25");
    EXPECT_EQ(texts[before + 3].value("  1"), "Rec 20x10");
    // 270 - 360 = -90. The limit itself is kept, so 180 prints as 180.
    EXPECT_EQ(texts[before + 4].value("  1"), "-90") << "above 180 prints less a turn";
    EXPECT_EQ(texts[before + 9].value("  1"), "180");
    EXPECT_EQ(texts[before].value(" 72"), "     2") << "values right-aligned";
    // The margin is 10.5 / 15 = 0.7, which puts the right end of the number at 200 + 10.5 - 0.7 =
    // 209.8.
    EXPECT_NEAR(texts[before].number(" 10"), 200 + 10.5 - 0.7, 1e-9) << "the margin is the smallest column over 15";
}

TEST_F(TableTest, MaximumRowsThirtyWithSeventyPunchesMakesBlocksOfThirtyThirtyAndTen)
{
    // Mode 20 limits a block by its number of rows. The settings are changed before the table is
    // constructed.
    writer.settings.m_intPunchTableLengthMode = 20;
    writer.settings.m_intPunchTableMaxRows = 30;
    const int count = 70;
    DxfPunchTable table(writer, 2, 1, count, 100.0);
    SPAposition cursor(0, 0, 0);
    const SPAposition origin(0, 0, 0);
    std::string out = table.WritePunchTableRow(nullptr, origin, cursor, 0, false);
    GeLoopShape r = table_record(ge_shape_round, 5, 5);
    r.diameter = 4;
    // Rows are numbered from 1, as 0 stands for the header.
    for (int n = 1; n <= count; ++n)
        out += table.WritePunchTableRow(&r, origin, cursor, n, false);
    // W is the width of a table without the angle column and c0 that of its first column, which is
    // also the gap between blocks. Blocks therefore repeat every 94.5 + 10.5 = 105.
    const double W = 94.5, c0 = 10.5;
    std::map<int, int> rows_per_block;
    std::vector<double> title_x;
    for (const EntityRecord& t : of_type(entity_records(out), "TEXT")) {
        // Dividing by 105 gives the block: numbers end at 9.8, 114.8 and 219.8 in blocks 0, 1 and
        // 2. Just the number column lies at these places, so each row is counted once.
        const int block = static_cast<int>(std::floor(t.number(" 10") / (W + c0)));
        if (t.value("  1") == "Pos")
            title_x.push_back(t.number(" 10"));
        else if (std::fabs(t.number(" 10") - (block * (W + c0) + c0 - 0.7)) < 1e-9)
            ++rows_per_block[block];
    }
    ASSERT_EQ(title_x.size(), 3u) << "each block has its own header";
    EXPECT_NEAR(title_x[1] - title_x[0], W + c0, 1e-9);
    EXPECT_NEAR(title_x[2] - title_x[1], W + c0, 1e-9);
    EXPECT_EQ(rows_per_block[0], 30);
    EXPECT_EQ(rows_per_block[1], 30);
    EXPECT_EQ(rows_per_block[2], 10);
    // Three blocks and two gaps: 283.5 + 21 = 304.5.
    EXPECT_NEAR(table.state.width, 3 * W + 2 * c0, 1e-9);
    // The height is that of a full block, 32 x 6.3 = 201.6, although the last block has ten rows.
    EXPECT_NEAR(table.state.height, 32 * 6.3, 1e-9) << "a full block with one more row";
}

TEST_F(TableTest, AllRowsModeKeepsOneBlockAndTheLastRowNeverOpensOne)
{
    for (int mode : {30, 10}) {
        writer.settings.m_intPunchTableLengthMode = mode;
        // With rows of 6.3 the header and one row take 12.6, and a second row would need 18.9,
        // which is more than 15.75.
        writer.settings.m_dblPunchTableMaxLength = 15.75;  // the header and one row fit
        DxfPunchTable table(writer, 2, 1, 2, 100.0);
        SPAposition cursor(0, 0, 0);
        std::string out = table.WritePunchTableRow(nullptr, SPAposition(0, 0, 0), cursor, 0, false);
        GeLoopShape r = table_record(ge_shape_round);
        out += table.WritePunchTableRow(&r, SPAposition(0, 0, 0), cursor, 1, false);
        out += table.WritePunchTableRow(&r, SPAposition(0, 0, 0), cursor, 2, false);
        int titles = 0;
        for (const EntityRecord& t : of_type(entity_records(out), "TEXT"))
            titles += t.value("  1") == "Pos";
        // In mode 10 the second punch opens a second block with its own header. That block is then
        // as full as the first, but no punch follows, so there is no third header. Mode 30 ignores
        // the length.
        EXPECT_EQ(titles, mode == 30 ? 1 : 2) << "mode " << mode;
    }
}

}  // namespace
