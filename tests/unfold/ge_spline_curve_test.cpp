// Spline curves: the B-spline data read from an edge evaluates like the
// kernel's curve, states and samples, and the edges made back (arc,
// B-spline, interpolation) with their failures.

#include <gtest/gtest.h>

#include <cmath>

#include "ge_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// The caller owns the edge and has to lose it, unless a wire body takes it over. A failure is
// recorded without stopping the test, and the pointer returned may then be null.
EDGE* spline_edge(std::vector<SPAposition> pts)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_spline(static_cast<int>(pts.size()), pts.data(), nullptr, nullptr, e).ok());
    return e;
}

// The points leave any single plane and bend both ways, so neither a line nor an arc can stand in
// for this edge; MakeAcisEdge has to produce a spline.
EDGE* wavy_edge() { return spline_edge({{0, 0, 0}, {3, 2, 0}, {6, -1, 1}, {9, 1, 0}, {12, 0, 2}}); }

GeTolerances no_sweep_check()
{
    GeTolerances t;
    t.check_sweep_to_spline_curve = false;
    return t;
}

class GeSplineCurveTest : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;
};

TEST_F(GeSplineCurveTest, OwnEvaluationMatchesTheKernelCurve)
{
    EDGE* edge = wavy_edge();
    const GeSplineCurve s(edge, 24, false);
    const intcurve& ic = static_cast<const INTCURVE*>(edge->geometry())->def();
    EXPECT_EQ(s.GetDegree(), bs3_curve_degree(ic.cur()));
    // A full knot vector has control points + degree + 1 entries. The kernel's form, which the
    // spline keeps, leaves out one at either end, hence degree - 1.
    EXPECT_EQ(static_cast<int>(s.GetKnots().size()), bs3_curve_num_ctlpts(ic.cur()) + s.GetDegree() - 1);
    EXPECT_FALSE(s.IsClosedEdge());
    EXPECT_FALSE(s.IsModelEdge());
    const SPAinterval r = ic.param_range();
    for (int i = 0; i <= 20; ++i) {
        const double t = r.start_pt() + (r.end_pt() - r.start_pt()) * i / 20.0;
        GePoint4 p;
        ASSERT_TRUE(s.EvaluateAt(t, p));
        EXPECT_LT(dist(p, GePoint4(ic.eval_position(t))), 1e-9) << t;
    }
    GePoint4 below, at_start;
    // A parameter before the range is clamped to its start instead of failing or extrapolating.
    ASSERT_TRUE(s.EvaluateAt(r.start_pt() - 5, below));
    ASSERT_TRUE(s.GetStartPoint(at_start));
    EXPECT_EQ(below.x, at_start.x);
    EXPECT_LT(dist(at_start, GePoint4(edge->start_pos())), 1e-12);
    // Two points, the start and the end, are the least that is given, even when one is asked for.
    EXPECT_EQ(s.GetPointsByCount(1).GetSize(), 2);
    EXPECT_NEAR(s.GetLength(), edge->length(), 1e-9);
    edge->lose();
}

TEST_F(GeSplineCurveTest, EdgesOfATransformedBodyAreInModelCoordinates)
{
    EDGE* edges[] = {wavy_edge()};
    // Taken before the edge joins the body and the body is moved, so the expected middle below is
    // this point plus the shift.
    const SPAposition mid = edges[0]->mid_pos();
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    // The shift applies to the body as a whole. The spline has to carry it into samples, evaluated
    // points and control points alike, and each of these is checked.
    ASSERT_TRUE(api_apply_transf(wire, translate_transf(SPAvector(100, 0, -5))).ok());
    const GeSplineCurve s(edges[0], 24, false);
    GePointArray sampled;
    s.GetSampledPoints(sampled);
    ASSERT_GE(sampled.GetSize(), 24);
    EXPECT_NEAR(sampled[0].x, 100.0, 1e-12);
    EXPECT_NEAR(sampled[0].z, -5.0, 1e-12);
    const GePointArray pts = s.GetPointsByCount(3);
    EXPECT_LT(dist(pts[1], GePoint4(mid + SPAvector(100, 0, -5))), 1e-9);
    EXPECT_NEAR(s.GetControlPoints()[0].x, 100.0, 1e-12);
    EXPECT_EQ(s.GetControlPoints()[0].w, 1.0);
    // The edge belongs to the wire by now and goes with it, so it is not lost separately.
    api_del_entity(wire);
}

