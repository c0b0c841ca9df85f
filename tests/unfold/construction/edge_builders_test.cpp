/*
 * Builds lines, circles, arcs and closed splines as kernel edges and checks their ends, middles
 * and lengths, then runs the circle recognition on such edges. The builders return null for
 * degenerate input, so a result is tested for null before it is used. Edges belong to the test
 * that made them and are handed to a guard at once, which deletes them even when an assertion
 * leaves the test early.
 */
#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>
#include <vector>

#include "platform/kernel/entity/entity.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "geometry/circles/circular_edges.h"
#include "unfold/construction/edge_builders.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// Deletes the edge made by a test.
struct EdgeGuard {
    // May be null when a builder refused its input. Keep one guard to an edge, since the
    // destructor deletes whatever it holds.
    EDGE* edge;
    ~EdgeGuard()
    {
        if (edge != nullptr)
            api_delent(edge);
    }
};

TEST(EdgeBuilders, LineAndCircle)
{
    EdgeGuard line{make_line_edge({1, 2, 3}, {4, 6, 3})};
    ASSERT_NE(line.edge, nullptr);
    expect_position(line.edge->start_pos(), 1, 2, 3);
    // The ends differ by (3, 4, 0), which gives the length 5.
    EXPECT_NEAR(line.edge->length(), 5.0, 1e-12);
    // Coinciding ends make no edge, so there is nothing to guard.
    EXPECT_EQ(make_line_edge({1, 2, 3}, {1, 2, 3}), nullptr);

    EdgeGuard circle{make_circle_edge({1, 1, 2}, 3.0)};
    ASSERT_NE(circle.edge, nullptr);
    // The circle starts at its centre plus the radius along +X: 1 + 3 = 4.
    expect_position(circle.edge->start_pos(), 4, 1, 2);
    EXPECT_NEAR(circle.edge->length(), 6 * ge::pi, 1e-9);
    // Counter-clockwise about +Z: a quarter of the way it is at angle pi/2.
    expect_position(circle.edge->mid_pos(), -2, 1, 2);
    SPAposition centre;
    SPAunit_vector normal;
    SPAvector major;
    EXPECT_FALSE(get_open_circular_arc_data(circle.edge, centre, normal, major));  // closed
    EXPECT_FALSE(is_edge_open_circular_arc(line.edge));
}

// Angles are in degrees. The sweep is counted counter-clockwise from start to end and may pass
// through 0.
struct XyArcCase {
    double start;
    double end;
    double sweep_degrees;
    double mid_angle_degrees;
};

TEST(EdgeBuilders, XyArcTable)
{
    // From 350 to 10 is a sweep of 20 with its middle at 0, not 340 the other way. From 90 to 0 is
    // 270, with the middle at 90 + 135 = 225.
    const XyArcCase cases[] = {{350, 10, 20, 0}, {0, 90, 90, 45}, {90, 0, 270, 225}, {-30, 30, 60, 0}};
    for (const XyArcCase& c : cases) {
        EdgeGuard arc{make_xy_arc_edge({0, 0, 5}, 2.0, c.start, c.end)};
        ASSERT_NE(arc.edge, nullptr) << c.start << " " << c.end;
        // Radius times the sweep in radians; the first row gives 2 * 20 * pi / 180, about 0.698.
        EXPECT_NEAR(arc.edge->length(), 2.0 * c.sweep_degrees * ge::one_degree, 1e-9);
        const double a = c.start * ge::one_degree;
        expect_position(arc.edge->start_pos(), 2 * std::cos(a), 2 * std::sin(a), 5);
        const double m = c.mid_angle_degrees * ge::one_degree;
        expect_position(arc.edge->mid_pos(), 2 * std::cos(m), 2 * std::sin(m), 5);
        SPAposition centre;
        SPAunit_vector normal;
        SPAvector major;
        ASSERT_TRUE(get_open_circular_arc_data(arc.edge, centre, normal, major));
        expect_position(centre, 0, 0, 5);
        // The length of the major vector is the radius of the arc.
        EXPECT_NEAR(major.len(), 2.0, 1e-12);
    }
    // Equal angles give no edge, not a full circle.
    EXPECT_EQ(make_xy_arc_edge({0, 0, 0}, 2.0, 30, 30), nullptr);
}

