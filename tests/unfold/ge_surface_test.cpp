// The surface base (loops, bend lines, curve queries), the bending
// information of a developed bend and the plane reference.

#include <gtest/gtest.h>

#include <cmath>

#include "ge_test_support.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

// Exercises bending information, the plane reference and the surface base through their public
// calls; each test builds its own objects, so no geometry passes from one to the next. The surface
// tests run on a fixture that holds a test settings profile, while the bending and plane tests do
// without it. square_loop feeds the curve queries with closed loops of four lines, each starting
// where the one before ends. That order matters, since the queries count corners and pick curves
// by position.
std::unique_ptr<GeBoundedCurve> square_loop(double x0, double y0, double side)
{
    std::vector<std::unique_ptr<GeCurve>> c;
    const GePoint4 a(x0, y0, 0), b(x0 + side, y0, 0), d(x0 + side, y0 + side, 0), e(x0, y0 + side, 0);
    c.push_back(std::make_unique<GeLine>(a, b));
    c.push_back(std::make_unique<GeLine>(b, d));
    c.push_back(std::make_unique<GeLine>(d, e));
    c.push_back(std::make_unique<GeLine>(e, a));
    return loop_of(std::move(c));
}

class Surfaces : public ::testing::Test {
protected:
    // As a member it is set up before each test body and torn down after it, so surfaces are built
    // while it is in place.
    services::ScopedTestProfile profile;
};

// ---- bending information ----

TEST(GeBendingInformation, StartsWithUnitKFactorAndNoAxis)
{
    GeBendingInformation info;
    EXPECT_DOUBLE_EQ(info.GetKFactor(), 1.0);
    // The sevens are markers: a failed GetAxis must leave the caller's point as it was.
    GePoint4 p(7, 7, 7);
    GeVector3 d(7, 7, 7);
    EXPECT_FALSE(info.GetAxis(p, d));
    expect_point(p, 7, 7, 7);
    GeMatrix4 move;
    move.SetTranslation({5, 0, 0});
    // Moving empty information must not create a bend line. The line returned afterwards still
    // starts at the origin, not at x = 5.
    info.Transform(move, false);
    EXPECT_FALSE(info.HasBendLine());
    expect_point(info.GetBendLine().GetStart(), 0, 0, 0);
}

TEST(GeBendingInformation, BendDataClearsAnAxisSetBeforeIt)
{
    GeBendingInformation info;
    GePoint4 p;
    GeVector3 d;
    info.SetAxis({1, 2, 3}, {0, 0, 1});
    // SetBendData drops the axis, so callers must set the axis after the bend data. The second
    // SetAxis below shows that this order keeps both.
    info.SetBendData(1.5, 2.0, 1.0);
    EXPECT_FALSE(info.GetAxis(p, d));
    info.SetAxis({1, 2, 3}, {0, 0, 1});
    ASSERT_TRUE(info.GetAxis(p, d));
    expect_point(p, 1, 2, 3);
    EXPECT_DOUBLE_EQ(info.GetBendAngle(), 1.5);
    EXPECT_DOUBLE_EQ(info.GetRadius(), 2.0);
    EXPECT_DOUBLE_EQ(info.GetThickness(), 1.0);
}

TEST(GeBendingInformation, ACloneOwnsItsLinesAndStillMoves)
{
    GeBendingInformation info;
    info.SetBendLine({0, 0, 0}, {10, 0, 0});
    info.SetBendData(0.5, 3.0, 1.0);
    // Comes after SetBendData, which would otherwise clear it before the clone is taken.
    info.SetAxis({0, 0, 4}, {1, 0, 0});
    info.SetKFactor(0.42);
    info.bend_number = 3;
    info.AddExtraLine(std::make_unique<GeLine>(GePoint4(1, 1, 1), GePoint4(2, 1, 1)), 0.7, 2.0, 1.0, 1);
    auto copy = info.CloneInformation();
    // Changing the original after cloning shows a deep copy: a shared line would start at 99 in
    // the copy too.
    info.extra_lines[0]->SetStart({99, 99, 99});

    ASSERT_EQ(copy->GetExtraLineCount(), 1);
    expect_point(copy->extra_lines[0]->GetStart(), 1, 1, 1);
    EXPECT_DOUBLE_EQ(copy->extra_line_angles[0], 0.7);
    EXPECT_EQ(copy->extra_line_flags[0], 1);
    EXPECT_DOUBLE_EQ(copy->GetKFactor(), 0.42);
    EXPECT_EQ(copy->bend_number, 3);

    GeMatrix4 move;
    move.SetTranslation({0, 5, 2});
    copy->reference_point = {5, 0, 0};
    // With true the result is also flattened to z = 0. The extra line's start (1, 1, 1) moved by
    // (0, 5, 2) would be (1, 6, 3), but (1, 6, 0) is expected.
    copy->Transform(move, true);
    expect_point(copy->GetBendLine().GetStart(), 0, 5, 0);
    expect_point(copy->GetBendLine().GetEnd(), 10, 5, 0);
    expect_point(copy->reference_point, 5, 5, 0);
    expect_point(copy->extra_lines[0]->GetStart(), 1, 6, 0);
    expect_point(copy->extra_lines[0]->GetEnd(), 2, 6, 0);
    GePoint4 axis_point;
    GeVector3 axis;
    ASSERT_TRUE(copy->GetAxis(axis_point, axis));
    expect_point(axis_point, 0, 0, 4);  // the axis does not move
}