TEST_F(GeSplineCurveTest, AReversedEdgeStartsAtItsEndVertex)
{
    EDGE* edge = wavy_edge();
    const SPAposition end = edge->end_pos();
    VERTEX* v0 = edge->start();
    VERTEX* v1 = edge->end();
    // Swapping the vertices and reversing the sense belong together: the edge then covers the same
    // piece of curve in the other direction. The parameter range depends on both, so it is
    // recomputed last.
    edge->set_start(v1);
    edge->set_end(v0);
    edge->set_sense(REVERSED);
    edge->recompute_param_range();
    ASSERT_TRUE(is_equal(edge->start_pos(), end));
    const GeSplineCurve s(edge, 24, false);
    GePoint4 start;
    ASSERT_TRUE(s.GetStartPoint(start));
    // The spline follows its curve, so it starts at the edge's end vertex.
    EXPECT_LT(dist(start, GePoint4(edge->end_pos())), 1e-9);
    GePoint4 finish;
    ASSERT_TRUE(s.GetEndPoint(finish));
    EXPECT_LT(dist(finish, GePoint4(end)), 1e-9);
    edge->lose();
}

TEST_F(GeSplineCurveTest, WithoutSavedSamplesNoPointsAreSampled)
{
    services::SettingsProfile::current().set_int("OptionsUnfolder", "m_blnUnfoldSaveOrinalSplineCurvePoints", 0);
    EDGE* edge = wavy_edge();
    const GeSplineCurve s(edge, 24, false);
    GePointArray sampled;
    s.GetSampledPoints(sampled);
    EXPECT_EQ(sampled.GetSize(), 0);
    // Points asked for by count are evaluated from the B-spline data, so they are available even
    // when no samples were stored.
    EXPECT_EQ(s.GetPointsByCount(5).GetSize(), 5);
    edge->lose();
}

TEST_F(GeSplineCurveTest, DxfTakesOnePointPerUnitOfLength)
{
    // The points lie on one line, so the length is simply 150.7 and IsStraight holds.
    EDGE* edge = spline_edge({{0, 0, 0}, {50, 0, 0}, {150.7, 0, 0}});
    const GeSplineCurve s(edge, 24, false);
    ASSERT_NEAR(s.GetLength(), 150.7, 1e-9);
    std::string text;
    int handle = 1;
    s.WriteDxf(text, 0, handle);
    // The length is cut down to 150 points. Each takes one handle, two more are used besides, and
    // the counter starts at 1, giving 153 as the next free handle.
    EXPECT_EQ(handle, 1 + 1 + 150 + 1);
    EXPECT_TRUE(s.IsStraight(1e-6));
    edge->lose();
}

TEST_F(GeSplineCurveTest, TranslateMovesEveryPointAlike)
{
    EDGE* edge = wavy_edge();
    GeSplineCurve s(edge, 24, false);
    GePoint4 before;
    ASSERT_TRUE(s.GetStartPoint(before));
    s.Translate({1, 2, 3});
    GePoint4 after, near_start;
    ASSERT_TRUE(s.GetStartPoint(after));
    ASSERT_TRUE(s.EvaluateAt(s.GetParameterStart() + 1e-7, near_start));
    EXPECT_LT(dist(after, before.AddVector({1, 2, 3})), 1e-12);
    // Exact equality 1e-7 past the start shows that parameters this close to an end are snapped to
    // the stored end point. Translate therefore has to move the stored ends as well as the control
    // points, or the curve would jump there.
    EXPECT_EQ(near_start.x, after.x);
    GePointArray sampled;
    s.GetSampledPoints(sampled);
    EXPECT_LT(dist(sampled[0], after), 1e-12);
    edge->lose();
}

TEST_F(GeSplineCurveTest, SamplesOnACircleMakeAnArcEdge)
{
    std::vector<SPAposition> pts;
    // Nine points at steps of 0.2 radians, 1.6 in all, on a circle of radius 5. The spline through
    // them is no exact circle; the arc is found by fitting its samples.
    for (int i = 0; i <= 8; ++i)
        pts.emplace_back(5 * std::cos(i * 0.2), 5 * std::sin(i * 0.2), 1);
    EDGE* edge = spline_edge(pts);
    GeSplineCurve s(edge, 24, false);
    const GeToleranceScope run;
    ASSERT_TRUE(s.MakeAcisEdge(false, 0));
    ASSERT_NE(s.GetAcisEdge(), nullptr);
    EXPECT_TRUE(is_ELLIPSE(s.GetAcisEdge()->geometry()));
    EXPECT_LT(dist(GePoint4(s.GetAcisEdge()->end_pos()), GePoint4(pts.back())), 1e-9);
    // The arc is a separate entity from the edge the spline was read from, so both have to be
    // lost.
    s.GetAcisEdge()->lose();
    edge->lose();
}

