// The value types: tolerance rules, angle snapping, the clockwise rotation
// convention, coordinate frames and guarded divisions.

#include <gtest/gtest.h>

#include <cmath>

#include "unfold/geometry/ge_color.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_matrix4.h"

namespace {

// Fixes the numeric rules of the vector, point, matrix and colour types: where tolerances bite,
// which way angles run and what refused operations leave behind. Points are transformed as rows,
// with the translation in row three of the matrix, and a few methods that read the matrix the
// other way are checked against that. Operations that can fail return false or 0 and leave the
// output as it was, which the tests show by presetting it.
void expect_vector(const GeVector3& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

struct NormalizeCase {
    GeVector3 in;
    GeVector3 out;
};

TEST(GeVector3, NormalizeLeavesVectorsBelowTheZeroLengthAlone)
{
    // The zero length lies between 5e-9, which is left as it is, and 2e-8, which is scaled to 1.
    const NormalizeCase cases[] = {
        {{0, 0, 5e-9}, {0, 0, 5e-9}},
        {{0, 0, 2e-8}, {0, 0, 1}},
        {{3, 4, 0}, {0.6, 0.8, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    // Normalize() in place and the copy from Normalized() have to agree on every case, the short
    // vectors included.
    for (const auto& c : cases) {
        GeVector3 v = c.in;
        v.Normalize();
        expect_vector(v, c.out.x, c.out.y, c.out.z);
        expect_vector(c.in.Normalized(), c.out.x, c.out.y, c.out.z);
    }
}

struct AngleCase {
    GeVector3 a;
    GeVector3 b;
    double tol;
    double expected;
};

TEST(GeVector3, GetAngleSnapsWithinTheTolerance)
{
    // The check allows 1e-15, so an angle 1e-9 away from pi or 0 passes only if it is snapped to
    // that value. A zero vector gives angle 0.
    const AngleCase cases[] = {
        {{1, 0, 0}, {-1, 1e-9, 0}, 1e-8, ge::pi},  {{1, 0, 0}, {0, 0, 0}, 1e-8, 0.0},
        {{1, 0, 0}, {0, 2, 0}, 1e-8, ge::half_pi}, {{1, 0, 0}, {1, 1, 0}, 1e-8, ge::pi / 4},
        {{1, 0, 0}, {1, 1e-9, 0}, 1e-8, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.a.GetAngle(c.b, c.tol), c.expected, 1e-15) << c.b.x << "," << c.b.y;
}

TEST(GeVector3, IsEqualIsStrict)
{
    const GeVector3 a(0, 0, 0);
    // A difference equal to the tolerance is already unequal.
    EXPECT_FALSE(a.IsEqual(GeVector3(0.5, 0, 0), 0.5));
    EXPECT_TRUE(a.IsEqual(GeVector3(0.4999, 0, 0), 0.5));
    EXPECT_TRUE(GeVector3(1, 2, 3).IsEqual(GePoint4(1, 2, 3, 7), 1e-7));  // weight ignored
}

TEST(GeVector3, IsParallelAcceptsOppositeVectorsAndRejectsZeroOnes)
{
    EXPECT_TRUE(GeVector3(1, 0, 0).IsParallel({-2, 0, 0}, 1e-8));
    // This vector has the right direction but is shorter than the tolerance, so it counts as zero.
    EXPECT_FALSE(GeVector3(1, 0, 0).IsParallel({1e-9, 0, 0}, 1e-8));
    EXPECT_FALSE(GeVector3(1, 0, 0).IsParallel({1, 1, 0}, 1e-8));
}

struct SignedAngleCase {
    GeVector3 from;
    GeVector3 to;
    double expected;
};

TEST(GeVector3, GetSignedAngleMeasuresCounterClockwise)
{
    const GeVector3 z(0, 0, 1);
    const double s = std::sqrt(0.5);
    // Results run from 0 up to 2 pi, never negative: a turn to (s, -s) is 7 pi / 4, not -pi / 4. A
    // zero vector gives 0.
    const SignedAngleCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, ge::half_pi}, {{1, 0, 0}, {0, -1, 0}, ge::three_half_pi},
        {{1, 0, 0}, {1, 0, 0}, 0.0},         {{1, 0, 0}, {-1, 0, 0}, ge::pi},
        {{1, 0, 0}, {s, s, 0}, ge::pi / 4},  {{1, 0, 0}, {s, -s, 0}, 7 * ge::pi / 4},
        {{1, 0, 0}, {1, -1e-10, 0}, 0.0},  // within tol of 2 pi
        {{0, 0, 0}, {1, 0, 0}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.from.GetSignedAngle(c.to, z, 1e-8), c.expected, 1e-12) << c.to.x << "," << c.to.y;
}

TEST(GeVector3, RotateTurnsClockwiseForAPositiveAngle)
{
    GeVector3 v(1, 0, 0);
    // Rotate() turns against the sense of GetSignedAngle(): a quarter turn takes +x to -y, while
    // the signed angle from +x to +y is a quarter turn. An angle measured there needs its sign
    // changed here.
    v.Rotate(ge::half_pi, {0, 0, 1});
    expect_vector(v, 0, -1, 0);
    GeVector3 on_axis(1, 0, 0);
    on_axis.Rotate(0.7, {1, 0, 0});
    expect_vector(on_axis, 1, 0, 0);
    GeVector3 y(0, 1, 0);
    y.Rotate(ge::half_pi, {1, 0, 0});  // clockwise about +x: y goes to -z
    expect_vector(y, 0, 0, -1);
}

TEST(GePoint4, WeightsFollowTheirRules)
{
    GePoint4 p(1, 0, 0, 1);
    p.RotateAboutAxis(ge::half_pi, {0, 0, 1}, {1, 1, 0});
    EXPECT_EQ(p.w, 0.0);
    EXPECT_NEAR(p.x, 0.0, 1e-12);  // (1,0) about (1,1), clockwise: to (0,1)
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    // Transform() and SubtractVector() reset the weight to 0, as the rotation does; AddVector()
    // keeps it.
    EXPECT_EQ(GePoint4(1, 2, 3, 1).Transform(GeMatrix4()).w, 0.0);
    EXPECT_EQ(GePoint4(1, 2, 3, 1).SubtractVector({1, 1, 1}).w, 0.0);
    EXPECT_EQ(GePoint4(1, 2, 3, 1).AddVector({1, 1, 1}).w, 1.0);
}

TEST(GeValueTypes, ZeroDivisorsAreRefused)
{
    GeVector3 v(7, 7, 7);
    EXPECT_FALSE(GeVector3(1, 2, 3).Divided(0.0, v));
    expect_vector(v, 7, 7, 7);
    EXPECT_TRUE(GeVector3(1, 2, 3).Divided(2.0, v));
    expect_vector(v, 0.5, 1, 1.5);
    GePoint4 p(9, 9, 9, 9);
    EXPECT_FALSE(GePoint4(1, 2, 3, 1).Divided(0.0, p));
    EXPECT_EQ(p.x, 9.0);
    double d = -5.0;
    // Two equal points define no line, so the distance keeps its preset -5.
    EXPECT_FALSE(GePoint4(1, 1, 0).DistanceToLine({0, 0, 0}, {0, 0, 0}, d));
    EXPECT_EQ(d, -5.0);
    // The foot (1, 0) lies outside the stretch from x = 2 to 5, yet the distance is 1: the line is
    // endless.
    EXPECT_TRUE(GePoint4(1, 1, 0).DistanceToLine({2, 0, 0}, {5, 0, 0}, d));
    EXPECT_NEAR(d, 1.0, 1e-15);
}

TEST(GeMatrix4, CoordinateSystemNeedsPerpendicularAxes)
{
    GeMatrix4 m;
    m.SetTranslation({1, 2, 3});
    const GeMatrix4 before = m;
    // An angle of 0.01 degrees off square leaves a cosine of about 1.7e-4, which is already too
    // much; the matrix must then keep its old translation as well.
    const double a = 89.99 * ge::pi / 180;
    EXPECT_EQ(m.SetCoordinateSystem({0, 0, 0}, {1, 0, 0}, {std::cos(a), std::sin(a), 0}), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.m[i][j], before.m[i][j]);
    EXPECT_EQ(m.SetCoordinateSystem({5, 6, 7}, {2, 0, 0}, {0, 2, 0}), 1);
    // The given axes go into rows 0 and 1 with their length of 2, while the third axis comes out
    // with length 1. So (1, 1, 1) goes to (5 + 2, 6 + 2, 7 + 1) = (7, 8, 8).
    expect_vector({m.m[0][0], m.m[0][1], m.m[0][2]}, 2, 0, 0);
    expect_vector({m.m[2][0], m.m[2][1], m.m[2][2]}, 0, 0, 1);
    const GePoint4 p = GePoint4(1, 1, 1).Transform(m);
    expect_vector(p.AsVector(), 7, 8, 8);
}

TEST(GeMatrix4, TranslationLivesInRowThree)
{
    GeMatrix4 t;
    t.SetTranslation({10, 20, 30});
    expect_vector(GePoint4(1, 2, 3).Transform(t).AsVector(), 11, 22, 33);
    expect_vector(t.TransformPosition({1, 2, 3}), 1, 2, 3);  // reads column 3
    // Treats the point as a column, so the translation in row three ends up in w: 10 * 1 + 20 * 2
    // + 30 * 3 + 1 = 141.
    const GePoint4 column = t.TransformPoint4({1, 2, 3, 1});
    expect_vector(column.AsVector(), 1, 2, 3);
    EXPECT_EQ(column.w, 10 + 40 + 90 + 1.0);
    // Directions ignore the translation.
    expect_vector(GeVector3(1, 2, 3).TransformDirection(t), 1, 2, 3);
}

TEST(GeMatrix4, InverseUndoesARotationAboutAnAxis)
{
    GeMatrix4 identity_inverse;
    ASSERT_TRUE(GeMatrix4().Inverse(identity_inverse));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(identity_inverse.m[i][j], i == j ? 1.0 : 0.0);
    const GeVector3 axis = GeVector3(1, 2, 2).Normalized();
    GeMatrix4 r;
    GeMatrix4 back;
    r.SetRotationAboutAxis(0.8, axis, {1, -1, 2});
    // Turning back by the same angle about the same axis gives the inverse independently of
    // Inverse().
    back.SetRotationAboutAxis(-0.8, axis, {1, -1, 2});
    GeMatrix4 inverse;
    ASSERT_TRUE(r.Inverse(inverse));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(inverse.m[i][j], back.m[i][j], 1e-12);
    // A point on the axis stays; rotation about z through (1,1,0) is clockwise.
    GeMatrix4 about_z;
    about_z.SetRotationAboutAxis(ge::half_pi, {0, 0, 1}, {1, 1, 0});
    // Relative to the centre the point is (1, 0); clockwise that becomes (0, -1), which is (1, 0)
    // after adding (1, 1).
    expect_vector(GePoint4(2, 1, 0).Transform(about_z).AsVector(), 1, 0, 0);
}

TEST(GeMatrix4, SingularMatricesHaveNoInverse)
{
    // The third row is all zero, so the determinant is 0.
    const GeMatrix4 flat(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    GeMatrix4 out(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    EXPECT_FALSE(flat.Inverse(out));
    EXPECT_EQ(out.m[0][0], 2.0);
}

// Components are given in percent and stored divided by 100.
TEST(GeColor, PercentagesBecomeFractions)
{
    const GeColor c(100, 50, 0);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_DOUBLE_EQ(c.g, 0.5);
    EXPECT_DOUBLE_EQ(c.b, 0.0);
}

}  // namespace
