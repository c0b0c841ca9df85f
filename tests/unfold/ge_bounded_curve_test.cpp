// Loops: the chain walk, vertex polygons, point-in-loop, areas (exact for
// lines and arcs, checked against a kernel face), edge collection and the
// bounded walk on a list holding a second closed chain.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// GoogleTest builds a new fixture for each test, so the temporary profile and the recorded
// messages do not carry over from one test to the next.
class GeBoundedCurveTest : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
};

// Joins the corners in order and closes the loop itself: with four corners, i = 3 links c[3] to
// c[0]. Callers must not repeat the first corner, which would add a line of zero length.
std::unique_ptr<GeBoundedCurve> polygon(std::initializer_list<GePoint4> corners)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    const std::vector<GePoint4> c(corners);
    for (std::size_t i = 0; i < c.size(); ++i)
        loop->AddCurve(std::make_unique<GeLine>(c[i], c[(i + 1) % c.size()]));
    return loop;
}

struct InsideCase {
    GePoint4 p;
    bool inside;
};

TEST_F(GeBoundedCurveTest, PointInLoop)
{
    const auto square = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const auto diamond = polygon({{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    const InsideCase square_cases[] = {{{0.5, 0.5, 0}, true}, {{1.5, 0.5, 0}, false}, {{0.5, -0.5, 0}, false}};
    for (const auto& c : square_cases)
        EXPECT_EQ(square->IsPointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    // The points at y = 0 are level with two corners of the diamond, where a count of side
    // crossings could easily take a corner twice or not at all. At y = 0.9 the diamond is just 0.2
    // wide.
    const InsideCase diamond_cases[] = {{{0.5, 0, 0}, true}, {{1.5, 0, 0}, false}, {{0, 0.9, 0}, true}};
    for (const auto& c : diamond_cases)
        EXPECT_EQ(diamond->IsPointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A loop without curves contains no point, not even the origin.
    EXPECT_FALSE(GeBoundedCurve().IsPointInside({0, 0, 0}));
}

struct AreaCase {
    double dx;
    double dy;
};

// The same 2 x 1 rectangle is placed at three offsets. Its area must stay 2, so any terms that
// depend on the distance from the origin have to cancel.
TEST_F(GeBoundedCurveTest, PolygonAreaDoesNotDependOnPosition)
{
    const AreaCase cases[] = {{0, 0}, {100, -50}, {-3.5, 7}};
    for (const auto& c : cases) {
        const auto loop = polygon({{c.dx, c.dy, 0}, {c.dx + 2, c.dy, 0}, {c.dx + 2, c.dy + 1, 0}, {c.dx, c.dy + 1, 0}});
        EXPECT_NEAR(loop->GetArea({0, 0, 1}), 2.0, 1e-12);
    }
}

TEST_F(GeBoundedCurveTest, ASingleCircleIsItsOwnLoop)
{
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeCircle>(GePoint4(1, 1, 0), 3, GeVector3(0, 0, 1)));
    // One point per degree, plus the first one repeated at the end: 360 + 1.
    EXPECT_EQ(loop.GetVertexPoints(1.0).GetSize(), 361);
    // The tolerance shows that the area does not come from those points: a 360-sided polygon of
    // radius 3 has about 28.2729, while 9 * pi is about 28.2743.
    EXPECT_NEAR(loop.GetArea({0, 0, 1}), ge::pi * 9, 1e-12);
    ENTITY_LIST edges;
    ASSERT_TRUE(loop.CollectAcisEdges(edges));
    ASSERT_EQ(edges.iteration_count(), 1);
    // The collected edge is newly made and belongs to the caller; the list does not delete it.
    static_cast<EDGE*>(edges[0])->lose();
}

TEST_F(GeBoundedCurveTest, ALineEntersAndAnArcGivesAllItsPoints)
{
    // Half disc: line from (-1,0) to (1,0), arc back over the top.
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(-1, 0, 0), GePoint4(1, 0, 0)));
    loop.AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 0), 1, GeVector3(0, 0, 1), 0.0, ge::pi));
    GePointArray pts;
    EXPECT_EQ(loop.GetVertexPoints(1.0, pts), GeBoundedCurve::ChainEnd::closed);
    // The line adds just its start, because its end is also the arc's first point; the arc adds
    // all 181 points of its 180 degrees. The last point therefore repeats the first, at x = -1.
    ASSERT_EQ(pts.GetSize(), 1 + 181);
    EXPECT_EQ(pts[0].x, -1.0);
    EXPECT_NEAR(pts[1].x, 1.0, 1e-12);
    EXPECT_NEAR(pts[181].x, -1.0, 1e-12);
    EXPECT_NEAR(loop.GetArea({0, 0, 1}), ge::pi / 2, 1e-13);
    EXPECT_TRUE(loop.IsPointInside({0, 0.5, 0}));
}