TEST_F(GeSplineCurveTest, BsplineEdgesReadBackExactly)
{
    // Both settings must lead to the same curve. The choice reaches MakeAcisEdge through the
    // tolerance scope, not through an argument.
    for (const bool sweep_check : {false, true}) {
        EDGE* edge = wavy_edge();
        GeSplineCurve s(edge, 24, false);
        GeTolerances tolerances;
        tolerances.check_sweep_to_spline_curve = sweep_check;
        const GeToleranceScope run(tolerances);
        ASSERT_TRUE(s.MakeAcisEdge(false, 0));
        EDGE* made = s.GetAcisEdge();
        ASSERT_NE(made, edge);
        ASSERT_TRUE(is_INTCURVE(made->geometry()));
        const GeSplineCurve back(made, 24, false);
        for (int i = 0; i <= 10; ++i) {
            // Both splines are evaluated at the same parameter, so the new edge must keep the
            // parameter range too, not just the shape.
            const double t = s.GetParameterStart() + (s.GetParameterEnd() - s.GetParameterStart()) * i / 10.0;
            GePoint4 a, b;
            ASSERT_TRUE(s.EvaluateAt(t, a));
            ASSERT_TRUE(back.EvaluateAt(t, b));
            EXPECT_LT(dist(a, b), 1e-9);
        }
        made->lose();
        edge->lose();
    }
}

TEST_F(GeSplineCurveTest, ThePointListSplineInterpolatesAndRefusesRepeatedPoints)
{
    GePointArray pts;
    for (const GePoint4& p : {GePoint4(0, 0, 0), GePoint4(1, 2, 0), GePoint4(3, 1, 0), GePoint4(4, 4, 0)})
        pts.Add(p);
    auto s = GeSplineCurve::FromPoints(pts);
    const GeToleranceScope run(no_sweep_check());
    ASSERT_TRUE(s->MakeAcisEdge(false, 0));
    EXPECT_LT(dist(GePoint4(s->GetAcisEdge()->end_pos()), {4, 4, 0}), 1e-9);
    s->GetAcisEdge()->lose();
    GePointArray repeated = pts;
    // The last point now occurs twice in a row. The interpolation is refused, and no edge is left
    // behind for the caller to lose.
    repeated.Add({4, 4, 0});
    auto bad = GeSplineCurve::FromPoints(repeated);
    EXPECT_FALSE(bad->MakeAcisEdge(false, 0));
    EXPECT_EQ(bad->GetAcisEdge(), nullptr);
}

TEST_F(GeSplineCurveTest, EmptySplinesGiveNothing)
{
    const GeSplineCurve empty;
    GePoint4 p(7, 7, 7);
    EXPECT_FALSE(empty.GetStartPoint(p));
    EXPECT_FALSE(empty.EvaluateAt(0.5, p));
    // A failed evaluation leaves the output point as it was, so callers must look at the return
    // value.
    EXPECT_EQ(p.x, 7.0);
    EXPECT_EQ(empty.GetPointsByCount(10).GetSize(), 0);
    EXPECT_EQ(empty.GetLength(), 0.0);
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {1, 0, 0}, line).ok());
    // A straight edge has no B-spline data to read; the spline is constructed without error but
    // stays empty.
    EXPECT_EQ(GeSplineCurve(line, 24, false).GetControlPoints().GetSize(), 0);
    line->lose();
    GeSplineCurve none;
    EXPECT_FALSE(none.MakeAcisEdge(false, 0));
}

}  // namespace

namespace {

// Checking whether an edge can be swept must not move or use up the edge, hence the comparison of
// its start before and after. A null edge is answered with false.
TEST(GeKernel, FreeEdgesSweepAndStayAsTheyWere)
{
    EDGE* edge = wavy_edge();
    const SPAposition start = edge->start_pos();
    EXPECT_TRUE(ge_kernel::is_edge_sweepable(edge));
    EXPECT_TRUE(is_equal(edge->start_pos(), start));
    EXPECT_FALSE(ge_kernel::is_edge_sweepable(nullptr));
    EXPECT_TRUE(ge_kernel::is_edge_straight(edge, 1e-6, true) == false);
    edge->lose();
}

}  // namespace

