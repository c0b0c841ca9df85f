// Cone and cylinder faces: apex, comparisons, gap between coaxial faces,
// axis extent and rulings, and cutting a closed face open at its seam.

#include <gtest/gtest.h>

#include <cmath>

#include "ge_test_support.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_seam_cut.h"

namespace {

// Compares conical faces with values that can be worked out by hand. The helpers build faces about
// the z axis, and cases that need a boundary then hand over a loop of curves. That loop decides
// where rulings end, how far the axis extent reaches and what a seam cut has to remove, so it goes
// in before any of these are asked for. The extent is cached on the face, and replacing the loops
// or cutting the seam has to drop it. The last case leaves out ResolveSeam and drives the cutting
// functions directly, with a seam it builds itself.
const GeVector3 z_axis(0, 0, 1);
const double sin30 = 0.5;
const double cos30 = std::sqrt(3.0) / 2.0;

GeConicalSurface cylinder(double radius, const GePoint4& centre = {})
{
    // The last argument holds the sine and cosine of the taper. Sine 0 with cosine 1 keeps the
    // wall parallel to the axis, which makes the cone a cylinder.
    return GeConicalSurface(centre, z_axis, {radius, 0, 0}, 1.0, {0, 1, 0});
}

GeConicalSurface cone30(double radius, const GePoint4& centre = {})
{
    return GeConicalSurface(centre, z_axis, {radius, 0, 0}, 1.0, {sin30, cos30, 0});
}

// A tube of radius 10 from z = z0 to z = z1: two circles and the seam line
// at x = 10 stored twice, once each way.
std::unique_ptr<GeBoundedCurve> tube_loop(double z0, double z1)
{
    // The order is bottom circle, seam up, top circle, seam down. Once the two seam lines are
    // gone, the circles are left at indices 0 and 1.
    std::vector<std::unique_ptr<GeCurve>> c;
    c.push_back(std::make_unique<GeCircle>(GePoint4(0, 0, z0), 10.0, z_axis));
    c.push_back(std::make_unique<GeLine>(GePoint4(10, 0, z0), GePoint4(10, 0, z1)));
    c.push_back(std::make_unique<GeCircle>(GePoint4(0, 0, z1), 10.0, z_axis));
    c.push_back(std::make_unique<GeLine>(GePoint4(10, 0, z1), GePoint4(10, 0, z0)));
    // The move hands the curves over to the loop, so c must not be used after this.
    return loop_of(std::move(c));
}

class Cones : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each TEST_F, so no case sees a profile used by
    // another.
    services::ScopedTestProfile profile;
};

TEST_F(Cones, ApexLiesOnTheAxisAtTheHalfAngle)
{
    const GeConicalSurface c = cone30(10.0, {1, 2, 3});
    GePoint4 apex(7, 7, 7);
    ASSERT_TRUE(c.GetApex(apex));
    EXPECT_NEAR(apex.x, 1.0, 1e-9);
    EXPECT_NEAR(apex.y, 2.0, 1e-9);
    // The height is 10 * 0.866 / 0.5, about 17.32. The absolute value leaves open on which side of
    // the centre the apex lies.
    EXPECT_NEAR(std::fabs(apex.z - 3.0), 10.0 * cos30 / sin30, 1e-9);
    // A cylinder has no apex. The call must say so and leave the caller's point as it was.
    GePoint4 untouched(7, 7, 7);
    EXPECT_FALSE(cylinder(10).GetApex(untouched));
    expect_point(untouched, 7, 7, 7);
}

TEST_F(Cones, DistanceBetweenCoaxialFaces)
{
    struct Case {
        const char* name;
        GeConicalSurface a, b;
        double distance;
    };
    // The gap is measured square to the wall. Cylinders give 12 - 10 = 2 whatever their shift
    // along the axis, while cones shifted by 2 give 2 * 0.5 = 1, with the same positive value in
    // either order.
    const Case cases[] = {
        {"cylinders of radii 10 and 12", cylinder(10), cylinder(12, {0, 0, 4}), 2.0},
        {"cones 2 apart, sine 0.5", cone30(10), cone30(10, {0, 0, 2}), 1.0},
        {"cones 2 apart, the other way", cone30(10, {0, 0, 2}), cone30(10), 1.0},
    };
    for (const Case& c : cases) {
        double d = -1.0;
        ASSERT_TRUE(c.a.DistanceTo(c.b, d)) << c.name;
        EXPECT_NEAR(d, c.distance, 1e-9) << c.name;
    }
    // A distance of -1 cannot be a real result, so finding it afterwards shows that the failed
    // call wrote nothing.
    double d = -1.0;
    EXPECT_FALSE(cylinder(10).DistanceTo(cylinder(12, {0, 5, 0}), d));  // not coaxial
    EXPECT_DOUBLE_EQ(d, -1.0);
}

