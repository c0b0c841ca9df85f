#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "unfold/geometry/near_point_grid.h"

namespace {

std::vector<int> near(const near_point_grid& grid, const SPAposition& p)
{
    std::vector<int> ids;
    grid.candidates_near(p, ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Points a hair inside the distance, placed across cell boundaries in every
// direction, are always offered; points nine distances away along an axis
// (beyond the two cells a query may read along it) never are.
TEST(NearPointGrid, PointsWithinTheDistanceAreOfferedAcrossCellBoundaries)
{
    const double d = 0.01;
    near_point_grid grid(d);
    const SPAposition centre(0.02, -0.03, 5.0);  // on cell boundaries
    int id = 0;
    std::vector<int> inside, outside;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dy == 0 && dz == 0)
                    continue;
                const SPAvector dir = normalise(SPAvector(dx, dy, dz));
                grid.add(id, centre + 0.999999 * d * dir);
                inside.push_back(id++);
                grid.add(id, centre + 9.0 * d * SPAvector(dx, dy, dz));
                outside.push_back(id++);
            }
    const std::vector<int> found = near(grid, centre);
    for (int i : inside)
        EXPECT_TRUE(holds(found, i)) << i;
    for (int o : outside)
        EXPECT_FALSE(holds(found, o)) << o;
}

// Wherever p lies in its cell, near the origin or far out, every point
// within the distance of it along every axis is offered, and the cells read
// hold far fewer points than the whole cloud. The points lie at random, so
// that some stand just past every cell side a query may lie near.
TEST(NearPointGrid, EveryPointWithinTheDistanceIsOfferedWherePLiesInItsCell)
{
    const double d = 0.01;
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (const double far : {0.0, 1e6, -3.7e8}) {
        near_point_grid grid(d);
        std::vector<SPAposition> points;
        for (int id = 0; id < 20000; ++id) {
            points.emplace_back(far + 0.17 * next(), far - 0.17 * next(), -0.02 + 0.06 * next());
            grid.add(id, points.back());
        }
        for (int query = 0; query < 400; ++query) {
            const SPAposition p(far + 0.03 + 0.11 * next(), far - 0.03 - 0.11 * next(), 0.02 * next());
            const std::vector<int> found = near(grid, p);
            EXPECT_LT(found.size(), points.size() / 4);
            for (std::size_t id = 0; id < points.size(); ++id) {
                const SPAvector apart = points[id] - p;
                if (std::fabs(apart.x()) <= d && std::fabs(apart.y()) <= d && std::fabs(apart.z()) <= d) {
                    EXPECT_TRUE(holds(found, static_cast<int>(id))) << far << " query " << query << " point " << id;
                }
            }
        }
    }
}

// At distance zero nothing can be filed, and points that are not numbers
// cannot be: such points are offered to every query rather than lost.
TEST(NearPointGrid, PointsThatCannotBeFiledAreOfferedToEveryQuery)
{
    near_point_grid zero(0.0);
    zero.add(1, SPAposition(1, 2, 3));
    zero.add(2, SPAposition(100, 2, 3));
    EXPECT_EQ(near(zero, SPAposition(1, 2, 3)), (std::vector<int>{1, 2}));

    near_point_grid grid(0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    grid.add(1, SPAposition(nan, 0, 0));
    grid.add(2, SPAposition(1e30, 0, 0));
    grid.add(3, SPAposition(0, 0, 0));
    grid.add(4, SPAposition(10, 0, 0));
    EXPECT_EQ(near(grid, SPAposition(0.1, 0, 0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(near(grid, SPAposition(nan, 0, 0)), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
