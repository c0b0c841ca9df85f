/*
 * Checks that a grid of surface end points returns the indices of the surfaces that start or end
 * near a query point, and that it stays empty without a cell size.
 */
#include "unfold/engine/endpoint_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

GePointArray points(std::initializer_list<GePoint4> list)
{
    GePointArray array;
    for (const GePoint4& p : list)
        array.Add(p);
    return array;
}

TEST(EndpointGrid, FindsEveryEndCloserThanTheCellAcrossCellBorders)
{
    // Surface 0 ends at the origin, surface 1 just across a cell border from
    // (0.01, 0, 0), surface 2 far away, surface 3 at a negative coordinate.
    const std::vector<GePointArray> starts = {points({{0, 0, 0}}), points({{0.0101, 0, 0}}), points({{50, 50, 50}}),
                                              points({{-0.0001, 0, 0}})};
    const std::vector<GePointArray> ends = {points({{10, 0, 0}}), points({{20, 0, 0}}), points({{60, 50, 50}}),
                                            points({{-10, 0, 0}})};
    EndpointGrid grid;
    grid.Build(starts, ends, 0.01);
    ASSERT_FALSE(grid.IsEmpty());

    std::vector<int> near;
    // The three hits are 0.005, 0.0051 and 0.0051 away, all under the cell size of 0.01, though
    // they lie on different sides of the cell borders at 0 and 0.01.
    grid.CollectNear(GePoint4(0.005, 0, 0), near);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    EXPECT_EQ(near, (std::vector<int>{0, 1, 3}));

    near.clear();
    // This point is the end of surface 2, not its start, so both lists must have gone into the
    // grid.
    grid.CollectNear(GePoint4(60, 50, 50), near);
    EXPECT_EQ(near, (std::vector<int>{2}));
}

TEST(EndpointGrid, NoCellSizeMeansNoGrid)
{
    EndpointGrid grid;
    grid.Build({points({{0, 0, 0}})}, {points({{1, 0, 0}})}, 0.0);
    EXPECT_TRUE(grid.IsEmpty());
    std::vector<int> near;
    grid.CollectNear(GePoint4(0, 0, 0), near);
    EXPECT_TRUE(near.empty());
}

}  // namespace
