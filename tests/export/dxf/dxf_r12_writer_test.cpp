// The R12 writer against files written by hand from the format, and its
// rules that a golden file cannot show on its own.

#include "export/dxf/dxf_r12_writer.h"
#include "options/option_values.h"

#include "dxf_test_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace export_dxf;
using dxf_test::lines_of;
using dxf_test::read_bytes;

// The writer refuses arcs and circles with another normal, so the tests that expect a record pass
// this one.
const SPAunit_vector plus_z(0, 0, 1);

// Reads the file in binary mode so that its CR LF line ends reach the comparison unchanged. A file
// that cannot be opened fails the test through EXPECT_TRUE and gives an empty text; ASSERT_TRUE is
// not possible here, because it needs a function that returns void.
std::string golden(const char* name)
{
    std::ifstream in(std::string(KORVANE_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each call gives a new writer with the default settings of the unit system, its handle counter at
// 1 and no warnings. Golden records contain handles, so a test that compares with them needs a
// writer that has written nothing yet.
DxfR12Writer writer(int units = options::units_millimeters)
{
    ExportDxfSettings s;
    s.set_defaults(units);
    return DxfR12Writer(s, units, 2);
}

TEST(DxfR12Writer, Headers)
{
    DxfR12Writer w = writer();
    EXPECT_EQ(w.WriteDxfHeader(), golden("header_text_3_5.dxf"));
    w.settings.m_dblTextSize = 0;
    EXPECT_EQ(w.WriteDxfHeader(), golden("header_text_0.dxf"));
    // The text size goes back to 3.5 so that the views flag alone must account for the missing
    // text size. Both switches have to lead to the same header.
    w.settings.m_dblTextSize = 3.5;
    w.m_blnViewsExport = true;
    EXPECT_EQ(w.WriteDxfHeader(), golden("header_text_0.dxf"));

    DxfR12Writer inches = writer(options::units_inches);
    std::string text = inches.WriteDxfHeader();
    // Completion edits the text in place: the header is written first, and the extents go in once
    // the size of the drawing is known.
    inches.CompleteDxfText(text, SPAposition(240, 132, 0));
    EXPECT_EQ(text, golden("header_inches_completed.dxf"));
    // Without $DIMTXT no extents are written.
    std::string bare = w.WriteDxfHeader();
    // The views flag of w is still set, so this header has no $DIMTXT and completion must leave it
    // as it was.
    w.CompleteDxfText(bare, SPAposition(240, 132, 0));
    EXPECT_EQ(bare, golden("header_text_0.dxf"));
}

TEST(DxfR12Writer, TablesOfTheDefaultsAndOfTheViewsExport)
{
    DxfR12Writer w = writer();
    w.settings.m_blnIncludeDimensions = false;
    EXPECT_EQ(w.WriteDxfTables(), golden("tables_default.dxf"));
    // Only this flag changes between the two comparisons, so the difference between the two golden
    // files comes from the views export alone.
    w.m_blnViewsExport = true;
    EXPECT_EQ(w.WriteDxfTables(), golden("tables_views.dxf"));
}

TEST(DxfR12Writer, LayerTableWritesEachNameOnce)
{
    DxfR12Writer w = writer();
    // The bounding box has to be switched on for its layer to enter the table; the name list below
    // expects it after the layers of the defaults.
    w.settings.m_blnIncludeBoundingBox = true;
    w.settings.m_strBoundingBoxLayer = "kv_contour";  // differs in case only: its own layer
    w.settings.m_strInnerContourLayer = "HOLES";
    const std::vector<std::string> l = lines_of(w.WriteDxfTables());
    std::vector<std::string> names;
    // An entry is the name LAYER followed by group code 2 and the layer's own name. The head of
    // the table also contains the word LAYER, but no code 2 comes after it. The bound is written
    // as i + 2 because size() - 2 would wrap around on a text of fewer than two lines.
    for (std::size_t i = 0; i + 2 < l.size(); ++i)
        if (l[i] == "LAYER" && l[i + 1] == "  2")
            names.push_back(l[i + 2]);
    // Compared as a list and not as a set, so a repeated name or a changed order fails too.
    EXPECT_EQ(names, (std::vector<std::string>{"KV_CONTOUR", "KV_BEND_LINES_UP", "KV_BEND_LINES_DOWN", "KV_BEND_ANGLES",
                                               "KV_RADIUS_LINES", "KV_DIMENSION", "kv_contour", "HOLES"}));
}

TEST(DxfR12Writer, OneRecordOfEachKind)
{
    DxfR12Writer w = writer();
    const ExportDxfSettings& s = w.settings;
    // The order of the four calls is part of the test: each record takes the next handle, and the
    // golden file has them in this sequence.
    std::string text =
        w.WriteDxfText(10, 20.25, 0, 3.5, "90\xC2\xB0 Up", 90, s.m_intBendAngleColor, s.m_strBendAngleLayer);
    text += w.WriteDxfLine(SPAposition(0, 0, 0), SPAposition(200, 0, 0), 7, "CONTINUOUS", "KV_CONTOUR");
    text += w.WriteDxfCircle(SPAposition(20, 20, 0), 5, plus_z, 7, "CONTINUOUS", "KV_CONTOUR");
    text += w.WriteDxfArc(SPAposition(50, 50, 0), 10, 0, 90, plus_z, 7, "CONTINUOUS", "KV_CONTOUR");
    EXPECT_EQ(text, golden("records.dxf"));
    // The counter holds the next free handle: it starts at 1, and four records bring it to 5.
    EXPECT_EQ(w.m_intDxfHandle, 5);
    // The degree sign in the text exists in the code page, so it must not raise a warning.
    EXPECT_TRUE(w.warnings.empty());
}

TEST(DxfR12Writer, CirclesAndArcsAsSegments)
{
    DxfR12Writer w = writer();
    w.settings.m_blnCirclesAsLines = true;
    EXPECT_EQ(w.WriteDxfCircle(SPAposition(0, 0, 0), 10, plus_z, 7, "CONTINUOUS", "KV_CONTOUR"),
              golden("circle_8_segments.dxf"));
    // A second writer, because the segments written for the circle have already moved the handle
    // counter of w on.
    DxfR12Writer a = writer();
    a.settings.m_blnCirclesAsLines = true;
    EXPECT_EQ(a.WriteDxfArc(SPAposition(5, 5, 0), 2, 0, 90, plus_z, 7, "CONTINUOUS", "KV_CONTOUR"),
              golden("arc_0_90.dxf"));
}

TEST(DxfR12Writer, SegmentCountsAndSweepsThatCannotLoop)
{
    DxfR12Writer w = writer();
    w.settings.m_blnCirclesAsLines = true;
    // Counts LINE records by their name and line end. The calls below pass an empty line type and
    // layer, so neither can add a match of its own.
    auto count_lines = [](const std::string& text) {
        int n = 0;
        for (std::size_t at = text.find("LINE\r\n"); at != std::string::npos; at = text.find("LINE\r\n", at + 1))
            ++n;
        return n;
    };
    // Counts below 3 are raised to 3, the fewest segments that close a polygon; a negative or zero
    // setting must neither divide by zero nor give an empty circle.
    for (int setting : {-4, 0, 2}) {
        w.settings.m_intCircleLines = setting;
        EXPECT_EQ(count_lines(w.WriteDxfCircle(SPAposition(0, 0, 0), 1, plus_z, 7, "", "")), 3) << setting;
    }
    w.settings.m_intCircleLines = 8;
    // Equal angles are a sweep of zero and give no text, while 0 to 360 on the next line is a full
    // turn.
    EXPECT_EQ(w.WriteDxfArc(SPAposition(0, 0, 0), 1, 30, 30, plus_z, 7, "", ""), "");
    EXPECT_EQ(count_lines(w.WriteDxfArc(SPAposition(0, 0, 0), 1, 0, 360, plus_z, 7, "", "")), 8);
    // The end angle lies below the start, so the sweep runs through 360: 90 - 270 + 360 = 180
    // degrees. The setting counts segments for the whole arc whatever its sweep, so the half turn
    // gets 8 just as the full turn does.
    EXPECT_EQ(count_lines(w.WriteDxfArc(SPAposition(0, 0, 0), 1, 270, 90, plus_z, 7, "", "")), 8);
}

TEST(DxfR12Writer, OnlyPlusZNormalsAreWritten)
{
    DxfR12Writer w = writer();
    EXPECT_EQ(w.WriteDxfArc(SPAposition(0, 0, 0), 1, 0, 90, SPAunit_vector(0, 0, -1), 7, "", ""), "");
    EXPECT_EQ(w.WriteDxfCircle(SPAposition(0, 0, 0), 1, SPAunit_vector(1, 0, 0), 7, "", ""), "");
    // A refused entity takes no handle, so the counter is still at its start value, but each
    // refusal leaves one warning.
    EXPECT_EQ(w.m_intDxfHandle, 1);
    EXPECT_EQ(w.warnings.size(), 2u);
}

TEST(DxfR12Writer, DegenerateLinesTakeNoHandle)
{
    DxfR12Writer w = writer();
    // The ends are 1e-9 apart, which counts as no length at all, so the result is an empty text.
    EXPECT_EQ(w.WriteDxfLine(SPAposition(1, 1, 0), SPAposition(1, 1 + 1e-9, 0), 7, "CONTINUOUS", "A"), "");
    const std::string next = w.WriteDxfLine(SPAposition(1, 1, 0), SPAposition(2, 1, 0), 0, "", "");
    // rfind with position 0 tests only the start of the text. Handle 1 shows that the dropped line
    // used none, and the empty layer name is written as layer 0.
    EXPECT_EQ(next.rfind("LINE\r\n  5\r\n1\r\n  8\r\n0\r\n 10\r\n", 0), 0u);  // no line type, colour 0 left out
}

TEST(DxfR12Writer, TextAlignment)
{
    // The alignment flags and the value expected for group 72; nullptr means that the group must
    // be missing. The right and middle cases also have align set, so they show that both take
    // precedence over plain centring along the line.
    struct Case {
        bool right, middle, align;
        const char* group72;
    };
    const Case cases[] = {
        {true, false, true, "     2"},
        {false, true, true, "     4"},
        {false, false, true, "     1"},
        {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        DxfR12Writer w = writer();
        w.m_blnTextRight = c.right;
        w.m_blnTextMiddle = c.middle;
        w.settings.m_blnAlignTextWithLine = c.align;
        const std::vector<std::string> l = lines_of(w.WriteDxfText(1, 2, 0, 3.5, "T", 0, 0, ""));
        const auto at = std::find(l.begin(), l.end(), " 72");
        if (c.group72 == nullptr) {
            EXPECT_EQ(at, l.end());
            EXPECT_EQ(std::find(l.begin(), l.end(), " 11"), l.end());
        } else {
            // ASSERT ends the test here, so the two lines below never read past the end of the
            // list.
            ASSERT_NE(at, l.end());
            EXPECT_EQ(*(at + 1), c.group72);
            // A second alignment point has to follow group 72, since DXF places justified text by
            // that point and not by the first one.
            EXPECT_EQ(*(at + 2), " 11");
        }
        // TEXT writes colour 0 and layer "0".
        EXPECT_EQ(l[4], "0");
        // A LINE leaves colour 0 out, whereas a TEXT writes it. Both checks go by line position,
        // so a group added to the front of the record would shift them.
        EXPECT_EQ(l[8], "     0");
    }
}

TEST(DxfR12Writer, OrdinateDimensionMeasuringX)
{
    DxfR12Writer w = writer();
    const std::string record =
        w.WriteDxfDimension(SPAposition(10, 10, 0), SPAposition(35.5, 10, 0), SPAposition(35.5, -5, 0), false, "*D1");
    EXPECT_EQ(record, golden("dimension_x_record.dxf"));
    EXPECT_EQ(w.m_strDxfBlocks, golden("dimension_x_block.dxf"));
    // The record and the parts of its block draw on the same counter, seven handles in all, from 1
    // to 8.
    EXPECT_EQ(w.m_intDxfHandle, 8);
    // Measuring Y: type "    6" and the value's sign unless positive values are asked for.
    const std::vector<std::string> l = lines_of(
        w.WriteDxfDimension(SPAposition(10, 10, 0), SPAposition(35.5, 2.75, 0), SPAposition(50, 2.75, 0), true, "*D2"));
    EXPECT_NE(std::find(l.begin(), l.end(), "    6"), l.end());
    // The value is the measured point minus the first point: 2.75 - 10 = -7.25.
    EXPECT_NE(w.m_strDxfBlocks.find("\r\n  1\r\n-7.25\r\n"), std::string::npos);
    w.m_blnDimensionsWritePositiveValues = true;
    w.WriteDxfDimension(SPAposition(10, 10, 0), SPAposition(35.5, 2.75, 0), SPAposition(50, 2.75, 0), true, "*D3");
    // The blocks of all three dimensions pile up in one string. Group code 1 and its line end
    // stand in the pattern so that the -7.25 of *D2 cannot match.
    EXPECT_NE(w.m_strDxfBlocks.find("\r\n  1\r\n7.25\r\n"), std::string::npos);
}

TEST(DxfR12Writer, CompletionInsertsBlocksAndRaisesTheHandleSeed)
{
    // The blocks section is written before the dimension that fills it, because BLOCKS precedes
    // ENTITIES in the file. WriteDxfDimension collects the block aside, and CompleteDxfText puts
    // it into the section at the end.
    DxfR12Writer w = writer();
    std::string text = w.WriteDxfHeader() + w.WriteDxfTables() + w.WriteDxfBlocksSection() + w.WriteDxfEntitiesBegin();
    text +=
        w.WriteDxfDimension(SPAposition(10, 10, 0), SPAposition(35.5, 10, 0), SPAposition(35.5, -5, 0), false, "*D1");
    text += w.WriteDxfEnd();
    w.CompleteDxfText(text, SPAposition(100, 50, 0));
    const std::string blocks =
        "0\r\nSECTION\r\n  2\r\nBLOCKS\r\n" + golden("dimension_x_block.dxf") + "  0\r\nENDSEC\r\n";
    EXPECT_NE(text.find(blocks), std::string::npos);
    // The handles used here stay far below FFFF, so the seed keeps the value it had.
    EXPECT_NE(text.find("$HANDSEED\r\n  5\r\nFFFF\r\n"), std::string::npos);
    // The 18 characters are the last three lines with their line ends: 8 + 5 + 5.
    EXPECT_EQ(text.substr(text.size() - 18), "ENDSEC\r\n  0\r\nEOF\r\n");

    DxfR12Writer many = writer();
    // The next free handle is past FFFF, so the seed has to rise to it, written in hexadecimal:
    // 0x10000 + 5 becomes 10005.
    many.m_intDxfHandle = 0x10000 + 5;
    std::string header = many.WriteDxfHeader();
    many.CompleteDxfText(header, SPAposition(1, 1, 0));
    EXPECT_NE(header.find("$HANDSEED\r\n  5\r\n10005\r\n"), std::string::npos);
}

TEST(DxfR12Writer, CharactersOutsideTheCodePageAreWarnedAbout)
{
    DxfR12Writer w = writer();
    const std::string text = w.WriteDxfText(0, 0, 0, 1, "\xC3\x98 10 \xE2\x88\x85", 0, 7, "");
    // The two UTF-8 bytes C3 98 become the single byte D8. The second sign has no place in the
    // code page and turns into a question mark, and the warning quotes it in UTF-8.
    EXPECT_NE(text.find("\r\n  1\r\n\xD8 10 ?\r\n"), std::string::npos);
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find("\xE2\x88\x85"), std::string::npos);
}

// The end points of the LINE records of a text, in order.
std::vector<std::pair<SPAposition, SPAposition>> line_ends(const std::string& text)
{
    const std::vector<std::string> l = lines_of(text);
    std::vector<std::pair<SPAposition, SPAposition>> out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (l[i] != "LINE")
            continue;
        // Takes the line after the first matching group code from this record on. That is right
        // only while each LINE writes all four codes, since a missing one would be taken from a
        // later record.
        auto value = [&](const char* code) {
            const auto at = std::find(l.begin() + static_cast<std::ptrdiff_t>(i), l.end(), code);
            return std::stod(*(at + 1));
        };
        out.push_back({SPAposition(value(" 10"), value(" 20"), 0), SPAposition(value(" 11"), value(" 21"), 0)});
    }
    return out;
}

TEST(DxfR12Writer, OriginMarker)
{
    DxfR12Writer w = writer();
    const std::string text = w.WriteOriginMarker(SPAposition(0, 0, 0));
    const auto ends = line_ends(text);
    // Each row is start x, start y, end x, end y. With the default size of 10, an arm runs from
    // the origin to its tip, and two strokes go back from there by a quarter of the size, 10 - 2.5
    // = 7.5, at 15 degrees to the arm: 2.5 * tan(15) = 0.6699.
    const double expected[6][4] = {{0, 0, 10, 0}, {10, 0, 7.5, 0.6699}, {10, 0, 7.5, -0.6699},
                                   {0, 0, 0, 10}, {0, 10, 0.6699, 7.5}, {0, 10, -0.6699, 7.5}};
    ASSERT_EQ(ends.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(ends[i].first.x(), expected[i][0], 1e-4) << i;
        EXPECT_NEAR(ends[i].first.y(), expected[i][1], 1e-4) << i;
        EXPECT_NEAR(ends[i].second.x(), expected[i][2], 1e-4) << i;
        EXPECT_NEAR(ends[i].second.y(), expected[i][3], 1e-4) << i;
    }
    // The table is rounded to four decimals, so one offset is checked again against the exact
    // formula.
    EXPECT_NEAR(ends[1].second.y(), 2.5 * std::tan(15.0 * M_PI / 180.0), 1e-12);
    const std::vector<std::string> l = lines_of(text);
    const auto circle = std::find(l.begin(), l.end(), "CIRCLE");
    ASSERT_NE(circle, l.end());
    // The radius is an eighth of the marker size: 10 / 8 = 1.25.
    EXPECT_EQ(*(std::find(circle, l.end(), " 40") + 1), "1.2500000000000000");
    EXPECT_EQ(*(std::find(circle, l.end(), "  8") + 1), "KV_DIMENSION");
    EXPECT_EQ(*(std::find(circle, l.end(), " 62") + 1), "     4");
    // The letters, centred a quarter of the size beyond the tips, 2.5 high.
    const auto x = std::find(l.begin(), l.end(), "X");
    ASSERT_NE(x, l.end());
    // The search starts at the circle because the letters are written after it; the one for Y then
    // starts one line past the TEXT of X.
    const auto x_text = std::find(circle, l.end(), "TEXT");
    EXPECT_EQ(*(std::find(x_text, l.end(), " 10") + 1), "12.5000000000000000");
    EXPECT_EQ(*(std::find(x_text, l.end(), " 40") + 1), "2.5000000000000000");
    EXPECT_EQ(*(std::find(x_text, l.end(), " 72") + 1), "     4");
    const auto y_text = std::find(x_text + 1, l.end(), "TEXT");
    EXPECT_EQ(*(std::find(y_text, l.end(), " 20") + 1), "12.5000000000000000");
    // Group 72 above shows that the letters were written with middle alignment, so the marker must
    // put the flag back or later texts would be centred too.
    EXPECT_FALSE(w.m_blnTextMiddle);
    // Size 0: the lines vanish, the circle and letters stay.
    DxfR12Writer zero = writer();
    // With no size, both ends of each line coincide, and the rule for lines without length drops
    // them.
    zero.settings.m_dblOriginMarkerSize = 0;
    const std::string none = zero.WriteOriginMarker(SPAposition(3, 4, 0));
    EXPECT_TRUE(line_ends(none).empty());
    EXPECT_NE(none.find("CIRCLE"), std::string::npos);
}

}  // namespace