namespace {

TEST(GeSplineCurve, RationalSplinesEvaluateExactly)
{
    services::ScopedTestProfile profile;
    // A quarter of the unit circle as a rational quadratic.
    const SPAposition ctrl[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The middle weight of cos 45 degrees is what makes the curve circular. At t = 0.5 it gives
    // (0.707, 0.707), at distance 1; with equal weights the point would be (0.75, 0.75), at
    // distance 1.06, so ignoring the weights is caught.
    const double weights[] = {1, std::sqrt(0.5), 1};
    const double knots[] = {0, 0, 1, 1};
    bs3_curve bs = bs3_curve_from_ctrlpts(2, true, false, false, 3, ctrl, weights, 1e-8, 4, knots, 1e-8);
    ASSERT_NE(bs, nullptr);
    EDGE* edge = make_edge_bs3_curve(bs);
    // Deleted before the edge is checked, so it is released even when making the edge failed. The
    // edge does not depend on it any longer.
    bs3_curve_delete(bs);
    ASSERT_NE(edge, nullptr);
    const GeSplineCurve s(edge, 24, false);
    EXPECT_EQ(s.GetKind(), GeSplineCurve::rational);
    EXPECT_EQ(s.GetWeights().size(), 3u);
    for (int i = 0; i <= 10; ++i) {
        GePoint4 p;
        ASSERT_TRUE(s.EvaluateAt(0.1 * i, p));
        EXPECT_NEAR(p.AsVector().Length(), 1.0, 1e-12) << i;
    }
    edge->lose();
}

}  // namespace

namespace {

// A closed spline through points of a circle, with a wire body holding an
// edge over part of it: the spline stands for that model edge.
struct ModelEdgeFixture {
    BODY* wire = nullptr;
    // Null tells the caller that some step of the construction failed. Otherwise the edge belongs
    // to the wire and is released with it.
    EDGE* edge = nullptr;
};

ModelEdgeFixture model_edge_on_a_circle()
{
    std::vector<SPAposition> pts;
    for (int i = 0; i < 16; ++i)
        pts.emplace_back(4 * std::cos(i * ge::two_pi / 16), 4 * std::sin(i * ge::two_pi / 16), 0);
    // Repeating the first point closes the curve; the edge made below still covers only the
    // parameters from 20 to 60 percent of it.
    pts.push_back(pts.front());
    bs3_curve bs = bs3_curve_interp(static_cast<int>(pts.size()), pts.data());
    ModelEdgeFixture f;
    if (bs == nullptr)
        return f;
    const intcurve ic(bs);
    const SPAinterval r = ic.param_range();
    API_BEGIN
    f.edge = make_edge_on_curve(ic, r.start_pt() + 0.2 * r.length(), r.start_pt() + 0.6 * r.length());
    API_END
    EDGE* edges[] = {f.edge};
    // The variable result is declared by the API_BEGIN and API_END block, so it has to be tested
    // after that block in the same scope.
    if (!result.ok() || !api_make_ewire(1, edges, f.wire).ok())
        f.edge = nullptr;
    return f;
}

TEST(GeSplineCurve, TheModelEdgeItStandsForIsNeverDeleted)
{
    services::ScopedTestProfile profile;
    const ModelEdgeFixture f = model_edge_on_a_circle();
    ASSERT_NE(f.edge, nullptr);
    GeSplineCurve s(f.edge, 24, false);
    ASSERT_TRUE(s.IsModelEdge());
    // Before any edge is made, the spline hands out the model's own edge. Losing what GetAcisEdge
    // returns at this point would damage the wire.
    EXPECT_EQ(s.GetAcisEdge(), f.edge);
    const GeToleranceScope run;
    ASSERT_TRUE(s.MakeAcisEdge(false, 0));
    // The samples lie on a circle: an arc replaces the model edge in the
    // spline, and the model keeps its edge.
    EXPECT_NE(s.GetAcisEdge(), f.edge);
    EXPECT_TRUE(is_ELLIPSE(s.GetAcisEdge()->geometry()));
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(f.wire, edges).ok());
    ASSERT_EQ(edges.iteration_count(), 1);
    EXPECT_EQ(edges[0], f.edge);
    EXPECT_TRUE(is_INTCURVE(f.edge->geometry()));
    // Only the arc is the caller's to lose; the model edge goes with its wire in the next line.
    s.GetAcisEdge()->lose();
    api_del_entity(f.wire);
}

TEST(GeSplineCurve, LongEdgesOfSmallBodiesGetMoreSamples)
{
    services::ScopedTestProfile profile;
    EDGE* edges[] = {wavy_edge()};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    const GeSplineCurve plain(edges[0], 24, false);
    // The third argument turns on the adjustment to the body's size; without it the count stays at
    // the 24 asked for.
    const GeSplineCurve scaled(edges[0], 24, true);
    GePointArray a, b;
    plain.GetSampledPoints(a);
    scaled.GetSampledPoints(b);
    EXPECT_EQ(a.GetSize(), 24);
    // The edge is longer than its body's diagonal: twelve times the samples.
    EXPECT_EQ(b.GetSize(), 24 * 12);
    api_del_entity(wire);
}

}  // namespace

