/*
 * Pins the angle, snapping, seam and point-search helpers to values that can be worked out by
 * hand. The cases sit mostly on quarter turns, on the axis or just inside and outside a snapping
 * band, because that is where a helper has to choose between 0 and a full turn. An exact
 * comparison means the helper must return the very constant or the untouched input, while a near
 * comparison allows for rounding in the trigonometry. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>

#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

constexpr double angle_tolerance = 1e-12;

struct PolarCase {
    double x;
    double y;
    double expected;
};

TEST(AngleHelpers, PolarAngleTable)
{
    // A point a hair below the positive x axis must give 0 and not a value just under a full turn.
    // The origin has no direction and gives 0 as well.
    const PolarCase cases[] = {
        {1, -1e-9, 0.0},    {-1e-9, -1, ge::three_half_pi}, {0, 0, 0.0}, {1, -1, 7 * ge::pi / 4}, {0, 2, ge::half_pi},
        {-3, 1e-9, ge::pi}, {-1, 1, 3 * ge::pi / 4},
    };
    for (const PolarCase& c : cases)
        EXPECT_NEAR(get_polar_angle(c.x, c.y), c.expected, angle_tolerance) << c.x << ", " << c.y;
    // Just outside the snapping band (the arc cosine is coarse next to 1).
    EXPECT_NEAR(get_polar_angle(1, 1e-6), 1e-6, 1e-8);
    // Negative y continues the count towards a full turn, so the result is 2pi - 1e-6 and not
    // -1e-6. The rounding of a cosine, about 1e-16, grows to about 1e-10 in an angle of 1e-6,
    // which is why 1e-12 would be too strict here.
    EXPECT_NEAR(get_polar_angle(1, -1e-6), ge::two_pi - 1e-6, 1e-8);
}

TEST(AngleHelpers, AngleInPlane)
{
    const GeVector3 a(1, 0, 0);
    const GeVector3 b(0, 1, 0);
    // For a and its opposite the cross product with a vanishes and cannot tell the side, yet the
    // results must be exactly 0 and pi.
    EXPECT_EQ(get_angle_in_plane(a, b, a, 1e-8), 0.0);
    EXPECT_EQ(get_angle_in_plane(a, b, a.Negated(), 1e-8), ge::pi);
    // A quarter turn clockwise is counted the long way round, as 3pi/2 instead of -pi/2.
    EXPECT_EQ(get_angle_in_plane(a, b, GeVector3(0, -1, 0), 1e-8), ge::three_half_pi);
    EXPECT_NEAR(get_angle_in_plane(a, b, GeVector3(1, 1, 0), 1e-8), ge::pi / 4, angle_tolerance);
    // Measured about a x b: with b turned over the sense reverses.
    EXPECT_NEAR(get_angle_in_plane(a, b.Negated(), GeVector3(1, 1, 0), 1e-8), 7 * ge::pi / 4, angle_tolerance);
}

TEST(AngleHelpers, PointHelpers)
{
    const GePoint4 c = make_circle_point(2, ge::half_pi);
    EXPECT_NEAR(c.x, 0, angle_tolerance);
    EXPECT_NEAR(c.y, 2, angle_tolerance);
    // Turning back by delta: polar angle pi/2 - pi/4.
    const GePoint4 r = rotate_point_about_z(GePoint4(0, 2, 5), ge::pi / 4);
    // The point at radius 2 and angle pi/2 ends at pi/4, so both coordinates are 2 * cos(pi/4) =
    // sqrt(2). The height passes through unchanged.
    EXPECT_NEAR(r.x, std::sqrt(2.0), angle_tolerance);
    EXPECT_NEAR(r.y, std::sqrt(2.0), angle_tolerance);
    EXPECT_EQ(r.z, 5);
    // From angle 3pi/2 back by pi/2 gives pi, which is the point (-2, 0).
    const GePoint4 below = rotate_point_about_z(GePoint4(0, -2, 0), ge::half_pi);
    EXPECT_NEAR(below.x, -2, angle_tolerance);
    EXPECT_NEAR(below.y, 0, angle_tolerance);
    // The shift is subtracted: 5 - 3 = 2.
    const GePoint4 s = shift_point_x(GePoint4(5, 1, 2), 3);
    EXPECT_EQ(s.x, 2);
    EXPECT_EQ(s.y, 1);
    // The vectors enclose pi/2, which has to match the last angle minus the first: (0.5 + pi/2) -
    // 0.5. In the next case the difference is only 0.1.
    EXPECT_TRUE(is_angle_equal_to_difference(GeVector3(1, 0, 0), GeVector3(0, 1, 0), 0.5, 0.5 + ge::half_pi, 1e-9));
    EXPECT_FALSE(is_angle_equal_to_difference(GeVector3(1, 0, 0), GeVector3(0, 1, 0), 0.5, 0.6, 1e-9));
    // A value 5e-9 away from a candidate becomes exactly that candidate; 1.5 is near neither and
    // comes back as it was.
    EXPECT_EQ(snap_to_either(1.0 + 5e-9, 1.0, 2.0), 1.0);
    EXPECT_EQ(snap_to_either(2.0 - 5e-9, 1.0, 2.0), 2.0);
    EXPECT_EQ(snap_to_either(1.5, 1.0, 2.0), 1.5);
}

TEST(AngleHelpers, PointAngleOnCylinder)
{
    const GePoint4 C(0, 0, 0);
    const GeVector3 A(0, 0, 1);
    const GeVector3 M(1, 0, 0);
    // The height along the axis plays no part: 7 and -2 are dropped, and the angle runs from M
    // about A.
    EXPECT_EQ(get_point_angle_on_cylinder(GePoint4(0, 1, 7), C, A, M), ge::half_pi);
    EXPECT_EQ(get_point_angle_on_cylinder(GePoint4(0, -3, -2), C, A, M), ge::three_half_pi);
    EXPECT_NEAR(get_point_angle_on_cylinder(GePoint4(-1, -1, 4), C, A, M), 5 * ge::pi / 4, angle_tolerance);
    // Points on the axis, the centre included, have no radial direction, so 0 is the agreed
    // answer.
    EXPECT_EQ(get_point_angle_on_cylinder(GePoint4(0, 0, 5), C, A, M), 0.0);  // on the axis
    EXPECT_EQ(get_point_angle_on_cylinder(C, C, A, M), 0.0);
    EXPECT_EQ(get_point_angle_on_elliptic_cylinder(GePoint4(0, 1, 7), C, A, M), ge::half_pi);
    // Another major-axis direction moves the zero.
    EXPECT_EQ(get_point_angle_on_cylinder(GePoint4(0, 1, 7), C, A, GeVector3(0, 2, 0)), 0.0);
}

TEST(AngleHelpers, PointAngleOnConeIsMeasuredTowardsTheApex)
{
    // The apex above the base: the angle is counted about +Z, the direction
    // from the base towards the apex, like the cone development's own angles.
    const GePoint4 C(0, 0, 0);
    const GePoint4 K(0, 0, 10);
    const GeVector3 A(0, 0, 1);
    const GeVector3 M(1, 0, 0);
    // Seen from the base towards the apex, +Y is a quarter turn after M.
    EXPECT_EQ(get_point_angle_on_cone(GePoint4(0, 1, 5), C, A, M, K), ge::half_pi);
    EXPECT_EQ(get_point_angle_on_elliptic_cone(GePoint4(0, 1, 5), C, A, M, K), ge::half_pi);
    // The apex below the base turns the sense over.
    EXPECT_EQ(get_point_angle_on_cone(GePoint4(0, 1, 5), GePoint4(0, 0, 10), A, M, GePoint4(0, 0, 0)),
              ge::three_half_pi);
    EXPECT_EQ(get_point_angle_on_cone(K, C, A, M, K), 0.0);                  // the apex itself
    EXPECT_EQ(get_point_angle_on_cone(GePoint4(0, 0, 3), C, A, M, K), 0.0);  // on the axis
}

TEST(AngleSnapping, QuarterSnapsAndDifferences)
{
    // The literal is about 7e-9 short of a full turn. It must become two_pi and not 0, so the two
    // ends of the range stay distinct.
    EXPECT_EQ(snap_quarter_angle(6.28318530), ge::two_pi);
    EXPECT_EQ(snap_quarter_angle(ge::pi + 5e-9), ge::pi);
    EXPECT_EQ(snap_quarter_angle(1.0), 1.0);
    EXPECT_EQ(snap_to_zero(-5e-9), 0.0);
    // The snapping band ends somewhere between 5e-9 and 2e-8.
    EXPECT_EQ(snap_to_zero(2e-8), 2e-8);

    // The result is the first angle minus the second, with a full turn added when negative. Here
    // that leaves about 1e-9, which counts as 0; in the next case 0.5 - 1.0 becomes 2pi - 0.5.
    EXPECT_EQ(get_angle_difference(0.1, 0.1 + ge::two_pi - 1e-9, 1e-8), 0.0);
    EXPECT_NEAR(get_angle_difference(0.5, 1.0, 1e-8), ge::two_pi - 0.5, angle_tolerance);
    EXPECT_EQ(get_angle_difference(ge::pi + 1.0, 1.0, 1e-8), ge::pi);

    // P is the length of the full period, and 12.5, 25 and 37.5 passed below are its quarters.
    const double P = 50.0;
    // 60 - (10 + 5e-9) is just under 50 and snaps up to the period; only a difference of 0 gives
    // 0.
    EXPECT_EQ(get_wrapped_difference(60.0, 10.0 + 5e-9, 12.5, 25.0, 37.5, P), P);  // P, not 0
    EXPECT_EQ(get_wrapped_difference(10.0, 10.0, 12.5, 25.0, 37.5, P), 0.0);
    // 5 - 10 = -5, and one period on top gives 45.
    EXPECT_NEAR(get_wrapped_difference(5.0, 10.0, 12.5, 25.0, 37.5, P), 45.0, angle_tolerance);
    EXPECT_EQ(get_wrapped_difference(35.0, 10.0 - 5e-9, 12.5, 25.0, 37.5, P), 25.0);
}

TEST(SeamHelpers, SeamChoice)
{
    const double tol = 1e-8;
    // On pass 2 a single touch flag moves a value from one end of the range to the other: the
    // first flag takes 0 to a full turn, the second takes a full turn to 0.
    EXPECT_EQ(choose_seam_angle(1e-9, 2, 0, 1, 0, tol), ge::two_pi);
    EXPECT_EQ(choose_seam_angle(ge::two_pi - 1e-9, 2, 0, 0, 1, tol), 0.0);
    // Pass 1, a full turn or both touch flags: unchanged.
    EXPECT_EQ(choose_seam_angle(1e-9, 1, 0, 1, 0, tol), 1e-9);
    EXPECT_EQ(choose_seam_angle(1e-9, 2, 1, 1, 0, tol), 1e-9);
    EXPECT_EQ(choose_seam_angle(1e-9, 2, 0, 1, 1, tol), 1e-9);
    // The same choice for lengths, with 42 as the period in place of 2pi.
    EXPECT_EQ(choose_seam_value(0.0, 2, 0, 1, 0, 42.0, tol), 42.0);
    EXPECT_EQ(choose_seam_value_fixed(42.0 - 5e-9, 2, 0, 0, 1, 42.0), 0.0);
    // The fixed variant takes no tolerance argument; 5e-9 is still caught, 5e-8 is not.
    EXPECT_EQ(choose_seam_value_fixed(42.0 - 5e-8, 2, 0, 0, 1, 42.0), 42.0 - 5e-8);
}

TEST(SeamHelpers, SeamSideOfASegment)
{
    // Cylinder developments: seams along x = 0 and x = L, measured along y.
    const GePointArray start_seam = points({{0, 0, 0}, {0, 10, 0}});
    const GePointArray end_seam = points({{30, 20, 0}, {30, 40, 0}});
    // Both points must lie within the seam, here y from 0 to 10. The direction of the segment does
    // not matter.
    EXPECT_EQ(find_seam_side(start_seam, end_seam, GePoint4(0, 8, 0), GePoint4(0, 2, 0), 0), 0.0);
    EXPECT_EQ(find_seam_side(start_seam, end_seam, GePoint4(30, 25, 0), GePoint4(30, 40 + 5e-9, 0), 0), ge::two_pi);
    // y = 12 runs past the seam's end at 10. The returned 10.0 means that no seam matched; being
    // larger than 2pi, it cannot be mistaken for an angle.
    EXPECT_EQ(find_seam_side(start_seam, end_seam, GePoint4(0, 8, 0), GePoint4(0, 12, 0), 0), 10.0);
    // Odd-sized lists are not looked at.
    EXPECT_EQ(find_seam_side(points({{0, 0, 0}}), points({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}), GePoint4(0, 0.5, 0),
                             GePoint4(0, 0.6, 0), 0),
              10.0);
    // Cone developments measure the distance from the origin.
    const GePointArray ray = points({{3, 0, 0}, {9, 0, 0}});
    // Only the distance from the origin counts: (0, 8) is not on the ray, but 8 lies between 3 and
    // 9. The last argument 1 selects this measure, 0 the one along y.
    EXPECT_EQ(find_seam_side(ray, GePointArray(), GePoint4(0, 8, 0), GePoint4(4, 0, 0), 1), 0.0);
    EXPECT_EQ(find_seam_side(ray, GePointArray(), GePoint4(0, 10, 0), GePoint4(4, 0, 0), 1), 10.0);
}

TEST(SeamHelpers, PointSearches)
{
    EXPECT_EQ(find_point_index(GePointArray(), GePoint4()), point_not_found);
    const GePointArray list = points({{1, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    // The first of the two equal points is reported. An offset of 5e-8 still matches, while 2e-7
    // below does not.
    EXPECT_EQ(find_point_index(list, GePoint4(2, 5e-8, 0)), 1);
    EXPECT_TRUE(contains_point(list, GePoint4(1, 0, 0)));
    EXPECT_FALSE(contains_point(list, GePoint4(1, 2e-7, 0)));
}

}  // namespace
