// Joining runs of hidden-line chords into circles and arcs, on chords made
// here from known circles.

#include "export/views/hidden_line_joining.h"
#include "export/views/ihl_circle.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "views_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Makes lists of straight chords, passes them through JoinHiddenLineSegments and checks what comes
// back: a circle for a closed run, an arc for an open one, or the same segments where a run is
// refused. The chords come from a chosen centre, radius and angle, or from a chosen turn, so the
// expected values follow from the inputs. Entities move from the input list to the output list, so
// a test loses what it finds in the output and not what it put in.
constexpr double deg = std::numbers::pi / 180;

SPAposition on_circle(double cx, double cy, double r, double angle)
{
    return SPAposition(cx + r * std::cos(angle), cy + r * std::sin(angle), 0);
}

// count chords of the circle (cx, cy, r) from angle first on, each spanning
// step, running counter-clockwise (each chord's end is the next one's start).
void add_chords(ENTITY_LIST& list, double cx, double cy, double r, double first, double step, int count,
                int visibility = IHL_SEGMENT::visible_edge)
{
    // Angles are computed from first and not from a running sum, so the end of chord k and the
    // start of chord k + 1 come from the same expression and meet without a gap.
    for (int k = 0; k < count; ++k)
        list.add(new IHL_SEGMENT(on_circle(cx, cy, r, first + k * step), on_circle(cx, cy, r, first + (k + 1) * step),
                                 visibility));
}

struct Counts {
    int segments = 0;
    int circles = 0;
    int arcs = 0;
};

Counts count_kinds(const ENTITY_LIST& list)
{
    Counts c;
    for (ENTITY* e : list) {
        // An arc also passes is_ihl_circle, so the arc question must come first; otherwise arcs
        // would be counted as circles.
        if (is_ihl_arc(e))
            ++c.arcs;
        else if (is_ihl_circle(e))
            ++c.circles;
        else if (is_IHL_SEGMENT(e))
            ++c.segments;
    }
    return c;
}

std::vector<ENTITY*> entries(const ENTITY_LIST& list)
{
    std::vector<ENTITY*> v;
    for (ENTITY* e : list)
        v.push_back(e);
    return v;
}

// fmod keeps the sign of its argument, so a negative remainder is lifted by one turn. An arc that
// ends at 350 + 45 = 395 degrees is thus expected at 35.
double normalized(double a)
{
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

TEST(HiddenLineJoining, EmptyInputGivesEmptyOutput)
{
    ENTITY_LIST in, out;
    out.add(new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(1, 0, 0), 1));
    ENTITY* stale = *out.begin();
    EXPECT_TRUE(JoinHiddenLineSegments(in, out));
    EXPECT_EQ(out.iteration_count(), 0);
    // The joining empties the output list without losing what was in it, so the test still holds
    // this segment and must lose it itself.
    stale->lose();
}

TEST(HiddenLineJoining, TwentyFourChordsBecomeOneCircle)
{
    ENTITY_LIST in, out;
    // 24 chords of 15 degrees close the full turn, and starting at 0.3 radians keeps the seam away
    // from angle 0.
    add_chords(in, 12.5, -4, 30, 0.3, 2 * std::numbers::pi / 24, 24);
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    EXPECT_EQ(in.iteration_count(), 0);
    ASSERT_EQ(out.iteration_count(), 1);
    ENTITY* e = *out.begin();
    ASSERT_TRUE(is_ihl_circle(e));
    // Needed beside the check above, which an arc would pass too.
    EXPECT_FALSE(is_ihl_arc(e));
    auto* c = static_cast<ihl_circle*>(e);
    EXPECT_NEAR(c->get_Center().x(), 12.5, 1e-9);
    EXPECT_NEAR(c->get_Center().y(), -4, 1e-9);
    EXPECT_NEAR(c->get_Center().z(), 0, 1e-12);
    EXPECT_NEAR(c->get_Radius(), 30, 1e-9);
    EXPECT_TRUE(c->get_Visible());
    views_test::lose_all(out);
}

struct ArcCase {
    const char* name;
    double first_deg;  // the first chord's start angle
    int count;         // chords of 15 degrees
    int seed;          // which chord comes first in the input list
};

