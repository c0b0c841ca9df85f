/*
 * Compares the text of the header, point, contour and bend-line records with what the file must
 * hold, down to blank lines and decimals. Contours and bend lines name their points by number, so
 * each test first builds a finished point list and passes it to the formatter. An element or bend
 * line whose points are not in that list leaves no trace in the text.
 */
#include "export/contours_geo/writer/geo_records.h"

#include "geo_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace export_geo;
using geo_test::xy;

// Numbers follow the sorted order, not the order of the arguments, so the expected texts must be
// worked out from the sorted list.
GeoPointList listed(std::initializer_list<SPAposition> positions)
{
    GeoPointList points;
    for (const SPAposition& p : positions)
        points.add(p);
    points.reduce_and_order();
    return points;
}

TEST(GeoRecords, HeaderHasItsThirtySixLines)
{
    GeoHeaderValues v;
    v.box_high = xy(200, 100);
    v.total_area = 20000;
    v.unit_code = 1;
    v.drawing_accuracy = 0.0001;
    v.part_count = 1;
    v.thickness = 2;
    // The date is passed in, which keeps the text the same on every run. The first corner line is
    // all zeros because only box_high is set.
    const std::string expected = "#~1\n1.03\n1\n2005-05-19\n"
                                 "0.0000000000000000 0.0000000000000000 0.0000000000000000\n"
                                 "200.0000000000000000 100.0000000000000000 0.0000000000000000\n"
                                 "20000.0000000000000000\n1\n0.0001000000000000\n0\n1\n##~~\n"
                                 "#~11\n\n\n\n\n\n\n2.0000000000000000\n\n\n\n1\n0\n0\n0\n0\n0\n0\n0\n0\n\n"
                                 "##~~\n#~END\n\n";
    EXPECT_EQ(FormatHeader(v, "2005-05-19"), expected);
    // Counts the expected text, not the output; the comparison above carries the result over to
    // FormatHeader.
    int lines = 0;
    for (char c : expected)
        lines += c == '\n';
    EXPECT_EQ(lines, 36);
}

TEST(GeoRecords, PointRecordNumbersThePointsFromOne)
{
    // An empty list still gives the opening and closing lines.
    EXPECT_EQ(FormatPointRecord(GeoPointList{}), "#~31\n##~~\n");
    EXPECT_EQ(FormatPointRecord(listed({xy(0.5, -3)})),
              "#~31\nP\n1\n0.5000000000000000 -3.0000000000000000 0.0000000000000000\n|~\n##~~\n");
}

TEST(GeoRecords, ContourWithoutElementsIsNotWrittenAndKeepsItsNumber)
{
    // FormatContourRecord advances this number only when it writes a record, so skipped contours
    // leave no gap in the numbering.
    int number = 3;
    EXPECT_EQ(FormatContourRecord(ContourOutline{}, 1, 0, GeoPointList{}, GeoExportSettings{}, number), "");
    EXPECT_EQ(number, 3);
}

TEST(GeoRecords, ElementsNameTheirPointsAndUnlistedOnesAreLeftOut)
{
    const GeoPointList points = listed({xy(0, 0), xy(10, 0), xy(5, 0), xy(5, 5)});
    ContourOutline contour;
    contour.elements.push_back({xy(0, 0), xy(10, 0), xy(5, 0), xy(5, 0), contour_line});
    // Counter-clockwise half circle about (5, 0), then the same turned round.
    contour.elements.push_back({xy(10, 0), xy(0, 0), xy(5, 5), xy(5, 0), contour_arc});
    // Same middle (5, 5), but now run from (0, 0) to (10, 0), which is clockwise: the ends swap
    // from 4 1 to 1 4 and the direction becomes -1.
    contour.elements.push_back({xy(0, 0), xy(10, 0), xy(5, 5), xy(5, 0), contour_arc});
    // Its start (7, 0) is not in the list, yet the circle is written: it names only its centre,
    // point 2, and gives the radius 7 - 5 = 2.
    contour.elements.push_back({xy(7, 0), xy(7, 0), xy(3, 0), xy(5, 0), contour_circle});
    // Not listed, and of no kind the file knows.
    contour.elements.push_back({xy(0, 0), xy(1, 1), xy(0.5, 0.5), xy(0.5, 0.5), contour_line});
    // Both ends are listed as points 1 and 4, so only the unknown kind keeps this one out.
    contour.elements.push_back({xy(0, 0), xy(10, 0), xy(5, 0), xy(5, 0), "SPLINE"});
    GeoExportSettings settings;
    settings.m_intContourLineColor = 3;
    settings.m_intContourLineType = 2;
    int number = 2;
    const std::string text = FormatContourRecord(contour, 1, 0, points, settings, number);
    EXPECT_EQ(number, 3);
    // Points in order: (0,0) 1, (5,0) 2, (5,5) 3, (10,0) 4.
    const std::string expected_elements = "#~331\n"
                                          "LIN\n3 2\n1 4\n|~\n"
                                          "ARC\n3 2\n2 4 1\n1\n|~\n"
                                          "ARC\n3 2\n2 1 4\n-1\n|~\n"
                                          "CIR\n3 2\n2\n2.0000000000000000\n|~\n"
                                          "##~~\n#~KONT_END\n";
    EXPECT_EQ(text.substr(0, 12), "#~33\n\n2 24 1");
    // The closing line follows the circle directly, which proves that neither of the last two
    // elements was written.
    EXPECT_NE(text.find(expected_elements), std::string::npos) << text;
}

