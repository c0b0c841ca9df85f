// Point and index arrays: duplicate removal, searches, transforms, bounds
// checks, and the shape tests (collinearity, chord deviation, arc fit).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_matrix4.h"
#include "unfold/geometry/ge_point_array.h"

namespace {

GePointArray make(std::initializer_list<GePoint4> pts)
{
    GePointArray a;
    for (const GePoint4& p : pts)
        a.Add(p);
    return a;
}

// Points from angle 0 to a right angle, both ends included, round the centre (3, -2, 1). n must be
// at least 2, since the step divides by n - 1. The default bump_at of -1 matches no index and
// leaves the circle exact.
GePointArray quarter_circle(int n, double radius, double bump_at = -1, double bump = 0)
{
    GePointArray a;
    for (int i = 0; i < n; ++i) {
        const double t = ge::half_pi * i / (n - 1);
        const double r = i == bump_at ? radius + bump : radius;
        a.Add({3 + r * std::cos(t), -2 + r * std::sin(t), 1});
    }
    return a;
}

TEST(GePointArray, RemoveDuplicatesComparesWithTheKeptPointsOnly)
{
    // The second point is dropped for being close to the first. The third is only 1e-7 from the
    // dropped one but 1.5e-7 from the kept one, so it stays; comparing neighbours would have lost
    // it.
    const GePointArray a = make({{0, 0, 0}, {0.5e-7, 0, 0}, {1.5e-7, 0, 0}});
    const GePointArray r = a.RemoveDuplicates(1e-7);
    ASSERT_EQ(r.GetSize(), 2);
    EXPECT_EQ(r[0].x, 0.0);
    EXPECT_EQ(r[1].x, 1.5e-7);
}

// What comparing each point with every kept one keeps.
GePointArray sifted_pair_by_pair(const GePointArray& a, double tol)
{
    GePointArray kept;
    for (const GePoint4& p : a.Points()) {
        bool seen = false;
        for (const GePoint4& k : kept.Points())
            seen = seen || p.AsVector().IsEqual(k, tol);
        if (!seen)
            kept.Add(p);
    }
    return kept;
}

// Compares exactly, since sifting must pass points on unchanged. Not-a-number is accepted for x
// alone, the one coordinate where the test puts it. The ASSERT leaves only this helper, not the
// calling test.
void expect_same_points(const GePointArray& got, const GePointArray& want, const char* what)
{
    ASSERT_EQ(got.GetSize(), want.GetSize()) << what;
    for (int i = 0; i < want.GetSize(); ++i) {
        const GePoint4& g = got[i];
        const GePoint4& w = want[i];
        EXPECT_TRUE((g.x == w.x || (std::isnan(g.x) && std::isnan(w.x))) && g.y == w.y && g.z == w.z)
            << what << ", point " << i;
    }
}

// Long arrays are sifted through a grid, short ones pair by pair: both keep
// the same points in the same order as comparing every pair, near the
// cells' borders, at the tolerance's edge, with points that are no numbers
// and far out where no cell is numbered.
TEST(GePointArray, RemoveDuplicatesKeepsWhatComparingEveryPairKeeps)
{
    const double tol = 1e-6;
    GePointArray a;
    for (int i = 0; i < 400; ++i) {
        // x advances by slightly less than the tolerance, with every fifth point shifted, y by the
        // tolerance itself starting below zero, and z by twice the tolerance. The remainders by
        // 37, 11 and 3 repeat together only after 1221 steps, so the 400 points all differ.
        const double x = (i % 37) * 0.999999e-6 + (i % 5 == 0 ? 3e-7 : 0.0);
        const double y = (i % 11) * 1e-6 - 5e-7;
        a.Add({x, y, (i % 3) * 2e-6});
    }
    a.Add({std::nan(""), 0, 0});
    // Divided by the tolerance this is 1e31, more than a 64-bit integer can hold. The point is
    // added twice because the second copy must still be recognized as a duplicate.
    a.Add({1e25, 0, 0});
    a.Add({1e25, 0, 0});
    a.Add({std::numeric_limits<double>::infinity(), 0, 0});
    expect_same_points(a.RemoveDuplicates(tol), sifted_pair_by_pair(a, tol), "404 points");

    GePointArray few;
    // Every tenth point, from 0 to 390, so the special points at the end are left out.
    for (int i = 0; i < 40; ++i)
        few.Add(a[i * 10]);
    expect_same_points(few.RemoveDuplicates(tol), sifted_pair_by_pair(few, tol), "40 points");

    // Even the two identical points at 1e25 both stay.
    EXPECT_EQ(a.RemoveDuplicates(0.0).GetSize(), a.GetSize()) << "no tolerance: nothing equals anything";
}

// Unlike RemoveDuplicates, which keeps the first of a group, this drops every member: both points
// at the origin go.
TEST(GePointArray, GetUniquePointsDropsEveryRepeatedPoint)
{
    const GePointArray r = make({{0, 0, 0}, {5, 5, 5}, {0, 0, 0}}).GetUniquePoints(1e-7);
    ASSERT_EQ(r.GetSize(), 1);
    EXPECT_EQ(r[0].x, 5.0);
}

TEST(GePointArray, OrderedByKeepsEveryPointAndTiesInTheirOrder)
{
    GePointArray a;
    // The values near 1 differ by at most 6e-9, inside the tolerance of 1e-8. Sorting by exact
    // value would put 1.0 - 3e-9 first.
    for (double x : {3.0, 1.0, 1.0 + 3e-9, 2.0, 1.0 - 3e-9, 1.0})
        a.Add({x, 0, 0});
    const GePointArray o = a.OrderedBy([](const GePoint4& p) { return p.x; }, 1e-8);
    // The four points at 1 tie: the order they came in, none lost.
    const double expected[] = {1.0, 1.0 + 3e-9, 1.0 - 3e-9, 1.0, 2.0, 3.0};
    ASSERT_EQ(o.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o[i].x, expected[i]) << i;
    EXPECT_EQ(GePointArray().OrderedBy([](const GePoint4& p) { return p.x; }, 1e-8).GetSize(), 0);
}

TEST(GePointArray, FindAndFindLast)
{
    // The third point is 1e-9 off in z, within the tolerance, so it counts as a second match: Find
    // reports index 0, FindLast index 2.
    const GePointArray a = make({{1, 1, 1}, {2, 2, 2}, {1, 1, 1 + 1e-9}});
    int count = -1;
    EXPECT_EQ(a.Find({1, 1, 1}, 1e-7), 0);
    EXPECT_EQ(a.FindLast({1, 1, 1}, 1e-7, count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(GePointArray().Find({1, 1, 1}, 1e-7), -1);
    EXPECT_EQ(GePointArray().FindLast({1, 1, 1}, 1e-7, count), -1);
    // The count is reset even when the array is empty, so no value from an earlier search
    // survives.
    EXPECT_EQ(count, 0);
}

TEST(GePointArray, AppendReversedAndTransformWithFlattening)
{
    GePointArray a = make({{1, 2, 3, 1}});
    a.AppendReversed(make({{4, 0, 0}, {5, 0, 0}}));
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1].x, 5.0);
    GeMatrix4 t;
    t.SetTranslation({0, 0, 10});
    a.Transform(t, true);
    // Flattening comes after the shift: z goes from 3 to 13 and is then set to 0, and w drops from
    // 1 to 0 as well.
    EXPECT_EQ(a[0].z, 0.0);
    EXPECT_EQ(a[0].w, 0.0);
}

TEST(GePointArray, AreDirectionsAligned)
{
    EXPECT_FALSE(make({{1, 0, 0}}).AreDirectionsAligned(0.1));
    // The second vector is about 0.005 radians off the first, and the zero vector, having no
    // direction, does not spoil the result. One vector alone is not enough, as the line above
    // shows.
    EXPECT_TRUE(make({{1, 0, 0}, {2, 0.01, 0}, {0, 0, 0}}).AreDirectionsAligned(0.1));
    EXPECT_FALSE(make({{1, 0, 0}, {1, 1, 0}}).AreDirectionsAligned(0.1));
}

TEST(GePointArray, IndicesAreBoundsChecked)
{
    GePointArray a = make({{1, 1, 1}});
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    EXPECT_FALSE(a.SetAt({0, 0, 0}, 3));
    EXPECT_TRUE(a.SetAt({0, 0, 0}, 0));
    GeIndexArray idx;
    EXPECT_FALSE(idx.Contains(0));
    idx.Add(4);
    idx.Add(7);
    EXPECT_TRUE(idx.Contains(7));
    EXPECT_THROW(idx.GetAt(2), std::out_of_range);
    // With two entries only index 2 is out of range, so the index comes first here, whereas the
    // point array's SetAt takes it last.
    EXPECT_FALSE(idx.SetAt(2, 1));
    EXPECT_FALSE(idx.RemoveAt(-1));
}

struct CollinearCase {
    GePointArray points;
    double tol;
    bool collinear;
};

// Two equal points pass, yet a path out to (5, 1) and back fails because its ends coincide while
// the middle point is far away. The limit is strict: a deviation of 0.1 fails, 0.09 passes.
TEST(GePointArray, IsCollinear)
{
    const CollinearCase cases[] = {
        {make({{1, 1, 1}, {1, 1, 1}}), 0.1, true},
        {make({{0, 0, 0}, {5, 1, 0}, {0, 0, 0}}), 0.1, false},
        {make({{0, 0, 0}, {5, 0.1, 0}, {10, 0, 0}}), 0.1, false},  // exactly tol
        {make({{0, 0, 0}, {5, 0.09, 0}, {10, 0, 0}}), 0.1, true},
        {make({{0, 0, 0}}), 0.1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.points.IsCollinear(c.tol), c.collinear);
}

TEST(GePointArray, GetChordDeviation)
{
    double max = -1;
    // Here a deviation equal to the tolerance passes, unlike in IsCollinear. Points on both sides
    // of the chord count by distance, so 0.1 is reported, not 0.05.
    EXPECT_TRUE(make({{0, 0, 0}, {5, 0.1, 0}, {3, -0.05, 0}, {10, 0, 0}}).GetChordDeviation(0.1, max));
    EXPECT_NEAR(max, 0.1, 1e-15);
    EXPECT_FALSE(make({{0, 0, 0}}).GetChordDeviation(0.1, max));
    EXPECT_EQ(max, 0.0);
}

TEST(GePointArray, FitArcFindsAQuarterCircleEitherWay)
{
    const GePointArray q = quarter_circle(10, 5);
    GePoint4 s, m, e;
    bool full = true;
    ASSERT_TRUE(q.FitArc(s, m, e, full, 1e-6));
    EXPECT_FALSE(full);
    EXPECT_EQ(s.x, q[0].x);
    // Of ten points the fit hands back the first, number 5 and the last.
    EXPECT_EQ(m.x, q[5].x);
    EXPECT_EQ(e.y, q[9].y);
    GePointArray reversed;
    reversed.AppendReversed(q);
    EXPECT_TRUE(reversed.FitArc(s, m, e, full, 1e-6));
    // Point 4 is not among the three points handed back (0, 5 and 9), so moving it leaves their
    // circle alone and only its own distance decides: 0.01 is beyond the tolerance of 1e-3, 0.0005
    // is within it.
    EXPECT_FALSE(quarter_circle(10, 5, 4, 0.01).FitArc(s, m, e, full, 1e-3));
    EXPECT_TRUE(quarter_circle(10, 5, 4, 0.0005).FitArc(s, m, e, full, 1e-3));
}

TEST(GePointArray, FitArcOfAClosedCircleIsFull)
{
    GePointArray c;
    for (int i = 0; i < 12; ++i)
        c.Add({2 * std::cos(i * ge::two_pi / 12), 2 * std::sin(i * ge::two_pi / 12), 0});
    // Repeating the first point closes the circle. First and last then coincide and could not fix
    // a circle with a third point, so for a full circle the fit returns the first three points
    // instead.
    c.Add(c[0]);
    GePoint4 s, m, e;
    bool full = false;
    ASSERT_TRUE(c.FitArc(s, m, e, full, 1e-6));
    EXPECT_TRUE(full);
    EXPECT_EQ(m.x, c[1].x);
    EXPECT_EQ(e.y, c[2].y);
}

// No circle passes through points on a line, two points leave it undetermined, and three equal
// points have no extent.
TEST(GePointArray, FitArcRejectsLinesAndShortSequences)
{
    GePoint4 s, m, e;
    bool full = false;
    EXPECT_FALSE(make({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}).FitArc(s, m, e, full, 1e-6));
    EXPECT_FALSE(make({{0, 0, 0}, {1, 1, 0}}).FitArc(s, m, e, full, 1e-6));
    EXPECT_FALSE(make({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}).FitArc(s, m, e, full, 1e-6));
}

}  // namespace
