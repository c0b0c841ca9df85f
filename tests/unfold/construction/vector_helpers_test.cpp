/*
 * Checks the small vector, line, plane and point list functions on inputs whose results can be
 * worked out by hand. The tests share no state; tables of cases drive the two angle functions and
 * the others are called directly. Many cases sit on the limits: directions of no length,
 * coinciding points, lists that are too short, and offsets just inside or just outside a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>

#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

constexpr double vector_tolerance = 1e-12;

TEST(VectorHelpers, UnitVectorOfATinyVectorIsZero)
{
    // Callers can't count on a result of length 1: a vector this short gives zero instead of being
    // scaled up.
    EXPECT_EQ(make_unit_vector(GeVector3(1e-8, 0, 0)), GeVector3());
    const GeVector3 u = make_unit_vector(GeVector3(3, 4, 0));
    EXPECT_NEAR(u.x, 0.6, vector_tolerance);
    EXPECT_NEAR(u.y, 0.8, vector_tolerance);
}

struct AngleCase {
    GeVector3 a;
    GeVector3 b;
    double expected;
};

TEST(VectorHelpers, AngleBetweenVectorsTable)
{
    const AngleCase cases[] = {
        {{1, 0, 0}, {2, 0, 0}, 0.0},          // by the arc cosine: the vectors differ
        {{1, 0, 0}, {-1, 0, 0}, ge::pi},      // by the equality test
        {{1, 0, 0}, {0, 3, 0}, ge::half_pi},  // snapped
        {{1, 0, 0}, {1, 1, 0}, ge::pi / 4},  {{0, 0, 0}, {1, 1, 0}, 0.0},
    };
    // EXPECT_DOUBLE_EQ allows only a few rounding steps, so the snapped right angle has to be
    // half_pi itself. The zero vector has no direction and must give 0, not a NaN.
    for (const AngleCase& c : cases)
        EXPECT_DOUBLE_EQ(get_angle_between_vectors(c.a, c.b, 1e-8), c.expected);
}

TEST(VectorHelpers, AngleAboutNormalTable)
{
    const GeVector3 z(0, 0, 1);
    // The angle runs counterclockwise about z from the first vector to the second and can exceed
    // pi: (0, -1) is three quarters of a turn on from (1, 0), not a quarter back.
    const AngleCase cases[] = {
        {{1, 0, 0}, {0, -1, 0}, ge::three_half_pi},
        {{1, 0, 0}, {0, 1, 0}, ge::half_pi},
        {{1, 0, 0}, {-1, 0, 0}, ge::pi},
        {{1, 0, 0}, {1, 0, 0}, 0.0},
        {{1, 0, 0}, {1, -1, 0}, 7 * ge::pi / 4},
        {{1, 0, 0}, {-1, 1, 0}, 3 * ge::pi / 4},
    };
    for (const AngleCase& c : cases)
        EXPECT_NEAR(get_angle_about_normal(c.a, z, c.b, 1e-8), c.expected, vector_tolerance);
}

TEST(VectorHelpers, DistancesAndProjections)
{
    // The length 2 of the direction must not scale the result: the offset (5, 5, 3) has the part 3
    // along z.
    EXPECT_DOUBLE_EQ(get_projection_length(GePoint4(0, 0, 1), GeVector3(0, 0, 2), GePoint4(5, 5, 4)), 3.0);
    // Without a direction the plain distance between the points comes back, here sqrt(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(get_projection_length(GePoint4(0, 0, 0), GeVector3(), GePoint4(3, 4, 0)), 5.0);
    // The offset (7, 3, 4) loses its x part, which runs along the line; sqrt(9 + 16) = 5 remains.
    EXPECT_DOUBLE_EQ(get_distance_to_line(GePoint4(0, 0, 0), GeVector3(2, 0, 0), GePoint4(7, 3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(get_distance_to_line(GePoint4(1, 1, 1), GeVector3(2, 0, 0), GePoint4(1, 1, 1)), 0.0);

    expect_point(project_point_on_line(GePoint4(1, 1, 0), GePoint4(5, 1, 0), GePoint4(3, 7, 2)), 3, 1, 0);
    // The two points only give the line's direction and place: the foot at x = -2 lies outside the
    // stretch from 1 to 5 and is not clamped to it.
    expect_point(project_point_on_line(GePoint4(1, 1, 0), GePoint4(5, 1, 0), GePoint4(-2, 7, 0)), -2, 1, 0);
    // Coinciding line points give no direction, so the point itself is returned.
    expect_point(project_point_on_line(GePoint4(1, 2, 3), GePoint4(1, 2, 3), GePoint4(9, 9, 9)), 1, 2, 3);

    const GeVector3 z(0, 0, 1);
    // Points above, below and in the plane z = 1 all end up at z = 1 with x and y kept.
    expect_point(project_point_on_plane(GePoint4(0, 0, 1), z, GePoint4(3, 4, 6)), 3, 4, 1);
    expect_point(project_point_on_plane(GePoint4(0, 0, 1), z, GePoint4(0, 0, -6)), 0, 0, 1);
    expect_point(project_point_on_plane(GePoint4(0, 0, 1), z, GePoint4(5, 0, 1)), 5, 0, 1);
}

TEST(VectorHelpers, SignedDistanceToPlane)
{
    const GePoint4 p0(0, 0, 0);
    const GePoint4 p1(0, 1, 0);
    const GePoint4 p2(1, 0, 0);
    // The positive side is +z, the direction of (p2 - p0) x (p1 - p0). The more usual (p1 - p0) x
    // (p2 - p0) points to -z here, so the order of the corners matters.
    EXPECT_DOUBLE_EQ(get_signed_distance_to_plane(p0, p1, p2, GePoint4(0, 0, 2), 1e-8), 2.0);
    EXPECT_DOUBLE_EQ(get_signed_distance_to_plane(p0, p1, p2, GePoint4(4, 5, -3), 1e-8), -3.0);
    // The height 1e-9 is below the tolerance 1e-8 and is returned as 0.
    EXPECT_DOUBLE_EQ(get_signed_distance_to_plane(p0, p1, p2, GePoint4(4, 5, 1e-9), 1e-8), 0.0);
}

TEST(VectorHelpers, LineCrossesPlane)
{
    const GeVector3 z(0, 0, 1);
    GePoint4 out;
    // Both of these lines lie in the plane itself; without a single crossing point the result is
    // false.
    EXPECT_FALSE(intersect_line_with_plane(GePoint4(0, 0, 0), z, GePoint4(0, 0, 0), GeVector3(1, 0, 0), out));
    EXPECT_FALSE(intersect_line_with_plane(GePoint4(0, 0, 0), z, GePoint4(2, 3, 0), GeVector3(0, 1, 0), out));
    // The start point is in the plane but the direction leaves it, so the start point is the
    // crossing.
    ASSERT_TRUE(intersect_line_with_plane(GePoint4(0, 0, 0), z, GePoint4(1, 1, 0), make_unit_vector({1, 0, 1}), out));
    expect_point(out, 1, 1, 0);
    // Towards the plane and away from it: both reach the plane at (3, 0, 0).
    ASSERT_TRUE(intersect_line_with_plane(GePoint4(0, 0, 0), z, GePoint4(1, 0, 2), make_unit_vector({1, 0, -1}), out));
    // Going down 2 to reach z = 0 also moves 2 along x: 1 + 2 = 3.
    expect_point(out, 3, 0, 0);
    ASSERT_TRUE(intersect_line_with_plane(GePoint4(0, 0, 0), z, GePoint4(1, 0, 2), make_unit_vector({-1, 0, 1}), out));
    expect_point(out, 3, 0, 0);
}

TEST(VectorHelpers, PointOnLine)
{
    const GePoint4 a(0, 0, 0);
    const GePoint4 b(10, 0, 0);
    // With false as first argument only the stretch from a to b counts, widened by the tolerance
    // at its ends: 10.0005 is accepted at 1e-3, 12 is not. With true the line goes on without end.
    EXPECT_FALSE(is_point_on_line(false, a, b, GePoint4(12, 0, 0), 1e-3));  // beyond B
    EXPECT_TRUE(is_point_on_line(false, a, b, GePoint4(10.0005, 0, 0), 1e-3));
    EXPECT_TRUE(is_point_on_line(false, a, b, GePoint4(4, 0, 0), 1e-3));
    EXPECT_FALSE(is_point_on_line(false, a, b, GePoint4(4, 0.1, 0), 1e-3));
    EXPECT_TRUE(is_point_on_line(true, a, b, GePoint4(12, 0.0001, 0), 1e-3));
    EXPECT_FALSE(is_point_on_line(true, a, b, GePoint4(12, 0.01, 0), 1e-3));
    // Equal end points make no line, so even that very point is refused.
    EXPECT_FALSE(is_point_on_line(true, a, a, GePoint4(0, 0, 0), 1e-3));

    EXPECT_TRUE(is_point_on_line_fixed_tolerance(false, a, b, GePoint4(5, 0, 0)));
    EXPECT_FALSE(is_point_on_line_fixed_tolerance(false, a, b, GePoint4(-5, 0, 0)));
    // The built-in tolerance accepts an offset of 1e-6 and refuses 0.01.
    EXPECT_TRUE(is_point_on_line_fixed_tolerance(true, a, b, GePoint4(-5, 1e-6, 0)));
    EXPECT_FALSE(is_point_on_line_fixed_tolerance(true, a, b, GePoint4(-5, 0.01, 0)));
}

TEST(VectorHelpers, PointListTests)
{
    // Two points are enough for a line even at 1e-9; a single point is not.
    EXPECT_TRUE(are_points_on_line(points({{0, 0, 0}, {100, 7, 0}}), 1e-9));
    EXPECT_FALSE(are_points_on_line(points({{0, 0, 0}}), 1e-9));
    // The middle point is off the line by 0.0001 here and by 0.01 in the next check, on either
    // side of the tolerance 1e-3.
    EXPECT_TRUE(are_points_on_line(points({{0, 0, 0}, {1, 0.0001, 0}, {2, 0, 0}}), 1e-3));
    EXPECT_FALSE(are_points_on_line(points({{0, 0, 0}, {1, 0.01, 0}, {2, 0, 0}}), 1e-3));

    // Segments 0-1 and 2-3 are compared, not 0-1 and 1-2.
    EXPECT_TRUE(are_segments_aligned(points({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {7, 5, 0}}), 1e-8));
    EXPECT_FALSE(are_segments_aligned(points({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {5, 7, 0}}), 1e-8));
    // The two functions part ways on an odd count: these three points pass here, but
    // are_paired_segments_aligned refuses them.
    EXPECT_TRUE(are_segments_aligned(points({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}}), 1e-8));
    EXPECT_FALSE(are_paired_segments_aligned(points({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}})));
    EXPECT_TRUE(are_paired_segments_aligned(points({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {7, 5, 0}})));
}

TEST(VectorHelpers, PairedAndCountedPoints)
{
    const GePoint4 a(1, 2, 3);
    const GePoint4 b(4, 5, 6);
    // The tolerances differ: an offset of 5e-8 counts as equal here, while has_matching_point
    // accepts 5e-9 and refuses 5e-8.
    EXPECT_EQ(count_equal_points(points({a, b, a}), GePoint4(1, 2, 3 + 5e-8)), 2);
    EXPECT_TRUE(has_matching_point(points({a, b}), GePoint4(4, 5, 6 + 5e-9)));
    EXPECT_FALSE(has_matching_point(points({a, b}), GePoint4(4, 5, 6 + 5e-8)));

    // A point listed twice drops out with both its copies, which leaves b.
    const GePointArray pair_gone = keep_unpaired_points(points({a, a, b}));
    ASSERT_EQ(pair_gone.GetSize(), 1);
    EXPECT_EQ(pair_gone[0].AsVector(), b.AsVector());
    // Three equal points all stay; cancelling them two by two would leave one.
    EXPECT_EQ(keep_unpaired_points(points({a, a, a})).GetSize(), 3);

    const GePointArray reversed = reverse_point_array(points({a, b}));
    EXPECT_EQ(reversed[0].AsVector(), b.AsVector());
    EXPECT_EQ(reversed[1].AsVector(), a.AsVector());
}

TEST(VectorHelpers, QuadPlaneNormal)
{
    GePoint4 point;
    GeVector3 normal;
    // Two parallel segments of a strip: p0-p1 along y, p2-p3 beside them.
    ASSERT_TRUE(get_quad_plane_normal(points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}), point, normal));
    // The sign is checked too: (p2 - p0) x (p1 - p0) is x cross y, which is +z.
    EXPECT_NEAR(normal.z, 1.0, vector_tolerance);
    expect_point(point, 0, 0, 0);
    // A triangle: the second segment collapses to a point.
    ASSERT_TRUE(get_quad_plane_normal(points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}}), point, normal));
    EXPECT_NEAR(normal.z, 1.0, vector_tolerance);
    // Shared first corner: p0 = p2.
    ASSERT_TRUE(get_quad_plane_normal(points({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}}), point, normal));
    // With p0 = p2 the normal has to come from other corners; either sign is accepted.
    EXPECT_NEAR(std::fabs(normal.z), 1.0, vector_tolerance);
    EXPECT_FALSE(get_quad_plane_normal(points({{0, 0, 0}}), point, normal));
}

}  // namespace
