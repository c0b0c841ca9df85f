/*
 * Checks line, plane, circle and angle helpers against answers worked out by hand. Most of them
 * return a status and write their results through reference arguments, so a test looks at the
 * status first and then at the outputs. Degenerate input such as a zero direction, parallel lines
 * or collinear points is expected to give its own status, and in several cases defined output
 * values too. Variables are often reused between calls, so leftovers from an earlier call would
 * show up as wrong results.
 */
#include "geometry/vector/vector_geometry.h"

#include "platform/kernel/bb/kernel_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// An absolute tolerance, fit for the single-digit coordinates used here; much larger values would
// need a wider one.
constexpr double tol = 1e-9;

// A mismatch is reported at the lines inside this helper, not at the caller's line.
void expect_position(const SPAposition& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

TEST(LocatePointOnLine, GivesParameterAndDistance)
{
    double distance = -1, t = -1;
    // The parameter counts multiples of the direction, not length: (3 - 1) * 2 / (2 * 2) = 1.
    EXPECT_EQ(locate_point_on_line({3, 4, 0}, {1, 0, 0}, {2, 0, 0}, distance, t), 1);
    EXPECT_NEAR(t, 1.0, tol);  // foot at (3, 0, 0) = Q + 1 * d
    EXPECT_NEAR(distance, 4.0, tol);

    // A zero direction defines no line. The outputs still hold 1 and 4 from the call above, so the
    // zeros below prove they were reset.
    EXPECT_EQ(locate_point_on_line({3, 4, 0}, {1, 0, 0}, {0, 0, 0}, distance, t), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(distance, 0.0);
}

TEST(Projections, FootOnLineAndPlane)
{
    expect_position(project_point_to_line({2, 5, 7}, {0, 1, 0}, SPAunit_vector(1, 0, 0)), 2, 1, 0);
    expect_position(project_point_to_plane({2, 5, 7}, {0, 0, 3}, SPAunit_vector(0, 0, 1)), 2, 5, 3);
}

TEST(UnitVectorAngle, WithoutAxisIsUnsigned)
{
    // With no axis there is no sense of rotation, so the result stays between 0 and pi.
    EXPECT_NEAR(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0)), std::numbers::pi / 2, tol);
    EXPECT_NEAR(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), SPAunit_vector(-1, 0, 0)), std::numbers::pi, tol);
    EXPECT_NEAR(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), SPAunit_vector(1, 0, 0)), 0.0, tol);
}

TEST(UnitVectorAngle, AboutAnAxisRunsFullCircle)
{
    const SPAunit_vector z(0, 0, 1);
    struct Case {
        SPAunit_vector b;
        double expected;
    };
    // About +z the angle grows counterclockwise from x, so -y gives 3 pi / 2 rather than -pi / 2.
    const Case cases[] = {
        {SPAunit_vector(1, 0, 0), 0.0},
        {SPAunit_vector(0, 1, 0), std::numbers::pi / 2},
        {SPAunit_vector(-1, 0, 0), std::numbers::pi},
        {SPAunit_vector(0, -1, 0), 3 * std::numbers::pi / 2},
        {SPAunit_vector(1, -1, 0), 7 * std::numbers::pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), c.b, &z), c.expected, tol);

    const SPAunit_vector zero;
    // -1 lies outside the range of real angles, so a caller can tell a zero vector or axis from a
    // valid result.
    EXPECT_EQ(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), &zero), -1.0);
    EXPECT_EQ(compute_unit_vector_angle(zero, SPAunit_vector(0, 1, 0), &z), -1.0);
    // b along the axis has no direction in the plane of measurement.
    EXPECT_THROW(compute_unit_vector_angle(SPAunit_vector(1, 0, 0), z, &z), acis_exception);
}