TEST_F(GeBoundedCurveTest, AGapStopsTheWalks)
{
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(0, 0, 0), GePoint4(10, 0, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(10, 0, 0), GePoint4(10, 10, 0)));
    // Starts 0.5 above the end of the line before it, so the chain breaks at (10, 10).
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(10, 10.5, 0), GePoint4(0, 0, 0)));
    GePointArray pts;
    EXPECT_EQ(loop.GetVertexPoints(1.0, pts), GeBoundedCurve::ChainEnd::open);
    // The starts of the two lines that were reached, (0, 0) and (10, 0). Unlike this walk, edge
    // collection and area give no partial result for an open loop.
    EXPECT_EQ(pts.GetSize(), 2);
    ENTITY_LIST edges;
    EXPECT_FALSE(loop.CollectAcisEdges(edges));
    EXPECT_EQ(edges.iteration_count(), 0);
    EXPECT_EQ(loop.GetArea({0, 0, 1}), 0.0);
}

TEST_F(GeBoundedCurveTest, ASecondClosedChainCannotKeepTheWalkGoing)
{
    // A to B, then B to C joins the triangle C, D, E, which never leads back.
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(0, 0, 0), GePoint4(1, 0, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(2, 0, 0), GePoint4(3, 0, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(3, 0, 0), GePoint4(3, 1, 0)));
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(3, 1, 0), GePoint4(2, 0, 0)));
    // The link from B to C is added last, so the walk gets into the triangle only by matching end
    // points, not by taking the curves in list order.
    loop.AddCurve(std::make_unique<GeLine>(GePoint4(1, 0, 0), GePoint4(2, 0, 0)));
    GePointArray pts;
    // After A, B, C, D, E the walk is back at C and would circle for ever, because it never
    // returns to A. Only the step limit ends it, and for five curves at most 2 * 5 + 1 = 11 points
    // may have been gathered.
    EXPECT_EQ(loop.GetVertexPoints(1.0, pts), GeBoundedCurve::ChainEnd::step_limit);
    EXPECT_LE(pts.GetSize(), 2 * 5 + 1);
    ENTITY_LIST edges;
    EXPECT_FALSE(loop.CollectAcisEdges(edges));
    EXPECT_EQ(loop.GetArea({0, 0, 1}), 0.0);
}

TEST_F(GeBoundedCurveTest, CloneKeepsTypeAndToleranceButNotTheReversal)
{
    auto loop = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    loop->SetSurfaceType(1);
    loop->SetTolerance(0.25);
    loop->SetLinesReversed(2);
    loop->SetMark(5);
    // The surface type and tolerance go along with the copy; the reversal and the mark start
    // afresh. The curves are cloned too, which the differing pointers show, so each loop owns its
    // own.
    const auto copy = loop->CloneLoop();
    EXPECT_FALSE(copy->AreLinesReversed());
    EXPECT_EQ(copy->GetSurfaceType(), 1);
    EXPECT_EQ(copy->GetTolerance(), 0.25);
    EXPECT_EQ(copy->GetMark(), 0);
    EXPECT_EQ(copy->GetCurveCount(), 3);
    EXPECT_NE(copy->GetCurve(0), loop->GetCurve(0));
    // An index equal to the count and a negative one both give null.
    EXPECT_EQ(copy->GetCurve(3), nullptr);
    EXPECT_EQ(copy->GetCurve(-1), nullptr);
}

TEST_F(GeBoundedCurveTest, ReplaceCurveHandsTheOldCurveBack)
{
    auto loop = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    GeCurve* old = loop->GetCurve(1);
    std::unique_ptr<GeCurve> replacement = std::make_unique<GeLine>(GePoint4(1, 0, 0), GePoint4(1, 1, 0));
    GeCurve* fresh = replacement.get();
    // The replacement is handed over by reference, and ownership of the old curve comes back in
    // the result. Holding it in back keeps old valid for the second call.
    const std::unique_ptr<GeCurve> back = loop->ReplaceCurve(old, replacement);
    EXPECT_EQ(back.get(), old);
    EXPECT_EQ(loop->GetCurve(1), fresh);
    std::unique_ptr<GeCurve> stray = std::make_unique<GeLine>();
    // The old curve has left the loop, so nothing is replaced, and stray must still own its line.
    EXPECT_EQ(loop->ReplaceCurve(old, stray), nullptr);
    EXPECT_NE(stray, nullptr);
}

