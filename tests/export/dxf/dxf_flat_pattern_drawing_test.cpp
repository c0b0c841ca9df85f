// Bounding box, bend lines with their texts, radius lines and ordinate
// dimensions of a flat-pattern drawing, read back from the records.

#include "export/dxf/dxf_export_helpers.h"
#include "compensation/bend_deduction.h"
#include "export/dxf/dxf_flat_pattern_drawing.h"
#include "options/option_values.h"

#include "dxf_test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace export_dxf;

// One record read back: its type and its code/value pairs in written order. Codes keep the padding
// they were written with, so a layer is looked up as "  8" but a line type as "6"; an unpadded "8"
// would find nothing.
struct Record {
    std::string type;
    std::vector<std::pair<std::string, std::string>> groups;
    // The first pair with the code wins. A missing group gives an empty string, so a comparison
    // with "" also holds when the group was not written at all.
    std::string value(const std::string& code) const
    {
        for (const auto& [c, v] : groups)
            if (c == code)
                return v;
        return {};
    }
    // std::stod throws on the empty string of a missing group, so a test asking for an absent
    // number fails with an exception, not with a wrong value.
    double number(const std::string& code) const { return std::stod(value(code)); }
};

// The entity records of a text as written (each ends with its "  0" line).
std::vector<Record> records_of(const std::string& text)
{
    const std::vector<std::string> l = dxf_test::lines_of(text);
    std::vector<Record> out;
    // The text starts with a type name, not with a "  0" line, because that line closes each
    // record. "LINE", "  8", "A", "  0" gives one record of type LINE with a single pair.
    for (std::size_t i = 0; i < l.size();) {
        Record r{l[i++], {}};
        // Only code positions are compared with "  0", as the index moves by whole pairs; a value
        // can therefore not end a record early.
        while (i + 1 < l.size() && l[i] != "  0") {
            r.groups.emplace_back(l[i], l[i + 1]);
            i += 2;
        }
        ++i;  // the closing "  0"
        out.push_back(r);
    }
    return out;
}

struct DrawingTest : ::testing::Test {
    // The drawing is built from the writer, so the writer must stay declared before it: members
    // are initialised in order of declaration. Tests change writer.settings afterwards and the
    // drawing follows them.
    DrawingTest() : writer(defaults(), options::units_millimeters, 2), drawing(writer, 2) {}
    // Static, because the constructor calls it before any member exists and the ordinate test
    // needs the same settings for a second writer.
    static ExportDxfSettings defaults()
    {
        ExportDxfSettings s;
        s.set_defaults(options::units_millimeters);
        return s;
    }
    // Appends a bend with radius 1, thickness 1 and K-factor 0.5, the angle in degrees. The number
    // comes from the current count, so numbering restarts at 1 once the lines are cleared.
    void add_bend(double x1, double y1, double x2, double y2, double angle, bool up)
    {
        BendLineEntry e;
        e.start = SPAposition(x1, y1, 0);
        e.end = SPAposition(x2, y2, 0);
        e.up = up;
        e.angle = angle;
        e.radius = 1;
        e.k_factor = 0.5;
        e.deduction = compensation::bend_deduction(1, 1, angle, 0.5);
        e.length = distance_to_point(e.start, e.end);
        e.number = static_cast<int>(drawing.bend_lines.lines.size()) + 1;
        drawing.bend_lines.lines.push_back(e);
    }
    DxfR12Writer writer;
    DxfFlatPatternDrawing drawing;
};

TEST(DxfExportHelpers, ContainsTextAndZAngleTexts)
{
    EXPECT_FALSE(ContainsText({}, "A"));
    // The match is case-sensitive, unlike the recognition of the Z tokens below, where "<z=a>" is
    // accepted.
    EXPECT_FALSE(ContainsText({"KV_CONTOUR"}, "kv_contour"));
    EXPECT_TRUE(ContainsText({"A", "KV_CONTOUR"}, "KV_CONTOUR"));
    struct Case {
        const char* up;
        const char* down;
        bool z;
    };
    // Both texts must be exactly the Z tokens: a trailing space in the up text or an ordinary down
    // text is enough to turn the mode off.
    for (const Case& c : {Case{"<Z=A>", "<Z=-A>", true}, Case{"<z=a>", "<Z=-A>", true}, Case{"<Z=A> ", "<Z=-A>", false},
                          Case{"<Z=A>", "<>\xC2\xB0 Down", false}}) {
        ExportDxfSettings s;
        s.m_strBendUpText = c.up;
        s.m_strBendDownText = c.down;
        EXPECT_EQ(UsesZAngleTexts(s), c.z) << c.up << " " << c.down;
    }
}

