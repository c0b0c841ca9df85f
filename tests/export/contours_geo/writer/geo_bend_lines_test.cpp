/*
 * Builds small parts with bend lines on their flats and checks the entries that CollectBendLines
 * makes of them: codes, angles, radii, deductions, tool names and sequence numbers. A flat lists
 * its newest bend line first, so the entries come out in the reverse of the order in which a test
 * adds them. Two opposite bends that lie close together on touching flats are joined into a Z pair
 * and moved next to each other. The settings in the fixture switch the bend lines and the Z check
 * on or off.
 */
#include "export/contours_geo/writer/geo_bend_lines.h"

#include "compensation/bend_deduction.h"

#include "geo_test_support.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_info_attribs.h"

#include <gtest/gtest.h>

namespace {

using namespace export_geo;
using geo_test::xy;

class GeoBendLines : public ::testing::Test {
protected:
    // Each test starts with fresh settings, as the fixture is built anew for it; within a test
    // changes stay in force.
    GeoExportSettings settings_;
};

TEST_F(GeoBendLines, HemAndOrdinaryBendsInListOrder)
{
    auto t = geo_test::make_part("Part1", 2.0);
    geo_test::add_bend_line(t.flat, xy(0, 20), xy(100, 20), 90, true, 1.0);
    geo_test::add_bend_line(t.flat, xy(0, 80), xy(100, 80), 180, false, 0.5, 0.5);
    std::vector<GeoBendLine> lines;
    std::string why;
    ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
    ASSERT_EQ(lines.size(), 2u);
    // The flat's list is head first: the later bend line comes first.
    EXPECT_EQ(lines[0].code1, 1);
    // A 180 degree bend is written as a hem, with a code of its own and a pre-bend of 30 degrees.
    // The ordinary 90 degree bend has code 0 and no pre-bend.
    EXPECT_EQ(lines[0].code3, 3);
    EXPECT_EQ(lines[0].pre_angle, 30.0);
    EXPECT_FALSE(lines[0].up);
    EXPECT_NEAR(lines[0].angle_degrees, 180.0, 1e-12);
    // The expected value comes from the same deduction function, so what is checked is that the
    // bend's radius, the thickness, the angle and the last factor reach it in the right places.
    EXPECT_NEAR(lines[0].deduction, compensation::bend_deduction(0.5, 2.0, 180.0, 0.5), 1e-12);
    EXPECT_EQ(lines[1].code1, 0);
    EXPECT_EQ(lines[1].pre_angle, 0.0);
    EXPECT_NEAR(lines[1].deduction, compensation::bend_deduction(1.0, 2.0, 90.0, 1.0), 1e-12);
    EXPECT_NEAR(lines[1].length, 100.0, 1e-12);
    // Sequence numbers count from 1 and follow the output order.
    EXPECT_EQ(lines[1].sequence, 2);

    // Switching bend lines off is a success with no entries. The vector still holds the two from
    // before, so the call has to clear it.
    settings_.m_blnIncludeBendLines = false;
    ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
    EXPECT_TRUE(lines.empty());
}

// The two flats meet along y = 100: the model finds their shared edge.
TEST_F(GeoBendLines, ZBendPairWithinSixThicknesses)
{
    struct Case {
        double gap;
        bool check;
        bool pair;
    };
    // The thickness is 2, so the limit is 6 x 2 = 12. A gap of 12 still pairs and 13 does not; the
    // last case has a fitting gap but the check turned off.
    for (const Case c : {Case{10, true, true}, Case{12, true, true}, Case{13, true, false}, Case{10, false, false}}) {
        SCOPED_TRACE(c.gap);
        auto t = geo_test::make_part("Z", 2.0);
        auto second = geo_test::make_part("other", 2.0, 0, 100, 100, 200);
        t.feature->objects.push_back(second.flat);
        // Listed head first: the up bend, an unrelated bend, then the down bend.
        geo_test::add_bend_line(second.flat, xy(100, 20 + c.gap), xy(0, 20 + c.gap), 90, false, 1.0);
        geo_test::add_bend_line(t.flat, xy(0, 60), xy(100, 60), 45, true, 1.0);
        geo_test::add_bend_line(t.flat, xy(0, 20), xy(100, 20), 90, true, 1.0);
        // Set on every pass, since settings_ is shared by the cases of this loop.
        settings_.m_blnCheckZBend = c.check;
        std::vector<GeoBendLine> lines;
        std::string why;
        ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
        ASSERT_EQ(lines.size(), 3u);
        // The list starts as the bends at y = 20, y = 60 and 20 + gap. A pair draws its second
        // bend forward past the unrelated one, and the sequence numbers are given after that move.
        // Without a pair the bend at 60 stays in the middle.
        if (c.pair) {
            EXPECT_NEAR(lines[0].start.y(), 20, 1e-12);
            EXPECT_NEAR(lines[1].start.y(), 20 + c.gap, 1e-12);
            for (int i : {0, 1}) {
                EXPECT_EQ(lines[i].code1, 5);
                EXPECT_EQ(lines[i].code3, 6);
                EXPECT_EQ(lines[i].pre_angle, 0.0);
            }
            EXPECT_EQ(lines[2].code1, 0);
            EXPECT_EQ(lines[1].sequence, 2);
            EXPECT_EQ(lines[2].sequence, 3);
        } else {
            EXPECT_NEAR(lines[1].start.y(), 60, 1e-12);
            for (const GeoBendLine& l : lines)
                EXPECT_EQ(l.code1, 0);
        }
    }
}

// The bends lie 10 apart and fold opposite ways, so it is the missing common edge that prevents
// the pair.
TEST_F(GeoBendLines, NeighbouringFlatsThatDoNotTouchFormNoPair)
{
    // A gap of 50 between the flats: no edge in common, no Z.
    auto t = geo_test::make_part("Z", 2.0);
    auto second = geo_test::make_part("other", 2.0, 0, 150, 100, 250);
    t.feature->objects.push_back(second.flat);
    geo_test::add_bend_line(second.flat, xy(0, 30), xy(100, 30), 90, false, 1.0);
    geo_test::add_bend_line(t.flat, xy(0, 20), xy(100, 20), 90, true, 1.0);
    std::vector<GeoBendLine> lines;
    std::string why;
    ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].code1, 0);
    EXPECT_EQ(lines[1].code1, 0);
}