TEST(EdgeBuilders, ArcAboutANormal)
{
    const SPAunit_vector z(0, 0, 1);
    // A half circle needs no cross-product test; it runs counter-clockwise.
    EdgeGuard half{make_arc_edge({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, z)};
    ASSERT_NE(half.edge, nullptr);
    // With opposite ends both halves are equally long, so only the normal decides: about +Z the
    // arc passes over (0, 1), about -Z under it.
    expect_position(half.edge->mid_pos(), 0, 1, 0);
    EdgeGuard under{make_arc_edge({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, SPAunit_vector(0, 0, -1))};
    ASSERT_NE(under.edge, nullptr);
    expect_position(under.edge->mid_pos(), 0, -1, 0);
    // The reflex arc from 0 to 90 degrees about -Z.
    EdgeGuard reflex{make_arc_edge({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, SPAunit_vector(0, 0, -1))};
    ASSERT_NE(reflex.edge, nullptr);
    // Clockwise from 0 to 90 degrees is the long way, 270 degrees on radius 1.
    EXPECT_NEAR(reflex.edge->length(), 1.5 * ge::pi, 1e-9);

    // A difference of 2e-8 between the two radii is already refused.
    EXPECT_EQ(make_arc_edge({0, 0, 0}, {1, 0, 0}, {0, 1 + 2e-8, 0}, z), nullptr);  // unequal radii
    // This normal lies in the plane of the three points and not at right angles to it. In the next
    // case start and end coincide.
    EXPECT_EQ(make_arc_edge({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, SPAunit_vector(1, 0, 0)), nullptr);
    EXPECT_EQ(make_arc_edge({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, z), nullptr);

    EdgeGuard three{make_arc_edge_3pt({1, 0, 0}, {0, 1, 0}, {-1, 0, 0})};
    ASSERT_NE(three.edge, nullptr);
    EXPECT_NEAR(three.edge->length(), ge::pi, 1e-9);
    // The third point repeats the first, so the three do not fix an arc.
    EXPECT_EQ(make_arc_edge_3pt({1, 0, 0}, {0, 1, 0}, {1, 0, 0}), nullptr);
}

// A closed spline through points of an ellipse with the given semi-axes.
EDGE* closed_spline(double a, double b)
{
    std::vector<SPAposition> points;
    // Points every 10 degrees, from 0 to 350. The first one is not repeated at the end; closing
    // the curve is left to the spline call.
    for (int i = 0; i < 36; ++i) {
        const double t = i * ge::two_pi / 36;
        points.emplace_back(3 + a * std::cos(t), -1 + b * std::sin(t), 2);
    }
    EDGE* edge = nullptr;
    // Failure is passed on as null, which the callers assert against.
    if (!api_curve_spline(static_cast<int>(points.size()), points.data(), nullptr, nullptr, edge, true, true).ok())
        return nullptr;
    return edge;
}

TEST(CircularEdges, ClosedSplineCircleIsFound)
{
    EdgeGuard spline{closed_spline(4, 4)};
    ASSERT_NE(spline.edge, nullptr);
    // Makes sure the edge really carries a spline; with an analytic circle the search would not be
    // exercised.
    ASSERT_TRUE(is_INTCURVE(spline.edge->geometry()));
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    // Counted after the spline exists, so that equal numbers show the fit leaves no entity behind.
    const int before = live_entity_count();
    ASSERT_TRUE(fit_circle_to_closed_edge(spline.edge, 1e-3, centre, normal, radius));
    EXPECT_EQ(live_entity_count(), before);  // the helper circle is gone
    // Between its points the spline only approximates the circle, hence the wider tolerance in the
    // plane. The height is the same for all points and is held to 1e-9.
    EXPECT_NEAR(centre.x(), 3, 1e-4);
    EXPECT_NEAR(centre.y(), -1, 1e-4);
    EXPECT_NEAR(centre.z(), 2, 1e-9);
    EXPECT_NEAR(radius, 4, 1e-4);
    // The sign is left open, as either sense describes the same circle.
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-9);
}

TEST(CircularEdges, EllipticSplineOrOtherCurvesAreNoCircles)
{
    // Semi-axes of 4 and 2 miss any single circle by far more than the tolerance of 1e-3.
    EdgeGuard spline{closed_spline(4, 2)};
    ASSERT_NE(spline.edge, nullptr);
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    EXPECT_FALSE(fit_circle_to_closed_edge(spline.edge, 1e-3, centre, normal, radius));
    EdgeGuard circle{make_circle_edge({0, 0, 0}, 1)};
    EXPECT_FALSE(fit_circle_to_closed_edge(circle.edge, 1e-3, centre, normal, radius));  // not a spline
    EXPECT_FALSE(fit_circle_to_closed_edge(nullptr, 1e-3, centre, normal, radius));

    EDGE* raw = nullptr;
    // An arc from 0 to 1 is open, so it is the axis ratio of 0.5 that rules it out.
    ASSERT_TRUE(api_curve_ellipse({0, 0, 0}, {2, 0, 0}, 0.5, 0.0, 1.0, raw).ok());
    EdgeGuard elliptic{raw};
    EXPECT_FALSE(is_edge_open_circular_arc(elliptic.edge));
    EXPECT_FALSE(is_edge_open_circular_arc(nullptr));
}

}  // namespace
