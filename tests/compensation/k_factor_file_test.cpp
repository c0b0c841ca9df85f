/*
 * Tests K-factor tables kept as text: parsing number lines, reading a grid, interpolating in it
 * and writing it back into its original text. The first tests work on strings in memory; the
 * KFactorTableFiles tests go through CompensationTable and real files in the fixture's temporary
 * folders. Most share small_table, whose four cells are easy to average by hand. A grid has angles
 * as columns and r/t ratios as rows, and its cells are stored column by column.
 */
#include <cmath>
#include <numbers>

#include "compensation/compensation_table.h"
#include "compensation/k_factor_file.h"
#include "compensation_test_support.h"

namespace {

using compensation::CompensationTable;
using compensation::FileError;
using compensation::KFactorGrid;
using compensation::parse_number_line;
using compensation::read_k_factor_table;

// Angles 30 and 90; ratios 1 and 3; K rising with both.
const char* const small_table = "; comment\r\n"
                                "  30  90\r\n"
                                "1.000  0.500  0.700\r\n"
                                "3.000  0.600  0.900\r\n"
                                "; end\r\n"
                                "free text\r\n";

TEST(NumberLine, FollowsTheFilesRule)
{
    struct Case {
        const char* line;
        std::size_t max;
        std::vector<double> expected;
    };
    // A number counts when it starts the line or follows a separator, and "$" works as one. In "+5
    // 7" the 5 is glued to the plus sign, so only 7 remains. A semicolon has no special meaning at
    // this level, so telling comment lines apart is left to the table reader.
    const Case cases[] = {
        {"  30  60\t90", 80, {30, 60, 90}},
        {"1.5 -2 .25", 80, {1.5, -2, 0.25}},
        {"$12 $-1", 80, {12, -1}},
        {"+5 7", 80, {7}},         // "+" does not begin a number
        {"5abc 6", 80, {5, 6}},    // text beginning with a digit counts
        {"1-2 3", 80, {1, 3}},     // a number glued to the one before is not seen
        {"x 1 2 3 4", 2, {1, 2}},  // at most the count asked for
        {"; 1 2", 80, {1, 2}},
        {"", 80, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_number_line(c.line, c.max), c.expected) << c.line;
}

TEST(KFactorFile, ReadsHeaderRowsAndCells)
{
    FileError error;
    const auto grid = read_k_factor_table(small_table, &error);
    ASSERT_TRUE(grid) << error.describe();
    EXPECT_EQ(grid->columns, (std::vector<double>{30, 90}));
    EXPECT_EQ(grid->rows, (std::vector<double>{1, 3}));
    // The outer index is the angle, although the file lists one ratio per line. Angle 30 therefore
    // holds 0.5 and 0.6, the first cells of the two rows.
    EXPECT_EQ(grid->cells, (std::vector<std::vector<double>>{{0.5, 0.6}, {0.7, 0.9}}));
}

TEST(KFactorFile, InterpolatesAndHoldsTheEdgesOutside)
{
    const auto grid = read_k_factor_table(small_table);
    ASSERT_TRUE(grid);
    struct Case {
        const char* name;
        double ratio, degrees, expected;
    };
    // For "both", ratio 2 is halfway between the rows: 0.55 at 30 degrees and 0.8 at 90. Angle 60
    // is halfway again, giving 0.675. Outside the grid the nearest edge is held, not extrapolated,
    // so ratio 50 reads as ratio 3.
    const Case cases[] = {
        {"corner", 1, 30, 0.5},
        {"between rows", 2, 30, 0.55},
        {"between columns", 1, 60, 0.6},
        {"both", 2, 60, 0.675},
        {"below the first angle", 2, 10, 0.55},
        {"above the last angle", 2, 170, 0.8},
        {"below the first ratio", 0, 90, 0.7},
        {"beyond the last ratio", 50, 90, 0.9},
        {"outside both", 50, 0, 0.6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(grid->interpolate(c.ratio, c.degrees), c.expected, 1e-12) << c.name;
}

// With a single angle or ratio there is no interval to divide by, so that coordinate is ignored
// and the other is still interpolated. Ratio 2 gives 0.5 + 0.4 / 2 = 0.7, and angle 60 gives 0.5 +
// 0.3 / 2 = 0.65.
TEST(KFactorFile, OneColumnOrOneRowNeverDividesByZero)
{
    const auto one_column = read_k_factor_table("  90\n1  0.5\n3  0.9\n;\n");
    ASSERT_TRUE(one_column);
    EXPECT_NEAR(one_column->interpolate(2, 30), 0.7, 1e-12);
    const auto one_row = read_k_factor_table("  30  90\n1  0.5  0.8\n;\n");
    ASSERT_TRUE(one_row);
    EXPECT_NEAR(one_row->interpolate(7, 60), 0.65, 1e-12);
}

TEST(KFactorFile, AHeaderOfMoreThanEightyAnglesGivesEighty)
{
    std::string header;
    std::string row = "1";
    for (int i = 1; i <= 90; ++i) {
        header += "  " + std::to_string(i);
        // The row carries 90 cells as well, so the surplus cells must not get the file refused.
        row += "  0.5";
    }
    const auto grid = read_k_factor_table(header + "\n" + row + "\n;\n");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->column_count(), 80u);
}

TEST(KFactorFile, BadFilesAreRefusedNamingTheLine)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::size_t line;
    };
    // Lines count from 1. When the text ends too early, the error names the line after the last
    // one: two comment lines give 3, and an empty file gives 1. An empty row is an error and does
    // not end the table; only a line starting with a semicolon closes it. 1e999 overflows to
    // infinity, while 1e12 is finite but too large for an angle.
    const Case cases[] = {
        {"only comments", "; a\r\n; b\r\n", 3},
        {"header without numbers", "; a\r\nangles\r\n1 2\r\n;\r\n", 2},
        {"falling angles", "  90  30\r\n1  0.5  0.6\r\n;\r\n", 1},
        {"short row", "  30  90\r\n1  0.5  0.6\r\n2  0.7\r\n;\r\n", 3},
        {"empty row", "  30  90\r\n1  0.5  0.6\r\n\r\n;\r\n", 3},
        {"truncated: no closing line", "  30  90\r\n1  0.5  0.6\r\n2  0.7  0.8\r\n", 4},
        {"no rows", "  30  90\r\n; end\r\n", 2},
        {"falling ratios", "  30  90\r\n2  0.5  0.6\r\n1  0.7  0.8\r\n;\r\n", 3},
        {"infinite value", "  30  90\r\n1  0.5  1e999\r\n;\r\n", 2},
        {"huge angle", "  30  1e12\r\n1  0.5  0.6\r\n;\r\n", 1},
        {"empty file", "", 1},
    };
    for (const auto& c : cases) {
        FileError error;
        EXPECT_FALSE(read_k_factor_table(c.bytes, &error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.describe();
        EXPECT_NE(error.describe().find("line " + std::to_string(c.line)), std::string::npos) << c.name;
    }
}

TEST(KFactorFile, RewritingReplacesOnlyHeaderAndRows)
{
    auto grid = read_k_factor_table(small_table);
    ASSERT_TRUE(grid);
    // This is angle 90 at ratio 3, so the change must appear in the last cell of the second row.
    grid->cells[1][1] = 0.95;
    grid->columns[1] = 92.5;
    // The original text is passed in along with the grid because comments, line ends and the text
    // after the closing line are taken from it. Cells are written with three decimals, 0.95
    // becoming 0.950.
    const auto bytes = compensation::rewrite_k_factor_table(small_table, *grid);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "; comment\r\n"
                      "  30  92.5\r\n"
                      "1.000  0.500  0.700\r\n"
                      "3.000  0.600  0.950\r\n"
                      "; end\r\n"
                      "free text\r\n");
}

class KFactorTableFiles : public CompensationTest {};

TEST_F(KFactorTableFiles, StandardTableReadsAndWritesBackByteForByte)
{
    const std::string standard = shipped("Standard.kkf");
    FileError error;
    const auto grid = read_k_factor_table(standard, &error);
    ASSERT_TRUE(grid) << error.describe();
    EXPECT_GE(grid->column_count(), 2u);
    EXPECT_GE(grid->row_count(), 2u);
    EXPECT_EQ(compensation::rewrite_k_factor_table(standard, *grid), standard);
    // The shipped table follows DIN 6935 at r/t = 1 for every angle.
    EXPECT_NEAR(grid->interpolate(1.0, 90), 0.65, 1e-12);
}

TEST_F(KFactorTableFiles, TableLooksUpInRadians)
{
    write_bytes(user_file("t.kkf"), small_table);
    CompensationTable table;
    table.SetMethod(3);
    ASSERT_TRUE(table.ReadFromFile(user_file("t.kkf").string()));
    // The thickness comes before the radius, so this is r/t = 4 / 2 = 2 at 60 degrees.
    EXPECT_NEAR(table.GetKFactor(2.0, 4.0, 60 * radians_per_degree, ""), 0.675, 1e-12);
    EXPECT_DOUBLE_EQ(table.Interpolate(0.0, 4.0, 60 * radians_per_degree), 1.0);  // r/t would be infinite
    // A zero radius is a valid ratio of 0 and is held at the first row: (0.5 + 0.7) / 2 = 0.6.
    EXPECT_NEAR(table.Interpolate(2.0, 0.0, 60 * radians_per_degree), 0.6, 1e-12);
}

TEST_F(KFactorTableFiles, ARefusedFileKeepsThePreviousTable)
{
    write_bytes(user_file("good.kkf"), small_table);
    write_bytes(user_file("bad.kkf"), "  30  90\r\n1  0.5\r\n;\r\n");
    CompensationTable table;
    ASSERT_TRUE(table.ReadFromFile(user_file("good.kkf").string()));
    FileError error;
    EXPECT_FALSE(table.ReadFromFile(user_file("bad.kkf").string(), &error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_FALSE(table.ReadFromFile(user_file("missing.kkf").string()));
    EXPECT_FALSE(table.ReadFromFile(""));
    ASSERT_TRUE(table.IsLoaded());
    // Ratio 2 at 60 degrees still answers from good.kkf after three refused reads.
    EXPECT_NEAR(table.Interpolate(1.0, 2.0, 60 * radians_per_degree), 0.675, 1e-12);
}

TEST_F(KFactorTableFiles, FreeAndResetUnloadAndMayRepeat)
{
    write_bytes(user_file("t.kkf"), small_table);
    CompensationTable table;
    ASSERT_TRUE(table.ReadFromFile(user_file("t.kkf").string()));
    table.Free();
    EXPECT_FALSE(table.IsLoaded());
    table.Free();
    table.Reset();
    // Without a table the lookup answers the neutral factor 1 and does not fail.
    EXPECT_DOUBLE_EQ(table.Interpolate(1.0, 1.0, std::numbers::pi / 2), 1.0);
    // A second read replaces the first table.
    ASSERT_TRUE(table.ReadFromFile(user_file("t.kkf").string()));
    ASSERT_TRUE(table.ReadFromFile(user_file("t.kkf").string()));
    EXPECT_NEAR(table.Interpolate(1.0, 1.0, 30 * radians_per_degree), 0.5, 1e-12);
}

TEST_F(KFactorTableFiles, WritingAProgramFileGoesToTheUsersCopy)
{
    write_bytes(program_file("Standard.kkf"), small_table);
    const std::string path = program_file("Standard.kkf").string();
    CompensationTable table;
    ASSERT_TRUE(table.ReadFromFile(path));
    // This is a copy, so editing it leaves the table unchanged until SetGrid takes it over.
    auto grid = *table.Grid();
    grid.cells[0][0] = 0.55;
    ASSERT_TRUE(table.SetGrid(grid));
    FileError error;
    ASSERT_TRUE(table.WriteToFile(path, &error)) << error.describe();
    // The path names the program folder, yet the file there must stay as it was; the edit lands
    // under the same name in the user folder.
    EXPECT_EQ(read_bytes(program_file("Standard.kkf")), small_table);
    EXPECT_NE(read_bytes(user_file("Standard.kkf")).find("1.000  0.550  0.700"), std::string::npos);
    // Reading the program file now finds the user's copy.
    CompensationTable again;
    ASSERT_TRUE(again.ReadFromFile(path));
    EXPECT_NEAR(again.Interpolate(1.0, 1.0, 30 * radians_per_degree), 0.55, 1e-12);
    // Nothing but the written file is left in the user folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folders_.user_folder()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(KFactorTableFiles, WritingIsRefusedWithoutATableToReplace)
{
    write_bytes(user_file("t.kkf"), small_table);
    write_bytes(user_file("plain.txt"), "no table here\r\n");
    CompensationTable table;
    EXPECT_FALSE(table.WriteToFile(user_file("t.kkf").string()));  // nothing loaded
    ASSERT_TRUE(table.ReadFromFile(user_file("t.kkf").string()));
    // Writing replaces the table inside an existing file, so a target that holds no table is
    // refused and its text left alone.
    EXPECT_FALSE(table.WriteToFile(user_file("plain.txt").string()));
    EXPECT_EQ(read_bytes(user_file("plain.txt")), "no table here\r\n");
    // One value on one axis and two on the other need two cells, but only one is given.
    EXPECT_FALSE(table.SetGrid(KFactorGrid{{30}, {1, 2}, {{0.5}}}));
}

}  // namespace