// Declares every entity a reference feature, which makes the part's own feature one.
class reference_features : public FeatureKindsNeighbour {
public:
    bool is_reference_feature(const ENTITY*) override { return true; }
};

// A skipped feature would give a result that lacks bends without a word, so the call has to fail
// and its message has to name the feature concerned.
TEST_F(GeoBendLines, ReferenceFeaturesAreRefusedNotSkipped)
{
    reference_features refs;
    ScopedNeighbour<FeatureKindsNeighbour> installed(&refs);
    auto t = geo_test::make_part("Part7", 2.0);
    std::vector<GeoBendLine> lines;
    std::string why;
    EXPECT_FALSE(CollectBendLines(*t.part, settings_, lines, why));
    EXPECT_NE(why.find("Part7 plate"), std::string::npos) << why;
    EXPECT_NE(why.find("not available"), std::string::npos) << why;
}

// The stored tooling of a bend reaches its entry (and the wanted radius its
// radius) only when the user chose tools for it; otherwise the part's
// designer tooling names the tools.
TEST_F(GeoBendLines, ToolTextsComeFromTheBendsStoredTooling)
{
    auto t = geo_test::make_part("Tooled", 2.0);
    // The designer tooling belongs to the part and serves the bends that have no tooling of their
    // own.
    auto* designer = new bendinfo_designer(t.part);
    designer->set_DieName("V12");
    designer->set_PunchName("P88");
    bend_line* stored = geo_test::add_bend_line(t.flat, xy(0, 80), xy(100, 80), 90, true, 1.0);
    auto* info = new bendinfo(nullptr);
    info->set_HasTools(1);
    info->set_DieName("V16 R2");
    info->set_PunchName("P30");
    // The wanted radius replaces the bend's 1.0 in the entry and also in the deduction, whose last
    // factor stays 1.0.
    info->set_WantedRadius(2.5);
    stored->set_AttBendInfo(info);
    geo_test::add_bend_line(t.flat, xy(0, 20), xy(100, 20), 90, true, 1.0);
    std::vector<GeoBendLine> lines;
    std::string why;
    ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
    ASSERT_EQ(lines.size(), 2u);
    // The bend at y = 20 was added last and so comes first. It has no stored tooling and takes the
    // designer's names, while its radius stays its own.
    EXPECT_EQ(lines[0].die_name, "V12");
    EXPECT_EQ(lines[0].punch_name, "P88");
    EXPECT_NEAR(lines[0].inner_radius, 1.0, 1e-12);
    EXPECT_EQ(lines[1].die_name, "V16 R2");
    EXPECT_EQ(lines[1].punch_name, "P30");
    EXPECT_NEAR(lines[1].inner_radius, 2.5, 1e-12);
    EXPECT_NEAR(lines[1].deduction, compensation::bend_deduction(2.5, 2.0, 90.0, 1.0), 1e-12);

    // With the stored tooling disabled, the die name comes out empty, not as the designer's V12,
    // and the radius returns to the bend's own 1.0.
    info->set_Enable(0);
    ASSERT_TRUE(CollectBendLines(*t.part, settings_, lines, why));
    EXPECT_EQ(lines[1].die_name, "");
    EXPECT_NEAR(lines[1].inner_radius, 1.0, 1e-12);
}

}  // namespace
