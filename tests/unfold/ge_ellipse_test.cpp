// Ellipses: evaluation and tessellation, DXF polylines, mirror transforms,
// and kernel edges whose ends are the ellipse's ends for any ratio.

#include <gtest/gtest.h>

#include <cmath>

#include "ge_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/transform.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Checks elliptical arcs against points and counts worked out separately. An arc is given by its
// centre, a major axis vector whose length is the major radius, a normal, start and end
// parameters, and the ratio of minor to major radius. The first cases evaluate, sample, export and
// mirror arcs without the kernel. Later ones turn an arc into a kernel edge and read it back, or
// begin with a kernel edge, and compare start, end and middle. Edges made on the way are released
// by the case itself. The last case sets line crossings against a plain search over chords.
TEST(GeEllipse, PointsFollowTheParameter)
{
    const GeEllipse e({1, 2, 0}, {0, 4, 0}, {0, 0, 1}, 0, ge::half_pi, 0.5);
    // Major along +y, minor a quarter turn counter-clockwise: along -x.
    EXPECT_LT(dist(e.PointAt(0), {1, 6, 0}), 1e-12);
    // The major radius is 4 and the minor one 4 * 0.5 = 2, so a quarter turn lands at x = 1 - 2 =
    // -1.
    EXPECT_LT(dist(e.PointAt(ge::half_pi), {-1, 2, 0}), 1e-12);
    // The area is that of the whole ellipse, pi * 4 * 2, although this arc covers just a quarter
    // of it.
    EXPECT_NEAR(e.GetArea(), ge::pi * 16 * 0.5, 1e-12);
    GeEllipse copy = e;
    ASSERT_TRUE(copy.SetStartParameterFromPoint(e.PointAt(2.5)));
    EXPECT_NEAR(copy.GetStartParameter(), 2.5, 1e-12);
}

struct TessellationCase {
    double start;
    double end;
    double step;
    int count;
};

