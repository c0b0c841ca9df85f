// Edge lists of a loop turned into chained Ge curves: directions, gap
// closing, circles as loops of their own, arcs that miss the chain.

#include <gtest/gtest.h>

#include <cmath>

#include "face_test_bodies.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_loop_builder.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// Gives the loop builder a surface and a conversion state that live as long as the test. The
// builder returns the chain, may add further loops to surface_, and writes the gap, length and
// failure records into state_, so a second build in the same test sees what the first one left.
class EdgeLoops : public FaceTest {
protected:
    // Sets the state as if the face had been found planar with its normal along +z; arcs are
    // turned to agree with this normal.
    EdgeLoops()
    {
        state_.plane_result = true;
        state_.plane_normal = GeVector3(0, 0, 1);
    }
    ~EdgeLoops() override
    {
        for (ENTITY* e : made_)
            api_del_entity(e);
    }
    ENTITY* line(const SPAposition& a, const SPAposition& b)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_mk_ed_line(a, b, e).ok());
        return keep(e);
    }
    ENTITY* arc(const SPAposition& a, const SPAposition& mid, const SPAposition& b)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_arc_3pt(a, mid, b, false, e).ok());
        return keep(e);
    }
    ENTITY* circle(const SPAposition& centre, double r)
    {
        EDGE* e = nullptr;
        // Equal start and end angles of 0 ask for the full circle.
        EXPECT_TRUE(api_curve_arc(centre, r, 0, 0, e).ok());
        return keep(e);
    }
    // Registers the edge for deletion by the destructor; a test that makes an edge itself has to
    // call this too.
    ENTITY* keep(EDGE* e)
    {
        made_.push_back(e);
        return e;
    }
    // For loops expected to succeed; a null result reports the builder's failure text.
    std::unique_ptr<GeBoundedCurve> build(const std::vector<ENTITY*>& edges)
    {
        auto loop = build_loop_from_edges(edges, surface_, state_);
        EXPECT_NE(loop, nullptr) << state_.failure;
        return loop;
    }
    static GePoint4 start_of(const GeCurve* c)
    {
        GePoint4 p;
        c->GetStartPoint(p);
        return p;
    }
    static GePoint4 end_of(const GeCurve* c)
    {
        GePoint4 p;
        c->GetEndPoint(p);
        return p;
    }
    std::vector<ENTITY*> made_;
    GePlaneSurface surface_;
    FaceConversionState state_;
};