class ArcRuns : public ::testing::TestWithParam<ArcCase> {};

// The arc runs counter-clockwise over the chords wherever the seed lies in the
// run, also for arcs longer than half a turn seeded past their middle.
TEST_P(ArcRuns, BecomeOneArcOverTheChords)
{
    const ArcCase& tc = GetParam();
    ENTITY_LIST chords;
    add_chords(chords, -3, 7, 20, tc.first_deg * deg, 15 * deg, tc.count, IHL_SEGMENT::hidden_edge);
    const std::vector<ENTITY*> ordered = entries(chords);
    ENTITY_LIST in, out;
    // The seed goes in first and the loop offers it again, which relies on add ignoring an entity
    // already listed. Seed 14 of 18 gives the order 14, 0 to 13, 15 to 17, so the joining has to
    // extend the run both ways from its first chord.
    in.add(ordered[static_cast<std::size_t>(tc.seed)]);
    for (ENTITY* e : ordered)
        in.add(e);
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    ASSERT_EQ(out.iteration_count(), 1);
    ENTITY* e = *out.begin();
    ASSERT_TRUE(is_ihl_arc(e));
    auto* a = static_cast<ihl_arc*>(e);
    EXPECT_NEAR(a->get_Center().x(), -3, 1e-9);
    EXPECT_NEAR(a->get_Center().y(), 7, 1e-9);
    EXPECT_NEAR(a->get_Radius(), 20, 1e-9);
    EXPECT_FALSE(a->get_Visible());
    // Both angles are expected within one turn, so an end may be smaller than its start: 200
    // degrees plus 18 chords of 15 is 470, expected as 110.
    EXPECT_NEAR(a->get_StartAngle(), normalized(tc.first_deg * deg), 1e-9);
    EXPECT_NEAR(a->get_EndAngle(), normalized((tc.first_deg + 15 * tc.count) * deg), 1e-9);
    views_test::lose_all(out);
}

