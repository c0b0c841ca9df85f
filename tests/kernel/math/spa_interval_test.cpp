/*
 * Checks intervals and the boxes made of three of them, with emphasis on where exact and tolerant
 * comparisons part. Operators such as >> and && compare exactly, while contains, overlap and
 * is_equal allow a small gap, so many cases place a value just inside or just outside that
 * tolerance. Empty and unbounded ranges are put through the same operations as ordinary ones. One
 * test sets overlap against a slower equivalent over many combinations of boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/kernel/math/spa_interval.h"

namespace {

// An empty interval is neither finite nor infinite, so code that tests only one of the two must
// not take the other for granted. Its length is 0, the same as that of a single point, so length
// cannot tell them apart.
TEST(SpaInterval, DefaultIsEmptyAndContainsNothing)
{
    const SPAinterval empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(empty.finite());
    EXPECT_FALSE(empty.infinite());
    EXPECT_FALSE(empty >> 0.0);
    EXPECT_EQ(empty.length(), 0.0);
    EXPECT_EQ(empty.type(), interval_unknown);
}

TEST(SpaInterval, FiniteIntervalQueries)
{
    const SPAinterval r(2.0, 5.0);
    EXPECT_EQ(r.type(), interval_finite);
    EXPECT_EQ(r.start_pt(), 2.0);
    EXPECT_EQ(r.end_pt(), 5.0);
    EXPECT_EQ(r.length(), 3.0);
    EXPECT_EQ(r.mid_pt(), 3.5);
    EXPECT_TRUE(r >> 2.0);
    EXPECT_TRUE(r >> 5.0);
    // The >> operator has no tolerance, while contains accepts about 1e-6 beyond an end: 5.0000009
    // passes and 5.0000011 does not.
    EXPECT_FALSE(r >> 5.0000001);
    EXPECT_TRUE(r.contains(5.0000009));
    EXPECT_FALSE(r.contains(5.0000011));

    // A reversed pair keeps its values instead of becoming empty.
    EXPECT_TRUE(SPAinterval(5.0, 2.0) == r);
}

// One row per kind of interval; below and above say whether that side is bounded, and mid is the
// value mid_pt must give.
struct BoundCase {
    const char* name;
    SPAinterval interval;
    interval_type type;
    bool below;
    bool above;
    double mid;
};

TEST(SpaInterval, UnboundedKinds)
{
    // With one finite end, mid_pt returns that end, and with none it returns 0, so the result is a
    // usable member of the interval in each row. For interval_finite_above the bound is the third
    // argument; the 0 before it does not become a lower bound.
    const BoundCase cases[] = {
        {"finite", SPAinterval(interval_finite, -1, 3), interval_finite, true, true, 1},
        {"below", SPAinterval(interval_finite_below, 4), interval_finite_below, true, false, 4},
        {"above", SPAinterval(interval_finite_above, 0, 7), interval_finite_above, false, true, 7},
        {"infinite", SPAinterval(interval_infinite), interval_infinite, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.interval.type(), c.type) << c.name;
        EXPECT_EQ(c.interval.bounded_below(), c.below) << c.name;
        EXPECT_EQ(c.interval.bounded_above(), c.above) << c.name;
        EXPECT_EQ(c.interval.finite(), c.below && c.above) << c.name;
        EXPECT_EQ(c.interval.infinite(), !c.below && !c.above) << c.name;
        EXPECT_EQ(c.interval.mid_pt(), c.mid) << c.name;
        EXPECT_TRUE(c.interval >> c.mid) << c.name;
    }
    EXPECT_TRUE(std::isinf(SPAinterval(interval_finite_below, 4).length()));
    EXPECT_TRUE(SPAinterval(interval_finite_below, 4) >> 1e300);
    EXPECT_FALSE(SPAinterval(interval_finite_below, 4) >> 3.9);
}

TEST(SpaInterval, UnionIntersectionAndOverlap)
{
    const SPAinterval a(0, 2), b(1, 5), c(3, 4);
    EXPECT_TRUE((a | b) == SPAinterval(0, 5));
    EXPECT_TRUE((a | SPAinterval()) == a) << "the empty interval adds nothing";
    EXPECT_TRUE((SPAinterval() | 3.0) == SPAinterval(3.0));
    EXPECT_TRUE((a & b) == SPAinterval(1, 2));
    EXPECT_TRUE((a & c).empty());
    // Here && is the overloaded overlap test on two intervals, not a logical and of two
    // conditions.
    EXPECT_TRUE(a && b);
    EXPECT_FALSE(a && c);
    EXPECT_TRUE(SPAinterval(0, 2) && SPAinterval(2, 3)) << "touching intervals share a value";
    EXPECT_TRUE(b >> c);
    EXPECT_FALSE(c >> b);
    EXPECT_TRUE((a + 1.0) == SPAinterval(1, 3));
    // A negative factor swaps the ends: 0 and 2 become 0 and -4, which must be stored as -4 to 0.
    EXPECT_TRUE((a * -2.0) == SPAinterval(-4, 0));
    EXPECT_TRUE(is_equal(SPAinterval(0, 1), SPAinterval(1e-7, 1)));
    EXPECT_FALSE(is_equal(SPAinterval(0, 1), SPAinterval(1e-5, 1)));
}

TEST(SpaBox, BuildsFromCornersInAnyOrder)
{
    // The corners are sorted axis by axis: x takes its low from the second corner and y from the
    // first, so neither corner is the low one as a whole.
    const SPAbox box(SPAposition(3, 0, 5), SPAposition(1, 2, -1));
    EXPECT_TRUE(is_equal(box.low(), SPAposition(1, 0, -1), 0.0));
    EXPECT_TRUE(is_equal(box.high(), SPAposition(3, 2, 5), 0.0));
    EXPECT_TRUE(is_equal(box.mid(), SPAposition(2, 1, 2), 0.0));
    EXPECT_FALSE(box.empty());
    EXPECT_TRUE(SPAbox().empty());
}

TEST(SpaBox, ContainmentAndOverlap)
{
    const SPAbox unit(SPAposition(0, 0, 0), SPAposition(1, 1, 1));
    EXPECT_TRUE(unit >> SPAposition(1, 0.5, 0));
    EXPECT_FALSE(unit >> SPAposition(1 + 1e-7, 0.5, 0));
    EXPECT_TRUE(unit.contains(SPAposition(1 + 0.9e-6, 0.5, 0)));
    EXPECT_FALSE(unit.contains(SPAposition(1 + 1.1e-6, 0.5, 0)));
    EXPECT_FALSE(SPAbox().contains(SPAposition()));

    // Three neighbours of the face x = 1: touching, 1.5e-6 away and 0.5e-6 away. Only the touching
    // one meets && exactly; overlap with its default tolerance also accepts the 0.5e-6 gap.
    const SPAbox beside(SPAposition(1, 0, 0), SPAposition(2, 1, 1));
    const SPAbox apart(SPAposition(1.5e-6 + 1, 0, 0), SPAposition(2, 1, 1));
    const SPAbox near(SPAposition(0.5e-6 + 1, 0, 0), SPAposition(2, 1, 1));
    EXPECT_TRUE(unit && beside);
    EXPECT_FALSE(unit && apart);
    EXPECT_FALSE(unit && near);
    EXPECT_TRUE(overlap(unit, near));
    EXPECT_FALSE(overlap(unit, apart));
    EXPECT_FALSE(unit && SPAbox());
}

// overlap answers as growing the first box by tol and intersecting it with
// the second does, for every kind of range: bounded, half or wholly
// unbounded, empty, a point, not a number, and tolerances that shrink.
TEST(SpaBox, OverlapAnswersAsGrowingTheFirstBoxAndIntersecting)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second and third ranges start 0.5e-6 and 1.5e-6 past the end of the first, one on each
    // side of SPAresabs.
    const std::vector<SPAinterval> ranges = {
        SPAinterval(0.0, 1.0),
        SPAinterval(1.0 + 0.5e-6, 2.0),
        SPAinterval(1.0 + 1.5e-6, 2.0),
        SPAinterval(-3.0, -1.0 - 1e-7),
        SPAinterval(0.5),
        SPAinterval(interval_finite_below, 0.7),
        SPAinterval(interval_finite_above, 0.0, -0.2),
        SPAinterval(interval_infinite),
        SPAinterval(),
        SPAinterval(nan, 1.0),
        SPAinterval(-inf, inf),
    };
    // Every range serves as x, paired with every third one as y and a shifted one as z. That gives
    // 11 * 4 = 44 boxes, and so 44 * 44 pairs for each tolerance, without the cost of all triples.
    std::vector<SPAbox> boxes;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        for (std::size_t j = 0; j < ranges.size(); j += 3)
            boxes.emplace_back(ranges[i], ranges[j], ranges[(i + j) % ranges.size()]);
    int overlapping = 0;
    for (const double tol : {0.0, SPAresabs, 1e-3, -0.1, -10.0})
        for (const SPAbox& a : boxes)
            for (const SPAbox& b : boxes) {
                // enlarge changes the box it is called on, so it works on a copy; a itself is
                // needed again for overlap and for later pairs.
                SPAbox grown = a;
                const bool expected = grown.enlarge(tol) && b;
                ASSERT_EQ(overlap(a, b, tol), expected);
                overlapping += expected ? 1 : 0;
            }
    // Guards against a hollow pass in which both sides answer false for every pair.
    EXPECT_GT(overlapping, 0);
}

TEST(SpaBox, UnionIgnoresEmptyBoxes)
{
    const SPAbox unit(SPAposition(0, 0, 0), SPAposition(1, 1, 1));
    EXPECT_TRUE((unit | SPAbox()) == unit);
    EXPECT_TRUE((SPAbox() | unit) == unit);
    // A box with one empty range is empty as a whole; its other ranges must
    // not widen the union.
    const SPAbox partly_empty(SPAinterval(-10, 10), SPAinterval(), SPAinterval(-10, 10));
    EXPECT_TRUE(partly_empty.empty());
    EXPECT_TRUE((unit | partly_empty) == unit);

    const SPAbox grown = unit | SPAposition(2, -1, 0.5);
    EXPECT_TRUE(is_equal(grown.low(), SPAposition(0, -1, 0), 0.0));
    EXPECT_TRUE(is_equal(grown.high(), SPAposition(2, 1, 1), 0.0));

    SPAbox enlarged = unit;
    enlarged.enlarge(0.5);
    EXPECT_TRUE(is_equal(enlarged.low(), SPAposition(-0.5, -0.5, -0.5), 0.0));
    // The box now spans -0.5 to 1.5 on each axis. Moving each side in by 2 would put low at 1.5
    // and high at -0.5, so the ends cross.
    enlarged.enlarge(-2.0);
    EXPECT_TRUE(enlarged.empty()) << "shrinking past the middle leaves nothing";
}

}  // namespace