TEST_F(Cones, OppositeFaceWithinTheThicknessTolerance)
{
    const GeConicalSurface a = cone30(10), b = cone30(10, {0, 0, 2});
    // The faces are exactly 1 apart. A thickness off by 0.00005 is accepted and one off by 0.001
    // is not, so the tolerance lies between the two.
    EXPECT_TRUE(a.IsOppositeFace(b, 1.00005));
    EXPECT_FALSE(a.IsOppositeFace(b, 1.001));
    EXPECT_TRUE(cylinder(10).IsOppositeFace(cylinder(12), 2.0));
}

TEST_F(Cones, ParallelAndSameSurface)
{
    struct Case {
        const char* name;
        GeConicalSurface other;
        bool parallel, same;
    };
    const GeConicalSurface base = cone30(10);
    // Parallel is the looser relation: turning the axis and negating both angles keeps it but
    // gives up sameness. Against a base ratio of 1.0, a difference of 0.4 passes and 0.6 fails. An
    // axis moved sideways by 0.01 is already too far for either.
    const Case cases[] = {
        {"itself", cone30(10), true, true},
        {"opposite axis, negated angles", GeConicalSurface({}, z_axis.Negated(), {10, 0, 0}, 1.0, {-sin30, -cos30, 0}),
         true, false},
        {"ratio 1.4", GeConicalSurface({}, z_axis, {10, 0, 0}, 1.4, {sin30, cos30, 0}), true, false},
        {"ratio 1.6", GeConicalSurface({}, z_axis, {10, 0, 0}, 1.6, {sin30, cos30, 0}), false, false},
        {"other taper", GeConicalSurface({}, z_axis, {10, 0, 0}, 1.0, {0.6, 0.8, 0}), false, false},
        {"off the axis", cone30(10, {0, 0.01, 0}), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.IsParallel(c.other), c.parallel) << c.name;
        EXPECT_EQ(base.IsSameSurface(c.other), c.same) << c.name;
    }
    // A surface of another kind is a valid argument and gets the answer false.
    GeSurface plain;
    EXPECT_FALSE(base.IsParallel(plain));
}

TEST_F(Cones, RulingsRunBetweenTheEndPlanes)
{
    GeConicalSurface c = cylinder(10);
    c.AddLoop(tube_loop(0, 5));
    GePoint4 s, e;
    // The point only picks the ruling. Its height of 2 is not kept, because the ends come from the
    // loop's planes at z = 0 and z = 5. No call to ComputeAxisExtent is needed first.
    ASSERT_TRUE(c.GetRulingThroughPoint({0, 10, 2}, s, e));
    expect_point(s, 0, 10, 0);
    expect_point(e, 0, 10, 5);
    GePoint4 s2, e2;
    // The loop stores the seam twice in opposite directions, yet both flag values must give the
    // ruling from the lower end to the upper one.
    ASSERT_TRUE(c.GetRuling(true, s, e));
    ASSERT_TRUE(c.GetRuling(false, s2, e2));
    expect_point(s, 10, 0, 0);
    expect_point(e, 10, 0, 5);
    expect_point(s2, s.x, s.y, s.z);
    expect_point(e2, e.x, e.y, e.z);
}

TEST_F(Cones, TheAxisExtentFollowsTheLoops)
{
    GeConicalSurface c = cylinder(10);
    c.AddLoop(tube_loop(0, 5));
    c.ComputeAxisExtent();
    ASSERT_TRUE(c.HasAxisExtent());
    expect_point(c.GetAxisExtentStart(), 0, 0, 0);
    expect_point(c.GetAxisExtentEnd(), 0, 0, 5);
    c.ComputeAxisExtent();  // a second call keeps the cache
    expect_point(c.GetAxisExtentEnd(), 0, 0, 5);

    // New loops: the old extent must not survive them.
    c.DeleteLoops();
    c.AddLoop(tube_loop(1, 8));
    EXPECT_FALSE(c.HasAxisExtent());
    GePoint4 s, e;
    // The ruling must reach the new planes at 1 and 8. Ends at 0 and 5 would mean that the extent
    // of the deleted loop was still in use.
    ASSERT_TRUE(c.GetRulingThroughPoint({0, 10, 2}, s, e));
    expect_point(s, 0, 10, 1);
    expect_point(e, 0, 10, 8);
    auto copy = c.Clone();
    EXPECT_STREQ(copy->GetClassName(), "GeConicalSurface");
}

TEST_F(Cones, ResolveSeamCutsATubeOpen)
{
    GeConicalSurface tube = cylinder(10);
    tube.AddLoop(tube_loop(0, 5));
    tube.ComputeAxisExtent();
    ASSERT_TRUE(tube.ResolveSeam());
    EXPECT_FALSE(tube.HasAxisExtent());  // measured on the old loops
    ASSERT_EQ(tube.GetLoopCount(), 1);
    // Four curves went in. The two copies of the seam line cancel, and the circles stay together
    // in one loop.
    ASSERT_EQ(tube.GetLoop(0)->GetCurveCount(), 2);
    EXPECT_STREQ(tube.GetLoop(0)->GetCurve(0)->GetClassName(), "GeCircle");
    EXPECT_STREQ(tube.GetLoop(0)->GetCurve(1)->GetClassName(), "GeCircle");
}

