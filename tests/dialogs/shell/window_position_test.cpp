#include <gtest/gtest.h>

#include "dialogs/shell/window_position.h"
#include "platform/services/settings_profile.h"

namespace {

using dialogs::placed_position;

struct PlaceCase {
    int x;
    int y;
    std::optional<QPoint> expected;
};

class PlacedPositionTest : public ::testing::TestWithParam<PlaceCase> {};

// A 1920 x 1080 desktop and a 300 x 200 window.
TEST_P(PlacedPositionTest, KeepsTheWindowReachable)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(placed_position(c.x, c.y, QSize(300, 200), QRect(0, 0, 1920, 1080)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, PlacedPositionTest,
                         ::testing::Values(PlaceCase{100, 50, QPoint(100, 50)},        // on screen: as stored
                                           PlaceCase{1800, 1000, QPoint(1800, 1000)},  // partly visible: as stored
                                           PlaceCase{2500, 100, QPoint(1620, 100)},    // wholly right: pulled in
                                           PlaceCase{100, 3000, QPoint(100, 880)},     // wholly below: pulled in
                                           PlaceCase{5000, 5000, QPoint(1620, 880)},   // both
                                           PlaceCase{-100, 10, QPoint(-100, 10)},      // partly left: as stored
                                           PlaceCase{-400, 10, std::nullopt},          // wholly left: ignored
                                           PlaceCase{10, -300, std::nullopt},          // wholly above: ignored
                                           PlaceCase{-100000, 10, std::nullopt},       // nothing stored
                                           PlaceCase{2000000000, 10, std::nullopt},    // damaged value
                                           PlaceCase{10, -2000000000, std::nullopt}));

}  // namespace
