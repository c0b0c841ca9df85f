#include <gtest/gtest.h>

#include <vector>

#include "export/contours/position_lists.h"

namespace {

TEST(PositionLists, RemoveDuplicatePoints)
{
    std::vector<SPAposition> p = {{0, 0, 0}, {0.05, 0, 0}, {1, 0, 0}, {0, 0.1, 0}, {1, 0, 0.09}};
    remove_duplicate_points(p, 0.1);
    ASSERT_EQ(p.size(), 3u);  // exactly tol away is kept
    EXPECT_EQ(p[1].x(), 1.0);
    EXPECT_EQ(p[2].y(), 0.1);
}

TEST(PositionLists, SortByXThenY)
{
    std::vector<SPAposition> p = {{3, 1, 0}, {1, 5, 0}, {1 + 5e-9, 2, 0}, {0, 9, 0}, {3, 0, 0}};
    sort_points_xy(p);
    const double expected[5][2] = {{0, 9}, {1 + 5e-9, 2}, {1, 5}, {3, 0}, {3, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i].x(), expected[i][0]) << i;
        EXPECT_EQ(p[i].y(), expected[i][1]) << i;
    }
}

TEST(PositionLists, EqualPositionsAreAllKeptWhenSorted)
{
    // Two positions level in X and Y used to share one place, leaving a slot
    // with stale content; every position now stays exactly once.
    std::vector<SPAposition> p = {{2, 2, 0}, {1, 1, 0}, {2, 2, 7}, {0, 0, 0}};
    sort_points_xy(p);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].x(), 0.0);
    EXPECT_EQ(p[1].x(), 1.0);
    EXPECT_EQ(p[2].z(), 0.0);  // level ones keep their order
    EXPECT_EQ(p[3].z(), 7.0);
}

TEST(PositionLists, SearchAndCount)
{
    std::vector<SPAposition> p = {{0, 0, 0}, {5, 0, 0}, {5.05, 0, 0}, {5, 0, 0}};
    EXPECT_EQ(find_point_index(p, {5.02, 0, 0}, 0.1), 1);
    EXPECT_EQ(find_point_index(p, {9, 0, 0}, 0.1), -1);
    EXPECT_EQ(count_equal_positions(p, {5, 0, 0}), 2);
    EXPECT_EQ(count_near_positions(p, {5, 0, 0}, 0.1), 3);
    keep_first_near_position(p, {5, 0, 0}, 0.1);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].x(), 5.0);
}

}  // namespace
