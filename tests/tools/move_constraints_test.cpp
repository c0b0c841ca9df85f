// The arithmetic of the move and rotate tool and the Move object dialog.

#include <gtest/gtest.h>

#include "tools/move_constraints.h"

#include <cmath>

namespace {

using namespace move_constraints;

// A result within 7.5 degrees of a multiple of 15 goes to that multiple, and an exact tie stays
// put: 7.5 and 22.5 come back unchanged. 352.6 lies 7.4 below 360 and comes back as 0, not 360.
TEST(MoveConstraints, ShiftSnapsAnglesToMultiplesOf15StrictlyWithinHalfAStep)
{
    struct Case {
        double in, out;
    };
    for (const Case c : {Case{352.6, 0.0}, Case{7.4, 0.0}, Case{7.6, 15.0}, Case{7.5, 7.5}, Case{22.5, 22.5},
                         Case{359.9, 0.0}, Case{44.0, 45.0}, Case{0.0, 0.0}, Case{187.0, 180.0}})
        EXPECT_DOUBLE_EQ(snap_to_15_degrees(c.in), c.out) << c.in;
}

TEST(MoveConstraints, AResolutionOfZeroOrAnUnreadableTextStepsByOne)
{
    EXPECT_DOUBLE_EQ(resolution_step("0.01"), 0.01);
    // A comma is read as the decimal point, so "0,5" is one half.
    EXPECT_DOUBLE_EQ(resolution_step("0,5"), 0.5);
    EXPECT_DOUBLE_EQ(resolution_step("0"), 1.0);
    EXPECT_DOUBLE_EQ(resolution_step("-2"), 1.0);
    EXPECT_DOUBLE_EQ(resolution_step("fine"), 1.0);
    EXPECT_DOUBLE_EQ(resolution_step(""), 1.0);
    EXPECT_DOUBLE_EQ(truncate_to_step(12.37, 0.5), 12.0);
    // Truncation goes toward zero: -12.37 / 5 is -2.474, cut to -2 steps, so -10, where rounding
    // down would give -15.
    EXPECT_DOUBLE_EQ(truncate_to_step(-12.37, 5.0), -10.0);
    EXPECT_DOUBLE_EQ(truncate_to_step(3.7, 0.0), 3.0);
}

TEST(MoveConstraints, CtrlKeepsTheLargerPartAndEqualPartsMoveVertically)
{
    // Both parts measure 20.4, so dx is dropped, and -20.4 is then cut to whole steps of 1.
    const PlaneOffset equal = rectangular_offset(20.4, -20.4, 1.0, true);
    EXPECT_DOUBLE_EQ(equal.dx, 0.0);
    EXPECT_DOUBLE_EQ(equal.dy, -20.0);
    const PlaneOffset wide = rectangular_offset(30.9, 2.0, 1.0, true);
    EXPECT_DOUBLE_EQ(wide.dx, 30.0);
    EXPECT_DOUBLE_EQ(wide.dy, 0.0);
    const PlaneOffset free = rectangular_offset(30.96, 2.04, 0.1, false);
    // 309 steps of 0.1 are not exact in binary, hence a tolerance instead of equality.
    EXPECT_NEAR(free.dx, 30.9, 1e-12);
    EXPECT_NEAR(free.dy, 2.0, 1e-12);
}

TEST(MoveConstraints, ShiftMovesAlongA15DegreeDirectionByWholeSteps)
{
    // A drag at about 52 degrees, 10.3 long, goes 10 along 45 degrees.
    const PolarOffset polar = polar_offset(10.3 * std::cos(52.0 * M_PI / 180.0), 10.3 * std::sin(52.0 * M_PI / 180.0), 1.0);
    EXPECT_NEAR(polar.length, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(polar.angle_degrees, 45.0);
    // Below the x axis the angle runs on from 180 to 360, and 352.6 is 0.
    const PolarOffset below = polar_offset(std::cos(-7.4 * M_PI / 180.0) * 4, std::sin(-7.4 * M_PI / 180.0) * 4, 1.0);
    EXPECT_DOUBLE_EQ(below.angle_degrees, 0.0);
}

TEST(MoveConstraints, ThreeFourIsFiveAt53Degrees)
{
    const PolarOffset polar = to_polar({3.0, 4.0});
    EXPECT_DOUBLE_EQ(polar.length, 5.0);
    EXPECT_NEAR(polar.angle_degrees, 53.130102354155978, 1e-12);
    const PlaneOffset back = to_rectangular(polar);
    EXPECT_NEAR(back.dx, 3.0, 1e-12);
    EXPECT_NEAR(back.dy, 4.0, 1e-12);
    const PolarOffset none = to_polar({0.0, 0.0});
    // A zero offset has no direction, so the angle is left unchecked.
    EXPECT_EQ(none.length, 0.0);
}

}  // namespace
