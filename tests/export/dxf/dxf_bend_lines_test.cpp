// The bend line table and its fitting to the bounding box.

#include "export/dxf/dxf_bend_lines.h"
#include "compensation/bend_deduction.h"
#include "export/dxf/dxf_settings_holder.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace export_dxf;

// Radius and K factor are fixed at 1, so the lines of a test differ only in position, angle and
// direction unless it changes them.
BendLineSource source(double x1, double y1, double x2, double y2, double angle_degrees = 90, bool up = true)
{
    BendLineSource s;
    s.p1 = SPAposition(x1, y1, 0);
    s.p2 = SPAposition(x2, y2, 0);
    s.up = up;
    s.angle_radians = angle_degrees * std::numbers::pi / 180.0;
    s.radius = 1;
    s.k_factor = 1;
    return s;
}

TEST(DxfBendLines, Deductions)
{
    // With radius, thickness and K factor at 1, the values up to 90 degrees follow 4 * tan(angle /
    // 2) - 1.5 * angle, the angle in radians. At 90 that is 4 - 2.356 = 1.644, at 45 it is 1.657 -
    // 1.178 = 0.479. For 135 the first term stays at 4 instead of growing with the tangent.
    struct Case {
        double angle, expected;
    };
    for (const Case& c : {Case{90, 1.644}, Case{45, 0.4788}, Case{135, 4.0 - 1.5 * 3 * std::numbers::pi / 4}}) {
        EXPECT_NEAR(compensation::bend_deduction(1, 1, c.angle, 1), c.expected, 5e-4) << c.angle;
        // The same value must come out through the table, both on the line and as the common
        // deduction.
        const BendLineTable t = CollectBendLineTable(true, {source(0, 0, 10, 0, c.angle)}, 1.0, false);
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_NEAR(t.lines[0].deduction, c.expected, 5e-4);
        EXPECT_NEAR(t.m_dblCommonDeduction, c.expected, 5e-4);
        EXPECT_DOUBLE_EQ(t.lines[0].length, 10.0);
    }
}

TEST(DxfBendLines, CommonValuesAreTheFirstLinesAndTheInternalAngleTurnsThem)
{
    const BendLineTable t = CollectBendLineTable(true, {source(0, 0, 10, 0, 30), source(0, 5, 10, 5, 30)}, 1.0, true);
    // The internal angle is 180 - 30 = 150. It applies to the common value alone; the line keeps
    // the 30 it was given.
    EXPECT_DOUBLE_EQ(t.m_dblCommonBendAngle, 150.0);
    EXPECT_DOUBLE_EQ(t.lines[0].angle, 30.0);
    EXPECT_DOUBLE_EQ(t.m_dblCommonRadius, 1.0);
    const BendLineTable none = CollectBendLineTable(true, {}, 1.0, true);
    // Without lines there is no first one to take values from, so the marker is expected instead
    // of a number.
    EXPECT_EQ(none.m_dblCommonBendAngle, no_common_value);
    // With the first argument false the source is ignored and the table stays empty.
    EXPECT_TRUE(CollectBendLineTable(false, {source(0, 0, 1, 0)}, 1.0, false).lines.empty());
}

TEST(DxfBendLines, ATraysFourBendsAndALineReachedFromTwoFlats)
{
    // The four bends of a tray share their corners: each is its own line.
    const std::vector<BendLineSource> tray = {source(0, 0, 100, 0), source(100, 0, 100, 50), source(100, 50, 0, 50),
                                              source(0, 50, 0, 0),
                                              source(100, 0, 0, 0)};  // the first, seen from its other flat
    const BendLineTable t = CollectBendLineTable(true, tray, 1.0, false);
    // Five sources give four lines: the last has the ends of the first in reverse order, so
    // direction does not matter when duplicates are found. Sharing just one corner is not enough
    // to be dropped.
    ASSERT_EQ(t.lines.size(), 4u);
    // Numbers start at 1 and follow the order in which the lines were collected.
    EXPECT_EQ(t.lines[3].number, 4);
    EXPECT_TRUE(is_equal(t.lines[3].start, SPAposition(0, 50, 0)));
}

BendLineTable table_of(const std::vector<BendLineSource>& sources)
{
    // Shortens the tests below, which care about positions and not about the thickness or the
    // internal angle.
    return CollectBendLineTable(true, sources, 1.0, false);
}

