// Finding the cell of a ruling strip that holds a point: inside a cell, on
// a ruling shared by two cells, just outside an open strip's ends, on a
// closed strip's last ruling, and the refusals.

#include <gtest/gtest.h>

#include <initializer_list>

#include "unfold/spline/strip_location.h"

namespace {

// A flat strip in z = 0 with rulings from (0, y, 0) to (10, y, 0).
struct Strip {
    GePointArray firsts, seconds;
};

Strip strip_at(std::initializer_list<double> ys)
{
    Strip s;
    for (double y : ys) {
        s.firsts.Add({0, y, 0});
        s.seconds.Add({10, y, 0});
    }
    return s;
}

const GeVector3 up(0, 0, 1);

}  // namespace

TEST(StripLocation, APointIsCarriedOntoTheCellThatHoldsIt)
{
    const Strip s = strip_at({0, 5, 10, 15, 20});
    struct Case {
        GePoint4 point;
        int cell;
    };
    const Case cases[] = {
        {{5, 7, 3}, 1},    {{2, 19, -1}, 3},
        {{5, 2, 0}, 0},    {{5, -0.5, 0}, 0},  // just before the first ruling of an open strip
        {{5, 20.5, 0}, 3},                     // just beyond the last
        {{5, 10, 0}, 2},                       // on ruling 2, its neighbours equally far: the later cell
    };
    for (const Case& c : cases) {
        GePoint4 located(-1, -1, -1);
        EXPECT_EQ(locate_point_on_strip(c.point, up, s.firsts, s.seconds, {}, false, located, 10.0), c.cell)
            << c.point.y;
        EXPECT_NEAR(located.x, c.point.x, 1e-12);
        EXPECT_NEAR(located.y, c.point.y, 1e-12);
        EXPECT_NEAR(located.z, 0.0, 1e-12);
    }
}

TEST(StripLocation, OnASharedRulingTheCellOfTheNearerNeighbourWins)
{
    GePoint4 located;
    const Strip nearer_before = strip_at({0, 6, 10, 17});
    EXPECT_EQ(
        locate_point_on_strip({5, 10, 0}, up, nearer_before.firsts, nearer_before.seconds, {}, false, located, 1.0), 1);
    const Strip nearer_after = strip_at({0, 5, 10, 12});
    EXPECT_EQ(locate_point_on_strip({5, 10, 0}, up, nearer_after.firsts, nearer_after.seconds, {}, false, located, 1.0),
              2);
    // Searching forwards from below, the first cell that fits is taken.
    StripReach reach;
    reach.near_point = reach.through_point = GePoint4(5, 10, 0);
    reach.nearness = reach.reach = 1.0;
    EXPECT_EQ(
        locate_point_on_strip_forward(0, reach, up, nearer_after.firsts, nearer_after.seconds, {}, false, located), 1);
    EXPECT_EQ(
        locate_point_on_strip_backward(2, reach, up, nearer_after.firsts, nearer_after.seconds, {}, false, located), 2);
}

TEST(StripLocation, TheLastRulingOfAClosedStripBelongsToCellZero)
{
    // A square tube of side 10, rulings along z, walked once round.
    GePointArray firsts, seconds;
    for (const GePoint4& corner :
         {GePoint4(0, 0, 0), GePoint4(10, 0, 0), GePoint4(10, 10, 0), GePoint4(0, 10, 0), GePoint4(0, 0, 0)}) {
        firsts.Add(corner);
        seconds.Add({corner.x, corner.y, 20});
    }
    GePoint4 located;
    const GeVector3 inwards(0, 1, 0);
    EXPECT_EQ(locate_point_on_strip({0, 0, 7}, inwards, firsts, seconds, {}, true, located, 1.0), 0);
    EXPECT_EQ(locate_point_on_strip({10, 4, 7}, GeVector3(1, 0, 0), firsts, seconds, {}, true, located, 1.0), 1);
    EXPECT_NEAR(located.y, 4.0, 1e-12);
}

TEST(StripLocation, RefusalsLeaveTheLocatedPointUnwritten)
{
    const Strip s = strip_at({0, 5, 10});
    GePoint4 located(-1, -1, -1);
    // Too far from every cell plane.
    EXPECT_EQ(locate_point_on_strip({5, 7, 3}, up, s.firsts, s.seconds, {}, false, located, 1.0), -1);
    // A line parallel to the plane keeps the point itself.
    EXPECT_EQ(locate_point_on_strip({5, 7, 0}, GeVector3(1, 0, 0), s.firsts, s.seconds, {}, false, located, 1.0), 1);
    EXPECT_NEAR(located.y, 7.0, 1e-12);
    located = GePoint4(-1, -1, -1);
    // A ruling of zero length inside the strip.
    GePointArray firsts = s.firsts, seconds = s.seconds;
    seconds.SetAt({0, 5, 0}, 1);
    EXPECT_EQ(locate_point_on_strip({5, 2, 0}, up, firsts, seconds, {}, false, located, 10.0), -1);
    StripReach reach;
    reach.near_point = reach.through_point = GePoint4(5, 2, 0);
    reach.nearness = reach.reach = 1.0;
    EXPECT_EQ(locate_point_on_strip_forward(0, reach, up, firsts, seconds, {}, false, located), -1);
    // Start cells outside the strip.
    EXPECT_EQ(locate_point_on_strip_forward(2, reach, up, s.firsts, s.seconds, {}, false, located), -1);
    EXPECT_EQ(locate_point_on_strip_backward(-1, reach, up, s.firsts, s.seconds, {}, false, located), -1);
    EXPECT_EQ(located.x, -1.0);
    // A point beyond the directed search's reach.
    reach.through_point = GePoint4(5, 2, 5);
    EXPECT_EQ(locate_point_on_strip_forward(0, reach, up, s.firsts, s.seconds, {}, false, located), -1);
}

TEST(StripLocation, AStripStartingAtAnApexStillHoldsPoints)
{
    // A fan from the apex (0, 0, 0): the first ruling is a point.
    GePointArray firsts, seconds;
    firsts.Add({0, 0, 0});
    seconds.Add({0, 0, 0});
    firsts.Add({10, -5, 0});
    seconds.Add({10, 5, 0});
    GePoint4 located;
    EXPECT_EQ(locate_point_on_strip({6, 1, 2}, up, firsts, seconds, {}, false, located, 5.0), 0);
}