// 12 chords make 180 degrees and 18 make 270. The short arc starts at 350 and ends at 35, so it
// also covers a run across angle 0.
INSTANTIATE_TEST_SUITE_P(Table, ArcRuns,
                         ::testing::Values(ArcCase{"HalfCircleOfTwelve", 0, 12, 0},
                                           ArcCase{"HalfCircleSeededInTheMiddle", 90, 12, 6},
                                           ArcCase{"ThreeQuarterSeededAtStart", 30, 18, 0},
                                           ArcCase{"ThreeQuarterSeededPastMiddle", 30, 18, 14},
                                           ArcCase{"ThreeQuarterSeededAtEnd", 200, 18, 17},
                                           ArcCase{"ShortArcOfThree", 350, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PairCase {
    const char* name;
    double turn_deg;
};

class ChordPairs : public ::testing::TestWithParam<PairCase> {};

// Two equal chords: never a run (too few), whatever their turn.
TEST_P(ChordPairs, PassThroughUnchanged)
{
    const double turn = GetParam().turn_deg * deg;
    ENTITY_LIST in, out;
    auto* first = new IHL_SEGMENT(SPAposition(0, 0, 0), SPAposition(10, 0, 0), 1);
    auto* second =
        new IHL_SEGMENT(SPAposition(10, 0, 0), SPAposition(10 + 10 * std::cos(turn), 10 * std::sin(turn), 0), 1);
    in.add(first);
    in.add(second);
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    ASSERT_EQ(out.iteration_count(), 2);
    const std::vector<ENTITY*> result = entries(out);
    // Pointers are compared: segments that are not joined must come out as the same entities in
    // the same order, not as copies.
    EXPECT_EQ(result[0], first);
    EXPECT_EQ(result[1], second);
    views_test::lose_all(out);
}

// 35 and 4 degrees lie outside the accepted turns anyway; 15 lies inside, so there only the count
// of two keeps the pair apart.
INSTANTIATE_TEST_SUITE_P(Table, ChordPairs,
                         ::testing::Values(PairCase{"At35Degrees", 35}, PairCase{"At4Degrees", 4},
                                           PairCase{"At15Degrees", 15}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedRun {
    const char* name;
    double turn_deg;  // turn from one chord to the next
    int count;
};

class RefusedRuns : public ::testing::TestWithParam<RefusedRun> {};

// Runs whose first turn lies outside 5..31 degrees stay segments.
TEST_P(RefusedRuns, StaySegments)
{
    const RefusedRun& tc = GetParam();
    ENTITY_LIST in, out;
    SPAposition p(0, 0, 0);
    for (int k = 0; k < tc.count; ++k) {
        // Chord k heads k turns away from the x axis and starts where the last one ended. At 120
        // degrees the headings are 0, 120 and 240, which closes the triangle.
        const double a = k * tc.turn_deg * deg;
        SPAposition q(p.x() + 10 * std::cos(a), p.y() + 10 * std::sin(a), 0);
        in.add(new IHL_SEGMENT(p, q, 1));
        p = q;
    }
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    const Counts c = count_kinds(out);
    EXPECT_EQ(c.segments, tc.count);
    EXPECT_EQ(c.circles + c.arcs, 0);
    views_test::lose_all(out);
}

// The chords of a run are equally long and at least three, enough for an arc in the table above,
// so the turn is what these cases put to the test.
INSTANTIATE_TEST_SUITE_P(Table, RefusedRuns,
                         ::testing::Values(RefusedRun{"Collinear", 0, 5}, RefusedRun{"Triangle", 120, 3},
                                           RefusedRun{"FourDegreeTurns", 4, 8}, RefusedRun{"ThirtyFive", 35, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenLineJoining, UnequalChordsOnOneCircleAreNotJoined)
{
    ENTITY_LIST in, out;
    double a = 0;
    for (int k = 0; k < 6; ++k) {
        // Neighbouring chords turn by (10 + 14) / 2 = 12 degrees, which is in the accepted range.
        // Only their lengths differ, about 8.7 against 12.2 on radius 50, so the length has to be
        // the reason for refusal.
        const double step = (k % 2 == 0 ? 10 : 14) * deg;
        in.add(new IHL_SEGMENT(on_circle(0, 0, 50, a), on_circle(0, 0, 50, a + step), 1));
        a += step;
    }
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    EXPECT_EQ(count_kinds(out).segments, 6);
    views_test::lose_all(out);
}

TEST(HiddenLineJoining, RunsAreNotJoinedAcrossAChangeOfVisibility)
{
    ENTITY_LIST in, out;
    add_chords(in, 0, 0, 10, 0, 10 * deg, 2, IHL_SEGMENT::visible_edge);
    // The hidden pair starts at 20 degrees, where the visible pair ends. Taken together the four
    // chords would be long enough for an arc; split by visibility, each side has only two.
    add_chords(in, 0, 0, 10, 20 * deg, 10 * deg, 2, IHL_SEGMENT::hidden_edge);
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    EXPECT_EQ(count_kinds(out).segments, 4);
    views_test::lose_all(out);
}

TEST(HiddenLineJoining, OtherSegmentsPassThroughBesideTheCirclesAndNothingLeaks)
{
    const int live_before = live_entity_count();
    ENTITY_LIST in, out;
    auto* line = new IHL_SEGMENT(SPAposition(-100, 0, 0), SPAposition(100, 0, 0), 1);
    in.add(line);
    add_chords(in, 0, 50, 5, 0, 2 * std::numbers::pi / 24, 24);
    add_chords(in, 0, -50, 5, 0, 2 * std::numbers::pi / 24, 24, IHL_SEGMENT::hidden_outline);
    ASSERT_TRUE(JoinHiddenLineSegments(in, out));
    const Counts c = count_kinds(out);
    EXPECT_EQ(c.segments, 1);
    EXPECT_EQ(c.circles, 2);
    EXPECT_EQ(*out.begin(), line);
    // Of the 49 segments put in, the 48 chords must have been lost by the joining; the line and
    // two new circles remain.
    EXPECT_EQ(live_entity_count(), live_before + 3);
    views_test::lose_all(out);
    EXPECT_EQ(live_entity_count(), live_before);
}

}  // namespace
