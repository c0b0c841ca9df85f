/*
 * Looks up stored positions by nearness: FindFirst gives the lowest index within the tolerance
 * that an optional filter accepts, or -1.
 */
#include "export/contours_geo/position_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PositionGrid, FindsTheFirstPositionWithinTheTolerance)
{
    PositionGrid grid(1e-8);
    grid.Add(SPAposition(5, 5, 0));
    grid.Add(SPAposition(1, 1, 0));
    grid.Add(SPAposition(1 + 5e-9, 1, 0));
    grid.Add(SPAposition(-3, 7, 2));
    EXPECT_EQ(grid.FindFirst(SPAposition(1, 1, 0)), 1);
    // Index 2 is nearer, 4e-9 against 9e-9, but the position added first wins.
    EXPECT_EQ(grid.FindFirst(SPAposition(1 + 9e-9, 1, 0)), 1);
    EXPECT_EQ(grid.FindFirst(SPAposition(1, 1, 0), [](int id) { return id != 1; }), 2);
    EXPECT_EQ(grid.FindFirst(SPAposition(1 + 2e-8, 1, 0)), -1);
    EXPECT_EQ(grid.FindFirst(SPAposition(-3, 7, 2)), 3);
    // Z counts too; this one is 2 away.
    EXPECT_EQ(grid.FindFirst(SPAposition(-3, 7, 0)), -1);
}

// Positions on either side of a cell border still match.
TEST(PositionGrid, MatchesAcrossCellBorders)
{
    PositionGrid grid(1e-8);
    const double border = 1e-6 * 12345;
    grid.Add(SPAposition(border - 3e-9, -border + 3e-9, 0));
    // The points differ by 6e-9 in X and in Y, about 8.5e-9 in all, which is still within 1e-8.
    EXPECT_EQ(grid.FindFirst(SPAposition(border + 3e-9, -border - 3e-9, 0)), 0);
    grid.Clear();
    EXPECT_EQ(grid.Size(), 0);
    EXPECT_EQ(grid.FindFirst(SPAposition(border, -border, 0)), -1);
}

}  // namespace
