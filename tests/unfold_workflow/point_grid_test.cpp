// Points found by position through a grid of the tolerance's size give the
// answer a walk over every point gives: at the tolerance exactly, across
// cell borders, on negative coordinates, for other tolerances and far out.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unfold_workflow/point_grid.h"

namespace {

using unfold_workflow::PointGrid;

bool walked_within(const std::vector<SPAposition>& points, const SPAposition& p, double tolerance)
{
    for (const SPAposition& q : points)
        if ((q - p).len() <= tolerance)
            return true;
    return false;
}

TEST(PointGrid, AnswersAsAWalkOverEveryPoint)
{
    constexpr double tolerance = 1e-6;
    std::vector<SPAposition> points;
    PointGrid grid(tolerance);
    // A lattice straddling zero and cell borders, with points a hair apart.
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const SPAposition p(i * 0.75e-6, j * 1.5e-6, (i + j) % 2 == 0 ? 0.0 : 2.0);
            points.push_back(p);
            grid.add(p);
        }
    const SPAposition far_out(3e12, -4e12, 0.0);  // beyond whole cell numbers
    points.push_back(far_out);
    grid.add(far_out);

    const struct {
        SPAposition at;
        double tolerance;
    } asks[] = {
        {{0.0, 0.0, 0.0}, tolerance},
        {{0.75e-6 + 1e-6, 0.0, 0.0}, tolerance},        // exactly the tolerance from a point
        {{0.75e-6 + 1.0001e-6, 0.0, 0.0}, tolerance},   // just beyond it
        {{-2.25e-6 - 0.9e-6, -4.5e-6, 2.0}, tolerance},  // across a cell border, negative side
        {{10.0, 10.0, 0.0}, tolerance},
        {{10.0, 10.0, 0.0}, 20.0},                       // a wider tolerance walks
        {{0.0, 0.0, 1.0}, tolerance},
        {{3e12, -4e12, 0.0}, tolerance},
        {{3e12 + 1.0, -4e12, 0.0}, tolerance},
    };
    for (const auto& ask : asks) {
        SCOPED_TRACE(testing::Message() << ask.at.x() << ", " << ask.at.y() << ", " << ask.at.z());
        EXPECT_EQ(grid.any_within(ask.at, ask.tolerance), walked_within(points, ask.at, ask.tolerance));
    }
}

// A point alone: found at exactly the tolerance, on either side of it and
// across the cell border at zero, and not a hair beyond.
TEST(PointGrid, FindsAPointAtExactlyTheToleranceAndNotBeyond)
{
    constexpr double tolerance = 1e-6;
    PointGrid grid(tolerance);
    grid.add({0.0, 0.0, 0.0});
    EXPECT_TRUE(grid.any_within({1e-6, 0.0, 0.0}, tolerance));
    EXPECT_TRUE(grid.any_within({-1e-6, 0.0, 0.0}, tolerance));
    EXPECT_TRUE(grid.any_within({0.0, -0.6e-6, 0.8e-6}, tolerance));
    EXPECT_FALSE(grid.any_within({1.0001e-6, 0.0, 0.0}, tolerance));
    EXPECT_FALSE(grid.any_within({0.0, -0.7e-6, 0.8e-6}, tolerance));
}

}  // namespace
