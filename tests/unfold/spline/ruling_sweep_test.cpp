// The ruling sweep on faces of known shape: a plane gives its first and last
// ruling only, a cylinder one ruling per piece of turning normal, a twisted
// strip its rulings and the diagonals of its twisted cells, and a face that
// is not ruled is refused.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/ruling_sweep.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace spline_test_faces;

namespace {

class RulingSweep : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

void expect_near_point(const GePoint4& p, double x, double y, double z, double tol = 1e-7)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST_F(RulingSweep, APlaneShapedFaceIsOnePieceOfTwoRulings)
{
    const spline s = plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = -1;
    ASSERT_TRUE(find_rulings_along_u(face, pairs, count));
    ASSERT_EQ(count, 2);
    ASSERT_EQ(pairs.GetSize(), 4);
    expect_near_point(pairs[0], 0, 0, 0);
    expect_near_point(pairs[1], 10, 0, 3);
    expect_near_point(pairs[2], 0, 10, 2);
    expect_near_point(pairs[3], 10, 10, 5);

    ASSERT_TRUE(find_rulings_along_v(face, pairs, count));
    ASSERT_EQ(count, 2);
    expect_near_point(pairs[0], 0, 0, 0);
    expect_near_point(pairs[1], 0, 10, 2);
}

TEST_F(RulingSweep, ACylinderPatchGivesOneRulingPerPieceOfTurningNormal)
{
    const spline s = cylinder_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = 0;
    ASSERT_TRUE(find_rulings_along_v(face, pairs, count));
    ASSERT_EQ(pairs.GetSize(), 2 * count);
    // A quarter turn in pieces whose normals stay within 0.1 rad.
    EXPECT_GE(count, 16);
    EXPECT_LE(count, 40);
    double previous_angle = -1.0;
    for (int k = 0; k < count; ++k) {
        const GePoint4 &a = pairs[2 * k], &b = pairs[2 * k + 1];
        EXPECT_NEAR(a.z, 0.0, 1e-7);
        EXPECT_NEAR(b.z, 20.0, 1e-7);
        EXPECT_NEAR(std::hypot(a.x, a.y), 10.0, 1e-7);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 0.0, 1e-7);  // parallel to the axis
        const double angle = std::atan2(a.y, a.x);
        EXPECT_GT(angle, previous_angle);
        if (k > 0) {
            EXPECT_LT(angle - previous_angle, 0.1 + 1e-9);
        }
        previous_angle = angle;
    }
    expect_near_point(pairs[0], 10, 0, 0);
    expect_near_point(pairs[2 * count - 1], 0, 10, 20);
}

TEST_F(RulingSweep, ATwistedStripSplitsEachTwistedCellAlongItsDiagonal)
{
    const spline s = twisted_strip(10);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = 0;
    ASSERT_TRUE(find_rulings_along_u(face, pairs, count));
    ASSERT_GE(count, 5);
    // Pairs alternate: ruling, diagonal, ruling, ... ending on the last ruling.
    int rulings = 0, diagonals = 0;
    for (int k = 0; k < count; ++k) {
        const GePoint4 &a = pairs[2 * k], &b = pairs[2 * k + 1];
        EXPECT_NEAR(a.x, 0.0, 1e-7);
        EXPECT_NEAR(b.x, 50.0, 1e-7);
        EXPECT_NEAR(a.z, -0.1 * a.y, 1e-7);  // first ends on their side line
        if (std::fabs(a.y - b.y) < 1e-7)
            ++rulings;
        else {
            EXPECT_GT(b.y, a.y);  // the diagonal reaches forward
            ++diagonals;
        }
    }
    EXPECT_EQ(diagonals, rulings - 1);
    expect_near_point(pairs[2 * count - 2], 0, 100, -10);
    expect_near_point(pairs[2 * count - 1], 50, 100, 10);
}

TEST_F(RulingSweep, AFaceThatIsNotRuledIsRefused)
{
    const spline round = cylinder_patch(), dome = bump();
    GeSplineSurface cylinder, doubly_curved;
    cylinder.SetSpline(&round, false);
    doubly_curved.SetSpline(&dome, false);
    GePointArray pairs;
    pairs.Add({1, 2, 3});
    int count = -1;
    // The arcs of the cylinder are no rulings.
    EXPECT_FALSE(find_rulings_along_u(cylinder, pairs, count));
    EXPECT_TRUE(pairs.IsEmpty());
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(find_rulings_along_u(doubly_curved, pairs, count));
    EXPECT_FALSE(find_rulings_along_v(doubly_curved, pairs, count));
    EXPECT_FALSE(
        find_rulings_along_u_from_point(doubly_curved, pairs, count, doubly_curved.EvaluatePosition(0.5, 0.5)));
    EXPECT_EQ(count, -1);
    GeSplineSurface none;
    EXPECT_FALSE(find_rulings_along_v(none, pairs, count));
}

TEST_F(RulingSweep, FromAPointTheStripRunsFromTheSeedRound)
{
    const spline s = cylinder_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray from_corner, from_seed;
    int corner_count = 0, seed_count = 0;
    ASSERT_TRUE(find_rulings_along_v(face, from_corner, corner_count));
    const GePoint4 seed(10 * std::cos(0.6), 10 * std::sin(0.6), 5);
    ASSERT_TRUE(find_rulings_along_v_from_point(face, from_seed, seed_count, seed));
    ASSERT_GE(seed_count, 16);
    // Forward from the seed to the end, then from the start back to the seed.
    EXPECT_NEAR(std::atan2(from_seed[0].y, from_seed[0].x), 0.6, 1e-6);
    bool met_start = false;
    for (int k = 0; k < seed_count; ++k)
        met_start = met_start || std::fabs(std::atan2(from_seed[2 * k].y, from_seed[2 * k].x)) < 1e-7;
    EXPECT_TRUE(met_start);
}

TEST_F(RulingSweep, ABumpIsRefusedOnceItBulgesBeyondTheStraightnessTolerance)
{
    // The bump's middle rises by a quarter of the pole height; a rise far
    // inside the tolerance counts as flat, a visible one is refused.
    struct Case {
        double pole_height;
        bool ruled;
    };
    for (const Case c : {Case{0.2, true}, Case{1.0, false}, Case{2.0, false}, Case{8.0, false}}) {
        const spline s = bump(c.pole_height);
        GeSplineSurface face;
        face.SetSpline(&s, false);
        GePointArray pairs;
        int count = 0;
        EXPECT_EQ(find_rulings_along_u(face, pairs, count), c.ruled) << c.pole_height;
        EXPECT_EQ(find_rulings_along_v(face, pairs, count), c.ruled) << c.pole_height;
    }
}

}  // namespace