TEST_F(DrawingTest, BendLineTextsReadLeftToRight)
{
    // The direction is 180 degrees, so the text is turned to 0. Its offset follows the turned
    // direction and lands at y = +0.5; left of the undrawn direction it would be -0.5.
    add_bend(100, 0, 0, 0, 90, true);  // runs right to left
    const std::vector<Record> r = records_of(drawing.WriteBendLines());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].type, "LINE");
    EXPECT_EQ(r[0].value("  8"), "KV_BEND_LINES_UP");
    EXPECT_EQ(r[0].value("6"), "CENTER");
    EXPECT_EQ(r[1].type, "TEXT");
    // The degree sign is the single byte B0 here, not the two-byte UTF-8 form.
    EXPECT_EQ(r[1].value("  1"), "90\xB0 Up");
    EXPECT_EQ(r[1].value(" 50"), "0");
    EXPECT_DOUBLE_EQ(r[1].number(" 10"), 50.0);  // the middle
    EXPECT_DOUBLE_EQ(r[1].number(" 20"), 0.5);   // offset to the left of the reading direction
    EXPECT_EQ(r[1].value(" 72"), "     1");
    // Only the bend line is kept as an element; its text is not.
    ASSERT_EQ(drawing.elements.size(), 1u);
}

TEST_F(DrawingTest, SteepTextsTurnToReadUpwardsOrDownwardsNeverBackwards)
{
    struct Case {
        double x2, y2;
        const char* rotation;
    };
    // Up-left becomes down-right (315 degrees), down-left becomes up-right.
    for (const Case& c : {Case{-10, 10, "315"}, Case{-10, -10, "45"}, Case{0, 10, "90"}, Case{0, -10, "90"}}) {
        // The cases share one drawing, so the previous bend has to go or the second case would
        // yield four records. Directions of 135, 225 and 270 degrees are turned by 180 to 315, 45
        // and 90; the upright 90 stays.
        drawing.bend_lines.lines.clear();
        add_bend(0, 0, c.x2, c.y2, 90, false);
        const std::vector<Record> r = records_of(drawing.WriteBendLines());
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1].value(" 50"), c.rotation) << c.x2 << " " << c.y2;
        EXPECT_EQ(r[1].value("  1"), "90\xB0 Down");
    }
}

TEST_F(DrawingTest, TokensTemplatesAndMarkers)
{
    writer.settings.m_strBendUpText = "<C>: <A>/<360-A> R<R> K<K> BA<BA> L<L> <D>";
    writer.settings.m_blnBendLinesAsMarkers = true;
    writer.settings.m_blnAlignBendAngleText = false;
    drawing.bend_lines.m_strCommonDie = "V12";
    add_bend(0, 0, 0, 40, 90, true);
    // The bend's die equals the common one, so <D> becomes empty and the expected text ends with
    // the blank that stood before it.
    drawing.bend_lines.lines[0].die = "V12";
    const std::vector<Record> r = records_of(drawing.WriteBendLines());
    ASSERT_EQ(r.size(), 3u);  // two markers and the text
    // The markers are 2 long, one at each end of the 40 long line: the first ends at y = 2, the
    // second starts at 40 - 2 = 38.
    EXPECT_DOUBLE_EQ(r[0].number(" 21"), 2.0);
    EXPECT_DOUBLE_EQ(r[1].number(" 20"), 38.0);
    EXPECT_EQ(r[2].value("  1"), "1: 90/270 R1 K0.5 BA" + token_number(compensation::bend_deduction(1, 1, 90, 0.5), 3) + " L40 ");
    EXPECT_EQ(r[2].value(" 72"), "");  // aligned texts switched off for bend texts
    // Switching alignment off for bend texts must not leave the general alignment setting changed
    // after the call.
    EXPECT_TRUE(writer.settings.m_blnAlignTextWithLine);
}

TEST_F(DrawingTest, ZAngleModeLiftsTheLineEndAndWritesNoText)
{
    writer.settings.m_strBendUpText = "<Z=A>";
    writer.settings.m_strBendDownText = "<Z=-A>";
    // In this mode the angle travels as the z of the line's end point, positive for up and
    // negative for down, so two bends give two LINE records and no TEXT.
    add_bend(0, 0, 10, 0, 90, true);
    add_bend(0, 5, 10, 5, 45, false);
    const std::vector<Record> r = records_of(drawing.WriteBendLines());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].number(" 31"), 90.0);
    EXPECT_DOUBLE_EQ(r[1].number(" 31"), -45.0);
}

