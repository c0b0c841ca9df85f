/*
 * Checks a single punch tool without a library or a feature: how its values are clamped, how it is
 * written to and parsed from a library line, and how two tools compare. Most tests run a table of
 * rows and name the failing row in the message. The line tests depend on the clamping, since a
 * parsed number goes through the same limits as one given to the constructor. Equality and order
 * are what a library needs to merge and sort its tools.
 */
#include "punch/punch_library_numbers.h"
#include "punch/punch_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using punch::punch_tool;
using punch::PunchToolKind;

// Values out of range are replaced, not refused, and some limits depend on another member of the
// same tool.
TEST(PunchTool, ValuesAreClampedAsTheFeatureSettersClampThem)
{
    struct Case {
        PunchToolKind kind;
        std::vector<double> given;
        std::vector<double> kept;
    };
    // A rectangle's rotation of 360 or more, or below 0, becomes 0, and an insertion point outside
    // 0 to 4 becomes 4. Limits between members: dimple_circular's fourth value 40 is cut to its
    // first, 12; dimple_obround's first value 3 is raised just above its second, to 5.0001;
    // louver_1's first must exceed twice its second, so 20 with 30 becomes 60.0001.
    const std::vector<Case> cases = {
        {PunchToolKind::circular, {0.0}, {0.0001}},
        {PunchToolKind::circular, {-3.0}, {0.0001}},
        {PunchToolKind::rectangular, {10.0, 4.0, 360.0, 4.0}, {10.0, 4.0, 0.0, 4.0}},
        {PunchToolKind::rectangular, {10.0, -4.0, 400.0, 9.0}, {10.0, 0.0001, 0.0, 4.0}},
        {PunchToolKind::obround, {10.0, 5.0, -5.0, -1.0}, {10.0, 5.0, 0.0, 4.0}},
        {PunchToolKind::polygon, {20.0, 1000.0, 2.0, 359.9}, {20.0, 24.0, 1.0, 359.9}},
        {PunchToolKind::polygon, {20.0, 0.0, 0.0, 0.0}, {20.0, 3.0, 0.0, 0.0}},
        {PunchToolKind::dimple_circular, {12.0, 2.0, 120.0, 40.0}, {12.0, 2.0, 90.0, 12.0}},
        {PunchToolKind::dimple_obround, {3.0, 5.0, 0.0, 1.0}, {5.0001, 5.0, 0.0001, 1.0}},
        {PunchToolKind::louver_1, {20.0, 30.0, 2.0}, {60.0001, 30.0, 2.0}},
        {PunchToolKind::countersink, {5.0, 10.0, 200.0}, {10.0, 10.0, 179.9999}},
        {PunchToolKind::ball_imprint, {20.0, 0.0}, {20.0, 0.0001}},
    };
    for (const Case& c : cases) {
        const punch_tool tool(c.kind, c.given);
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_NEAR(tool.value(static_cast<int>(i)), c.kept[i], 1e-12)
                << "kind " << static_cast<int>(c.kind) << " member " << i;
    }
}

// Sizes carry sixteen decimals, while a polygon's edge count and flag are written as integers. A
// rectangle's rotation and insertion point are not written: 30 and 2 leave no trace in the line.
TEST(PunchTool, LibraryLinesCarryTheKindsValuesInFixedNotation)
{
    struct Case {
        PunchToolKind kind;
        std::vector<double> values;
        std::string name;
        std::string line;
    };
    // An empty name still leaves the blank after the last value. The parser relies on it: without
    // that blank, the last value's text would be taken as the name.
    const std::vector<Case> cases = {
        {PunchToolKind::circular, {10.0}, "M10", "0 10.0000000000000000 M10"},
        {PunchToolKind::rectangular, {10.0, 4.0, 30.0, 2.0}, "", "1 10.0000000000000000 4.0000000000000000 "},
        {PunchToolKind::polygon, {20.0, 6.0, 0.0}, "hex nut", "3 20.0000000000000000 6 0 hex nut"},
        {PunchToolKind::dimple_circular,
         {12.0, 2.0, 30.0, 4.0},
         "d",
         "4 12.0000000000000000 2.0000000000000000 30.0000000000000000 4.0000000000000000 d"},
        {PunchToolKind::countersink,
         {20.0, 10.0, 90.0},
         "cs",
         "10 20.0000000000000000 10.0000000000000000 90.0000000000000000 cs"},
        {PunchToolKind::circular, {0.1}, "", "0 0.1000000000000000 "},
    };
    for (const Case& c : cases) {
        punch_tool tool(c.kind, c.values);
        tool.set_Name(c.name);
        EXPECT_EQ(tool.library_line(), c.line);
    }
}

