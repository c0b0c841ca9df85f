/*
 * Builds small sheets, a skin between two circles or a flat quad, runs one operation on them and
 * checks the result by measuring the body: volume, box, edge and face counts. Thickening and
 * splitting change the given body in place, so a test that needs an untouched sheet builds a new
 * one and deletes it afterwards. Refusals are checked together with what they leave behind. The
 * last test needs no body and checks plain angle and slope rules.
 */
#include "pipes/builder_frame.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
// returns a value; a failed listing still marks the test as failed.
int sheet_face_count(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.count();
}

// The origin lies on the world z axis and the frame's axes are the world's x and y, so angle 0 on
// a circle points to +x and pi/2 to +y.
SPAtransf sheet_test_frame(double z)
{
    return coordinate_transf(SPAposition(0, 0, z), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
}

TEST(ThickenSheet, RefusesWhatCannotBeAThicknessAndLeavesTheSheet)
{
    // The 100s are diameters: the sheet is a cylinder of radius 50 from z = 0 to z = 50.
    BODY* sheet = pipes::skin_between_circles(sheet_test_frame(0), sheet_test_frame(50), 100, 100, 0, false);
    ASSERT_NE(sheet, nullptr);
    // 5e-9 is positive but too thin to count as a thickness. NaN compares false with everything,
    // so a bare "t <= limit" test would let it pass.
    for (const double t : {0.0, 5e-9, -1.0, std::nan("")})
        EXPECT_FALSE(pipes::thicken_sheet(sheet, t, 1)) << t;
    // 0 and 4 are the nearest values outside the valid sides 1 to 3.
    for (const int side : {0, 4})
        EXPECT_FALSE(pipes::thicken_sheet(sheet, 2.0, side)) << side;
    // Starts at -1 so that the zero below must come from the measurement. After six refused calls
    // on the same sheet, a volume of exactly 0 shows that it gained no wall.
    double volume = -1.0;
    ASSERT_TRUE(api_body_volume(sheet, volume).ok());
    EXPECT_EQ(volume, 0.0);
    EXPECT_FALSE(pipes::thicken_sheet(nullptr, 2.0, 1));
    api_del_entity(sheet);
}

// Side 1 grows along the face normal, side 2 against it, 3 half each way:
// the three walls of one cylinder differ by the side of the metal only.
TEST(ThickenSheet, TheSideChoosesWhereTheMetalGrows)
{
    // Indexed by the side number itself; element 0 stays unused.
    double volumes[4] = {};
    for (int side = 1; side <= 3; ++side) {
        BODY* sheet = pipes::skin_between_circles(sheet_test_frame(0), sheet_test_frame(50), 100, 100, 0, false);
        ASSERT_TRUE(pipes::thicken_sheet(sheet, 2.0, side));
        ASSERT_TRUE(api_body_volume(sheet, volumes[side]).ok());
        api_del_entity(sheet);
    }
    // The wall is a ring times the height: 204, 196 and 200 times 50 pi. The results lie at least
    // 2 percent apart, far more than the relative tolerance of 1e-6, so one side can't pass for
    // another.
    const double outside = std::numbers::pi * (52.0 * 52.0 - 50.0 * 50.0) * 50.0;
    const double inside = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * 50.0;
    const double middle = std::numbers::pi * (51.0 * 51.0 - 49.0 * 49.0) * 50.0;
    // Whether the skin's normal points outward is left open here: sides 1 and 2 must give one
    // inner and one outer wall, in either order.
    EXPECT_NEAR(std::min(volumes[1], volumes[2]), inside, 1e-6 * inside);
    EXPECT_NEAR(std::max(volumes[1], volumes[2]), outside, 1e-6 * outside);
    EXPECT_NEAR(volumes[3], middle, 1e-6 * middle);
}

// A flat sheet has a box of no depth across it; the wall must still grow
// there, a plain t beyond the plane on the chosen side.
TEST(ThickenSheet, ThickensAFlatSheetOnEachSide)
{
    // The z limits are measured from the sheet's own plane, which lies at z = 5; side 2 therefore
    // fills z = 3 to z = 5.
    struct Case {
        int side;
        double low_z;
        double high_z;
    };
    const double t = 2.0;
    const Case cases[] = {{1, 0.0, t}, {2, -t, 0.0}, {3, -t / 2.0, t / 2.0}};
    for (const Case& c : cases) {
        SPAunit_vector normal;
        BODY* sheet = pipes::make_quad_sheet(SPAposition(0, 0, 5), SPAposition(40, 0, 5), SPAposition(40, 25, 5),
                                             SPAposition(0, 25, 5), normal);
        ASSERT_NE(sheet, nullptr);
        // The table's limits for sides 1 and 2 hold only if the normal points up, so this is
        // settled before thickening.
        ASSERT_NEAR(normal.z(), 1.0, 1e-12);
        const outcome thickened = pipes::thicken_sheet_outcome(sheet, t, c.side);
        ASSERT_TRUE(thickened.ok()) << c.side << ": " << thickened.message();
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(sheet, volume).ok());
        EXPECT_NEAR(volume, 40.0 * 25.0 * t, 1e-6 * 2000.0) << c.side;
        const SPAbox box = get_body_box(sheet);
        EXPECT_NEAR(box.low().z(), 5.0 + c.low_z, 1e-6) << c.side;
        EXPECT_NEAR(box.high().z(), 5.0 + c.high_z, 1e-6) << c.side;
        // The wall must grow across the plane only: the outline keeps its 40 by 25.
        EXPECT_NEAR(box.high().x() - box.low().x(), 40.0, 1e-6) << c.side;
        EXPECT_NEAR(box.high().y() - box.low().y(), 25.0, 1e-6) << c.side;
        api_del_entity(sheet);
    }
}