TEST(GeoRecords, BendLineRecordsCarryDirectionHemAndColours)
{
    const GeoPointList points = listed({xy(0, 50), xy(100, 50)});
    GeoExportSettings s;
    s.m_intBendLineUpColor = 6;
    s.m_intBendLineUpLineType = 0;
    s.m_intBendLineDownColor = 4;
    s.m_intBendLineDownLineType = 1;
    GeoBendLine up;
    up.start = xy(0, 50);
    up.end = xy(100, 50);
    up.angle_degrees = 90;
    up.inner_radius = 1;
    up.deduction = 2.5;
    GeoBendLine down = up;
    // A downward bend keeps its positive angle here; the sign appears only in the text, as -90,
    // along with the down colour and line type 4 1.
    down.up = false;
    GeoBendLine hem = up;
    // A 180 degree hem is written with first angle 0, and its pre-angle 30 follows negated as -30.
    // The other bends have no pre-angle and print the negated zero as -0.0000000000000000, so the
    // minus sign there is part of the expected text.
    hem.angle_degrees = 180;
    hem.code1 = 1;
    hem.code3 = 3;
    hem.pre_angle = 30;
    GeoBendLine unlisted = up;
    // (100, 51) is not in the list, so four bend lines give only three records.
    unlisted.end = xy(100, 51);
    const std::string text = FormatBendLineRecords({up, down, hem, unlisted}, points, s);
    const std::string expected = "#~37\n0 0 0\n90.0000000000000000 -0.0000000000000000\n"
                                 "1.0000000000000000 1.0000000000000000\n2.5000000000000000\n\n\n##~~\n#~371\nLIN\n"
                                 "6 0\n1 2\n|~\n##~~\n#~BIEG_END\n"
                                 "#~37\n0 0 0\n-90.0000000000000000 -0.0000000000000000\n"
                                 "1.0000000000000000 1.0000000000000000\n2.5000000000000000\n\n\n##~~\n#~371\nLIN\n"
                                 "4 1\n1 2\n|~\n##~~\n#~BIEG_END\n"
                                 "#~37\n1 0 3\n0.0000000000000000 -30.0000000000000000\n"
                                 "1.0000000000000000 1.0000000000000000\n2.5000000000000000\n\n\n##~~\n#~371\nLIN\n"
                                 "6 0\n1 2\n|~\n##~~\n#~BIEG_END\n";
    EXPECT_EQ(text, expected);
}

TEST(GeoRecords, ToolNamesAreWrittenInWindows1252)
{
    EXPECT_EQ(to_cp1252("P 88\xC2\xB0 R1"), "P 88\xB0 R1");
    EXPECT_EQ(to_cp1252("Gesenk \xC3\xBC \xE2\x82\xAC"), "Gesenk \xFC \x80");
    // A character the code page lacks becomes one question mark, not one for each of its three
    // bytes.
    EXPECT_EQ(to_cp1252("\xE4\xB8\xAD"), "?");
    // Already in the code page (not UTF-8): kept byte for byte.
    EXPECT_EQ(to_cp1252("Stempel \xFC"), "Stempel \xFC");
    GeoBendLine line;
    line.start = xy(0, 0);
    line.end = xy(1, 0);
    line.punch_name = "St\xC3\xBC";
    line.die_name = "M\xC3\xA4";
    const std::string text = FormatBendLineRecords({line}, listed({xy(0, 0), xy(1, 0)}), GeoExportSettings{});
    // The names fill the two lines before the closing mark, punch first; the bends above without
    // tools leave them blank.
    EXPECT_NE(text.find("\nSt\xFC\nM\xE4\n##~~\n"), std::string::npos);
}

}  // namespace