TEST(DxfBendLines, CoaxialSegmentsMergeAndAreExtendedAcrossTheBox)
{
    // Two bend lines across a 100 x 60 plate, each cut in two by a cutout.
    BendLineTable t =
        table_of({source(0, 40, 30, 40), source(0, 20, 40, 20), source(70, 40, 100, 40), source(60, 20, 100, 20)});
    const SPAvector x(1, 0, 0);
    const BendLineTolerances tolerances;
    // The gaps, 40 wide at y = 40 and 20 wide at y = 20, are bridged because both halves lie on
    // one axis and have equal bend values.
    EXPECT_TRUE(MergeCoaxialBendLines(t, x, true, true, tolerances));
    ASSERT_EQ(t.lines.size(), 2u);
    const auto corners =
        box_corners(SPAposition(0, 0, 0), SPAposition(100, 60, 0), SPAposition(0, 0, 0), x, SPAvector(0, 1, 0));
    // Has to follow the merge and takes its result. Both lines already span the width from 0 to
    // 100 here, so what changes is their order.
    ExtendBendLinesToBoundingBox(t, corners, x, true, tolerances);
    ASSERT_EQ(t.lines.size(), 2u);
    // Ordered by their distance from the box's lower side.
    EXPECT_TRUE(is_equal(t.lines[0].start, SPAposition(0, 20, 0)));
    EXPECT_TRUE(is_equal(t.lines[0].end, SPAposition(100, 20, 0)));
    EXPECT_TRUE(is_equal(t.lines[1].start, SPAposition(0, 40, 0)));
    EXPECT_DOUBLE_EQ(t.lines[1].length, 100.0);
    // The line at y = 40 came first in the sources but is second now, so the numbers are given out
    // again after sorting.
    EXPECT_EQ(t.lines[0].number, 1);
    EXPECT_EQ(t.lines[1].number, 2);
}

TEST(DxfBendLines, LinesBentOppositeWaysOrWithOtherValuesStay)
{
    // The pair at y = 20 is coaxial but bends up and down; the pair at y = 40 has the angles 90
    // and 45. Neither may be joined.
    BendLineTable t = table_of({source(0, 20, 40, 20, 90, true), source(60, 20, 100, 20, 90, false),
                                source(0, 40, 40, 40, 90), source(60, 40, 100, 40, 45)});
    // The result is true although nothing was merged: it tells that the directions fit the box,
    // not that lines were joined.
    EXPECT_TRUE(MergeCoaxialBendLines(t, SPAvector(1, 0, 0), true, true, BendLineTolerances{}));
    EXPECT_EQ(t.lines.size(), 4u);
}

TEST(DxfBendLines, MergingIsOnlyForOneBodyWithExtension)
{
    BendLineTable t = table_of({source(0, 20, 40, 20), source(60, 20, 100, 20)});
    // Both flags have to be set. With either one missing the call returns false and leaves the two
    // coaxial halves apart.
    EXPECT_FALSE(MergeCoaxialBendLines(t, SPAvector(1, 0, 0), true, false, BendLineTolerances{}));
    EXPECT_FALSE(MergeCoaxialBendLines(t, SPAvector(1, 0, 0), false, true, BendLineTolerances{}));
    EXPECT_EQ(t.lines.size(), 2u);
}

TEST(DxfBendLines, AngleToleranceDecidesParallel)
{
    struct Case {
        double degrees;
        bool ok;
    };
    // The two angles lie on either side of the default tolerance, so one line passes as parallel
    // to the x axis and the other does not.
    for (const Case& c : {Case{0.3, true}, Case{0.7, false}}) {
        const double a = c.degrees * std::numbers::pi / 180.0;
        BendLineTable t = table_of({source(0, 0, 100 * std::cos(a), 100 * std::sin(a))});
        EXPECT_EQ(MergeCoaxialBendLines(t, SPAvector(1, 0, 0), true, true, BendLineTolerances{}), c.ok) << c.degrees;
        // The second line leans from the vertical by about the same angle, so the tolerance is
        // tested for perpendicular lines too.
        BendLineTable perpendicular = table_of({source(0, 0, 100, 0), source(50, 0, 50 + 100 * std::sin(a), 100)});
        EXPECT_EQ(MergeCoaxialBendLines(perpendicular, SPAvector(1, 0, 0), true, true, BendLineTolerances{}), c.ok);
    }
}

