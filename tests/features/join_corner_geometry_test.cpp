// The join corner's numbers on their own: the flange relief, the facing
// ends, the join line of two flats in both of its cases and the places the
// ends are held at.

#include "features/join_corner_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace join_corner;

constexpr double pi = std::numbers::pi;

struct ReliefCase {
    double gap, radius, bend_degrees, between_degrees, relief;
};

class FlangeRelief : public ::testing::TestWithParam<ReliefCase> {};

TEST_P(FlangeRelief, IsTheGapLessTheRadiusReachPastTheCorner)
{
    const ReliefCase c = GetParam();
    EXPECT_NEAR(flange_relief(c.gap, c.radius, c.bend_degrees * pi / 180.0, c.between_degrees * pi / 180.0), c.relief,
                1e-12);
}

// 90/90 with R 1 and gap 0.5: -0.5; a 30 degree bend reaches half as far;
// edges at 60 degrees: tan 30.
INSTANTIATE_TEST_SUITE_P(Values, FlangeRelief,
                         ::testing::Values(ReliefCase{0.5, 1.0, 90.0, 90.0, -0.5}, ReliefCase{0.0, 3.0, 90.0, 90.0, -3.0},
                                           ReliefCase{0.5, 1.0, 30.0, 90.0, 0.0},
                                           ReliefCase{0.0, 2.0, 90.0, 60.0, -2.0 / std::sqrt(3.0)},
                                           ReliefCase{1.0, 5.0, 90.0, 0.0, 1.0}));

TEST(FacingEnds, TheNearestPairOfEndsDecides)
{
    const SPAposition a_start(100, 60, 0), a_end(0, 60, 0);
    const SPAposition b_start(0, 60, 0), b_end(0, 0, 0);
    FacingEnds ends = nearest_ends(a_start, a_end, b_start, b_end);
    EXPECT_FALSE(ends.first_at_start);
    EXPECT_TRUE(ends.second_at_start);
    ends = nearest_ends(a_end, a_start, b_end, b_start);
    EXPECT_TRUE(ends.first_at_start);
    EXPECT_FALSE(ends.second_at_start);
}

TEST(JoinMethods, OutsideTheirListsAreTheDefault)
{
    EXPECT_EQ(checked_corner_method(2), 2);
    EXPECT_EQ(checked_corner_method(3), 0);
    EXPECT_EQ(checked_corner_method(-1), 0);
    EXPECT_EQ(checked_angle_method(1), 1);
    EXPECT_EQ(checked_angle_method(9), 0);
}

// A horizontal flat (plane z = 0, x axis +x, centre at x = -20) and a
// vertical one (plane x = 0, x axis +z, centre at z = 20).
JoinInput right_angle_flats()
{
    JoinInput input;
    input.flats[0].model = SPAtransf();
    input.flats[0].centre = SPAposition(-20, 5, 0);
    input.flats[1].model =
        coordinate_transf(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0));
    input.flats[1].centre = SPAposition(0, 5, 20);
    return input;
}

TEST(JoinLine, TwoPlanesMeetInTheirCommonLineAtHalfTheirAngle)
{
    const std::optional<JoinLine> line = compute_join_line(right_angle_flats());
    ASSERT_TRUE(line.has_value());
    EXPECT_FALSE(line->second_case);
    EXPECT_NEAR(std::abs(line->direction.y()), 1.0, 1e-12);
    EXPECT_NEAR(line->point.x(), 0.0, 1e-9);
    EXPECT_NEAR(line->point.z(), 0.0, 1e-9);
    EXPECT_NEAR((line->first_side - SPAvector(-1, 0, 0)).len(), 0.0, 1e-12);
    EXPECT_NEAR((line->second_side - SPAvector(0, 0, 1)).len(), 0.0, 1e-12);
    EXPECT_NEAR(line->angle, 45.0, 1e-9);

    // A vertex at (-30, 7, 0) of the first flat is held on the line at
    // y = 7, set back 0.5 towards its flat.
    const SPAposition held = join_position(*line, SPAvector(1, 0, 0), line->first_side, 0.5, SPAposition(-30, 7, 0));
    EXPECT_NEAR((held - SPAposition(-0.5, 7, 0)).len(), 0.0, 1e-9);
}

TEST(JoinLine, TheFacesTheCornerMethodNamesMoveThePlanes)
{
    // Thickness 2 below each flat's plane: "Inside Inside" keeps both
    // planes (each looks at the other), "Outside Inside" moves the first.
    JoinInput input = right_angle_flats();
    for (FlatInput& flat : input.flats)
        flat.thickness_offset = SPAvector(0, 0, -2);
    input.corner_method = inside_inside;
    std::optional<JoinLine> line = compute_join_line(input);
    ASSERT_TRUE(line.has_value());
    const double kept_z = line->point.z();
    input.corner_method = outside_inside;
    line = compute_join_line(input);
    ASSERT_TRUE(line.has_value());
    EXPECT_NEAR(std::abs(line->point.z() - kept_z), 2.0, 1e-9);
    EXPECT_NEAR(line->point.x(), 0.0, 1e-9);
}

// Two parallel planes 10 apart whose x axes cross at right angles: the
// line goes through the crossing, turned from the first side by the angle
// method.
JoinInput parallel_flats(int angle_method, double angle)
{
    JoinInput input;
    input.flats[0].model = SPAtransf();
    input.flats[0].centre = SPAposition(20, 3, 0);
    input.flats[1].model = rotate_transf(pi / 2.0, SPAvector(0, 0, 1)) * translate_transf(SPAvector(0, 0, 10));
    input.flats[1].centre = SPAposition(4, 30, 10);
    input.angle_method = angle_method;
    input.angle = angle;
    return input;
}

struct AngleCase {
    int method;
    double given;
    double stored;
};

class SecondCase : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SecondCase, TheAngleMethodTurnsTheLine)
{
    const std::optional<JoinLine> line = compute_join_line(parallel_flats(GetParam().method, GetParam().given));
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->second_case);
    EXPECT_EQ(line->corner_method, inside_inside);
    EXPECT_NEAR((line->point - SPAposition(0, 0, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((line->first_side - SPAvector(1, 0, 0)).len(), 0.0, 1e-12);
    EXPECT_NEAR((line->second_side - SPAvector(0, 1, 0)).len(), 0.0, 1e-12);
    EXPECT_NEAR(line->angle, GetParam().stored, 1e-9);
    const double a = GetParam().stored * pi / 180.0;
    EXPECT_NEAR((line->direction - SPAvector(std::cos(a), std::sin(a), 0)).len(), 0.0, 1e-9);
}

// Middle and Automatic take half of 90; User Defined keeps its angle
// inside (0, 90) and falls back to the middle at 0 or at 90 and beyond.
INSTANTIATE_TEST_SUITE_P(Methods, SecondCase,
                         ::testing::Values(AngleCase{middle, 10.0, 45.0}, AngleCase{automatic, 10.0, 45.0},
                                           AngleCase{user_defined, 30.0, 30.0}, AngleCase{user_defined, 0.0, 45.0},
                                           AngleCase{user_defined, 90.0, 45.0}, AngleCase{user_defined, 120.0, 45.0}));

TEST(JoinLine, ParallelAxesGiveNoLine)
{
    JoinInput input = parallel_flats(middle, 0.0);
    input.flats[1].model = translate_transf(SPAvector(0, 0, 10));
    EXPECT_FALSE(compute_join_line(input).has_value());
}

}  // namespace
