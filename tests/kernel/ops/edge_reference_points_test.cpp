// Snap points of single edges: kinds, order and positions in model space.

#include "ops_test_support.h"

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/edge_reference_points.h"
#include "platform/kernel/topology/curve_entity.h"

#include <cmath>

namespace {

using namespace edge_point_kind;

// Checks collect_edge_reference_points, which appends the snap points of one edge to a list of
// positions and their kinds to a second list of equal length. The wanted kinds are flags joined
// with |, and the counts for quarter points and divisions come as separate arguments. The helpers
// collect into fresh lists and compare position and kind index by index, so the expected tables
// also fix the order: ends, then middle, centre and quarter points.
struct Collected {
    std::vector<SPAposition> points;
    std::vector<int> kinds;
};

Collected collect(EDGE* edge, int kinds, int quarters = 0, int divisions = 0)
{
    Collected c;
    collect_edge_reference_points(edge, kinds, quarters, divisions, c.points, c.kinds);
    // The two lists are read by the same index, so they must grow together.
    EXPECT_EQ(c.points.size(), c.kinds.size());
    return c;
}

void expect_points(const Collected& got, const std::vector<std::pair<SPAposition, int>>& expected)
{
    // A wrong size ends this helper before the loop can index past the shorter list; the calling
    // test goes on.
    ASSERT_EQ(got.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((got.points[i] - expected[i].first).len(), 0.0, 1e-9);
        EXPECT_EQ(got.kinds[i], expected[i].second);
    }
}

EDGE* line()
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, e).ok());
    return e;
}

// Coordinate of a point at 45 degrees on the circle of radius 5, about 3.54.
const double q = 5.0 * std::sqrt(0.5);

TEST(EdgeReferencePoints, StraightEndsMiddleAndDivisions)
{
    EDGE* e = line();
    expect_points(collect(e, end | middle), {{{0, 0, 0}, end}, {{10, 0, 0}, end}, {{5, 0, 0}, middle}});
    // Three divisions of a line are three points, both ends included.
    expect_points(collect(e, division, 0, 3), {{{0, 0, 0}, division}, {{5, 0, 0}, division}, {{10, 0, 0}, division}});
    // Centres and quarter points do not belong to a line; one division is none.
    EXPECT_TRUE(collect(e, centre | quarter, 4, 1).points.empty());
    api_del_entity(e);
}

TEST(EdgeReferencePoints, FullCircleQuartersStartAtTheCurveRangeStart)
{
    EDGE* circle = radius_five_arc(0, 0);
    // Start and end vertex coincide, so the end is listed once. The quarter points run from -pi in
    // steps of pi / 2, and (5, 0, 0) appears again among them: quarter points are not checked
    // against the ends.
    expect_points(
        collect(circle, end | quarter, 4),
        {{{5, 0, 0}, end}, {{-5, 0, 0}, quarter}, {{0, -5, 0}, quarter}, {{5, 0, 0}, quarter}, {{0, 5, 0}, quarter}});
    // Quarter counts must be multiples of 4 above 3.
    expect_points(collect(circle, end | quarter, 6), {{{5, 0, 0}, end}});
    expect_points(collect(circle, centre), {{{0, 0, 0}, centre}});
    // Divisions round a closed circle skip a point already listed.
    expect_points(collect(circle, end | division, 0, 4),
                  {{{5, 0, 0}, end}, {{-5, 0, 0}, division}, {{0, -5, 0}, division}, {{0, 5, 0}, division}});
    api_del_entity(circle);
}

TEST(EdgeReferencePoints, ArcKeepsOnlyPointsOnItself)
{
    EDGE* quarter_arc = radius_five_arc(0, pi / 2);
    // Of the four quarter positions of the full circle only those at 0 and pi / 2 lie on this arc;
    // both are also its ends and are listed under each kind.
    expect_points(collect(quarter_arc, end | middle | centre | quarter, 4), {{{5, 0, 0}, end},
                                                                             {{0, 5, 0}, end},
                                                                             {{q, q, 0}, middle},
                                                                             {{0, 0, 0}, centre},
                                                                             {{5, 0, 0}, quarter},
                                                                             {{0, 5, 0}, quarter}});
    expect_points(collect(quarter_arc, division, 0, 3),
                  {{{5, 0, 0}, division}, {{q, q, 0}, division}, {{0, 5, 0}, division}});
    EDGE* upper = radius_five_arc(pi / 4, 3 * pi / 4);
    // Eight positions are 45 degrees apart, and the arc from 45 to 135 degrees keeps three, its
    // two ends included.
    expect_points(collect(upper, quarter, 8), {{{q, q, 0}, quarter}, {{0, 5, 0}, quarter}, {{-q, q, 0}, quarter}});
    api_del_entity(quarter_arc);
    api_del_entity(upper);
}

TEST(EdgeReferencePoints, SplineDivisionsRunEndToEnd)
{
    const SPAposition pts[] = {{0, 0, 0}, {3, 1, 0}, {6, -1, 0}, {10, 0, 0}};
    EDGE* spline = nullptr;
    ASSERT_TRUE(api_curve_spline(4, pts, nullptr, nullptr, spline).ok());
    const Collected c = collect(spline, end | division | centre, 4, 5);
    // Two ends and, for 5 divisions, 6 points make 7; a spline adds nothing for the centre flag.
    // The divisions therefore start at index 2 and finish at index 6.
    ASSERT_EQ(c.points.size(), 7u);
    EXPECT_EQ(c.kinds[0], end);
    EXPECT_EQ(c.kinds[2], division);
    EXPECT_NEAR((c.points[2] - SPAposition(0, 0, 0)).len(), 0, 1e-7);
    EXPECT_NEAR((c.points[6] - SPAposition(10, 0, 0)).len(), 0, 1e-7);
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_TRUE(spline->geometry()->equation().test_point_tol(c.points[i], 1e-7));
    api_del_entity(spline);
}

TEST(EdgeReferencePoints, PointsAreInModelSpaceAndAppended)
{
    EDGE* edges[] = {radius_five_arc(0, pi / 2)};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    // Only the wire's transformation moves; the arc was built at z = 0. The expected z of 7 shows
    // that the owner's transformation is applied to the points.
    ASSERT_TRUE(api_apply_transf(wire, translate_transf(SPAvector(0, 0, 7))).ok());
    ENTITY_LIST listed;
    ASSERT_TRUE(api_get_edges(wire, listed).ok());
    Collected c;
    c.points.push_back({1, 1, 1});
    c.kinds.push_back(99);
    // The lists already hold a marker point with kind 99, which must stay in front. The order of
    // the flags does not matter: the ends still come before the centre.
    collect_edge_reference_points(listed[0], centre | end, 0, 0, c.points, c.kinds);
    expect_points(c, {{{1, 1, 1}, 99}, {{5, 0, 7}, end}, {{0, 5, 7}, end}, {{0, 0, 7}, centre}});
    BODY* box = block();
    collect_edge_reference_points(box, end, 0, 0, c.points, c.kinds);
    collect_edge_reference_points(nullptr, end, 0, 0, c.points, c.kinds);
    EXPECT_EQ(c.points.size(), 4u);
    // The edge belongs to the wire by now, so only the wire is deleted.
    api_del_entity(wire);
    api_del_entity(box);
}

}  // namespace
