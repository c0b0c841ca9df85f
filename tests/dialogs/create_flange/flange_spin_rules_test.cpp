// The spin arrows' rules of the flange dialogs on numbers alone, and the
// pictures chosen by method.

#include <gtest/gtest.h>

#include <optional>

#include "dialogs/create_flange/flange_spin_rules.h"

namespace {

using dialogs::flange_spin::Bound;

// One row of the table: a start value, the step size, the arrow's direction as +1 or -1, the
// bound, and the result.
struct SpinCase {
    double value;
    double step;
    int direction;
    Bound bound;
    // Empty means the step is refused, which is not the same as a result of 0.0.
    std::optional<double> expected;
};

class FlangeSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(FlangeSpin, StepsAndBoundsTheValue)
{
    const SpinCase& c = GetParam();
    const std::optional<double> got = dialogs::flange_spin::stepped(c.value, c.step, c.direction, c.bound);
    // This has to stop the test on a mismatch, because the comparison below dereferences both
    // optionals once got holds a value.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_NEAR(*got, *c.expected, 1e-12);
    }
}

// Whole turns are taken off after the step: 725 + 10 = 735, less 720, gives 15. The same step from
// 0.5 down by 1 shows the other bounds apart: none gives -0.5, not_negative stops at 0,
// positive_only refuses.
INSTANTIATE_TEST_SUITE_P(Rules, FlangeSpin,
                         ::testing::Values(SpinCase{355.0, 5.0, +1, Bound::whole_turns, 0.0},  // a whole turn is none
                                           SpinCase{2.0, 5.0, -1, Bound::whole_turns, 0.0},    // below none stays none
                                           SpinCase{725.0, 10.0, +1, Bound::whole_turns, 15.0},
                                           SpinCase{90.0, 5.0, -1, Bound::whole_turns, 85.0},
                                           SpinCase{0.5, 1.0, -1, Bound::none, -0.5},  // positions have no bound
                                           SpinCase{0.5, 1.0, -1, Bound::not_negative, 0.0},
                                           SpinCase{1.0, 0.0625, +1, Bound::not_negative, 1.0625},
                                           SpinCase{0.5, 1.0, -1, Bound::positive_only,
                                                    std::nullopt},  // a lip keeps a length
                                           SpinCase{3.0, 1.0, +1, Bound::positive_only, 4.0}));

TEST(FlangePictures, FollowTheMethodAndTheFaces)
{
    using namespace dialogs::flange_spin;
    // The first argument is the method; the other two pick among its pictures, so method 0 gives
    // 376 or 379.
    EXPECT_EQ(flange_picture(0, 0, 0), 376);
    EXPECT_EQ(flange_picture(0, 1, 1), 379);
    EXPECT_EQ(flange_picture(1, 1, 1), 373);
    EXPECT_EQ(flange_picture(1, 0, 1), 381);
    EXPECT_EQ(flange_picture(2, 0, 1), 374);
    EXPECT_EQ(flange_picture(2, 1, 0), 375);
    // A method past the last known one gives 0, for which flange_pictures has no image.
    EXPECT_EQ(flange_picture(3, 0, 0), 0);
    EXPECT_EQ(align_picture(0), 387);
    EXPECT_EQ(align_picture(3), 385);
    EXPECT_EQ(align_picture(4), 0);
    // The relief numbers do not run in the order of the methods (391, 389, 390), so they cannot be
    // worked out by adding the method to a base number.
    EXPECT_EQ(relief_picture(0), 391);
    EXPECT_EQ(relief_picture(1), 389);
    EXPECT_EQ(relief_picture(2), 390);
}

}  // namespace