namespace {

TEST(GeSplineCurve, APartialEdgeNarrowsTheParameterRange)
{
    services::ScopedTestProfile profile;
    EDGE* whole = wavy_edge();
    const intcurve& ic = static_cast<const INTCURVE*>(whole->geometry())->def();
    const SPAinterval r = ic.param_range();
    // The piece covers the middle half of the curve. The spline has to take its range from the
    // edge, not from the curve below it, or its ends and length would be those of the whole.
    const double a = r.start_pt() + 0.25 * r.length();
    const double b = r.start_pt() + 0.75 * r.length();
    EDGE* part = nullptr;
    API_BEGIN
    part = make_edge_on_curve(ic, a, b);
    API_END
    ASSERT_TRUE(result.ok());
    const GeSplineCurve full(whole, 24, false);
    const GeSplineCurve piece(part, 24, false);
    EXPECT_NEAR(full.GetParameterStart(), r.start_pt(), 1e-12);
    EXPECT_NEAR(full.GetParameterEnd(), r.end_pt(), 1e-12);
    EXPECT_NEAR(piece.GetParameterStart(), a, 1e-9);
    EXPECT_NEAR(piece.GetParameterEnd(), b, 1e-9);
    GePoint4 s, e;
    ASSERT_TRUE(piece.GetStartPoint(s));
    ASSERT_TRUE(piece.GetEndPoint(e));
    EXPECT_LT(dist(s, GePoint4(part->start_pos())), 1e-9);
    EXPECT_LT(dist(e, GePoint4(part->end_pos())), 1e-9);
    EXPECT_NEAR(piece.GetLength(), part->length(), 1e-9);
    part->lose();
    whole->lose();
}

}  // namespace

namespace {

struct SpanCase {
    double t;
    // Counted as in the full knot vector, not the trimmed one. There 0 to 0.5 is span 3 and 0.5 to
    // 1 is span 4.
    int span;
};

TEST(GeSplineCurve, SpansAndBasisFunctionsOnTheTrimmedKnots)
{
    services::ScopedTestProfile profile;
    const SPAposition ctrl[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 1, 0}, {6, 0, 0}};
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    bs3_curve bs = bs3_curve_from_ctrlpts(3, false, false, false, 5, ctrl, nullptr, 1e-8, 9, knots, 1e-8);
    ASSERT_NE(bs, nullptr);
    EDGE* edge = make_edge_bs3_curve(bs);
    bs3_curve_delete(bs);
    const GeSplineCurve s(edge, 24, false);
    ASSERT_EQ(s.GetKnots().size(), 7u);  // the full vector without its two ends
    // An inner knot belongs to the span it opens, so 0.5 gives 4. The end of the range would open
    // an empty span and is put into the last real one, also 4.
    const SpanCase cases[] = {{0.0, 3}, {0.25, 3}, {0.5, 4}, {0.75, 4}, {1.0, 4}};
    for (const auto& c : cases) {
        int span = -1;
        ASSERT_TRUE(s.FindSpan(c.t, span)) << c.t;
        EXPECT_EQ(span, c.span) << c.t;
        const std::vector<double> n = s.BasisFunctions(span, c.t);
        // For degree 3, four basis functions can differ from zero on a span. They add up to 1 at
        // every parameter, which keeps evaluated points independent of where the origin lies.
        ASSERT_EQ(n.size(), 4u);
        double sum = 0;
        for (double v : n)
            sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-14) << c.t;
    }
    int span = -1;
    EXPECT_FALSE(GeSplineCurve().FindSpan(0.5, span));
    edge->lose();
}

}  // namespace
