// Parallel point lists: finding, filling once, moving chosen points, and
// placing a seam piece on the one line whose pair covers it.

#include <gtest/gtest.h>

#include "spline_test_support.h"
#include "unfold/spline/spline_point_lists.h"

namespace {

// The functions under test work on lists whose entries belong together by index, with a marker
// point standing for a slot not yet filled. Points are matched by position within a small
// tolerance, and that lookup decides which slot is filled or which entries move. The last test
// goes the other way: it turns distances along two lines into points and writes them into given
// slots.
void expect_listed_point(const GePoint4& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// Builds a list of n empty slots, each holding the marker that is_point_assigned reports as not
// filled.
GePointArray unassigned(int n)
{
    GePointArray a;
    for (int i = 0; i < n; ++i)
        a.Add(unassigned_point_marker());
    return a;
}

}  // namespace

TEST(SplinePointLists, LocateFindsTheFirstEqualPoint)
{
    // The third point is only 5e-8 from the first and would match too, so index 0 shows that the
    // search stops at the earliest match.
    const GePointArray list = points({{1, 1, 1}, {2, 2, 2}, {1, 1, 1 + 5e-8}});
    int index = -7;
    ASSERT_TRUE(locate_point_in_list(list, {1, 1, 1}, index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(locate_point_in_list(list, {2, 2, 2 - 9e-8}, index));
    EXPECT_EQ(index, 1);
    index = -7;
    // 9e-8 off was still a match above and 1.1e-7 is not, which brackets the tolerance. The index
    // keeps its -7, so callers must look at the return value.
    EXPECT_FALSE(locate_point_in_list(list, {2, 2, 2 + 1.1e-7}, index));
    EXPECT_EQ(index, -7);
}

TEST(SplinePointLists, AFilledSlotKeepsTheFirstImage)
{
    const GePointArray sources = points({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    GePointArray images = unassigned(3);
    EXPECT_FALSE(is_point_assigned(images, 1));
    assign_point_if_unassigned(sources, images, {1, 0, 5}, {10, 0, 0});
    // Slot 1 is already filled, so this second image of the same source is ignored and x stays 10.
    assign_point_if_unassigned(sources, images, {1, 0, 5}, {20, 0, 0});
    assign_point_if_unassigned(sources, images, {7, 0, 5}, {30, 0, 0});  // not a source: nothing
    EXPECT_TRUE(is_point_assigned(images, 1));
    EXPECT_FALSE(is_point_assigned(images, 0));
    EXPECT_FALSE(is_point_assigned(images, 2));
    EXPECT_FALSE(is_point_assigned(images, 3));  // outside the list
    expect_listed_point(images[1], 10, 0);
}

TEST(SplinePointLists, OnlyThePointsOfTheSetAreMoved)
{
    GePointArray list = points({{1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    PointSetTransform set;
    set.points = points({{1, 0, 0}});
    set.first.SetTranslation({0, 0, 3});
    // A rotation by 0 is the identity, so the second matrix only shifts by 5 in x. The point (1,
    // 0, 0) goes to (1, 0, 3) and then to (6, 0, 3), at both places where it occurs in the list.
    set.second = GeMatrix4::RotationAboutDirection(0.0, {0, 0, 1});
    set.second.SetTranslation({5, 0, 0});
    transform_points_in_set(list, set);
    ASSERT_EQ(list.GetSize(), 3);
    expect_listed_point(list[0], 6, 0, 3);  // first matrix, then the second
    expect_listed_point(list[1], 0, 1, 0);
    expect_listed_point(list[2], 6, 0, 3);
}

TEST(SplinePointLists, APairIsFoundOnlyWhenBothEndsAreUnique)
{
    struct Case {
        GePointArray list;
        bool found;
        int a, b;
    };
    const GePoint4 A(1, 0, 0), B(2, 0, 0), C(3, 0, 0);
    const Case cases[] = {
        {points({C, B, A}), true, 2, 1},
        {points({A, B, A}), false, 0, 0},  // A twice, B once
        {points({A, C}), false, 0, 0},     // no B
    };
    for (const Case& c : cases) {
        // The -1 must survive a failed search: neither index may be written when just one of the
        // two points is found once.
        int ia = -1, ib = -1;
        EXPECT_EQ(find_point_pair_indices(c.list, A, ia, B, ib), c.found);
        EXPECT_EQ(ia, c.found ? c.a : -1);
        EXPECT_EQ(ib, c.found ? c.b : -1);
    }
}

TEST(SplinePointLists, SegmentEndsGoOnTheOneLineThatCoversThem)
{
    const GePoint4 P(0, 0, 0), Q(0, 10, 0);
    // A distance t stands for P + t dP on the first line and Q + t dQ on the second. Since Q
    // starts at y = 10, the third case's 21 and 25 land at y = 31 and 35.
    const GeVector3 dP(1, 0, 0), dQ(0, 1, 0);
    // List A covers [2, 6] from P; list B covers [20, 30] from Q.
    const GePointArray on_p = points({{2, 0, 0}, {6, 0, 0}});
    const GePointArray on_q = points({{0, 30, 0}, {0, 40, 0}});
    struct Case {
        double c, d;
        GePointArray a, b;
        bool written;
        double x1, y1, x2, y2;
    };
    // Both distances must fall inside the same pair. With 1 and 5, the 5 lies in [2, 6] but the 1
    // does not, and [20, 30] holds neither. In the last case [2, 6] and [1, 8] both cover 3 to 5,
    // so the choice is ambiguous and nothing is written.
    const Case cases[] = {
        {3, 5, on_p, on_q, true, 3, 0, 5, 0},
        {2 - 5e-9, 6 + 5e-9, on_p, on_q, true, 2, 0, 6, 0},  // snapped onto the pair's ends
        {21, 25, on_p, on_q, true, 0, 31, 0, 35},
        {1, 5, on_p, on_q, false, 0, 0, 0, 0},                                                  // covered by neither
        {3, 5, points({{2, 0, 0}, {6, 0, 0}, {9, 0, 0}}), on_q, false, 0, 0, 0, 0},             // odd list ignored
        {3, 5, points({{2, 0, 0}, {6, 0, 0}, {1, 0, 0}, {8, 0, 0}}), on_q, false, 0, 0, 0, 0},  // two pairs
    };
    for (const Case& c : cases) {
        GePointArray result = unassigned(4);
        // The ends go to slots 1 and 3, which are not neighbours, so a write to consecutive slots
        // would show. Either both are filled or neither is.
        set_segment_ends_on_line(c.c, c.d, 1, 3, P, dP, Q, dQ, c.a, c.b, result);
        EXPECT_EQ(is_point_assigned(result, 1), c.written) << c.c << " " << c.d;
        EXPECT_EQ(is_point_assigned(result, 3), c.written);
        EXPECT_FALSE(is_point_assigned(result, 0));
        if (c.written) {
            expect_listed_point(result[1], c.x1, c.y1);
            expect_listed_point(result[3], c.x2, c.y2);
        }
    }
}
