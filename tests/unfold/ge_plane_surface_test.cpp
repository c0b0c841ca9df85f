// Plane faces: the plane tests, the flat geometry (point in face, inward
// direction), loop orientation, the kernel edge lists of a flat result, and
// laying a face flat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ge_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using Points = std::vector<GePoint4>;

// A closed polygon of lines, in the order of the points.
std::unique_ptr<GeBoundedCurve> polygon(const Points& p)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < p.size(); ++i)
        loop->AddCurve(std::make_unique<GeLine>(p[i], p[(i + 1) % p.size()]));
    return loop;
}

Points square(double x0, double y0, double side, double z = 0.0)
{
    return {{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}};
}

Points reversed(Points p) { return {p.rbegin(), p.rend()}; }

// Twice the signed area of the loop's lines as they are stored (each line's
// own direction counts): positive when they run counter-clockwise.
double signed_line_area(const GeBoundedCurve& loop)
{
    double sum = 0.0;
    for (int i = 0; i < loop.GetCurveCount(); ++i)
        if (const auto* l = dynamic_cast<const GeLine*>(loop.GetCurve(i)))
            sum += l->GetStart().x * l->GetEnd().y - l->GetEnd().x * l->GetStart().y;
    return sum / 2.0;
}

std::unique_ptr<GePlaneSurface> plane_with(const GeVector3& normal, std::vector<Points> loops)
{
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal(normal);
    for (const Points& p : loops)
        s->AddLoop(polygon(p));
    return s;
}

// Default tolerances, and message boxes recorded instead of shown.
class PlaneFaces : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
};

// ---- plane tests ----

TEST_F(PlaneFaces, IsParallelWithinTheNormalTolerance)
{
    struct Case {
        GeVector3 a, b;
        bool parallel;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, -1}, true},
        {{0, 0, 1}, {0.0005, 0, 1}, true},
        {{0, 0, 1}, {0.002, 0, 1}, false},
        {{1, 0, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        auto a = plane_with(c.a, {square(0, 0, 1)});
        auto b = plane_with(c.b, {square(0, 0, 1, 5)});
        EXPECT_EQ(a->IsParallel(*b), c.parallel);
    }
    GeSurface other;
    EXPECT_FALSE(plane_with({0, 0, 1}, {})->IsParallel(other));
}

TEST_F(PlaneFaces, OppositeFaceLiesBehindAtTheThickness)
{
    // This plane at z = 0 with normal +z; the other 3 below (behind) or above.
    struct Case {
        double other_z;
        GeVector3 other_normal;
        double thickness;
        bool opposite;
    };
    const Case cases[] = {
        {-3.0, {0, 0, -1}, 3.0, true},
        {-3.0, {0, 0, -1}, 2.0, false},
        {3.0, {0, 0, -1}, 3.0, false},  // on the normal side
        {-3.0, {0, 0, 1}, 3.0, false},  // same sense
    };
    for (const Case& c : cases) {
        auto self = plane_with({0, 0, 1}, {square(0, 0, 10)});
        auto other = plane_with(c.other_normal, {square(2, 3, 4, c.other_z)});
        double d = 0.0;
        ASSERT_TRUE(self->DistanceTo(*other, d));
        EXPECT_NEAR(d, 3.0, 1e-12);
        EXPECT_EQ(self->IsOppositeFace(*other, c.thickness), c.opposite) << c.other_z << " " << c.thickness;
    }
}