TEST_F(GeBoundedCurveTest, ReverseLinesSwapsEveryLine)
{
    auto loop = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // The result is the number of lines turned round. The first ran from x = 0 to 1 and so now
    // starts at 1.
    EXPECT_EQ(loop->ReverseLines(), 3);
    EXPECT_EQ(static_cast<GeLine*>(loop->GetCurve(0))->GetStart().x, 1.0);
}

TEST_F(GeBoundedCurveTest, OverlapsStraightEdge)
{
    auto loop = polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EDGE* along = nullptr;
    EDGE* apart = nullptr;
    ASSERT_TRUE(api_mk_ed_line({5, 0, 0}, {15, 0, 0}, along).ok());
    ASSERT_TRUE(api_mk_ed_line({5, 1, 0}, {15, 1, 0}, apart).ok());
    ENTITY_LIST edges;
    // The parallel edge 1 above the bottom side goes in alone first. Adding the one that shares
    // the stretch from x = 5 to 10 with that side must turn the answer, even though it is second
    // in the list.
    edges.add(apart);
    EXPECT_FALSE(loop->OverlapsStraightEdge(edges, 1e-6, 1e-6));
    edges.add(along);
    EXPECT_TRUE(loop->OverlapsStraightEdge(edges, 1e-6, 1e-6));
    EXPECT_FALSE(loop->OverlapsStraightEdge(ENTITY_LIST(), 1e-6, 1e-6));
    along->lose();
    apart->lose();
}

// A planar face bounded by lines, a convex arc and a concave arc.
FACE* face_of_lines_and_arcs(BODY*& body)
{
    // The first arc is a half circle of radius 5 bulging outwards and the second one of radius 2
    // biting into the top side, so the area is 100 + 12.5 * pi - 2 * pi, about 132.99.
    EDGE* e[5] = {};
    EXPECT_TRUE(api_mk_ed_line({0, 0, 0}, {10, 0, 0}, e[0]).ok());
    EXPECT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, e[1]).ok());
    EXPECT_TRUE(api_mk_ed_line({10, 10, 0}, {4, 10, 0}, e[2]).ok());
    EXPECT_TRUE(api_curve_arc_3pt({4, 10, 0}, {2, 8, 0}, {0, 10, 0}, false, e[3]).ok());
    EXPECT_TRUE(api_mk_ed_line({0, 10, 0}, {0, 0, 0}, e[4]).ok());
    EXPECT_TRUE(api_make_ewire(5, e, body).ok());
    ENTITY_LIST faces;
    // With no surface given, the kernel finds the plane through the wire by itself.
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    return faces.iteration_count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

TEST_F(GeBoundedCurveTest, ALoopFromAFacesEdgesHasTheFacesArea)
{
    BODY* body = nullptr;
    FACE* face = face_of_lines_and_arcs(body);
    ASSERT_NE(face, nullptr);
    // Moved before the area and the edges are read, so that both sides of the comparison are away
    // from the origin.
    ASSERT_TRUE(api_apply_transf(body, translate_transf(SPAvector(30, -20, 0))).ok());
    double area = 0.0;
    SPAposition centroid;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(face, area, centroid, normal).ok());
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(face, edges).ok());
    GeBoundedCurve loop;
    int arcs = 0;
    for (ENTITY* entity : edges) {
        auto* edge = static_cast<EDGE*>(entity);
        if (is_ELLIPSE(edge->geometry())) {
            loop.AddCurve(std::make_unique<GeArc>(edge));
            ++arcs;
        } else {
            loop.AddCurve(std::make_unique<GeLine>(edge));
        }
    }
    // Makes sure that both curved edges were taken as arcs, so the area check below covers the
    // convex and the concave one.
    ASSERT_EQ(arcs, 2);
    // The kernel's own area is the reference, and its normal sets the direction in which the
    // loop's area is counted. The tolerance grows with the area.
    EXPECT_NEAR(loop.GetArea(GeVector3(SPAvector(normal))), area, 1e-9 * area);
    // Before the move this was (5, 5), the middle of the square part. The next point was (2, 9),
    // just 1 from the bite's centre at (2, 10) and so within its radius of 2.
    EXPECT_TRUE(loop.IsPointInside({35, -15, 0}));
    EXPECT_FALSE(loop.IsPointInside({32, -11, 0}));  // in the concave bite
    ENTITY_LIST made;
    ASSERT_TRUE(loop.CollectAcisEdges(made));
    EXPECT_EQ(made.iteration_count(), 5);
    // These five edges are separate from the body's own, so deleting the body would not remove
    // them.
    for (ENTITY* m : made)
        static_cast<EDGE*>(m)->lose();
    api_del_entity(body);
}

}  // namespace
