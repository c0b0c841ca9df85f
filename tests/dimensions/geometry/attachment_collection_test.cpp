/*
 * Builds kernel edges and checks which positions and kind names collect_attachment_points gathers
 * from them, and in which order. Each kind of edge has its own set: a straight edge gives three
 * points, an arc its centre and ends, a circle its centre, a spline its ends. The function appends
 * to two lists that run in step, and it takes a bare edge as well as a body holding one.
 */
#include "dimensions/geometry/attachment_points.h"

#include "dimension_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace dimensions {
namespace {

using test::expect_position;

constexpr double straight_tolerance = 0.01;

struct Collected {
    std::vector<SPAposition> positions;
    std::vector<std::string> kinds;
};

// Starts from empty lists, so indices count from the first point of this entity. Tests of
// appending call the function directly instead.
Collected collect(ENTITY* entity)
{
    Collected c;
    collect_attachment_points(entity, c.positions, c.kinds, straight_tolerance);
    return c;
}

TEST(CollectAttachmentPoints, StraightEdgeGivesStartMiddleEnd)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({1, 2, 0}, {7, 10, 0}, line).ok());
    const Collected c = collect(line);
    // The names are spelled out here instead of taken from attachment_kind, so a changed constant
    // makes the test fail. The extra parentheses keep the macro from splitting its arguments at
    // the commas inside the braces. ASSERT stops the test before positions is indexed when the
    // count differs.
    ASSERT_EQ(c.kinds, (std::vector<std::string>{"START_POINT_ON_LINE", "MID_POINT_ON_LINE", "END_POINT_ON_LINE"}));
    expect_position(c.positions[0], 1, 2, 0);
    expect_position(c.positions[1], 4, 6, 0);
    expect_position(c.positions[2], 7, 10, 0);
    api_delent(line);
}

// The arc of radius 2 about (5, 5, 1) runs from 0 to 90 degrees, hence from (7, 5, 1) to (5, 7,
// 1). The circle is made with equal start and end angles and adds one entry behind the arc's
// three, at index 3.
TEST(CollectAttachmentPoints, ArcGivesCentreStartEndAndCircleOnlyItsCentre)
{
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc({5, 5, 1}, 2.0, 0.0, std::numbers::pi / 2.0, arc).ok());
    Collected c = collect(arc);
    ASSERT_EQ(c.kinds, (std::vector<std::string>{"CENTER_POINT_ON_ARC", "START_POINT_ON_ARC", "END_POINT_ON_ARC"}));
    expect_position(c.positions[0], 5, 5, 1);
    expect_position(c.positions[1], 7, 5, 1);
    expect_position(c.positions[2], 5, 7, 1);

    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({-3, 0, 0}, 1.5, 0.0, 0.0, circle).ok());
    collect_attachment_points(circle, c.positions, c.kinds, straight_tolerance);  // appends
    ASSERT_EQ(c.kinds.size(), 4u);
    EXPECT_EQ(c.kinds[3], "CENTER_POINT_ON_CIRCLE");
    expect_position(c.positions[3], -3, 0, 0);
    api_delent(arc);
    api_delent(circle);
}

// Half a turn from the major axis (4, 0, 0) ends at (-4, 0, 0). Of the four points the spline
// passes through, only the first and the last are collected.
TEST(CollectAttachmentPoints, EllipticalArcAndSplineHaveTheirOwnKinds)
{
    EDGE* ell = nullptr;
    ASSERT_TRUE(api_curve_ellipse({0, 0, 0}, {4, 0, 0}, 0.5, 0.0, std::numbers::pi, ell).ok());
    const Collected e = collect(ell);
    ASSERT_EQ(e.kinds, (std::vector<std::string>{"CENTER_POINT_ON_ELLIPTICAL_ARC", "START_POINT_ON_ELLIPTICAL_ARC",
                                                 "END_POINT_ON_ELLIPTICAL_ARC"}));
    expect_position(e.positions[1], 4, 0, 0);
    expect_position(e.positions[2], -4, 0, 0);

    const SPAposition points[] = {{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {8, 2, 0}};
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_curve_spline(4, points, nullptr, nullptr, spline).ok());
    const Collected s = collect(spline);
    ASSERT_EQ(s.kinds, (std::vector<std::string>{"START_POINT_ON_SPLINE_CURVE", "END_POINT_ON_SPLINE_CURVE"}));
    expect_position(s.positions[0], 0, 0, 0);
    expect_position(s.positions[1], 8, 2, 0);
    api_delent(ell);
    api_delent(spline);
}

// The edge itself still runs from x = 0 to 2, while the body's transform shifts by (10, 20, 30).
// The collected points must include that shift, so the middle (1, 0, 0) becomes (11, 20, 30).
TEST(CollectAttachmentPoints, PositionsGoThroughTheOwningBodysTransform)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {2, 0, 0}, line).ok());
    EDGE* edges[] = {line};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    ASSERT_TRUE(api_apply_transf(wire, translate_transf(SPAvector(10, 20, 30))).ok());
    const Collected c = collect(wire);
    ASSERT_EQ(c.positions.size(), 3u);
    expect_position(c.positions[0], 10, 20, 30);
    expect_position(c.positions[1], 11, 20, 30);
    expect_position(c.positions[2], 12, 20, 30);
    api_delent(wire);
}

TEST(CollectAttachmentPoints, NullEntityAddsNothing)
{
    Collected c;
    // One entry is put in beforehand, which shows that a null entity neither adds to the lists nor
    // clears them.
    c.positions.push_back({1, 1, 1});
    c.kinds.emplace_back("START_POINT_ON_LINE");
    collect_attachment_points(nullptr, c.positions, c.kinds, straight_tolerance);
    EXPECT_EQ(c.positions.size(), 1u);
    EXPECT_EQ(c.kinds.size(), 1u);
}

}  // namespace
}  // namespace dimensions