// The other half of a face divided by a split line lies in the same plane
// and faces the same way; a parallel face at any distance, or the same
// plane turned round, is no continuation.
TEST_F(PlaneFaces, APlaneContinuesOnlyInItsOwnPlaneAndSense)
{
    struct Case {
        double other_z;
        GeVector3 other_normal;
        bool continues;
    };
    const Case cases[] = {
        {0.0, {0, 0, 1}, true},
        {0.00005, {0, 0, 1}, true},  // within the plane thickness tolerance
        {0.001, {0, 0, 1}, false},
        {-2.0, {0, 0, 1}, false},
        {0.0, {0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        auto self = plane_with({0, 0, 1}, {square(0, 0, 10)});
        auto other = plane_with(c.other_normal, {square(10, 0, 10, c.other_z)});
        EXPECT_EQ(self->ContinuesPlane(*other), c.continues) << c.other_z;
    }
    GeSurface not_a_plane;
    EXPECT_FALSE(plane_with({0, 0, 1}, {square(0, 0, 10)})->ContinuesPlane(not_a_plane));
}

TEST_F(PlaneFaces, DistanceAndProjectionOfPoints)
{
    auto s = plane_with({0, 0, 1}, {square(1, 1, 10, 2)});
    EXPECT_NEAR(s->DistanceToPoint({5, 5, 7}), 5.0, 1e-12);
    EXPECT_NEAR(s->DistanceToPoint({1, 1, 2.0000005}), 5e-7, 1e-15);  // near the first point
    expect_point(s->ProjectPoint({5, 6, -4}), 5, 6, 2);
    expect_point(s->ProjectPoint({5, 6, 9}), 5, 6, 2);
    EXPECT_DOUBLE_EQ(plane_with({0, 0, 1}, {})->DistanceToPoint({1, 2, 3}), 0.0);
}

// The calls that take the first points read once give the very numbers of
// the plain calls (the thickness survey relies on it), on tilted planes whose
// distances carry rounding, and refuse what the plain calls refuse.
TEST_F(PlaneFaces, FirstPointCallsAnswerAsThePlainCalls)
{
    const GeVector3 tilt = GeVector3(0.3, -0.2, 0.9).Normalized();
    const Points tilted_square = {{0.1, 0.2, 0.3}, {4.7, 1.1, -0.9}, {3.9, 5.3, -2.2}, {-0.7, 4.4, -1.0}};
    auto self = plane_with(tilt, {tilted_square});
    struct Case {
        GeVector3 normal;
        double shift;  // along the tilt
        bool parallel;
    };
    const Case cases[] = {{tilt.Negated(), -2.0000001, true}, {tilt, 7.3, true}, {{0, 0, 1}, -1.0, false}};
    for (const Case& c : cases) {
        Points moved;
        for (const GePoint4& q : tilted_square)
            moved.push_back(q.AddVector(tilt.Scaled(c.shift)));
        auto other = plane_with(c.normal, {moved});
        GePoint4 own_first, other_first;
        ASSERT_TRUE(self->GetFirstPoint(own_first));
        ASSERT_TRUE(other->GetFirstPoint(other_first));
        double plain = -1.0, read_once = -1.0;
        EXPECT_EQ(self->DistanceTo(*other, plain), c.parallel);
        EXPECT_EQ(self->DistanceToPlane(&own_first, *other, &other_first, read_once), c.parallel);
        EXPECT_EQ(plain, read_once);
        if (c.parallel) {
            EXPECT_NEAR(plain, std::fabs(c.shift), 1e-9);
        }
        const GePoint4 probe = moved[2].AddVector(GeVector3(0.01, 0.02, 0.0));
        EXPECT_EQ(self->DistanceToPoint(probe), self->DistanceToPoint(&own_first, probe));
        const GePoint4 a = self->ProjectPoint(probe), b = self->ProjectPoint(&own_first, probe);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
    }
    // Without a first point there is no distance, and a point's is 0.
    double d = -1.0;
    GePoint4 first;
    ASSERT_TRUE(self->GetFirstPoint(first));
    EXPECT_FALSE(self->DistanceToPlane(&first, *self, nullptr, d));
    EXPECT_FALSE(self->DistanceToPlane(nullptr, *self, &first, d));
    EXPECT_EQ(self->DistanceToPoint(nullptr, {1, 2, 3}), 0.0);
}

// The estimate stays within its error of the exact number, whether the
// points lie along the normal, across it or anywhere between, near and far.
TEST_F(PlaneFaces, TheDistanceEstimateStaysWithinItsErrorOfTheExactNumber)
{
    const GeVector3 tilt = GeVector3(0.3, -0.2, 0.9).Normalized();
    const GeVector3 across = GeVector3(0.9, 0.3, 0.0).Cross(tilt).Normalized();
    auto self = plane_with(tilt, {square(0, 0, 10)});
    const GePoint4 origin{0.1, 0.2, 0.3};
    int estimated = 0;
    for (const double along : {0.0, 1e-12, 2.0, -2.0000001, 1234.5678, -98765.4321})
        for (const double aside : {0.0, 1e-11, 3e-9, 0.5, 7.25, -4000.125, 1e5})
            for (const double skew : {0.0, 1e-9, 0.37}) {
                const GePoint4 other = origin.AddVector(tilt.Scaled(along))
                                           .AddVector(across.Scaled(aside))
                                           .AddVector(tilt.Cross(across).Scaled(skew * aside));
                double exact = -1.0, estimate = -1.0, error = -1.0;
                ASSERT_TRUE(self->DistanceToParallelPlane(&origin, &other, exact));
                ASSERT_TRUE(self->EstimateDistanceToParallelPlane(&origin, &other, estimate, error));
                EXPECT_GE(error, 0.0);
                EXPECT_LE(std::fabs(estimate - exact), error) << along << " " << aside << " " << skew;
                EXPECT_LT(error, 1e-7);  // far tighter than the survey's 1e-7 between values
                estimated += error > 0.0 ? 1 : 0;
            }
    EXPECT_GT(estimated, 30);  // the points clear of the normal and its right angle take the estimate
    double estimate = 0.0, error = 0.0;
    EXPECT_FALSE(self->EstimateDistanceToParallelPlane(nullptr, &origin, estimate, error));
}

TEST_F(PlaneFaces, PointsInAHoleAreOutsideTheFace)
{
    auto s = plane_with({0, 0, 1}, {square(0, 0, 10), square(4, 4, 2)});
    EXPECT_TRUE(s->IsPointInFace({1, 1, 0}));
    EXPECT_FALSE(s->IsPointInFace({5, 5, 0}));
    EXPECT_FALSE(s->IsPointInFace({11, 5, 0}));
    EXPECT_EQ(s->FindLargestLoop(), 0);
    EXPECT_EQ(plane_with({0, 0, 1}, {})->FindLargestLoop(), -1);
}

TEST_F(PlaneFaces, InwardDirectionPointsIntoTheFace)
{
    // Each side of the outer square (either sense) points to the centre
    // side; each side of the hole points away from the hole.
    for (bool ccw : {true, false}) {
        const Points outer = ccw ? square(0, 0, 10) : reversed(square(0, 0, 10));
        auto s = plane_with({0, 0, 1}, {outer, square(4, 4, 2)});
        for (int l = 0; l < 2; ++l) {
            const GeBoundedCurve* loop = s->GetLoop(l);
            for (int i = 0; i < loop->GetCurveCount(); ++i) {
                const auto* line = static_cast<const GeLine*>(loop->GetCurve(i));
                GeVector3 q;
                ASSERT_TRUE(s->GetInwardDirection(line, q));
                EXPECT_NEAR(q.Length(), 1.0, 1e-12);
                const GePoint4 probe = line->GetMidPoint().AddVector(q.Scaled(0.5));
                EXPECT_TRUE(s->IsPointInFace(probe)) << "loop " << l << " side " << i;
            }
        }
    }
    GeVector3 q;
    EXPECT_FALSE(plane_with({0, 0, 1}, {})->GetInwardDirection(nullptr, q));
}

// ---- loop orientation ----

TEST_F(PlaneFaces, SquaresRunCounterClockwiseFromTheFirstLine)
{
    // Bottom, top, left, right; which lines are stored against the chain.
    struct Case {
        const char* name;
        bool top_reversed, left_reversed, right_reversed, bottom_reversed;
        std::vector<int> swapped;
    };
    const Case cases[] = {
        {"top and right against the chain", false, false, true, false, {1, 3}},
        {"already counter-clockwise", true, false, false, false, {}},
        {"clockwise", false, true, true, true, {0, 1, 2, 3}},
    };
    const GePoint4 a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0);
    for (const Case& k : cases) {
        auto make = [](GePoint4 s, GePoint4 e, bool rev) {
            return rev ? std::make_unique<GeLine>(e, s) : std::make_unique<GeLine>(s, e);
        };
        GeBoundedCurve loop;
        loop.AddCurve(make(a, b, k.bottom_reversed));
        loop.AddCurve(make(d, c, k.top_reversed));  // stored ccw as c->d when reversed
        loop.AddCurve(make(d, a, k.left_reversed));
        loop.AddCurve(make(b, c, k.right_reversed));
        std::vector<GePoint4> before;
        for (int i = 0; i < 4; ++i)
            before.push_back(static_cast<GeLine*>(loop.GetCurve(i))->GetStart());

        ASSERT_TRUE(loop.ReOrder()) << k.name;
        EXPECT_NEAR(signed_line_area(loop), 16.0, 1e-12) << k.name;
        expect_point(static_cast<GeLine*>(loop.GetCurve(0))->GetStart(), 0, 0, 0);  // list order kept
        for (int i = 0; i < 4; ++i) {
            const bool swapped = std::find(k.swapped.begin(), k.swapped.end(), i) != k.swapped.end();
            const GePoint4 s = static_cast<GeLine*>(loop.GetCurve(i))->GetStart();
            EXPECT_EQ(s.DistanceTo(before[static_cast<std::size_t>(i)]) > 1e-9, swapped) << k.name << " line " << i;
        }
        EXPECT_EQ(loop.AreLinesReversed(), !k.swapped.empty()) << k.name;
    }
}

TEST_F(PlaneFaces, AGapStopsTheOrientingWalk)
{
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(0, 0, 0), GePoint4(4, 0, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(4, 0, 0), GePoint4(4, 4, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(4, 4, 0), GePoint4(0, 4, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(0, 4, 0), GePoint4(0, 1, 0)));  // 1 short of closing
    EXPECT_FALSE(loop.ReOrder());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Error in GeBoundedCurve::ReOrder().");
}

TEST_F(PlaneFaces, ACircleAloneIsLeftAlone)
{
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeCircle>(GePoint4(1, 1, 0), 3.0, GeVector3(0, 0, 1)));
    EXPECT_TRUE(loop.ReOrder());
    EXPECT_FALSE(loop.AreLinesReversed());
    GeBoundedCurve empty;
    EXPECT_FALSE(empty.ReOrder());
}

TEST_F(PlaneFaces, ReOrderLoopsMakesOuterCounterClockwiseAndHolesClockwise)
{
    // The outer loop is listed between the holes; every loop starts clockwise
    // or counter-clockwise at random.
    auto s = plane_with({0, 0, 1},
                        {square(2, 2, 1), reversed(square(0, 0, 20)), reversed(square(10, 10, 3)), square(5, 12, 2)});
    ASSERT_TRUE(s->ReOrderLoops());
    EXPECT_EQ(s->GetOuterLoopIndex(), 1);
    EXPECT_NEAR(signed_line_area(*s->GetLoop(1)), 400.0, 1e-9);
    EXPECT_NEAR(signed_line_area(*s->GetLoop(0)), -1.0, 1e-9);
    EXPECT_NEAR(signed_line_area(*s->GetLoop(2)), -9.0, 1e-9);
    EXPECT_NEAR(signed_line_area(*s->GetLoop(3)), -4.0, 1e-9);
    EXPECT_FALSE(plane_with({0, 0, 1}, {})->ReOrderLoops());
}

// ---- kernel edge lists of a flat result ----

TEST_F(PlaneFaces, EdgeListsOnlyForFlatResults)
{
    auto s = plane_with({0, 0, 1}, {square(0, 0, 10), square(2, 2, 1)});
    std::vector<ENTITY_LIST> lists;
    s->m_state = 2;
    EXPECT_FALSE(s->MakeAcisLoops(lists));
    auto empty = plane_with({0, 0, 1}, {});
    empty->m_state = 8;
    EXPECT_FALSE(empty->MakeAcisLoops(lists));
    EXPECT_EQ(messages->message_box_count(), 0u);

    s->m_state = 8;
    ASSERT_TRUE(s->MakeAcisLoops(lists));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].count(), 4);
}

TEST_F(PlaneFaces, AHoleWhoseEdgesCannotBeMadeFailsTheCall)
{
    // A hole that does not close: its edges are refused, and the flat part
    // would silently lose it.
    auto s = plane_with({0, 0, 1}, {square(0, 0, 10)});
    auto open = std::make_unique<GeBoundedCurve>();
    open->AddCurve(std::make_unique<GeLine>(GePoint4(2, 2, 0), GePoint4(4, 2, 0)));
    open->AddCurve(std::make_unique<GeLine>(GePoint4(4, 2, 0), GePoint4(4, 4, 0)));
    s->AddLoop(std::move(open));
    s->m_state = 8;
    std::vector<ENTITY_LIST> lists;
    EXPECT_FALSE(s->MakeAcisLoops(lists));
    EXPECT_EQ(lists.size(), 1u);  // the outer loop's list, for the caller to clean up
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Bad entities found. Unfolded\ngeometry incomplete.");
}

}  // namespace