TEST(GeEllipse, TessellationTable)
{
    // An end below the start means that the arc passes through pi, so a full turn is added: -3.0
    // becomes 3.2832 and the points are 3.0, 3.1, 3.2 and the end. The full turn takes 0.5 to 6.5
    // in steps of 1, seven points, and leaves out the closing one.
    const TessellationCase cases[] = {
        {0, ge::half_pi, 0.1, 17},        // 0 .. 1.5 and the exact end
        {0.5, 0.5 + ge::two_pi, 1.0, 7},  // a full turn is not closed again
        {3.0, -3.0, 0.1, 4},              // across pi: 3.0 .. 3.2832 and the end
    };
    for (const auto& c : cases) {
        const GeEllipse e({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, c.start, c.end, 0.5);
        const GePointArray pts = e.Tessellate(c.step);
        EXPECT_EQ(pts.GetSize(), c.count) << c.start << " " << c.end;
        EXPECT_LT(dist(pts[0], e.PointAt(c.start)), 1e-12);
    }
    // The middle parameter is (3.0 + 3.2832) / 2, which is pi. A plain average of 3 and -3 would
    // be 0 and give the opposite point (2, 0, 0).
    const GeEllipse across({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 3.0, -3.0, 0.5);
    EXPECT_LT(dist(across.ComputeMidPoint(), {-2, 0, 0}), 1e-12);
    // With no major radius or a ratio of 0 there is no ellipse to sample, and the result is an
    // empty array instead of repeated points.
    EXPECT_EQ(GeEllipse({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0, 1, 0.5).Tessellate(0.1).GetSize(), 0);
    EXPECT_EQ(GeEllipse({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 1, 0.0).Tessellate(0.1).GetSize(), 0);
}

TEST(GeEllipse, ClosedEllipsesHaveNoEnds)
{
    // A span of a whole turn has no ends to report, so both getters fail and leave the point
    // alone.
    const GeEllipse full({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.5, 0.5 + ge::two_pi, 0.5);
    GePoint4 p(9, 9, 9);
    EXPECT_FALSE(full.GetStartPoint(p));
    EXPECT_FALSE(full.GetEndPoint(p));
    EXPECT_EQ(p.x, 9.0);
}

TEST(GeEllipse, DxfIsOnePolylineOfFiveDegreeVertices)
{
    const GeEllipse e({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0, ge::half_pi, 0.5);
    std::string text;
    // The writer advances this counter in place. The polyline takes 10, the vertices 11 to 29 and
    // the end marker 30, which leaves 31 for whatever is written next.
    int handle = 10;
    e.WriteDxf(text, 0, handle);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this header.
    EXPECT_EQ(
        text.rfind("POLYLINE\n  5\n10\n  8\n0\n 66\n\t1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\nVERTEX\n  5\n11\n", 0), 0u);
    // 18 five-degree steps cover 0 .. 85, the end point makes 19 vertices.
    EXPECT_EQ(handle, 10 + 1 + 19 + 1);
    EXPECT_NE(text.find("SEQEND\n  5\n30\n 8\n0\n  0\n"), std::string::npos);
}

TEST(GeEllipse, MirrorTransformKeepsTheSamePoints)
{
    GeEllipse e({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, 0.2, 1.2, 0.5);
    // The points are saved first because Transform changes the ellipse in place.
    const GePoint4 s = e.ComputeStartPoint();
    const GePoint4 m = e.ComputeMidPoint();
    const GeMatrix4 mirror(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(e.Transform(mirror, false));
    EXPECT_LT(dist(e.ComputeEndPoint(), {-s.x, s.y, s.z}), 1e-12);
    // An arc can have the right ends and still run round the other side. The midpoint rules that
    // out, which matters because a mirror reverses the sense of turning.
    EXPECT_LT(dist(e.ComputeMidPoint(), {-m.x, m.y, m.z}), 1e-12);
}

struct EllipseEdgeCase {
    GePoint4 centre;
    GeVector3 major;
    GeVector3 normal;
    double start;
    double end;
    double ratio;
};

TEST(GeEllipse, EdgeEndsMatchTheEllipseForAnyRatio)
{
    const GeVector3 tilted = GeVector3(1, 1, 1).Normalized();
    // (1, -1, 0) is at right angles to (1, 1, 1), so this is a valid major axis in the tilted
    // plane, with a radius of 3.
    const GeVector3 in_plane = GeVector3(1, -1, 0).Normalized().Scaled(3);
    const EllipseEdgeCase cases[] = {
        {{1, 2, 3}, {4, 0, 0}, {0, 0, 1}, 0.3, 2.0, 0.5},
        {{1, 2, 3}, {4, 0, 0}, {0, 0, 1}, 2.0, -2.5, 0.25},
        {{-1, 0, 2}, in_plane, tilted, 1.0, 4.0, 0.6},
        {{0, 0, 0}, {0, 0, 2}, {1, 0, 0}, -1.0, 1.0, 0.3},
    };
    for (const auto& c : cases) {
        GeEllipse e(c.centre, c.major, c.normal, c.start, c.end, c.ratio);
        ASSERT_TRUE(e.MakeAcisEdge(false, 0));
        EDGE* edge = e.GetAcisEdge();
        EXPECT_LT(dist(GePoint4(edge->start_pos()), e.ComputeStartPoint()), 1e-9);
        EXPECT_LT(dist(GePoint4(edge->end_pos()), e.ComputeEndPoint()), 1e-9);
        EXPECT_LT(dist(GePoint4(edge->mid_pos()), e.ComputeMidPoint()), 1e-9);
        // Reading the edge back closes the round trip: the same three points and the same ratio
        // must come out.
        const GeEllipse back(edge);
        EXPECT_LT(dist(back.ComputeStartPoint(), e.ComputeStartPoint()), 1e-9);
        EXPECT_LT(dist(back.ComputeEndPoint(), e.ComputeEndPoint()), 1e-9);
        EXPECT_LT(dist(back.ComputeMidPoint(), e.ComputeMidPoint()), 1e-9);
        EXPECT_NEAR(back.GetRadiusRatio(), c.ratio, 1e-12);
        // Reversed, it reads from its own start vertex with the normal turned.
        edge->set_sense(REVERSED);
        // The parameter range depends on the edge's sense, so it has to be worked out again after
        // the flip and before the edge is read.
        edge->recompute_param_range();
        const GeEllipse reversed(edge);
        GeVector3 n;
        reversed.GetNormal(n);
        EXPECT_TRUE(n.IsEqual(c.normal.Normalized().Negated(), 1e-9));
        EXPECT_LT(dist(reversed.ComputeStartPoint(), GePoint4(edge->start_pos())), 1e-9);
        EXPECT_LT(dist(reversed.ComputeEndPoint(), GePoint4(edge->end_pos())), 1e-9);
        // The case frees the kernel edge by hand, after the last object that reads from it has
        // been checked.
        edge->lose();
    }
}

TEST(GeEllipse, FullEllipticEdgesTurnOnceFromTheirVertex)
{
    EDGE* edge = nullptr;
    // Equal start and end parameters ask the kernel for a full ellipse. It must read back as 0.7
    // to 0.7 + 2 pi, not as an arc of zero length.
    ASSERT_TRUE(api_mk_ed_ellipse({0, 0, 0}, SPAunit_vector(0, 0, 1), SPAvector(3, 0, 0), 0.5, 0.7, 0.7, edge).ok());
    const GeEllipse e(edge);
    EXPECT_NEAR(e.GetStartParameter(), 0.7, 1e-9);
    EXPECT_NEAR(e.GetEndParameter(), 0.7 + ge::two_pi, 1e-9);
    GePoint4 p;
    EXPECT_FALSE(e.GetStartPoint(p));
    GeEllipse copy(e);
    ASSERT_TRUE(copy.MakeAcisEdge(false, 0));
    // On a closed edge start and end coincide, so comparing lengths is what tells a full turn from
    // an empty one.
    EXPECT_NEAR(copy.GetAcisEdge()->length(), edge->length(), 1e-9);
    copy.GetAcisEdge()->lose();
    edge->lose();
}

TEST(GeEllipse, CirclesAndDegenerateEllipsesMakeNothing)
{
    EDGE* circle = nullptr;
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 2, 0, 1, circle).ok());
    // A circular edge is not accepted as an ellipse with ratio 1. The ratio stays 0, which marks
    // the object as having no usable shape.
    EXPECT_EQ(GeEllipse(circle).GetRadiusRatio(), 0.0);
    circle->lose();
    GeEllipse flat({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0, 1, 0.5);
    EXPECT_FALSE(flat.MakeAcisEdge(false, 0));
    EXPECT_EQ(flat.GetAcisEdge(), nullptr);
    GeEllipse inactive({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 1, 0.5);
    // The shape is valid here, so the inactive state alone is what stops the edge from being made.
    inactive.SetActive(false);
    EXPECT_FALSE(inactive.MakeAcisEdge(true, 0));
}

}  // namespace

namespace {

TEST(GeEllipse, AStretchedBodyCanMakeTheMinorAxisTheMajorOne)
{
    EDGE* edges[1] = {};
    ASSERT_TRUE(
        api_mk_ed_ellipse({0, 0, 0}, SPAunit_vector(0, 0, 1), SPAvector(4, 0, 0), 0.5, 0.3, 2.0, edges[0]).ok());
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    // y stretched three times: the minor axis (0, 2, 0) becomes (0, 6, 0).
    const SPAtransf stretch = restore_transf(SPAmatrix(SPAvector(1, 0, 0), SPAvector(0, 3, 0), SPAvector(0, 0, 1)),
                                             SPAvector(1, 2, 3), 1.0, false, false, true);
    // The transform sits on the body and the edge's own curve stays unstretched. The ellipse has
    // to find the transform through the edge's owner.
    wire->set_transform(new TRANSFORM(stretch));
    const GeEllipse e(edges[0]);
    GeVector3 major;
    e.GetMajorAxis(major);
    // The radii after stretching are 4 along x and 2 * 3 = 6 along y. The axes must trade places
    // to keep the ratio at or below 1, giving 4 / 6.
    EXPECT_NEAR(major.Length(), 6.0, 1e-12);
    EXPECT_NEAR(std::fabs(major.y), 6.0, 1e-12);
    EXPECT_NEAR(e.GetRadiusRatio(), 2.0 / 3.0, 1e-12);
    // Edge positions come in the body's own coordinates, so the stretch is applied by hand before
    // comparing.
    EXPECT_LT(dist(e.ComputeStartPoint(), GePoint4(edges[0]->start_pos() * stretch)), 1e-9);
    EXPECT_LT(dist(e.ComputeEndPoint(), GePoint4(edges[0]->end_pos() * stretch)), 1e-9);
    EXPECT_LT(dist(e.ComputeMidPoint(), GePoint4(edges[0]->mid_pos() * stretch)), 1e-9);
    // Deleting the body takes its edge and transform with it, so the edge is not released
    // separately.
    api_del_entity(wire);
}

}  // namespace

namespace {

TEST(GeEllipse, RayCrossingsAreThoseOfEveryChord)
{
    const GeEllipse e({1, 2, 0}, {3, 1, 0}, {0, 0, 1}, -0.4, 4.0, 0.4);
    int hits = 0;
    // The major radius is about 3.16, so offsets up to 3.5 also cover lines that miss the ellipse,
    // where both methods must find nothing.
    for (double offset = -3.5; offset <= 3.5; offset += 0.173)
        for (double angle = 0.1; angle < ge::two_pi; angle += 0.83) {
            const GeVector3 d(std::cos(angle), std::sin(angle), 0);
            // The origin is moved back by 7, well outside the ellipse, and then sideways by the
            // offset, so the crossings lie ahead of it.
            const GePoint4 origin =
                GePoint4(1, 2, 0).AddVector(d.Scaled(-7)).AddVector({-d.y * offset, d.x * offset, 0});
            GePointArray fast;
            const int n = e.IntersectLine(origin, d, fast);
            // This step has to match the chords used inside IntersectLine, since the coordinates
            // are compared exactly further down.
            const GePointArray pts = e.Tessellate(ge::chord_step);
            GePointArray slow;
            for (int i = 0; i + 1 < pts.GetSize(); ++i)
                GeLine(pts[i], pts[i + 1]).IntersectLine(origin, d, slow);
            // A line through a point shared by two chords is found once on each, so near-equal
            // hits are merged before counting.
            slow = slow.RemoveDuplicates(ge::point_tol);
            ASSERT_EQ(n, slow.GetSize()) << offset << " " << angle;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(fast[i].x, slow[i].x);
            hits += n;
        }
    // Without this check the loops would also pass if both methods found nothing at all.
    EXPECT_GT(hits, 100);
}

}  // namespace
