/*
 * Builds single edges with the kernel and checks the centre, axes, radii and angle range that
 * get_arc_edge_geometry reads back from them. One test compares free edges with a table, one puts
 * the edge into a body that is then turned, and one passes edges that have no such geometry. The
 * tests delete what they build at their end.
 */
#include "dimensions/geometry/arc_edge_geometry.h"

#include "dimension_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <numbers>

namespace dimensions {
namespace {

using test::expect_position;
using test::tol;

constexpr double pi = std::numbers::pi;
const SPAunit_vector z_axis{0, 0, 1};

struct ArcCase {
    const char* name;
    double ratio, start, end;  // of the ellipse edge, major axis (0, 3, 0) about +z
    double start_angle, end_angle;
};

// An end at two pi is reported as such and not wrapped to 0, which would put it before the start.
// With a ratio other than 1 the edge's own range is ignored: the row built from 0 to pi / 2
// expects 0 to two pi.
const ArcCase arc_cases[] = {
    {"quarter arc", 1.0, 0.0, pi / 2.0, 0.0, pi / 2.0},
    {"arc ending on the major axis runs to two pi", 1.0, 1.5 * pi, 2.0 * pi, 1.5 * pi, 2.0 * pi},
    {"full circle", 1.0, 0.0, 2.0 * pi, 0.0, 2.0 * pi},
    {"elliptical arc takes the whole turn", 0.5, 0.0, pi / 2.0, 0.0, 2.0 * pi},
};

TEST(ArcEdgeGeometry, AnglesOfArcsCirclesAndEllipses)
{
    for (const ArcCase& c : arc_cases) {
        SCOPED_TRACE(c.name);
        EDGE* edge = nullptr;
        ASSERT_TRUE(api_mk_ed_ellipse({1, 2, 3}, z_axis, SPAvector(0, 3, 0), c.ratio, c.start, c.end, edge).ok());
        ArcEdgeGeometry g;
        ASSERT_TRUE(get_arc_edge_geometry(edge, g));
        expect_position(g.centre, 1, 2, 3);
        EXPECT_NEAR(g.major_radius, 3.0, tol);
        EXPECT_NEAR(g.radius_ratio, c.ratio, tol);
        EXPECT_NEAR(g.major_direction.y(), 1.0, tol);
        EXPECT_NEAR(g.minor_direction.x(), -1.0, tol);  // z x y = -x
        EXPECT_NEAR(g.start_angle, c.start_angle, 1e-9);
        EXPECT_NEAR(g.end_angle, c.end_angle, 1e-9);
        api_delent(edge);
    }
}

// The turn takes (x, y, z) to (x, -z, y), so the centre (1, 2, 3) lands on (1, -3, 2) and the
// major direction +y on +z. The minor direction -x lies on the turning axis and stays. The angles
// are measured from the axes, which turn along, so they stay too.
TEST(ArcEdgeGeometry, CentreAndAxesGoThroughTheOwningBodysTransform)
{
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_mk_ed_ellipse({1, 2, 3}, z_axis, SPAvector(0, 3, 0), 1.0, 0.0, pi / 2.0, arc).ok());
    EDGE* edges[] = {arc};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    // A quarter turn about x: y goes to z, z to -y.
    ASSERT_TRUE(api_apply_transf(wire, rotate_transf(pi / 2.0, SPAvector(1, 0, 0))).ok());
    ArcEdgeGeometry g;
    ASSERT_TRUE(get_arc_edge_geometry(arc, g));
    expect_position(g.centre, 1, -3, 2);
    // Adding a direction to the zero point turns it into a position that expect_position can
    // compare.
    expect_position(SPAposition(0, 0, 0) + g.major_direction, 0, 0, 1);
    expect_position(SPAposition(0, 0, 0) + g.minor_direction, -1, 0, 0);
    EXPECT_NEAR(g.start_angle, 0.0, 1e-9);
    EXPECT_NEAR(g.end_angle, pi / 2.0, 1e-9);
    api_delent(wire);
}

TEST(ArcEdgeGeometry, StraightEdgesAndNullAreRefused)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {1, 0, 0}, line).ok());
    ArcEdgeGeometry g;
    // A radius no arc has, so the last check shows that neither refused call wrote to it.
    g.major_radius = -1.0;
    EXPECT_FALSE(get_arc_edge_geometry(line, g));
    EXPECT_FALSE(get_arc_edge_geometry(nullptr, g));
    EXPECT_EQ(g.major_radius, -1.0);
    api_delent(line);
}

}  // namespace
}  // namespace dimensions