void expect_loop_point(const GePoint4& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// The curve follows the edge's sense, from 10 to 0, while the source points still give the edge's
// ends as it was made, from 0 to 10.
TEST_F(EdgeLoops, AReversedStraightEdgeRunsBackwardsButKeepsItsVertexOrder)
{
    ENTITY* e = line({0, 0, 0}, {10, 0, 0});
    static_cast<EDGE*>(e)->set_sense(REVERSED);
    const auto loop = build({e});
    ASSERT_EQ(loop->GetCurveCount(), 1);
    const auto* l = dynamic_cast<const GeLine*>(loop->GetCurve(0));
    ASSERT_NE(l, nullptr);
    expect_loop_point(l->GetStart(), 10, 0, 0);
    expect_loop_point(l->GetEnd(), 0, 0, 0);
    GePoint4 a, b;
    ASSERT_TRUE(l->GetSourcePoints(a, b));
    expect_loop_point(a, 0, 0, 0);
    expect_loop_point(b, 10, 0, 0);
}

// The joints are off by 3e-6, 0, 2e-6 and, from the last edge back to the first, 4e-6. The widest
// is the closing one, so the record must include the step round the end of the list.
TEST_F(EdgeLoops, MicrometreGapsAreClosedExactlyAndTheWidestIsRecorded)
{
    const auto loop = build({line({0, 0, 0}, {10, 0, 0}), line({10, 3e-6, 0}, {10, 10, 0}),
                             line({10, 10, 0}, {0, 10 + 2e-6, 0}), line({0, 10, 0}, {0, 4e-6, 0})});
    ASSERT_EQ(loop->GetCurveCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const GePoint4 end = end_of(loop->GetCurve(i));
        const GePoint4 next = start_of(loop->GetCurve((i + 1) % 4));
        // Compared with exactly zero: neighbouring curves must share identical coordinates, not
        // merely close ones.
        EXPECT_EQ(end.DistanceTo(next), 0.0) << i;
    }
    EXPECT_NEAR(state_.largest_gap, 4e-6, 1e-12);
    // The fourth edge as given runs from y = 10 to 4e-6 and is the shortest, at 9.999996.
    EXPECT_NEAR(state_.shortest_edge_length, 10 - 4e-6, 1e-9);
}

// A circle that comes first is returned as the loop itself and nothing is added to the surface.
// One met in the middle of a chain goes to the surface as a separate loop, and the lines on either
// side of it still join into one chain of three.
TEST_F(EdgeLoops, ACircleAfterOtherEdgesBecomesALoopOfItsOwn)
{
    const auto first = build({circle({5, 5, 0}, 1)});
    ASSERT_EQ(first->GetCurveCount(), 1);
    EXPECT_NE(dynamic_cast<const GeCircle*>(first->GetCurve(0)), nullptr);
    EXPECT_EQ(surface_.GetLoopCount(), 0);

    const auto square = build({line({0, 0, 0}, {10, 0, 0}), circle({5, 5, 0}, 2), line({10, 0, 0}, {10, 10, 0}),
                               line({10, 10, 0}, {0, 0, 0})});
    EXPECT_EQ(square->GetCurveCount(), 3);
    ASSERT_EQ(surface_.GetLoopCount(), 1);
    const auto* hole = dynamic_cast<const GeCircle*>(surface_.GetLoop(0)->GetCurve(0));
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(hole->GetRadius(), 2.0, 1e-12);
}

// The arc starts 0.001 away from the end of the line. That gap is too wide for the arc to be kept,
// so a spline takes its place, starting exactly at the line's end. The gap is still recorded at
// its original size.
TEST_F(EdgeLoops, AnArcThatMissesTheChainIsFollowedByASpline)
{
    const auto loop = build(
        {line({0, 0, 0}, {10, 0, 0}), arc({10, 0.001, 0}, {15, 5, 0}, {10, 10, 0}), line({10, 10, 0}, {0, 0, 0})});
    ASSERT_EQ(loop->GetCurveCount(), 3);
    const auto* spline = dynamic_cast<const GeSplineCurve*>(loop->GetCurve(1));
    ASSERT_NE(spline, nullptr);
    // It starts where the line ends and passes through the arc's middle.
    expect_loop_point(start_of(spline), 10, 0, 0);
    expect_loop_point(end_of(spline), 10, 10, 0);
    // Three points are the two ends and the middle, so points[1] is compared with the arc's middle
    // at x = 15.
    const GePointArray points = spline->GetPointsByCount(3);
    EXPECT_NEAR(points[1].x, 15, 0.01);
    EXPECT_NEAR(state_.largest_gap, 0.001, 1e-12);
}

// Going from (10, 0, 0) to (0, 0, 0) about the downward axis, this half circle passes through (5,
// -5, 0). Reversing the normal alone would send it through (5, 5, 0), so the middle point is
// compared as well as the normal.
TEST_F(EdgeLoops, AnArcTurnedAgainstThePlaneTakesThePlaneNormalAndKeepsItsPath)
{
    EDGE* e = nullptr;
    const SPAunit_vector down(0, 0, -1);
    ASSERT_TRUE(api_curve_arc_center_edge({5, 0, 0}, {10, 0, 0}, {0, 0, 0}, &down, e).ok());
    keep(e);
    // Taken from the kernel edge before the conversion, as the reference for the path.
    const SPAposition middle = e->mid_pos();
    const auto loop = build({e, line({0, 0, 0}, {10, 0, 0})});
    const auto* a = dynamic_cast<const GeArc*>(loop->GetCurve(0));
    ASSERT_NE(a, nullptr);
    GeVector3 n;
    a->GetNormal(n);
    EXPECT_NEAR(n.z, 1.0, 1e-12);
    expect_loop_point(a->ComputeMidPoint(), middle.x(), middle.y(), middle.z(), 1e-9);
    EXPECT_NEAR(a->GetRadius(), 5.0, 1e-12);
}

// Calls the builder directly, since build() expects a loop. The result must be null, with the
// reason left in the state.
TEST_F(EdgeLoops, AnEdgeWithoutCurveFailsTheLoop)
{
    ENTITY* e = line({0, 0, 0}, {1, 0, 0});
    static_cast<EDGE*>(e)->set_geometry(nullptr);
    EXPECT_EQ(build_loop_from_edges({e}, surface_, state_), nullptr);
    EXPECT_NE(state_.failure.find("no curve"), std::string::npos);
}

}  // namespace
