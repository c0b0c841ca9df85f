// The placement rules of a flange bend along its edge, as numbers.

#include "features/flange_bend_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace flange_placement;

// Every case below runs on this one length, so the expected values are worked from 100; change it
// and the table and the corner positions change with it.
constexpr double edge_length = 100.0;

// The edge starts at the origin and runs along x, so a corner's x is its distance along the edge
// and its y the offset across it.
EdgeFrame hundred_edge() { return edge_frame(SPAposition(0, 0, 0), SPAposition(100, 0, 0)); }

struct SetCase {
    const char* what;
    // In the order mode, distance 1, distance 2, width, relief 1, relief 2.
    Dimensions before;
    int id;
    double value;
    // What the dimension named by id must hold afterwards; it differs from value wherever the
    // rules clamp or ignore the input.
    double stored;
};

class FlangeDimensionRules : public ::testing::TestWithParam<SetCase> {};

TEST_P(FlangeDimensionRules, StoresTheValueMeasuredBackFromTheRepairedPoints)
{
    const SetCase& c = GetParam();
    // A copy, because set_dimension changes its argument in place.
    Dimensions dims = c.before;
    ASSERT_TRUE(set_dimension(dims, c.id, c.value, edge_length));
    // Ids other than the four tested here read relief 2, so a case for a further id needs its own
    // branch.
    const double stored = c.id == distance1_id   ? dims.distance1
                          : c.id == distance2_id ? dims.distance2
                          : c.id == width_id     ? dims.width
                          : c.id == relief1_id   ? dims.relief1
                                                 : dims.relief2;
    EXPECT_NEAR(stored, c.stored, 1e-9) << c.what;
}

// The open limits leave a gap of 0.001: distance 1 in mode 3 ends at 100 - 10 - 0.001 = 89.999,
// and relief 1 at 100 - 10 - 10 - 5 - 0.001 = 74.999. The closed ones are reached exactly, as the
// width 100 - 10 = 90 in mode 2. In the last case set_dimension still returns true although the
// width stays 33, so its result tells that id and number were accepted, not that the value was
// taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlangeDimensionRules,
    ::testing::Values(
        SetCase{"distance 1 in mode 0 is clamped to L - width",
                {distance_and_width, 10, 10, 80, 0, 0},
                distance1_id,
                30,
                20},
        SetCase{"a width of 0 in mode 0 is 0.001", {distance_and_width, 10, 10, 80, 0, 0}, width_id, 0, 0.001},
        SetCase{"distance 1 beyond the end in mode 3 stops short of it",
                {two_distances, 10, 10, 10, 0, 0},
                distance1_id,
                120,
                89.999},
        SetCase{"distance 2 beyond the start in mode 3 stops short of it",
                {two_distances, 10, 10, 10, 0, 0},
                distance2_id,
                120,
                89.999},
        SetCase{
            "the width in mode 2 reaches at most the start", {width_and_distance, 10, 10, 10, 0, 0}, width_id, 150, 90},
        SetCase{"the width in mode 1 at most the edge", {width_only, 10, 10, 10, 0, 0}, width_id, 150, 100},
        SetCase{"a relief 1 stops short of the far relief point",
                {two_distances, 10, 10, 10, 0, 5},
                relief1_id,
                90,
                74.999},
        SetCase{"a relief 2 stops short of the near relief point",
                {two_distances, 10, 10, 10, 5, 0},
                relief2_id,
                90,
                74.999},
        SetCase{"the width in mode 3 is not a driving value", {two_distances, 10, 10, 33, 0, 0}, width_id, 50, 33}));

TEST(FlangeDimensionRules, NaNAndUnknownIdsChangeNothing)
{
    Dimensions dims{two_distances, 10, 10, 10, 0, 0};
    EXPECT_FALSE(set_dimension(dims, distance1_id, std::numeric_limits<double>::quiet_NaN(), edge_length));
    EXPECT_FALSE(set_dimension(dims, 12, 3.0, edge_length));
    EXPECT_EQ(dims.distance1, 10.0);
    EXPECT_EQ(checked_mode(7), two_distances);
    EXPECT_EQ(checked_mode(-1), two_distances);
    EXPECT_EQ(checked_mode(1), width_only);
}

// Corners 0 and 1 lie at the start side of the bend, 3 and 2 at the end side; 0 and 3 are on the
// edge itself.
TEST(FlangeOutline, TwoDistancesThenWidthModeCentresTheBend)
{
    Dimensions dims{two_distances, 10, 10, 10, 0, 0};
    auto c = outline(hundred_edge(), 5.0, dims, true);
    EXPECT_NEAR(c[0].x(), 10.0, 1e-12);
    EXPECT_NEAR(c[3].x(), 90.0, 1e-12);
    // The far corners lie a bend allowance across, out of the material.
    EXPECT_NEAR(c[1].y(), -5.0, 1e-12);
    EXPECT_NEAR(c[2].x(), 90.0, 1e-12);

    // In this mode outline ignores the old distances of 10 and writes back the centred ones, (100
    // - 50) / 2 = 25 on either side.
    dims.mode = width_only;
    dims.width = 50.0;
    c = outline(hundred_edge(), 5.0, dims, true);
    EXPECT_NEAR(c[0].x(), 25.0, 1e-12);
    EXPECT_NEAR(c[3].x(), 75.0, 1e-12);
    EXPECT_NEAR(dims.distance1, 25.0, 1e-12);
    EXPECT_NEAR(dims.distance2, 25.0, 1e-12);
}

TEST(FlangeOutline, OverlappingDistancesFallBackToTheWholeEdgeAndOverlappingReliefsToNone)
{
    // 60 + 60 exceeds the edge of 100, so no bend would be left between the two distances.
    Dimensions dims{two_distances, 60, 60, 10, 0, 0};
    auto c = outline(hundred_edge(), 5.0, dims, true);
    EXPECT_EQ(dims.distance1, 0.0);
    EXPECT_EQ(dims.distance2, 0.0);
    EXPECT_EQ(dims.width, 100.0);
    EXPECT_NEAR(c[3].x() - c[0].x(), 100.0, 1e-12);

    // The distances leave 80 of the edge, less than the reliefs' 50 + 40; only the reliefs are
    // dropped, and corner 1 stays at distance 1.
    Dimensions reliefs{two_distances, 10, 10, 10, 50, 40};
    c = outline(hundred_edge(), 5.0, reliefs, true);
    EXPECT_EQ(reliefs.relief1, 0.0);
    EXPECT_EQ(reliefs.relief2, 0.0);
    EXPECT_NEAR(c[1].x(), 10.0, 1e-12);
}

TEST(FlangeInsets, ARightAngleGivesTheDepthAndCollinearEdgesGiveNothing)
{
    EXPECT_NEAR(end_inset(3.0, std::numbers::pi / 2.0), 3.0, 1e-12);
    // The inset is the depth over the sine of the angle: 3 / sin 30° = 6.
    EXPECT_NEAR(end_inset(3.0, std::numbers::pi / 6.0), 6.0, 1e-12);
    // Collinear edges would divide by a zero sine.
    EXPECT_EQ(end_inset(3.0, std::numbers::pi), 0.0);
    // Here the sine is exactly zero, but that of the double nearest pi is about 1.2e-16, so
    // comparing the sine with zero exactly would miss the case above.
    EXPECT_EQ(end_inset(3.0, 0.0), 0.0);
    EXPECT_TRUE(std::isfinite(end_inset(3.0, std::numbers::pi - 1e-12)));
}

}  // namespace
