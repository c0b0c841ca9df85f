/*
 * Checks the radii, shifts and developed lengths that depend on the side of the sheet a measure
 * refers to, and the chord sums that stand for arc lengths and developed angles of ellipses. Side
 * 1 takes half the thickness off the given radius to reach the middle, side 2 adds it, and side 3
 * leaves the radius alone. The walks along an ellipse need the totals up to the end of each
 * quarter, so the tests compute the first quarter and pass its multiples in. Circles serve as a
 * cross-check, because their results are known in closed form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "unfold/construction/ellipse_lengths.h"
#include "unfold/construction/ellipse_measures.h"
#include "unfold/construction/measure_side.h"
#include "unfold/geometry/ge_constants.h"

namespace {

constexpr double ellipse_tolerance = 1e-12;

// One row of expected radii for a side. neutral_k1 is the neutral radius for the factor 1, where
// it coincides with the middle radius.
struct SideCase {
    int side;
    double inner;
    double neutral_k1;
    double middle;
};

TEST(MeasureSide, CylinderRadiiTable)
{
    // |M| = 10, t = 2.
    const GeVector3 M(6, 8, 0);
    // Side 1 has the given 10 outside: inner 10 - 2 = 8, middle 9. Side 2 has it inside: inner 10,
    // middle 11. Side 3 has it in the middle: inner 9.
    const SideCase cases[] = {{1, 8, 9, 9}, {2, 10, 11, 11}, {3, 9, 10, 10}};
    for (const SideCase& c : cases) {
        EXPECT_DOUBLE_EQ(get_inner_radius(M, 2, c.side), c.inner) << c.side;
        EXPECT_DOUBLE_EQ(get_cylinder_neutral_radius(M, 2, 1.0, c.side), c.neutral_k1) << c.side;
        // The neutral radius is the inner one plus k * t / 2, so the factor 0 leaves the inner
        // radius.
        EXPECT_DOUBLE_EQ(get_cylinder_neutral_radius(M, 2, 0.0, c.side), c.inner) << c.side;
        EXPECT_DOUBLE_EQ(get_measure_side_radius(M, 2, c.side), c.middle) << c.side;
    }
    // The neutral radius for side 1 and factor 1 is 9, and 2 * pi * 9 = 18 * pi.
    EXPECT_DOUBLE_EQ(get_cylinder_developed_length(M, 2, 1.0, 1), 18 * ge::pi);
    // A side outside 1 to 3 gives 0.
    EXPECT_EQ(get_measure_side_radius(M, 2, 4), 0.0);
    // The ratio is applied first and the half thickness afterwards: 10 * 0.5 - 1 = 4, and for side
    // 2 the same 5 + 1 = 6.
    EXPECT_DOUBLE_EQ(get_measure_side_minor_radius(M, 0.5, 2, 1), 4.0);
    EXPECT_DOUBLE_EQ(get_measure_side_minor_radius(M, 0.5, 2, 2), 6.0);
}

TEST(MeasureSide, ConeRadii)
{
    const double a = ge::pi / 3;  // cos a = 1/2: half the thickness is t in the base plane
    // Half the thickness, 1, divided by cos a = 1/2 moves the radius by 2: down to 8 for side 1,
    // up to 12 for side 2.
    EXPECT_NEAR(get_cone_measure_radius(10, a, 2, 1), 8.0, ellipse_tolerance);
    EXPECT_NEAR(get_cone_measure_radius(10, a, 2, 2), 12.0, ellipse_tolerance);
    EXPECT_NEAR(get_cone_measure_side_radius(GeVector3(0, 10, 0), 2, a, 1), 8.0, ellipse_tolerance);
    double R1 = 0.0;
    double R2 = 0.0;
    get_cone_measure_radii(10, 2, 0.5, 3, a, R1, R2);
    // Side 3 moves nothing, so the radii are the given 10 and its half, without rounding.
    EXPECT_EQ(R1, 10.0);
    EXPECT_EQ(R2, 5.0);
}

TEST(MeasureSide, PointShifts)
{
    const GePoint4 P(1, 2, 3);
    const GeVector3 D(1, 0, 0);
    // The shift is t / 2 * sin(angle) = 1 along D: forward for side 1, back for side 2, none for
    // side 3.
    const GePoint4 out = shift_point_by_half_thickness_sin(P, D, 2, ge::half_pi, 1);
    EXPECT_DOUBLE_EQ(out.x, 2);
    EXPECT_DOUBLE_EQ(shift_point_by_half_thickness_sin(P, D, 2, ge::half_pi, 2).x, 0);
    EXPECT_DOUBLE_EQ(shift_point_by_half_thickness_sin(P, D, 2, ge::half_pi, 3).x, 1);
    // An unknown side returns the origin and not the point that was passed in, so callers must
    // hand over a valid side.
    const GePoint4 origin = shift_point_by_half_thickness_sin(P, D, 2, ge::half_pi, 4);
    EXPECT_EQ(origin.AsVector(), GeVector3());
    // Dividing by the sine of 30 degrees doubles the half thickness: 1 + 2 = 3.
    EXPECT_DOUBLE_EQ(shift_point_by_half_thickness_over_sin(P, D, 2, ge::pi / 6, 1).x, 3);
    EXPECT_EQ(shift_point_by_half_thickness_over_sin(P, D, 2, ge::pi / 6, 4).AsVector(), GeVector3());
    for (int side = 1; side <= 3; ++side)
        EXPECT_EQ(offset_point_by_side(0.0, P, D, 2, side).AsVector(), P.AsVector()) << side;
}

TEST(MeasureSide, RescaledXCoordinates)
{
    GePointArray flat;
    flat.Add(GePoint4(9, 1, 2));
    // |R| = 10, t = 2, side 1: middle radius 9, neutral radius with k = 0.5: 8.5.
    const GePointArray neutral = scale_x_to_neutral_radius(flat, GeVector3(10, 0, 0), 0.5, 2, 1);
    // x is scaled by neutral over middle radius, 9 * 8.5 / 9 = 8.5; y and z are copied.
    EXPECT_DOUBLE_EQ(neutral[0].x, 8.5);
    EXPECT_EQ(neutral[0].y, 1);
    EXPECT_EQ(neutral[0].z, 2);
    const GePointArray rescaled = rescale_x_to_circumference(flat, 30, 20);
    // The old circumference comes first and the new one second: 9 * 20 / 30 = 6.
    EXPECT_DOUBLE_EQ(rescaled[0].x, 6);
    EXPECT_EQ(flat[0].x, 9);  // the caller's list is untouched
}

TEST(EllipseLengths, QuarterOfACircleIs25Chords)
{
    const double r = 7;
    // 100 chords to the full turn span 3.6 degrees each, and a chord is 2 * r * sin of half of
    // that.
    const double expected = 25 * 2 * r * std::sin(1.8 * ge::one_degree);
    EXPECT_NEAR(get_ellipse_quarter_length(r, r, 100), expected, 1e-12);
    // Chords cut inside the curve, so the sum stays below the true quarter: about 10.994 against
    // 10.996 here.
    EXPECT_LT(get_ellipse_quarter_length(r, r, 100), ge::half_pi * r);
    // With 3 chords to the turn, not one fits into a quarter, and the length is 0.
    EXPECT_EQ(get_ellipse_quarter_length(r, r, 3), 0.0);
}

TEST(EllipseLengths, ArcLengthWalksFromTheQuarter)
{
    const double a = 10;
    const double b = 6;
    const int n = 100;
    const double L1 = get_ellipse_quarter_length(a, b, n);
    // Running totals at the ends of the four quarters. By symmetry they are multiples of the
    // first.
    const double L[4] = {L1, 2 * L1, 3 * L1, 4 * L1};
    // Close to a quarter end the stored total is returned as it is, without a walk.
    EXPECT_EQ(get_ellipse_arc_length(a, b, ge::half_pi + 1e-9, n, L[0], L[1], L[2], L[3]), L1);
    EXPECT_EQ(get_ellipse_arc_length(a, b, 0.0, n, L[0], L[1], L[2], L[3]), 0.0);
    // A full turn gives the whole circumference and is not folded back to 0.
    EXPECT_EQ(get_ellipse_arc_length(a, b, ge::two_pi, n, L[0], L[1], L[2], L[3]), L[3]);
    // Just below the first vertex of the second quarter: one chord plus L1.
    const double u = ge::half_pi + 0.05;
    const double chord = std::hypot(a * std::cos(u) - a * std::cos(ge::half_pi), b * std::sin(u) - b);
    EXPECT_NEAR(get_ellipse_arc_length(a, b, u, n, L[0], L[1], L[2], L[3]), L1 + chord, 1e-12);
    // Continuous at the quarter end: the first quarter's walk meets L1.
    EXPECT_NEAR(get_ellipse_arc_length(a, b, ge::half_pi - 1e-7, n, L[0], L[1], L[2], L[3]), L1, 1e-6);
    // On a circle the sum approaches r times the angle.
    EXPECT_NEAR(get_ellipse_arc_length(5, 5, 1.0, n, L[0], L[1], L[2], L[3]), 5.0, 5.0 * 1e-3);
}

TEST(EllipseLengths, EllipticConeAngles)
{
    const double A = 4;
    const double h = 3;
    const int n = 100;
    const double delta = ge::two_pi / n;
    // The base chord between neighbouring points, seen from the apex. The slant length is sqrt(16
    // + 9) = 5, so half the step has the sine 4 * sin(delta / 2) / 5.
    const double step = 2 * std::asin(A * std::sin(delta / 2) / std::sqrt(A * A + h * h));
    const double Q1 = get_elliptic_cone_quarter_angle(h, A, A, n);
    EXPECT_NEAR(Q1, 25 * step, 1e-12);
    EXPECT_EQ(get_elliptic_cone_developed_angle(A, A, 0.0, h, n, Q1, 2 * Q1, 3 * Q1, 4 * Q1), 0.0);
    // Within 5e-9 of pi the given total for two quarters comes back unchanged.
    EXPECT_EQ(get_elliptic_cone_developed_angle(A, A, ge::pi + 5e-9, h, n, Q1, 2 * Q1, 3 * Q1, 4 * Q1), 2 * Q1);
    EXPECT_NEAR(get_elliptic_cone_developed_angle(A, A, 3 * delta, h, n, Q1, 2 * Q1, 3 * Q1, 4 * Q1), 3 * step, 1e-12);
    // In the third quarter: Q2 plus the steps from pi.
    EXPECT_NEAR(get_elliptic_cone_developed_angle(A, A, ge::pi + 2 * delta, h, n, Q1, 2 * Q1, 3 * Q1, 4 * Q1),
                2 * Q1 + 2 * step, 1e-12);
    // A circular cone: developed angle of the full turn 2pi sin(half angle).
    EXPECT_NEAR(4 * Q1, ge::two_pi * A / 5, 1e-3);
    EXPECT_NEAR(get_elliptic_cone_quarter_chord_angle(GeVector3(8, 0, 0), 0.5, 4), ge::pi / 4, ellipse_tolerance);
}

TEST(EllipseMeasures, PolarRadiusAndTangent)
{
    // On the axes the semi-axis itself is expected, with no rounding from the trigonometry.
    EXPECT_EQ(get_ellipse_radius_at_angle(10, 6, ge::pi), 10.0);
    EXPECT_EQ(get_ellipse_radius_at_angle(10, 6, ge::three_half_pi), 6.0);
    // On the ellipse: (r cos, r sin) satisfies the equation.
    const double theta = 0.7;
    // The angle is the polar angle of the point, not the parameter of the ellipse; only then does
    // (r cos, r sin) lie on the curve.
    const double r = get_ellipse_radius_at_angle(10, 6, theta);
    const double x = r * std::cos(theta);
    const double y = r * std::sin(theta);
    EXPECT_NEAR(x * x / 100 + y * y / 36, 1.0, 1e-12);

    // Only the length of M matters here, so it may point along z. With the ratio 1 the radius is 5
    // at every angle.
    const GeVector3 M(0, 0, 5);
    for (const double t : {0.3, 1.7, 3.5, 5.9})
        EXPECT_NEAR(get_ellipse_polar_radius(M, 1.0, t), 5.0, 1e-12);
    // 5 * 0.4 = 2 exactly, as the angle is taken to be the quarter itself.
    EXPECT_EQ(get_ellipse_polar_radius(M, 0.4, ge::half_pi + 5e-9), 2.0);

    EXPECT_NEAR(get_ellipse_tangent_angle(3, ge::pi / 4, 3, 3), ge::pi / 4, 1e-12);
    // At angle 0 the tangent stands at right angles to the x axis. At 3pi/2 it is parallel to it,
    // which gives 0.
    EXPECT_EQ(get_ellipse_tangent_angle(3, 1e-9, 3, 3), ge::half_pi);
    EXPECT_EQ(get_ellipse_tangent_angle(3, ge::three_half_pi, 3, 3), 0.0);
}

TEST(EllipseMeasures, OffsetEllipsePoint)
{
    // Neither output can be -1 after a proper call, so a value left unset would show.
    double phi = -1;
    double d = -1;
    offset_ellipse_point(10, ge::two_pi - 5e-9, 10, 6, 9, 5, 0.1, ge::half_pi, 2, 1, phi, d);
    // An input just below a full turn stays at the full turn and does not jump to 0.
    EXPECT_EQ(phi, ge::two_pi);
    // x moved in by (t/2) sin(tau) / cos g, y taken on the middle ellipse.
    const double x2 = 10 - 1 / std::cos(0.1);
    EXPECT_NEAR(d, std::hypot(x2, std::sqrt(25 - 25.0 / 81 * x2 * x2)), 1e-12);

    // Side 3 on the same ellipse gives the point back.
    for (const double theta : {0.4, 2.0, 3.9, 5.5}) {
        // One angle from each quadrant, so the signs of both coordinates have to be restored
        // correctly.
        const double rho = get_ellipse_radius_at_angle(10, 6, theta);
        offset_ellipse_point(rho, theta, 10, 6, 10, 6, 0.2, 0.3, 2, 3, phi, d);
        EXPECT_NEAR(phi, theta, 1e-9) << theta;
        EXPECT_NEAR(d, rho, 1e-9) << theta;
        // The variant that returns only the radius has to agree with the full one.
        EXPECT_NEAR(get_offset_ellipse_radius(rho, theta, 10, 6, 10, 6, 0.2, 0.3, 2, 3), rho, 1e-9);
    }
    // Side 1 on a circle with g = 0 and a radial normal: the abscissa moves
    // in by t/2 sin(tau) and the point is taken on the smaller circle.
    offset_ellipse_point(10, ge::pi / 3, 10, 10, 9, 9, 0.0, ge::pi / 6, 2, 1, phi, d);
    EXPECT_NEAR(d, 9.0, 1e-9);
    // The abscissa 10 * cos(60 degrees) = 5 moves in by 1 * sin(30 degrees) = 0.5. On the circle
    // of radius 9 that is 4.5 / 9, again 60 degrees.
    EXPECT_NEAR(9.0 * std::cos(phi), 5.0 - 0.5, 1e-9);
}

TEST(EllipseMeasures, ParameterGeneratorAndDistances)
{
    // On a circle the mapping changes nothing; the four angles cover the four quadrants.
    for (const double phi : {0.3, 1.9, 3.3, 6.0})
        EXPECT_NEAR(map_ellipse_angle_to_circle(4, phi, 4), phi, 1e-9) << phi;
    EXPECT_EQ(map_ellipse_angle_to_circle(4, ge::two_pi - 5e-9, 4), ge::two_pi);

    EXPECT_NEAR(get_generator_half_angle(5, 1.2, 5, 0.1, 0.2), ge::pi / 4, 1e-12);
    // When the angle passed in agrees with the computed pi/4 within the tolerance, it is returned
    // itself, its deviation included. In the case before, 0.1 is too far off and the computed
    // angle wins.
    EXPECT_EQ(get_generator_half_angle(5, 1.2, 5, ge::pi / 4 + 5e-9, 0.2), ge::pi / 4 + 5e-9);
    EXPECT_NEAR(get_tan_offset(3, ge::pi / 4), 3, 1e-12);
    // A length of 1e-9 counts as zero and gives exactly 0, as does the distance of 5e-9 below.
    EXPECT_EQ(get_tan_offset(1e-9, ge::pi / 4), 0.0);
    EXPECT_EQ(get_point_distance(GePoint4(1, 1, 1), GePoint4(1, 1, 1 + 5e-9)), 0.0);
    EXPECT_DOUBLE_EQ(get_point_distance(GePoint4(0, 0, 0), GePoint4(3, 4, 0)), 5.0);
}

}  // namespace
