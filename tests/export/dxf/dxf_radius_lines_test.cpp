// Radius lines where the edges of two flats and a bend zone meet, and the
// borders of the bend zones of pattern and duplicate copies.

#include "export/dxf/dxf_radius_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

using namespace export_dxf;

void add_rectangle(std::vector<StraightEdge>& edges, double x0, double y0, double x1, double y1)
{
    const SPAposition p[4] = {SPAposition(x0, y0, 0), SPAposition(x1, y0, 0), SPAposition(x1, y1, 0),
                              SPAposition(x0, y1, 0)};
    for (int i = 0; i < 4; ++i)
        edges.push_back({p[i], p[(i + 1) % 4]});
}

double length_of(const RadiusLine& r) { return distance_to_point(r.start, r.end); }

TEST(DxfRadiusLines, BordersOfTheBendZone)
{
    // Flat, bend zone 4 wide, flat; the bend line in the middle of the zone.
    std::vector<StraightEdge> edges;
    add_rectangle(edges, 0, 0, 100, 50);
    add_rectangle(edges, 100, 0, 104, 50);
    add_rectangle(edges, 104, 0, 200, 50);
    BendLineTable bends;
    BendLineEntry bend;
    bend.start = SPAposition(102, 0, 0);
    bend.end = SPAposition(102, 50, 0);
    bends.lines.push_back(bend);
    const std::vector<RadiusLine> lines = CollectRadiusLines(edges, bends, 1e-6);
    std::vector<double> xs;
    for (const RadiusLine& r : lines)
        if (length_of(r) > 1e-6) {
            EXPECT_NEAR(r.start.x(), r.end.x(), 1e-9);
            EXPECT_NEAR(length_of(r), 50.0, 1e-9);
            xs.push_back(r.start.x());
        }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], 100.0, 1e-9);
    EXPECT_NEAR(xs[1], 104.0, 1e-9);
}

TEST(DxfRadiusLines, AStretchOnABendLineOrFoundTwiceIsNotARadiusLine)
{
    std::vector<StraightEdge> edges = {{SPAposition(0, 0, 0), SPAposition(0, 50, 0)},
                                       {SPAposition(0, 10, 0), SPAposition(0, 40, 0)},
                                       {SPAposition(5, 0, 0), SPAposition(5, 50, 0)},
                                       {SPAposition(5, 50, 0), SPAposition(5, 0, 0)},
                                       {SPAposition(5, 0, 0), SPAposition(5, 50, 0)}};
    BendLineTable bends;
    BendLineEntry bend;
    bend.start = SPAposition(0, 0, 0);
    bend.end = SPAposition(0, 50, 0);
    bends.lines.push_back(bend);
    const std::vector<RadiusLine> lines = CollectRadiusLines(edges, bends, 1e-6);
    ASSERT_EQ(lines.size(), 1u);  // x = 5 once; x = 0 lies on the bend line
    EXPECT_NEAR(lines[0].start.x(), 5.0, 1e-9);
    EXPECT_NEAR(length_of(lines[0]), 50.0, 1e-9);
}

// A copy's bend line of 90 degrees, inner radius 1, K-factor 1, on a sheet
// 2 thick: its zone is pi/2 (1 + 1) wide, its borders pi/2 to either side.
// The plate's own bend line gives its borders through its 2D bodies only.
TEST(DxfRadiusLines, ACopysBendZoneGivesItsTwoBorders)
{
    BendLineSource own;
    own.p1 = SPAposition(0, 0, 0);
    own.p2 = SPAposition(0, 50, 0);
    own.angle_radians = std::numbers::pi / 2;
    own.radius = 1.0;
    own.k_factor = 1.0;
    BendLineSource copy = own;
    copy.p1 = SPAposition(30, 0, 0);
    copy.p2 = SPAposition(30, 50, 0);
    copy.copy = true;
    const std::vector<StraightEdge> borders = copy_zone_borders({own, copy}, 2.0);
    ASSERT_EQ(borders.size(), 2u);
    std::vector<double> xs;
    for (const StraightEdge& b : borders) {
        EXPECT_NEAR(b.start.x(), b.end.x(), 1e-12);
        EXPECT_NEAR(distance_to_point(b.start, b.end), 50.0, 1e-12);
        xs.push_back(b.start.x());
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 30.0 - std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(xs[1], 30.0 + std::numbers::pi / 2, 1e-12);

    // A border on a radius line the edges gave already is not drawn twice.
    std::vector<StraightEdge> edges = {{borders[0].start, borders[0].end}, {borders[0].end, borders[0].start}};
    const std::vector<RadiusLine> lines = CollectRadiusLines(edges, BendLineTable{}, 1e-6, borders);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(std::fabs(lines[0].start.x() - lines[1].start.x()), std::numbers::pi, 1e-9);
}

}  // namespace
