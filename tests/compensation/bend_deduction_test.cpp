// The bend deduction both exports write: one formula, checked against
// worked values.

#include "compensation/bend_deduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(BendDeduction, FollowsDin6935)
{
    constexpr double pi = std::numbers::pi;
    struct Case {
        double r, s, bend_angle, k, expected;
    };
    const Case cases[] = {
        {1, 2, 90, 1, 6 - pi},                                 // right angle: 2.8584
        {1, 2, 60, 1, 6 * std::tan(pi / 6) - 2 * pi / 3},      // opening 120 degrees: 1.3697
        {1, 2, 90 - 5e-9, 1, 6 - 2 * (90 - 5e-9) * pi / 180},  // within 1e-8 of 90 counts as 90
        {2, 1, 180, 0.5, 2 * 3 - 2.25 * pi},                   // hem: opening 0
        {1, 1, 90, 1, 4 - 1.5 * pi / 2},                       // 1.644
        {1, 1, 45, 1, 4 * std::tan(pi / 8) - 1.5 * pi / 4},    // 0.4788
        {1, 1, 135, 1, 4.0 - 1.5 * 3 * pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(compensation::bend_deduction(c.r, c.s, c.bend_angle, c.k), c.expected, 1e-12) << c.bend_angle;
    EXPECT_NEAR(compensation::bend_deduction(1, 2, 90, 1), 2.8584, 5e-5);
    EXPECT_NEAR(compensation::bend_deduction(1, 2, 60, 1), 1.3697, 5e-5);
    EXPECT_NEAR(compensation::bend_deduction(1, 1, 45, 1), 0.4788, 5e-5);
}

TEST(BendDeduction, GrowsWithTheThickness)
{
    // Two parts bent alike differ only by their thickness: 2(R + T) - (R + K·T/2)·π/2.
    EXPECT_NEAR(compensation::bend_deduction(1, 1, 90, 1), 4 - 1.5 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(compensation::bend_deduction(1, 2, 90, 1), 6 - 2.0 * std::numbers::pi / 2, 1e-12);
}

}  // namespace