TEST_F(DrawingTest, BoundingBoxAndRadiusLines)
{
    writer.settings.m_blnIncludeBoundingBox = true;
    drawing.m_posBoundingBoxCorners = {SPAposition(0, 0, 0), SPAposition(100, 0, 0), SPAposition(100, 50, 0),
                                       SPAposition(0, 50, 0)};
    // The corners are given before the shift. The third side runs from (100, 50) to (0, 50) and is
    // therefore written from (120, 80) to (20, 80).
    drawing.m_trfDrawing = translate_transf(SPAvector(20, 30, 0));
    const std::vector<Record> box = records_of(drawing.WriteBoundingBox());
    ASSERT_EQ(box.size(), 4u);
    EXPECT_DOUBLE_EQ(box[0].number(" 10"), 20.0);
    EXPECT_DOUBLE_EQ(box[2].number(" 11"), 20.0);
    EXPECT_DOUBLE_EQ(box[2].number(" 21"), 80.0);
    // The four sides are kept as elements, which is what the ordinate dimensions are later made
    // from.
    EXPECT_EQ(drawing.elements.size(), 4u);
    drawing.radius_lines = {{SPAposition(0, 10, 0), SPAposition(100, 10, 0)}};
    const std::vector<Record> radius = records_of(drawing.WriteRadiusLines());
    ASSERT_EQ(radius.size(), 1u);
    EXPECT_EQ(radius[0].value("  8"), "KV_RADIUS_LINES");
    EXPECT_EQ(radius[0].value("6"), "HIDDEN");
    EXPECT_EQ(drawing.elements.size(), 4u);  // radius lines are not dimensioned
}

TEST_F(DrawingTest, OrdinateDimensions)
{
    drawing.m_posDrawingBoxLow = SPAposition(0, 0, 0);
    drawing.m_posDrawingBoxHigh = SPAposition(100, 50, 0);
    drawing.elements.push_back({SPAposition(0, 0, 0), SPAposition(100, 0, 0), {}, "LINE", false, {}, {}});
    drawing.elements.push_back({SPAposition(100, 0, 0), SPAposition(100, 50, 0), {}, "LINE", false, {}, {}});
    // The x of 100.000001 differs from 100 by less than the tolerance and must not produce a
    // dimension of its own.
    drawing.elements.push_back({SPAposition(100.000001, 50, 0), SPAposition(0, 50, 0), {}, "LINE", false, {}, {}});
    // An inner element dimensioned against its own loop's box.
    drawing.elements.push_back({SPAposition(40, 20, 0),
                                SPAposition(60, 20, 0),
                                {},
                                "LINE",
                                true,
                                SPAposition(40, 20, 0),
                                SPAposition(60, 30, 0)});
    // Each x and each y is dimensioned once. The inner element adds x 40, y 20 and x 60; the y of
    // its end is 20 again and adds nothing.
    const std::vector<Record> r = records_of(drawing.WriteOrdinateDimensions(SPAposition(0, 0, 0)));
    // Origin X and Y, then x 100, y 50, x 40, y 20, x 60.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].value("  2"), "*D1");
    // The type is 6 for an ordinate dimension, plus 64 when it measures x: 70 for x, 6 for y.
    EXPECT_EQ(r[0].value(" 70"), "   70");
    EXPECT_EQ(r[1].value("  2"), "*D2");
    EXPECT_EQ(r[1].value(" 70"), "    6");
    EXPECT_DOUBLE_EQ(r[0].number(" 21"), -10.0);  // the lower line wins a tie
    EXPECT_DOUBLE_EQ(r[2].number(" 13"), 100.0);
    EXPECT_DOUBLE_EQ(r[3].number(" 23"), 50.0);
    // Dimensions end 10 outside the box line they are drawn to: 100 + 10 here, and for the inner
    // element 20 - 10 = 10 below and 40 - 10 = 30 to the left of its loop's box.
    EXPECT_DOUBLE_EQ(r[3].number(" 14"), 110.0);  // nearer the right line
    EXPECT_DOUBLE_EQ(r[4].number(" 13"), 40.0);
    EXPECT_DOUBLE_EQ(r[4].number(" 24"), 10.0);  // the loop box's lower line
    EXPECT_DOUBLE_EQ(r[5].number(" 14"), 30.0);  // its left line
    EXPECT_EQ(r[6].value("  2"), "*D7");
    EXPECT_TRUE(drawing.dimensions_written);
    // The dimension texts go into the writer's block section, not into the returned records. The
    // whole value must be "100", without a trace of the 100.000001 above.
    EXPECT_NE(writer.m_strDxfBlocks.find("\r\n  1\r\n100\r\n"), std::string::npos);

    // Outer contour only: the inner element is left out.
    DxfR12Writer other(DrawingTest::defaults(), options::units_millimeters, 2);
    other.settings.m_blnDimensionsOuterContourOnly = true;
    DxfFlatPatternDrawing outer(other, 2);
    outer.m_posDrawingBoxHigh = SPAposition(100, 50, 0);
    outer.elements = drawing.elements;
    // Four remain: the origin's x and y, x 100 and y 50.
    EXPECT_EQ(records_of(outer.WriteOrdinateDimensions(SPAposition(0, 0, 0))).size(), 4u);
    // Without dimensions nothing is written.
    other.settings.m_blnIncludeDimensions = false;
    // The setting is read at each call, so elements already collected do not matter once
    // dimensions are off.
    EXPECT_EQ(outer.WriteOrdinateDimensions(SPAposition(0, 0, 0)), "");
}

}  // namespace