// Each value is read from the start of the remaining text, which then moves past the next run of
// blanks. If there is no blank, the text stays where it is and the following value reads it again.
TEST(PunchTool, LinesAreParsedValueByValueAsTheirBlanksSay)
{
    struct Case {
        PunchToolKind kind;
        std::string rest;  // the line after its kind code
        std::vector<double> values;
        std::string name;
    };
    // "12 2" therefore gives 12, 2, 2, 2 and the name "2". In "12 2 two words" the third and
    // fourth values read "two" and "words" as 0; the third is raised to 0.005 and the name is
    // "words". Blanks inside a name are kept, and 1e-400 counts as 0 and is raised to the smallest
    // size.
    const std::vector<Case> cases = {
        // Without a trailing blank the value's own text is also the name.
        {PunchToolKind::circular, "10", {10.0}, "10"},
        {PunchToolKind::circular, "10 two  words", {10.0}, "two  words"},
        {PunchToolKind::circular, "10    leading", {10.0}, "leading"},
        {PunchToolKind::circular, "abc", {0.0001}, "abc"},
        {PunchToolKind::circular, "+1.5e1 x", {15.0}, "x"},
        {PunchToolKind::circular, "1e-400 tiny", {0.0001}, "tiny"},
        {PunchToolKind::polygon, "20 6 2 p", {20.0, 6.0, 1.0}, "p"},
        {PunchToolKind::dimple_circular, "12 2 ", {12.0, 2.0, 45.0, 0.0}, ""},
        {PunchToolKind::dimple_circular, "12 2", {12.0, 2.0, 2.0, 2.0}, "2"},
        {PunchToolKind::dimple_circular, "12 2 name", {12.0, 2.0, 0.005, 0.0}, "name"},
        {PunchToolKind::dimple_circular, "12 2 two words", {12.0, 2.0, 0.005, 0.0}, "words"},
    };
    for (const Case& c : cases) {
        punch_tool tool(c.kind);
        ASSERT_TRUE(tool.parse_LibraryLine(c.rest)) << c.rest;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(tool.value(static_cast<int>(i)), c.values[i], 1e-12) << c.rest << " member " << i;
        EXPECT_EQ(tool.get_Name(), c.name) << c.rest;
    }
}

// A refused line changes nothing. In "10 nan x" the first number is good, but the tool still keeps
// its 7, so values are stored only after the whole line has been read.
TEST(PunchTool, ANumberThatIsNotFiniteRefusesTheLine)
{
    for (const std::string rest : {"nan x", "-NaN x", "inf x", "1e999 x", "10 nan x"}) {
        // The starting values 7 and 3 occur in no row, so a partial change cannot hide.
        punch_tool tool(PunchToolKind::rectangular, std::vector<double>{7.0, 3.0});
        EXPECT_FALSE(tool.parse_LibraryLine(rest)) << rest;
        EXPECT_EQ(tool.value(0), 7.0) << rest;
        EXPECT_EQ(tool.value(1), 3.0) << rest;
    }
}

TEST(PunchTool, NumbersIgnoreTheProcessLocale)
{
    EXPECT_EQ(punch::format_library_real(1234.5), "1234.5000000000000000");
    EXPECT_EQ(punch::format_library_real(-0.25), "-0.2500000000000000");
    // A comma ends the number, as only the point separates decimals.
    EXPECT_EQ(punch::leading_library_real("3,5").value(), 3.0);
    EXPECT_EQ(punch::leading_library_integer("  -12abc"), -12);
    // An integer too large for the type stops at its maximum instead of wrapping round.
    EXPECT_EQ(punch::leading_library_integer("99999999999999999999999"), std::numeric_limits<long long>::max());
}

