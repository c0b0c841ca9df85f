/*
 * Checks segment crossing, point containment and winding direction on outlines small enough to
 * verify by hand. The outlines are plain corner lists whose last corner joins back to the first.
 * Each orientation check is paired with the same corners reversed, so an answer that ignored the
 * order would fail.
 */
#include "geometry/vector/polygon_tests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using polygon = std::vector<SPAposition>;

TEST(PolygonTests, SegmentCrossings)
{
    struct row {
        SPAposition a1, a2, b1, b2;
        bool meet;
        const char* what;
    };
    const row rows[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, "crossing diagonals"},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, "touching ends count"},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, "parallel"},
        {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false, "the crossing lies beyond the first segment"},
        {{0, 0, 0}, {1, 0, 0}, {0.5, 0.1, 0}, {0.5, 2, 0}, false, "the crossing lies beyond the second segment"},
    };
    // The streamed text names the failing row, since the loop reports the same source line for
    // each of them.
    for (const row& r : rows)
        EXPECT_EQ(test_segments_intersect(r.a1, r.a2, r.b1, r.b2), r.meet) << r.what;
}

TEST(PolygonTests, PointInPolygonByTheEvenOddRule)
{
    // An L shape: the notch at the top right is outside.
    const polygon l_shape{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}};
    EXPECT_TRUE(is_point_in_polygon(l_shape, {1, 1, 0}));
    EXPECT_TRUE(is_point_in_polygon(l_shape, {1, 3, 0}));
    // (3, 3) lies within the outline's 4 x 4 bounding box but in the notch, so a box check alone
    // would not pass.
    EXPECT_FALSE(is_point_in_polygon(l_shape, {3, 3, 0}));
    EXPECT_FALSE(is_point_in_polygon(l_shape, {5, 1, 0}));
    EXPECT_TRUE(is_point_in_polygon(l_shape, {1, 1, 7})) << "z is ignored";
}

TEST(PolygonTests, OrientationOfSmallLargeAndConcaveOutlines)
{
    const polygon unit{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_TRUE(is_polygon_counterclockwise(unit)) << "the probe lies beyond the opposite side";
    // Reverse iterators list the same corners backwards, which turns the winding round and leaves
    // the shape alone.
    EXPECT_FALSE(is_polygon_counterclockwise(polygon(unit.rbegin(), unit.rend())));
    const polygon large{{0, 0, 0}, {500, 0, 0}, {500, 300, 0}, {0, 300, 0}};
    EXPECT_TRUE(is_polygon_counterclockwise(large));
    EXPECT_FALSE(is_polygon_counterclockwise(polygon(large.rbegin(), large.rend())));
    // A thin comb: the probe from the first edge crosses several teeth.
    const polygon comb{{0, 0, 0},   {0.5, 0, 0}, {0.5, 3, 0},   {0.4, 3, 0},   {0.4, 0.2, 0}, {0.3, 0.2, 0},
                       {0.3, 3, 0}, {0.2, 3, 0}, {0.2, 0.2, 0}, {0.1, 0.2, 0}, {0.1, 3, 0},   {0, 3, 0}};
    // Three teeth 0.1 wide rise from a bar 0.2 high.
    EXPECT_TRUE(is_polygon_counterclockwise(comb));
    EXPECT_FALSE(is_polygon_counterclockwise(polygon(comb.rbegin(), comb.rend())));
}

}  // namespace