// ---- plane reference ----

TEST(GePlaneRef, DistanceTo)
{
    struct Case {
        GePoint4 origin;
        GeVector3 normal;
        GePoint4 point;
        double distance;
    };
    // The normal need not have unit length: in the first case the dot product is 6 and the length
    // 2, giving 3. The distance has no sign, so the third case, 3 below its plane, also gives 3.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 2}, {1, 1, 3}, 3.0},
        {{0, 0, 0}, {0, 0, 0}, {3, 4, 0}, 5.0},  // zero normal: distance to the origin
        {{1, 1, 1}, {0, 0, 1}, {5, 5, -2}, 3.0},
        {{0, 0, 0}, {1, 1, 0}, {1, 1, 7}, std::sqrt(2.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GePlaneRef(c.origin, c.normal).DistanceTo(c.point), c.distance, 1e-12);
}

TEST(GePlaneRef, ProjectPoint)
{
    GePlaneRef plane({0, 0, 1}, {0, 0, 1});
    GePoint4 r;
    plane.ProjectPoint(r, {3, 4, 6}, 1e-8);
    expect_point(r, 3, 4, 1);
    plane.ProjectPoint(r, {3, 4, -6}, 1e-8);
    expect_point(r, 3, 4, 1);
    // The point is 0.05 from the origin and the tolerance is 0.1, so it comes back unchanged
    // instead of dropping to z = 1.
    plane.ProjectPoint(r, {0, 0, 1.05}, 0.1);  // within the tolerance of the origin
    expect_point(r, 0, 0, 1.05);
}

TEST(GePlaneRef, IntersectLine)
{
    struct Case {
        GePoint4 a, b;
        bool hits;
        GePoint4 at;
    };
    // The two points only give a direction; the line runs on past both. From (0, 0, -2) towards
    // (1, 0, -1) it reaches z = 0 after two steps, at (2, 0, 0), beyond its second point.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 6}, true, {0, 0, 0}},   {{0, 0, 0}, {1, 0, 0}, false, {}},  // in the plane, parallel
        {{0, 0, 3}, {1, 0, 3}, false, {}},                                             // parallel above it
        {{2, 3, 0}, {2, 3, 4}, true, {2, 3, 0}},                                       // starts on the plane
        {{1, 1, 2}, {2, 2, 3}, true, {-1, -1, 0}},                                     // behind the start
        {{0, 0, -2}, {1, 0, -1}, true, {2, 0, 0}},
    };
    const GePlaneRef plane;
    for (const Case& c : cases) {
        const GeLine line(c.a, c.b);
        GePoint4 p(9, 9, 9);
        EXPECT_EQ(plane.IntersectLine(&line, p), c.hits);
        if (c.hits)
            expect_point(p, c.at.x, c.at.y, c.at.z, 1e-9);
    }
    GePoint4 p;
    EXPECT_FALSE(plane.IntersectLine(nullptr, p));
    // Both points coincide, so there is no direction to intersect along and the answer is a miss.
    const GeLine dot(GePoint4(1, 1, 1), GePoint4(1, 1, 1));
    EXPECT_FALSE(plane.IntersectLine(&dot, p));
}

// ---- surface base ----

TEST_F(Surfaces, WithoutLoopsThereIsNoPointAndNoBox)
{
    GePlaneSurface s;
    // Distinct values show whether a query without loops writes to its outputs. GetNearestEndPoint
    // has no failure result and falls back to the origin, which a caller cannot tell from a real
    // end there.
    GePoint4 lo(5, 5, 5), hi(6, 6, 6), first(7, 7, 7);
    EXPECT_EQ(s.GetLoopsBoundingBox(lo, hi), 0);
    expect_point(lo, 5, 5, 5);
    EXPECT_FALSE(s.GetFirstPoint(first));
    expect_point(s.GetNearestEndPoint({3, 3, 3}), 0, 0, 0);
}