TEST(DxfBendLines, ALineAtFortyFiveDegreesIsExtendedToTheSidesItCrosses)
{
    BendLineTable t = table_of({source(20, 10, 30, 20)});
    const SPAvector x(1, 0, 0);
    const bool ok = MergeCoaxialBendLines(t, x, true, true, BendLineTolerances{});
    // The line is neither parallel nor perpendicular to the x axis. The result is handed on below,
    // and the line is extended all the same.
    EXPECT_FALSE(ok);
    const auto corners =
        box_corners(SPAposition(0, 0, 0), SPAposition(100, 60, 0), SPAposition(0, 0, 0), x, SPAvector(0, 1, 0));
    ExtendBendLinesToBoundingBox(t, corners, x, ok, BendLineTolerances{});
    // The line lies on y = x - 10. It meets the lower side y = 0 at x = 10 and the upper side y =
    // 60 at x = 70, before it could reach the right side at x = 100. Both coordinates grow by 60,
    // hence the length 60 * sqrt(2).
    EXPECT_TRUE(is_equal(t.lines[0].start, SPAposition(10, 0, 0)));
    EXPECT_TRUE(is_equal(t.lines[0].end, SPAposition(70, 60, 0)));
    EXPECT_NEAR(t.lines[0].length, 60 * std::sqrt(2.0), 1e-9);
}

TEST(DxfBendLines, BoxCornersOfAnOrientedBodyAndOfSeveralBodies)
{
    // Several bodies: axis-parallel.
    const auto flat = box_corners(SPAposition(-5, 2, 0), SPAposition(40, 30, 0), SPAposition(0, 0, 0),
                                  SPAvector(1, 0, 0), SPAvector(0, 1, 0));
    // The corners run counter-clockwise from the lower left, so index 1 is the lower right and
    // index 3 the upper left.
    EXPECT_TRUE(is_equal(flat[1], SPAposition(40, 2, 0)));
    EXPECT_TRUE(is_equal(flat[3], SPAposition(-5, 30, 0)));
    // One body turned by 30 degrees about its origin (10, 10).
    const double a = std::numbers::pi / 6;
    const SPAvector x(std::cos(a), std::sin(a), 0), y(-std::sin(a), std::cos(a), 0);
    // The two box positions are measured along the body's own axes from its origin. The low corner
    // (0, 0) therefore lands on (10, 10), and the others follow along x and y.
    const auto turned = box_corners(SPAposition(0, 0, 0), SPAposition(100, 50, 0), SPAposition(10, 10, 0), x, y);
    EXPECT_TRUE(is_equal(turned[0], SPAposition(10, 10, 0)));
    EXPECT_TRUE(is_equal(turned[1], SPAposition(10, 10, 0) + x * 100.0));
    EXPECT_TRUE(is_equal(turned[2], SPAposition(10, 10, 0) + x * 100.0 + y * 50.0));
    EXPECT_TRUE(is_equal(turned[3], SPAposition(10, 10, 0) + y * 50.0));
}

TEST(DxfBendLines, RegistryTolerancesAreReadAsTextAndFloored)
{
    services::ScopedTestProfile profile;
    // Nothing has been stored in the test profile yet, so this is the default of 0.5 degrees,
    // converted to radians.
    EXPECT_NEAR(BendLineTolerances::from_registry().angle, 0.5 * std::numbers::pi / 180, 1e-15);
    auto& p = services::SettingsProfile::current();
    p.set_string(registry_section, "ExtendBendLinesToBoundingBoxAngleTolerance", "not a number");
    p.set_string(registry_section, "ExtendBendLinesToBoundingBoxCoaxialTolerance", "0.25");
    const BendLineTolerances t = BendLineTolerances::from_registry();
    // Text that is not a number does not bring back the default. It ends at the smallest allowed
    // tolerance, 1e-6 degrees, so the angle never becomes zero.
    EXPECT_NEAR(t.angle, 1e-6 * std::numbers::pi / 180, 1e-18);
    EXPECT_DOUBLE_EQ(t.coaxial, 0.25);
}

}  // namespace