TEST_F(Cones, ResolveSeamBridgesArcsThatMeetTheSeam)
{
    GeConicalSurface c = cylinder(10);
    std::vector<std::unique_ptr<GeCurve>> curves;
    // This arc runs from (10, 0, 0) to (-10, 0, 0), so just one of its ends touches the seam. The
    // arc at z = 5 touches it with its other end, at (10, 0, 5).
    curves.push_back(std::make_unique<GeArc>(GePoint4(0, 0, 0), 10.0, z_axis, 0.0, ge::pi));  // starts on the seam
    curves.push_back(std::make_unique<GeLine>(GePoint4(10, 0, 0), GePoint4(10, 0, 5)));
    curves.push_back(std::make_unique<GeLine>(GePoint4(10, 0, 5), GePoint4(10, 0, 0)));
    curves.push_back(std::make_unique<GeArc>(GePoint4(0, 0, 5), 10.0, z_axis, ge::pi, ge::two_pi));  // ends on it
    c.AddLoop(loop_of(std::move(curves)));
    ASSERT_TRUE(c.ResolveSeam());
    // Removing the seam lines leaves those two arc ends loose. The arcs stay in loop 0, and a new
    // loop holds the single line that joins the ends.
    ASSERT_EQ(c.GetLoopCount(), 2);
    EXPECT_EQ(c.GetLoop(0)->GetCurveCount(), 2);
    ASSERT_EQ(c.GetLoop(1)->GetCurveCount(), 1);
    const auto* bridge = dynamic_cast<const GeLine*>(c.GetLoop(1)->GetCurve(0));
    ASSERT_NE(bridge, nullptr);
    expect_point(bridge->GetStart(), 10, 0, 0, 1e-7);
    expect_point(bridge->GetEnd(), 10, 0, 5, 1e-7);
    // The bridge loop is marked -1, the same value a loop gets on a surface of unknown kind.
    EXPECT_EQ(c.GetLoop(1)->GetSurfaceType(), -1);
}

TEST_F(Cones, ResolveSeamWithoutASeamKeepsTheLoops)
{
    GeConicalSurface c = cylinder(10);
    std::vector<std::unique_ptr<GeCurve>> curves;
    curves.push_back(std::make_unique<GeCircle>(GePoint4(0, 0, 0), 10.0, z_axis));
    curves.push_back(std::make_unique<GeCircle>(GePoint4(0, 0, 5), 10.0, z_axis));
    c.AddLoop(loop_of(std::move(curves)));
    // Comparing addresses shows that the loop object itself stays in place and is not rebuilt as
    // an equal one. Finding no seam still counts as success.
    const GeBoundedCurve* before = c.GetLoop(0);
    ASSERT_TRUE(c.ResolveSeam());
    EXPECT_EQ(c.GetLoop(0), before);
}

// Two loose ends the same distance along the seam (apart across it, closer
// than the seam tolerance) are both kept and bridged in the order they were
// met; neither stands in for the other.
TEST_F(Cones, SeamEndsAtOneDistanceAreBridgedInTheOrderMet)
{
    GeConicalSurface c = cylinder(10);
    // Measured from a, the ends lie at 0, 5, 5 - 3e-9 and 10. Sorting strictly by distance would
    // put b2 before b and give the bridges a to b2 and b to d.
    const GePoint4 a(10, 0, 0), b(10, 2e-6, 5), b2(10, -2e-6, 5 - 3e-9), d(10, 0, 10);
    std::vector<std::unique_ptr<GeCurve>> curves;
    curves.push_back(std::make_unique<GeLine>(GePoint4(0, 0, 0), a));
    curves.push_back(std::make_unique<GeLine>(GePoint4(0, 5, 5), b));
    curves.push_back(std::make_unique<GeLine>(GePoint4(0, -5, 5), b2));  // nearer by 3e-9
    curves.push_back(std::make_unique<GeLine>(GePoint4(0, 0, 10), d));
    c.AddLoop(loop_of(std::move(curves)));
    const GeLine lines[2] = {GeLine(a, d), GeLine(d, a)};
    const GeLine* seam_lines[2] = {&lines[0], &lines[1]};
    const GeSeam seam = ge_seam_along(seam_lines, lines, a, z_axis, 1000.0);
    const auto loops = ge_cut_at_seam(c, seam);
    // One loop keeps the four original lines, and each pair of loose ends adds a loop with one
    // bridge.
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[0]->GetCurveCount(), 4);
    const auto* first = dynamic_cast<const GeLine*>(loops[1]->GetCurve(0));
    const auto* second = dynamic_cast<const GeLine*>(loops[2]->GetCurve(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The tolerance of 1e-12 is far below the 4e-6 between b and b2, so a bridge that took the
    // wrong one of them would fail here.
    EXPECT_TRUE(first->GetStart().AsVector().IsEqual(a, 1e-12));
    EXPECT_TRUE(first->GetEnd().AsVector().IsEqual(b, 1e-12));
    EXPECT_TRUE(second->GetStart().AsVector().IsEqual(b2, 1e-12));
    EXPECT_TRUE(second->GetEnd().AsVector().IsEqual(d, 1e-12));
}

}  // namespace
