/*
 * Exercises the numbering that the records use to name their points. Positions are added first,
 * then reduce_and_order drops near duplicates and sorts by x and then y, and only after that does
 * number_of give a number from 1, or 0 for a position that is not listed.
 */
#include "export/contours_geo/writer/geo_point_list.h"

#include <gtest/gtest.h>

namespace {

using export_geo::GeoPointList;

TEST(GeoPointList, NearPositionsAreWrittenOnceAndLevelXOrdersByY)
{
    GeoPointList points;
    points.add(SPAposition(1, 5, 0));
    // Counts as level with x = 1, so y decides and 2 comes before 5; a plain sort by x would put
    // it last.
    points.add(SPAposition(1.000000005, 2, 0));
    points.add(SPAposition(1 + 5e-9, 5, 0));  // 5e-9 from the first: dropped
    points.add(SPAposition(-4, 7, 0));
    points.reduce_and_order();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points.points()[0].x(), -4);
    EXPECT_DOUBLE_EQ(points.points()[1].x(), 1.000000005);
    EXPECT_DOUBLE_EQ(points.points()[1].y(), 2);
    EXPECT_DOUBLE_EQ(points.points()[2].y(), 5);
    EXPECT_EQ(points.number_of(SPAposition(1, 5 + 9e-9, 0)), 3);
    EXPECT_EQ(points.number_of(SPAposition(1, 5 + 2e-8, 0)), 0);
    EXPECT_EQ(points.number_of(SPAposition(-4, 7, 0)), 1);
    // Off the plane by a measuring error: still the point of the plane.
    EXPECT_EQ(points.number_of(SPAposition(-4, 7, 0.004)), 1);
}

TEST(GeoPointList, TheFirstCollectedOfNearPositionsSurvives)
{
    GeoPointList points;
    points.add(SPAposition(3, 3, 0));
    points.add(SPAposition(3 + 6e-9, 3, 0));
    // Only 6e-9 from the dropped point, but dropped points do not count, so nearness cannot creep
    // along a row.
    points.add(SPAposition(3 + 1.2e-8, 3, 0));  // 1.2e-8 from the survivor: kept
    points.reduce_and_order();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points.points()[0].x(), 3);
    EXPECT_DOUBLE_EQ(points.points()[1].x(), 3 + 1.2e-8);
}

TEST(GeoPointList, ManyPointsAcrossCellBorders)
{
    GeoPointList points;
    for (int i = 0; i < 1000; ++i) {
        points.add(SPAposition(i * 0.5, -i * 0.25, 0));
        points.add(SPAposition(i * 0.5 + 3e-9, -i * 0.25 - 3e-9, 0));
    }
    points.reduce_and_order();
    ASSERT_EQ(points.size(), 1000u);
    // x rises with i, so point i has number i + 1 although y falls. Each query lies 5e-9 beside
    // the first of its pair.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(points.number_of(SPAposition(i * 0.5 + 5e-9, -i * 0.25, 0)), i + 1);
}

}  // namespace
