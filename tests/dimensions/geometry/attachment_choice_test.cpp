/*
 * Checks how choose_attachment_points picks a low, a high and a third point from a list of
 * candidates, given a position and a direction. Low and high are the extremes along the direction,
 * and the third point has to lie off their line so that the three span a plane. The candidates are
 * made by hand here, without kernel edges, and each test passes them through choose. The order of
 * adding matters, because ties go to the later candidate.
 */
#include "dimensions/geometry/attachment_points.h"

#include "dimension_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dimensions {
namespace {

using test::expect_position;

// Candidate lists built edge by edge, as the collection appends them.
struct Candidates {
    // Entry i of kinds describes entry i of positions. Both lists must have the same length, or
    // the choice is refused.
    std::vector<SPAposition> positions;
    std::vector<std::string> kinds;

    void add(const SPAposition& p, std::string_view kind)
    {
        positions.push_back(p);
        kinds.emplace_back(kind);
    }
    void line(const SPAposition& s, const SPAposition& e)
    {
        add(s, attachment_kind::start_on_line);
        add(interpolate(0.5, s, e), attachment_kind::mid_on_line);
        add(e, attachment_kind::end_on_line);
    }
};

// The rectangle 0..10 by 0..4 in the XY plane, its edges running round.
Candidates rectangle()
{
    // Each corner is added twice, as the end of one edge and the start of the next, which makes 12
    // candidates. The last one is (0, 0, 0), and that decides ties.
    Candidates c;
    c.line({0, 0, 0}, {10, 0, 0});
    c.line({10, 0, 0}, {10, 4, 0});
    c.line({10, 4, 0}, {0, 4, 0});
    c.line({0, 4, 0}, {0, 0, 0});
    return c;
}

struct Chosen {
    bool ok = false;
    SPAposition low{-1, -1, -1}, high{-1, -1, -1}, third{-1, -1, -1};
};

// The three points start at (-1, -1, -1), so a refused choice can be checked for having written
// nothing.
Chosen choose(const Candidates& c, const SPAposition& P, const SPAunit_vector& d)
{
    Chosen r;
    r.ok = choose_attachment_points(c.positions, c.kinds, P, d, r.low, r.high, r.third);
    return r;
}

// Distance is taken across the direction, from the line through P along X: the bottom edge is 1
// away and the top edge 5. The corner (10, 4) is therefore as far as (0, 4), and the later one
// wins.
TEST(ChooseAttachmentPoints, NearestParallelEdgeGivesTheEndsAndFarthestCornerTheThird)
{
    const Chosen r = choose(rectangle(), {0, -1, 0}, test::x_axis);
    ASSERT_TRUE(r.ok);
    expect_position(r.low, 0, 0, 0);
    expect_position(r.high, 10, 0, 0);
    expect_position(r.third, 0, 4, 0);  // the last candidate at the farthest distance, 5
}

TEST(ChooseAttachmentPoints, ParallelEdgesAtEqualDistanceAllCountAndTiesGoToTheLater)
{
    // From y = 2 the bottom and top edges are equally near.
    const Chosen r = choose(rectangle(), {0, 2, 0}, test::x_axis);
    ASSERT_TRUE(r.ok);
    expect_position(r.low, 0, 4, 0);
    expect_position(r.high, 10, 4, 0);
    // With both edges 2 away, each corner is equally far, and the last candidate in the list is
    // the end of the left edge.
    expect_position(r.third, 0, 0, 0);
}

TEST(ChooseAttachmentPoints, WithoutParallelEdgesAllCandidatesGiveTheExtremes)
{
    Candidates arc;
    arc.add({0, 0, 0}, attachment_kind::center_on_arc);
    arc.add({5, 0, 0}, attachment_kind::start_on_arc);
    arc.add({0, 5, 0}, attachment_kind::end_on_arc);
    const Chosen r = choose(arc, {0, 0, 0}, test::x_axis);
    ASSERT_TRUE(r.ok);
    expect_position(r.low, 0, 5, 0);  // along 0 like the centre, but later
    expect_position(r.high, 5, 0, 0);
    expect_position(r.third, 0, 0, 0);  // the farthest point is low itself
}

// The distances are 10, 9, 8 and 10 in list order. In the fallback only the order counts: (6, 2)
// is taken although (3, 1) is farther away.
TEST(ChooseAttachmentPoints, FarthestOnTheLowHighLineGivesTheLastOtherCandidate)
{
    // Seen from y = 10 the farthest candidates are the ends (10, 0) and
    // (0, 0) themselves, so the third point is the last one off their line.
    Candidates c;
    c.add({0, 0, 0}, attachment_kind::center_on_circle);
    c.add({3, 1, 0}, attachment_kind::center_on_circle);
    c.add({6, 2, 0}, attachment_kind::center_on_circle);
    c.add({10, 0, 0}, attachment_kind::center_on_circle);
    const Chosen r = choose(c, {0, 10, 0}, test::x_axis);
    ASSERT_TRUE(r.ok);
    expect_position(r.low, 0, 0, 0);
    expect_position(r.high, 10, 0, 0);
    expect_position(r.third, 6, 2, 0);
}

// Along X the candidates lie at 0, 4, 2 and 6, which gives low and high. The last of the farthest,
// at distance 3, is (6, 3), which is high itself, so the third point falls back to (2, 3), the
// last one off the line.
TEST(ChooseAttachmentPoints, SplinePointsAloneSucceedInTheSecondPass)
{
    Candidates c;
    c.add({0, 0, 0}, attachment_kind::start_on_spline);
    c.add({4, 0, 0}, attachment_kind::end_on_spline);
    c.add({2, 3, 0}, attachment_kind::start_on_spline);
    c.add({6, 3, 0}, attachment_kind::end_on_spline);
    const Chosen r = choose(c, {0, 0, 0}, test::x_axis);
    ASSERT_TRUE(r.ok);
    expect_position(r.low, 0, 0, 0);
    expect_position(r.high, 6, 3, 0);
    expect_position(r.third, 2, 3, 0);
}

TEST(ChooseAttachmentPoints, RefusesWhatSpansNoPlaneAndLeavesOutputsAlone)
{
    Candidates collinear;
    collinear.add({0, 0, 0}, attachment_kind::center_on_circle);
    collinear.add({1, 1, 0}, attachment_kind::center_on_circle);
    collinear.add({2, 2, 0}, attachment_kind::center_on_circle);
    Candidates uneven = rectangle();
    uneven.kinds.pop_back();
    Candidates two;
    two.add({0, 0, 0}, attachment_kind::center_on_circle);
    two.add({0, 4, 0}, attachment_kind::center_on_circle);

    struct Refused {
        const char* name;
        // A reference, so the row does not copy the lists. The temporary rectangle() in the table
        // lives as long as the array only because the rows are initialised with braces; a
        // constructor in Refused would leave it dangling.
        const Candidates& candidates;
        SPAunit_vector d;
    };
    const Refused refused[] = {
        {"collinear", collinear, test::x_axis},
        {"lists of different lengths", uneven, test::x_axis},
        {"fewer than three", two, test::x_axis},
        {"zero direction", rectangle(), SPAunit_vector()},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const Chosen r = choose(c.candidates, {0, 0, 0}, c.d);
        EXPECT_FALSE(r.ok);
        expect_position(r.low, -1, -1, -1);
        expect_position(r.high, -1, -1, -1);
        expect_position(r.third, -1, -1, -1);
    }
}

}  // namespace
}  // namespace dimensions
