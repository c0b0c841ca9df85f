/*
 * Checks how an angle dimension gets its radius, text position and angle, and how two lines are
 * brought to a common vertex. The vertex cases start from a known corner and two directions, while
 * the line cases start from two points on each line and need the vertex found first, in a given
 * plane. The table at the end runs intersect_lines alone. Outputs start from values such as -1 or
 * 9, so that a written result can be told from one left alone.
 */
#include "dimensions/geometry/dimension_placement.h"

#include "dimension_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace dimensions {
namespace {

using test::degrees;
using test::expect_position;
using test::polar;
using test::tol;

using test::x_axis;
using test::y_axis;

struct VertexAngleCase {
    double location_degrees;
    double position_degrees;  // expected angular position of the text
};

// A right angle from X to Y: the text is clamped to the nearer leg, the
// split lying opposite the middle of the angle (at 225 degrees).
const VertexAngleCase right_angle_cases[] = {
    {45, 45}, {0, 0}, {90, 90}, {200, 90}, {225, 90}, {226, 0}, {300, 0},
};

// The angular distance decides the leg: 200 is 110 degrees from Y and 160 from X, so it goes to
// 90, while 226 is 136 from Y and 134 from X, so it goes to 0. Clamping leaves the radius at 3,
// and the height 5 of L does not count towards it.
TEST(VertexAngleDimension, ClampsTextToTheNearerLeg)
{
    for (const VertexAngleCase& c : right_angle_cases) {
        SCOPED_TRACE(c.location_degrees);
        SPAposition L = polar(c.location_degrees, 3.0, 5.0);
        double position = -1, angle = -1;
        const double r = compute_vertex_angle_dimension({0, 0, 0}, x_axis, y_axis, L, position, angle);
        EXPECT_NEAR(r, 3.0, tol);
        EXPECT_NEAR(angle, std::numbers::pi / 2.0, tol);
        EXPECT_NEAR(position, degrees(c.position_degrees), 1e-9);
        EXPECT_NEAR(L.z(), 0.0, tol);  // the location is moved into the plane of the angle
    }
}

// Opposite and equal directions both count as parallel. The radius returned is 0 and both outputs
// keep their -1, unlike the line version below, which writes zeros into them.
TEST(VertexAngleDimension, ParallelDirectionsGiveNothing)
{
    SPAposition L{1, 1, 0};
    double position = -1, angle = -1;
    EXPECT_EQ(compute_vertex_angle_dimension({0, 0, 0}, x_axis, SPAunit_vector(-1, 0, 0), L, position, angle), 0.0);
    EXPECT_EQ(compute_vertex_angle_dimension({0, 0, 0}, x_axis, x_axis, L, position, angle), 0.0);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(angle, -1);
}

TEST(LineAngleDimension, MeetsProjectedLinesAtTheirVertex)
{
    // Line 1 along X at y = 3, line 2 along Y at x = 2, both lifted to z = 2;
    // the plane lies at z = -4, so the vertex is (2, 3, -4).
    SPAposition vertex;
    double position = -1, angle = -1;
    // The text location (5, 6, 7) dropped onto z = -4 lies (3, 3) away from the vertex (2, 3),
    // which gives the radius 3 * sqrt(2) and the position 45 degrees.
    const double r = compute_line_angle_dimension({0, 3, 2}, {4, 3, 2}, {2, 0, 2}, {2, 1, 2}, {5, 6, 7}, {0, 0, -4},
                                                  SPAunit_vector(0, 0, 1), vertex, position, angle);
    expect_position(vertex, 2, 3, -4);
    EXPECT_NEAR(r, 3.0 * std::sqrt(2.0), tol);
    EXPECT_NEAR(position, degrees(45), tol);
    EXPECT_NEAR(angle, degrees(90), tol);
}

TEST(LineAngleDimension, ParallelLinesGiveZero)
{
    SPAposition vertex{7, 7, 7};
    double position = -1, angle = -1;
    EXPECT_EQ(compute_line_angle_dimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {3, 3, 0}, {0, 0, 0},
                                           SPAunit_vector(0, 0, 1), vertex, position, angle),
              0.0);
    EXPECT_EQ(position, 0.0);
    EXPECT_EQ(angle, 0.0);
}

TEST(LineAngleDimension, OverlappingLinesUseTheRearStart)
{
    // The same line, same direction: the start behind (0, 0) is the vertex.
    SPAposition vertex;
    double position = -1, angle = -1;
    compute_line_angle_dimension({4, 0, 0}, {6, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 3, 0}, {0, 0, 0},
                                 SPAunit_vector(0, 0, 1), vertex, position, angle);
    expect_position(vertex, 0, 0, 0);
}

struct IntersectCase {
    const char* name;
    SPAposition P;
    SPAunit_vector u;
    SPAposition Q;
    SPAunit_vector v;
    // When false, the output must keep its initial (9, 9, 9) and the row's point is not looked at.
    bool meet;
    SPAposition point;
};

// The skew lines come nearest at (5, 0, 0) on the first and (5, 0, 2) on the second, and the
// latter is the answer. On one common line, opposite directions give the middle of the starts, (0
// + 4) / 2 = 2, and equal directions give the start lying farther back.
const IntersectCase intersect_cases[] = {
    {"crossing", {0, 0, 0}, {1, 0, 0}, {5, -3, 0}, {0, 1, 0}, true, {5, 0, 0}},
    {"skew takes the second line's nearest point", {0, 0, 0}, {1, 0, 0}, {5, 3, 2}, {0, 1, 0}, true, {5, 0, 2}},
    {"parallel apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, {0, 0, 0}},
    {"same start", {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, true, {1, 0, 0}},
    {"same direction, second ahead", {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {1, 0, 0}, true, {0, 0, 0}},
    {"same direction, second behind", {0, 0, 0}, {1, 0, 0}, {-4, 0, 0}, {1, 0, 0}, true, {-4, 0, 0}},
    {"opposite directions", {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {-1, 0, 0}, true, {2, 0, 0}},
};

TEST(IntersectLines, Table)
{
    for (const IntersectCase& c : intersect_cases) {
        SCOPED_TRACE(c.name);
        SPAposition point{9, 9, 9};
        EXPECT_EQ(intersect_lines(c.P, c.u, c.Q, c.v, point), c.meet);
        if (c.meet)
            expect_position(point, c.point.x(), c.point.y(), c.point.z());
        else
            expect_position(point, 9, 9, 9);
    }
}

}  // namespace
}  // namespace dimensions