// A refusal says why, so a builder can hand the reason on.
TEST(ThickenSheet, ARefusalCarriesItsReason)
{
    const outcome refused = pipes::thicken_sheet_outcome(nullptr, 2.0, 1);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.message().empty());
}

// The skin starts both circles at the start angle: its seam runs along the
// frames' y axis for pi/2.
TEST(SkinBetweenCircles, TheSeamLiesAtTheStartAngle)
{
    BODY* sheet =
        pipes::skin_between_circles(sheet_test_frame(0), sheet_test_frame(40), 100, 60, std::numbers::pi / 2, false);
    ASSERT_NE(sheet, nullptr);
    // Radii 50 and 30 at pi/2 put the seam's ends at (0, 50, 0) and (0, 30, 40).
    EXPECT_NE(pipes::find_edge_between_points(sheet, SPAposition(0, 50, 0), SPAposition(0, 30, 40)), nullptr);
    // These points lie on the skin at angle 0, where no edge runs. Below, one point given twice
    // finds no edge either, although the seam ends there.
    EXPECT_EQ(pipes::find_edge_between_points(sheet, SPAposition(50, 0, 0), SPAposition(30, 0, 40)), nullptr);
    EXPECT_EQ(pipes::find_edge_between_points(sheet, SPAposition(0, 50, 0), SPAposition(0, 50, 0)), nullptr);
    EXPECT_EQ(pipes::skin_between_circles(sheet_test_frame(0), sheet_test_frame(40), 100, 60, 0, true), nullptr);
    api_del_entity(sheet);
}

