/*
 * Checks how the edges of a flat-pattern loop, handed over in whatever order and direction, become
 * one closed counter-clockwise chain of elements. The tests build a loop by hand, pass it to
 * BuildContourElements and compare the chain as short texts, so order, direction and first element
 * are all pinned at once. The last test also goes through FormatFlatContours, where one bad loop
 * makes the whole pattern fail with a reason.
 */
#include "export/contours_geo/writer/geo_flat_contours.h"

#include "geo_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace export_geo;
using geo_test::line;
using geo_test::xy;

// The elements as "x0,y0>x1,y1" texts, to compare orders at a glance.
std::vector<std::string> ends_of(const std::vector<ContourElement>& elements)
{
    std::vector<std::string> texts;
    // int() cuts off the fraction, so an end at 99.9999 would read as 99; the texts suit only
    // loops whose ends are whole numbers.
    for (const ContourElement& e : elements)
        texts.push_back(std::to_string(int(e.start.x())) + "," + std::to_string(int(e.start.y())) + ">" +
                        std::to_string(int(e.end.x())) + "," + std::to_string(int(e.end.y())));
    return texts;
}

// The region is the full 100 x 100 square whatever edges are given, even for the small open loop
// of the last test.
GeoLoop square_loop(std::vector<GeoEdge> edges)
{
    GeoLoop loop;
    loop.edges = std::move(edges);
    loop.region = geo_test::rectangle_region(0, 0, 100, 100);
    return loop;
}

TEST(GeoFlatContours, ClockwiseEdgesAreWrittenCounterClockwiseFromTheLowerLeftCorner)
{
    const SPAposition a = xy(0, 0), b = xy(0, 100), c = xy(100, 100), d = xy(100, 0);
    // Clockwise, starting with the bottom edge.
    auto bottom_first = BuildContourElements(square_loop({line(d, a), line(a, b), line(b, c), line(c, d)}));
    ASSERT_TRUE(bottom_first);
    // The first element depends on the input order. Here the bottom edge, turned round, already
    // leaves (0, 0) and stays first; in the second case the chain begins with the element that
    // arrives there.
    EXPECT_EQ(ends_of(*bottom_first),
              (std::vector<std::string>{"0,0>100,0", "100,0>100,100", "100,100>0,100", "0,100>0,0"}));
    // Clockwise, starting with the top edge: the chain starts with it turned
    // round and is rotated to the element that ends at (0, 0).
    auto top_first = BuildContourElements(square_loop({line(b, c), line(c, d), line(d, a), line(a, b)}));
    ASSERT_TRUE(top_first);
    EXPECT_EQ(ends_of(*top_first),
              (std::vector<std::string>{"0,100>0,0", "0,0>100,0", "100,0>100,100", "100,100>0,100"}));
}

TEST(GeoFlatContours, ShuffledAndTurnedEdgesChainIntoOneLoop)
{
    const SPAposition a = xy(0, 0), b = xy(100, 0), c = xy(100, 100), d = xy(0, 100);
    // c-d and a-b already run counter-clockwise, while c-b and a-d have to be turned before their
    // ends meet.
    auto chain = BuildContourElements(square_loop({line(c, d), line(a, b), line(c, b), line(a, d)}));
    ASSERT_TRUE(chain);
    EXPECT_EQ(ends_of(*chain), (std::vector<std::string>{"0,100>0,0", "0,0>100,0", "100,0>100,100", "100,100>0,100"}));
}

TEST(GeoFlatContours, ArcsRunCounterClockwiseAndTurnWithTheChain)
{
    // A slot hole: two lines and two half circles, the arcs given clockwise.
    GeoLoop loop;
    GeoEdge right;
    right.kind = GeoEdgeKind::arc;
    right.start = xy(20, 14);
    right.end = xy(20, 6);
    right.middle = xy(24, 10);
    right.centre = xy(20, 10);
    right.clockwise = true;
    // Copies kind and direction too, so only the four points are replaced.
    GeoEdge left = right;
    left.start = xy(10, 6);
    left.end = xy(10, 14);
    left.middle = xy(6, 10);
    left.centre = xy(10, 10);
    loop.edges = {line(xy(10, 14), xy(20, 14)), right, line(xy(20, 6), xy(10, 6)), left};
    loop.region = geo_test::rectangle_region(6, 6, 24, 14);
    auto chain = BuildContourElements(loop);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->size(), 4u);
    // Runs counter-clockwise, from the element that ends at the lowest-left
    // end point (10, 6).
    EXPECT_EQ(ends_of(*chain), (std::vector<std::string>{"10,14>10,6", "10,6>20,6", "20,6>20,14", "20,14>10,14"}));
    EXPECT_EQ((*chain)[2].kind, contour_arc);
    // Turning an arc swaps its ends but must keep its middle: x = 16 instead of 24 would be the
    // other half of the circle.
    EXPECT_NEAR((*chain)[2].middle.x(), 24, 1e-12);
}

TEST(GeoFlatContours, OneCircleStaysOneElement)
{
    auto chain = BuildContourElements(geo_test::circle_loop(xy(50, 50), 5));
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->size(), 1u);
    EXPECT_EQ((*chain)[0].kind, contour_circle);
    // Start is the centre plus the radius along x: 50 + 5.
    EXPECT_NEAR((*chain)[0].start.x(), 55, 1e-12);
}

TEST(GeoFlatContours, AnOpenLoopGivesNothing)
{
    const SPAposition a = xy(0, 0), b = xy(100, 0), c = xy(100, 100), d = xy(0, 100);
    // The last edge ends at (0, 1), one unit short of a, too wide a gap to count as closed.
    EXPECT_FALSE(BuildContourElements(square_loop({line(a, b), line(b, c), line(c, d), line(d, xy(0, 1))})));
    GeoPointList points;
    int number = 1;
    std::string why;
    GeoFlatPattern pattern = geo_test::plate_pattern(0, 0, 100, 100);
    pattern.loops.push_back(square_loop({line(xy(10, 10), xy(20, 10)), line(xy(20, 10), xy(20, 20))}));
    EXPECT_FALSE(FormatFlatContours(pattern, 0, GeoExportSettings{}, points, number, why));
    EXPECT_NE(why.find("inner contour"), std::string::npos);
}

}  // namespace