TEST(VectorAngle, NormalisesItsInputs)
{
    // None of the lengths 5, 3 and 7 may affect the angle; only the directions count.
    const SPAvector axis(0, 0, 5);
    EXPECT_NEAR(compute_vector_angle(SPAvector(3, 0, 0), SPAvector(0, -7, 0), &axis), 3 * std::numbers::pi / 2, tol);
    EXPECT_NEAR(compute_vector_angle(SPAvector(3, 0, 0), SPAvector(2, 2, 0)), std::numbers::pi / 4, tol);
}

TEST(IntersectLinePlane, CrossingParallelAndLying)
{
    double t = 99;
    SPAposition point(9, 9, 9);
    // The line climbs 2 per unit of t and the plane is 5 up, so t = 5 / 2.
    EXPECT_EQ(intersect_line_plane({1, 2, 0}, {0, 0, 2}, {0, 0, 5}, {0, 0, 1}, t, point), 1);
    EXPECT_NEAR(t, 2.5, tol);
    expect_position(point, 1, 2, 5);

    EXPECT_EQ(intersect_line_plane({1, 2, 0}, {1, 0, 0}, {0, 0, 5}, {0, 0, 1}, t, point), 0);

    // A line lying in the plane meets it everywhere; -1 sets this apart from a parallel miss, and
    // the line's own start is given as the point.
    EXPECT_EQ(intersect_line_plane({1, 2, 5}, {1, 0, 0}, {0, 0, 5}, {0, 0, 1}, t, point), -1);
    EXPECT_EQ(t, 0.0);
    expect_position(point, 1, 2, 5);
}

TEST(IntersectPerpendiculars, MeetsInThePlane)
{
    SPAposition point;
    SPAunit_vector normal;
    // Perpendicular to x through (2,0,0) is x = 2; perpendicular to y through (0,3,0) is y = 3.
    EXPECT_EQ(intersect_perpendiculars({2, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 1, 0}, point, normal), 1);
    expect_position(point, 2, 3, 0);
    // The normal follows the order of the directions: x cross y is +z, and swapping them would
    // flip it.
    EXPECT_NEAR(normal.z(), 1.0, tol);
    // Parallel directions give the lines x = 2 and x = 0, which never meet.
    EXPECT_EQ(intersect_perpendiculars({2, 0, 0}, {1, 0, 0}, {0, 3, 0}, {2, 0, 0}, point, normal), 0);
}

TEST(IntersectCircles, TwoTouchingAndNone)
{
    const SPAvector n(0, 0, 1);
    SPAposition a, b;
    // The centres are 8 apart, so the crossings lie 4 along and sqrt(25 - 16) = 3 to either side.
    // Which of the two comes first is left open, hence the checks on size and opposite sign.
    EXPECT_EQ(intersect_circles({0, 0, 0}, 5, {8, 0, 0}, 5, n, a, b), 2);
    EXPECT_NEAR(a.x(), 4.0, tol);
    EXPECT_NEAR(std::fabs(a.y()), 3.0, tol);
    EXPECT_NEAR(a.y(), -b.y(), tol);

    // The distance 3 equals 1 + 2, so the circles touch once and both outputs receive that point.
    EXPECT_EQ(intersect_circles({0, 0, 0}, 1, {3, 0, 0}, 2, n, a, b), 1);
    expect_position(a, 1, 0, 0);
    expect_position(b, 1, 0, 0);

    EXPECT_EQ(intersect_circles({0, 0, 0}, 1, {0, 0, 0}, 2, n, a, b), 0);
    EXPECT_EQ(intersect_circles({0, 0, 0}, 1, {5, 0, 0}, 1, n, a, b), 0);
}