TEST(PunchTool, SameToolIsExactForPlainKindsAndWithinToleranceForFormedKinds)
{
    const double base = 10.0;
    const double close = base + 1e-9;  // below the kernel's absolute tolerance of 1e-6
    EXPECT_FALSE(punch_tool(PunchToolKind::circular, std::vector{base})
                     .is_SameTool(punch_tool(PunchToolKind::circular, std::vector{close})));
    EXPECT_TRUE(punch_tool(PunchToolKind::anchorage, std::vector{base})
                    .is_SameTool(punch_tool(PunchToolKind::anchorage, std::vector{close})));
    // Rotation and insertion point are not compared.
    EXPECT_TRUE(punch_tool(PunchToolKind::rectangular, std::vector{10.0, 4.0, 30.0, 1.0})
                    .is_SameTool(punch_tool(PunchToolKind::rectangular, std::vector{10.0, 4.0, 0.0, 4.0})));
    // Equal sizes do not make two kinds the same tool.
    EXPECT_FALSE(punch_tool(PunchToolKind::rectangular, std::vector{10.0, 4.0})
                     .is_SameTool(punch_tool(PunchToolKind::obround, std::vector{10.0, 4.0})));
    // The fourth value counts for this kind: 1 against 0 makes two tools.
    EXPECT_FALSE(punch_tool(PunchToolKind::dimple_obround, std::vector{10.0, 4.0, 1.0, 1.0})
                     .is_SameTool(punch_tool(PunchToolKind::dimple_obround, std::vector{10.0, 4.0, 1.0, 0.0})));
}

TEST(PunchTool, OrderFollowsEachKindsRule)
{
    // The first two values are equal, so the third decides, 45 over 30, and when that is equal
    // too, the fourth, 4 over 2.
    const punch_tool dimple_30(PunchToolKind::dimple_circular, std::vector{12.0, 2.0, 30.0, 4.0});
    const punch_tool dimple_45(PunchToolKind::dimple_circular, std::vector{12.0, 2.0, 45.0, 4.0});
    const punch_tool dimple_45_hole_2(PunchToolKind::dimple_circular, std::vector{12.0, 2.0, 45.0, 2.0});
    EXPECT_TRUE(dimple_45.is_LargerThan(dimple_30));
    EXPECT_FALSE(dimple_30.is_LargerThan(dimple_45));
    EXPECT_TRUE(dimple_45.is_LargerThan(dimple_45_hole_2));

    const punch_tool polygon_in(PunchToolKind::polygon, std::vector{20.0, 6.0, 1.0});
    const punch_tool polygon_out(PunchToolKind::polygon, std::vector{20.0, 6.0, 0.0});
    EXPECT_TRUE(polygon_in.is_LargerThan(polygon_out));
    // Asked the other way round the answer must be false, or sorting would have no consistent
    // order.
    EXPECT_FALSE(polygon_out.is_LargerThan(polygon_in));

    // The kind is compared before the size: a circular tool of 20 is not larger than an anchorage
    // of 10.
    EXPECT_FALSE(punch_tool(PunchToolKind::circular, std::vector{20.0})
                     .is_LargerThan(punch_tool(PunchToolKind::anchorage, std::vector{10.0})));
}

// For a rectangle a first size of 0.0000001 is enough, even with a second of 0. Formed kinds ask
// more: dimple_obround fails on a third value of 1e-9 and louver_1 on a second value of 0.
TEST(PunchTool, AToolEntersALibraryOnlyWhenItsFirstSizeIsSet)
{
    using punch::punch_tool_enters_library;
    EXPECT_FALSE(punch_tool_enters_library(PunchToolKind::circular, std::vector{0.0}));
    EXPECT_TRUE(punch_tool_enters_library(PunchToolKind::rectangular, std::vector{0.0000001, 0.0}));
    EXPECT_FALSE(punch_tool_enters_library(PunchToolKind::dimple_obround, std::vector{10.0, 4.0, 1e-9}));
    EXPECT_FALSE(punch_tool_enters_library(PunchToolKind::louver_1, std::vector{10.0, 0.0, 1.0}));
    EXPECT_TRUE(punch_tool_enters_library(PunchToolKind::countersink, std::vector{20.0, 10.0, 90.0}));
}

}  // namespace