TEST_F(Surfaces, ALoneCircleGivesItsCentreAndATessellationPoint)
{
    GePlaneSurface s;
    std::vector<std::unique_ptr<GeCurve>> c;
    c.push_back(std::make_unique<GeCircle>(GePoint4(4, 5, 0), 2.0, GeVector3(0, 0, 1)));
    s.AddLoop(loop_of(std::move(c)));
    GePoint4 first;
    ASSERT_TRUE(s.GetFirstPoint(first));
    expect_point(first, 4, 5, 0);
    const GePoint4 near = s.GetNearestEndPoint({100, 100, 0});
    // Only the distance from the centre is checked, so any point on the circle passes, not just
    // the one nearest to the query.
    EXPECT_NEAR(near.DistanceTo({4, 5, 0}), 2.0, 1e-9);
}

TEST_F(Surfaces, BendLinesAreTakenWholeOrNotAtAll)
{
    GePlaneSurface s;
    GePointArray three;
    for (int i = 0; i < 3; ++i)
        three.Add({double(i), 0, 0});
    const std::vector<unsigned char> marks = {1, 0, 1};
    s.SetBendLines(three, three, {0.1, 0.2, 0.3}, {1, 1, 1}, {1, 1, 1});
    s.SetBendLineMarks(marks);
    ASSERT_TRUE(s.HasBendLines());

    // One short array rejects the whole call, and the lines stored earlier are gone as well.
    s.SetBendLines(three, three, {0.1, 0.2, 0.3}, {1, 1, 1}, {1, 1});  // 3, 3, 3, 3 and 2
    EXPECT_FALSE(s.HasBendLines());
    GePointArray a, b;
    std::vector<double> angles;
    std::vector<unsigned char> flags, kept;
    EXPECT_FALSE(s.GetBendLines(a, b, angles, flags));

    s.SetBendLines(three, three, {0.1, 0.2, 0.3}, {1, 0, 1}, {1, 1, 1});
    ASSERT_TRUE(s.GetBendLines(a, b, angles, flags));
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_DOUBLE_EQ(angles[2], 0.3);
    // The marks also outlived the rejected call and the new bend lines, as nothing else has set
    // them since.
    s.SetBendLineMarks({});  // an empty array keeps the marks
    ASSERT_TRUE(s.GetBendLineMarks(kept));
    EXPECT_EQ(kept, marks);

    std::vector<unsigned char> second;
    // The flags are added behind what the vector already holds, so a caller that reuses one must
    // clear it first.
    ASSERT_TRUE(s.GetBendLineFlags(second));
    ASSERT_TRUE(s.GetBendLineFlags(second));
    EXPECT_EQ(second.size(), 6u);  // appended twice
}

TEST_F(Surfaces, CurveQueries)
{
    GePlaneSurface s;
    s.AddLoop(square_loop(0, 0, 10));
    s.AddLoop(square_loop(2, 2, 1));
    // Each corner ends one line and starts the next. Eight lines have 16 ends, but only 8 distinct
    // corners are expected.
    EXPECT_EQ(s.GetCurveEndPoints(true, 0.01).GetSize(), 8);
    GePointArray starts, ends;
    s.GetStraightCurveEnds(starts, ends, 0.0);
    EXPECT_EQ(starts.GetSize(), 8);
    expect_point(s.GetNearestEndPoint({2.9, 2.2, 0}), 3, 2, 0);

    // Curve 1 runs from (10, 0, 0) to (10, 10, 0), so the match must work with the ends swapped.
    GeCurve* c = s.FindCurveByEnds({10, 10, 0}, {10, 0, 0});  // against its direction
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, s.GetLoop(0)->GetCurve(1));
    // Both points are corners, but they lie across the diagonal and no single curve joins them.
    EXPECT_EQ(s.FindCurveByEnds({10, 10, 0}, {0, 0, 0}), nullptr);
    const GeLine dot(GePoint4(4, 4, 0), GePoint4(4, 4, 0));
    s.GetLoop(1)->AddCurve(std::make_unique<GeLine>(dot.GetStart(), dot.GetEnd()));
    EXPECT_NE(s.FindCurveByEnds({4, 4, 0}, {4, 4, 0}), nullptr);  // both on the same end

    std::vector<GeCurve*> all;
    // The return value matches the number of loops, while the vector receives the curves: four,
    // plus five with the added dot.
    EXPECT_EQ(s.CollectCurves(all), 2);
    EXPECT_EQ(all.size(), 9u);

    // Ownership passes to the caller, so the loop stays alive and its address can be offered again
    // below, where it is no longer found.
    auto taken = s.RemoveLoop(s.GetLoop(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(s.GetLoopCount(), 1);
    EXPECT_EQ(s.RemoveLoop(taken.get()), nullptr);
    s.DeleteLoops();
    EXPECT_EQ(s.GetLoopCount(), 0);
}

}  // namespace