// The corner order gives the normal (right-hand rule); P2 = P3 a triangle.
TEST(MakeQuadSheet, TheCornerOrderGivesTheNormalAndEqualCornersATriangle)
{
    struct Case {
        SPAposition p2;
        SPAposition p3;
        double normal_z;
        int edges;
    };
    const Case cases[] = {
        {SPAposition(10, 10, 0), SPAposition(0, 10, 0), 1.0, 4},
        {SPAposition(10, 10, 0), SPAposition(10, 10, 0), 1.0, 3},
    };
    for (const Case& c : cases) {
        SPAunit_vector normal;
        BODY* sheet = pipes::make_quad_sheet(SPAposition(0, 0, 0), SPAposition(10, 0, 0), c.p2, c.p3, normal);
        ASSERT_NE(sheet, nullptr);
        EXPECT_NEAR(normal.z(), c.normal_z, 1e-12);
        ENTITY_LIST edges;
        ASSERT_TRUE(api_get_edges(sheet, edges).ok());
        EXPECT_EQ(edges.count(), c.edges);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(sheet, faces).ok());
        auto* face = static_cast<FACE*>(faces[0]);
        SPAposition foot;
        SPApar_pos uv;
        // Called for the uv that eval_normal needs; a plane has the same normal everywhere, so the
        // choice of point doesn't matter.
        face->geometry()->equation().point_perp(SPAposition(1, 1, 0), foot, uv);
        SPAunit_vector n = face->geometry()->equation().eval_normal(uv);
        // A face can run against its surface, so the surface normal is turned over for a reversed
        // one before it is compared with the reported normal.
        const double z = face->sense() == REVERSED ? -n.z() : n.z();
        EXPECT_NEAR(z, c.normal_z, 1e-9);
        api_del_entity(sheet);
    }
    // Reversed corners turn the normal over.
    SPAunit_vector normal;
    // The first side runs along +x and the second along -y, and x cross -y is -z.
    BODY* sheet = pipes::make_quad_sheet(SPAposition(0, 10, 0), SPAposition(10, 10, 0), SPAposition(10, 0, 0),
                                         SPAposition(0, 0, 0), normal);
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(normal.z(), -1.0, 1e-12);
    api_del_entity(sheet);
}

TEST(SplitFaceThroughPoints, SplitsAlongTheCommonParameterLineOnly)
{
    BODY* sheet = pipes::skin_between_circles(sheet_test_frame(0), sheet_test_frame(50), 100, 100, 0, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(pipes::split_face_through_points(nullptr, SPAposition(0, 50, 0), SPAposition(0, 50, 50)));
    EXPECT_FALSE(pipes::split_face_through_points(sheet, SPAposition(0, 50, 0), SPAposition(0, 50, 0)));
    // Not on one ruling: refused.
    EXPECT_FALSE(pipes::split_face_through_points(sheet, SPAposition(0, 50, 0), SPAposition(-50, 0, 50)));
    EXPECT_EQ(sheet_face_count(sheet), 1);
    // The seam at angle 0 already bounds the face, so a single cut at 90 degrees is enough to make
    // two.
    EXPECT_TRUE(pipes::split_face_through_points(sheet, SPAposition(0, 50, 0), SPAposition(0, 50, 50)));
    EXPECT_EQ(sheet_face_count(sheet), 2);
    api_del_entity(sheet);
}

TEST(BuilderFrame, TheSeamIsTheFirstSetMark)
{
    using pipes::RoundSplitFlags;
    // Flag i stands for i times 90 degrees and the lowest set one wins: the second flag gives pi/2
    // even with the later ones set, the fourth alone 3 pi/2. With no flag set the angle is 0.
    EXPECT_EQ(pipes::seam_angle_of_splits(RoundSplitFlags{false, false, false, false}), 0.0);
    EXPECT_EQ(pipes::seam_angle_of_splits(RoundSplitFlags{false, false, true, false}), std::numbers::pi);
    EXPECT_EQ(pipes::seam_angle_of_splits(RoundSplitFlags{false, true, true, true}), std::numbers::pi / 2);
    EXPECT_NEAR(pipes::seam_angle_of_splits(RoundSplitFlags{false, false, false, true}), 4.71238898038469, 1e-14);
    // The limits are open: 89.9 passes, while exactly 90 is refused in both directions.
    EXPECT_TRUE(pipes::usable_slope_degrees(89.9));
    EXPECT_FALSE(pipes::usable_slope_degrees(90.0));
    EXPECT_FALSE(pipes::usable_slope_degrees(-90.0));
}

}  // namespace
