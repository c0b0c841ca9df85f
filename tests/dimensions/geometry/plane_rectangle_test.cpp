/*
 * Checks the rectangle that compute_plane_rectangle puts round two lists of positions in a given
 * plane. Both lists count together, heights off the plane are dropped, and the corners run round
 * from the smallest coordinates: c1 and c3 are opposite each other.
 */
#include "dimensions/geometry/plane_rectangle.h"

#include "dimension_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace dimensions {
namespace {

using test::expect_position;

using test::x_axis;
using test::y_axis;

TEST(PlaneRectangle, CoversPositionsFarFromTheOrigin)
{
    // Nothing near the plane's origin: the rectangle must not reach back to it.
    const std::vector<SPAposition> low{{100, 200, 5}, {110, 230, -3}};
    // This single point lowers the smallest y from 200 to 190, so both lists must be used to get
    // c1 right.
    const std::vector<SPAposition> high{{105, 190, 0}};
    SPAposition c1, c2, c3, c4;
    ASSERT_TRUE(compute_plane_rectangle(low, high, {0, 0, 0}, x_axis, y_axis, c1, c2, c3, c4));
    expect_position(c1, 100, 190, 0);
    expect_position(c2, 110, 190, 0);
    expect_position(c3, 110, 230, 0);
    expect_position(c4, 100, 230, 0);
}

// The largest coordinates are -10 and -5. A maximum that started from 0 would put c3 at the
// plane's origin instead.
TEST(PlaneRectangle, PositionsOnTheNegativeSideKeepTheirMaxima)
{
    const std::vector<SPAposition> low{{-50, -20, 0}};
    const std::vector<SPAposition> high{{-10, -5, 0}};
    SPAposition c1, c2, c3, c4;
    ASSERT_TRUE(compute_plane_rectangle(low, high, {0, 0, 0}, x_axis, y_axis, c1, c2, c3, c4));
    expect_position(c1, -50, -20, 0);
    expect_position(c3, -10, -5, 0);
}

TEST(PlaneRectangle, UsesThePlanesOwnAxes)
{
    // Plane x = 1 through (1, 1, 1), axes Y and Z: plane coordinates are
    // (y - 1, z - 1), so the two points give x in 2..4 and y in 1..3.
    const std::vector<SPAposition> low{{7, 3, 4}};
    const std::vector<SPAposition> high{{0, 5, 2}};
    SPAposition c1, c2, c3, c4;
    ASSERT_TRUE(compute_plane_rectangle(low, high, {1, 1, 1}, SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1), c1, c2,
                                        c3, c4));
    expect_position(c1, 1, 3, 2);
    expect_position(c2, 1, 5, 2);
    expect_position(c3, 1, 5, 4);
    expect_position(c4, 1, 3, 4);
}

// One empty list is enough to refuse, even though the other has a position. The corners are still
// written: their 9s are replaced by the plane's origin (4, 5, 6).
TEST(PlaneRectangle, EmptyListGivesFalseAndCornersAtOrigin)
{
    const std::vector<SPAposition> some{{1, 2, 3}};
    SPAposition c1{9, 9, 9}, c2{9, 9, 9}, c3{9, 9, 9}, c4{9, 9, 9};
    EXPECT_FALSE(compute_plane_rectangle(some, {}, {4, 5, 6}, x_axis, y_axis, c1, c2, c3, c4));
    for (const SPAposition& c : {c1, c2, c3, c4})
        expect_position(c, 4, 5, 6);
}

}  // namespace
}  // namespace dimensions