TEST(ClosestPointsOfLines, SkewAndParallel)
{
    double t = 0, s = 0;
    SPAposition p, q;
    // The nearest points are 3 apart in z; s is -5 because (2, 5, 3) - 5 * (0, 1, 0) = (2, 0, 3).
    EXPECT_EQ(find_closest_points_of_lines({0, 0, 0}, SPAunit_vector(1, 0, 0), {2, 5, 3}, SPAunit_vector(0, 1, 0), t, p,
                                           s, q),
              1);
    expect_position(p, 2, 0, 0);
    expect_position(q, 2, 0, 3);
    EXPECT_NEAR(t, 2.0, tol);
    EXPECT_NEAR(s, -5.0, tol);

    // Parallel lines have no single closest pair, so the first line's start is kept and its foot
    // on the second line is returned, even though the status is 0.
    EXPECT_EQ(find_closest_points_of_lines({0, 0, 0}, SPAunit_vector(1, 0, 0), {4, 1, 0}, SPAunit_vector(-1, 0, 0), t,
                                           p, s, q),
              0);
    EXPECT_EQ(t, 0.0);
    expect_position(p, 0, 0, 0);
    EXPECT_NEAR(s, 4.0, tol);  // (P - Q) . v
    expect_position(q, 0, 1, 0);
}

TEST(SolveLineLineParameters, SkewAndParallel)
{
    double t = 9, s = 9;
    // A status of 1 does not mean the lines meet: here they pass 1 apart in z, and the parameters
    // mark the closest points.
    EXPECT_EQ(solve_line_line_parameters({0, 0, 0}, {2, 0, 0}, {3, 5, 1}, {0, 1, 0}, t, s), 1);
    EXPECT_NEAR(t, 1.5, tol);   // 0 + 1.5 * (2,0,0) = (3,0,0)
    EXPECT_NEAR(s, -5.0, tol);  // (3,5,1) - 5 * (0,1,0) = (3,0,1)
    EXPECT_EQ(solve_line_line_parameters({0, 0, 0}, {2, 0, 0}, {3, 5, 1}, {4, 0, 0}, t, s), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(s, 0.0);
}

TEST(IntersectLineCircle, InPlaneAndSteep)
{
    SPAposition points[2];
    const SPAunit_vector n(0, 0, 1);
    // A line in the circle's plane through its centre: two points.
    EXPECT_EQ(intersect_line_circle({-10, 0, 0}, SPAunit_vector(1, 0, 0), {0, 0, 0}, n, 2, points), 2);
    // The points come in order along the line's direction, so the entry at x = -2 precedes the
    // exit at x = 2.
    expect_position(points[0], -2, 0, 0);
    expect_position(points[1], 2, 0, 0);
    // Tangent: one point.
    EXPECT_EQ(intersect_line_circle({-10, 2, 0}, SPAunit_vector(1, 0, 0), {0, 0, 0}, n, 2, points), 1);
    expect_position(points[0], 0, 2, 0);
    // Missing the circle.
    EXPECT_EQ(intersect_line_circle({-10, 3, 0}, SPAunit_vector(1, 0, 0), {0, 0, 0}, n, 2, points), 0);
    // Steep through a point of the circle, and steep through its centre.
    EXPECT_EQ(intersect_line_circle({2, 0, -4}, SPAunit_vector(0, 0, 1), {0, 0, 0}, n, 2, points), 1);
    expect_position(points[0], 2, 0, 0);
    // A steep line counts only where it pierces the plane on the circle itself; the centre is 2
    // away from it, so there is no point.
    EXPECT_EQ(intersect_line_circle({0, 0, -4}, SPAunit_vector(0, 0, 1), {0, 0, 0}, n, 2, points), 0);
}

TEST(CircleThroughThreePoints, CentreRadiusAndCollinear)
{
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0;
    EXPECT_EQ(circle_through_three_points({5, 0, 1}, {0, 5, 1}, {-5, 0, 1}, centre, normal, radius), 1);
    expect_position(centre, 0, 0, 1);
    EXPECT_NEAR(radius, 5.0, tol);
    // The three points run counterclockwise seen from above, which makes the normal +z; the
    // reverse order would point it down.
    EXPECT_NEAR(normal.z(), 1.0, tol);
    // Collinear points have no circle through them, and only the status is checked.
    EXPECT_EQ(circle_through_three_points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, centre, normal, radius), 0);
}

}  // namespace
