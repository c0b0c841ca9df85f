// Circles and arcs: tessellation, DXF angles, mirror transforms, line and
// circle intersections, and their kernel edges read back.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

const double deg = ge::pi / 180;

double near_dist(const GePoint4& a, const GePoint4& b) { return a.DistanceTo(b); }

// The count includes the repeated closing point; second_angle is where the second point must lie,
// which shows the step really used.
struct CircleTessellationCase {
    double step;
    int count;
    double second_angle;
};

TEST(GeCircle, TessellationClosesAndLimitsItsStep)
{
    const GeCircle c({1, 2, 3}, 2, {0, 0, 1});
    // A step of 0.5 fits twelve times into 2 * pi and a shorter thirteenth closes the circle: 14
    // points. A step of 3.0 is cut to 120 degrees, so that at least a triangle results. A quarter
    // turn divides evenly into four steps.
    const CircleTessellationCase cases[] = {{0.5, 14, 0.5}, {3.0, 4, 120 * deg}, {ge::half_pi, 5, ge::half_pi}};
    for (const auto& k : cases) {
        const GePointArray pts = c.Tessellate(k.step);
        ASSERT_EQ(pts.GetSize(), k.count) << k.step;
        // Compared exactly: the last point has to repeat the first, not merely come close to it.
        EXPECT_EQ(pts[0].x, pts[k.count - 1].x);
        EXPECT_NEAR(pts[0].x, 3.0, 1e-12);
        EXPECT_NEAR(pts[1].x, 1 + 2 * std::cos(k.second_angle), 1e-12);
        EXPECT_NEAR(pts[1].y, 2 + 2 * std::sin(k.second_angle), 1e-12);
    }
    // A zero radius, a zero normal and a step that is not positive give no points at all.
    EXPECT_EQ(GeCircle({0, 0, 0}, 0, {0, 0, 1}).Tessellate(0.5).GetSize(), 0);
    EXPECT_EQ(GeCircle({0, 0, 0}, 1, {0, 0, 0}).Tessellate(0.5).GetSize(), 0);
    EXPECT_EQ(c.Tessellate(0.0).GetSize(), 0);
    EXPECT_EQ(c.Tessellate(-1.0).GetSize(), 0);
}

TEST(GeCircle, DxfCircleHasCentreAndRadius)
{
    std::string text;
    int handle = 41;
    GeCircle({1, 2, 3}, 0.5, {0, 0, 1}).WriteDxf(text, 0, handle);
    // Group 5 holds the handle, 8 the layer, 10 to 30 the centre and 40 the radius. The closing 0
    // is the group code of the next entity, whose name is expected to follow directly.
    EXPECT_EQ(text, "CIRCLE\n  5\n41\n  8\n0\n 10\n1.0000000000000000\n 20\n2.0000000000000000\n 30\n"
                    "3.0000000000000000\n 40\n0.5000000000000000\n  0\n");
    // The handle is written first and then advanced, so the next entity gets a number of its own.
    EXPECT_EQ(handle, 42);
}

TEST(GeArc, ArcsAcrossPiTessellateThroughIt)
{
    // The end angle is smaller than the start, so the arc runs on through 180 degrees and covers
    // 20 degrees, not 340 the other way.
    const GeArc a({0, 0, 0}, 1, {0, 0, 1}, 170 * deg, -170 * deg);
    const GePointArray pts = a.Tessellate(5 * deg);
    ASSERT_EQ(pts.GetSize(), 5);
    // The points lie at 170, 175, 180, 185 and 190 degrees, so the third is the leftmost point.
    // Simply averaging the two angles would put the midpoint at 0 degrees, on the opposite side.
    EXPECT_NEAR(pts[2].x, -1.0, 1e-12);
    EXPECT_NEAR(pts[4].y, std::sin(-170 * deg), 1e-12);
    EXPECT_NEAR(a.ComputeMidPoint().x, -1.0, 1e-12);
    EXPECT_NEAR(a.ComputeMidPoint().y, 0.0, 1e-12);
}

struct DxfAngleCase {
    GeVector3 normal;
    double start;
    double end;
    const char* expected;
};

TEST(GeArc, DxfAnglesAreSeenFromPlusZ)
{
    // Seen from +z, an arc about -z runs the other way, and the expected values are 180 minus each
    // angle with the ends swapped: 0 to 90 becomes 90 to 180. About +z the angles stay as they
    // are, and -90 is not turned into 270.
    const DxfAngleCase cases[] = {
        {{0, 0, -1}, 0, ge::half_pi, " 50\n90.0000000000000000\n 51\n180.0000000000000000\n  0\n"},
        {{0, 0, 1}, -ge::half_pi, 0.5, " 50\n-90.0000000000000000\n 51\n28.6478897565411614\n  0\n"},
    };
    for (const auto& c : cases) {
        std::string text;
        int handle = 7;
        GeArc({1, 2, 0}, 3, c.normal, c.start, c.end).WriteDxf(text, 0, handle);
        EXPECT_EQ(text.substr(0, 18), "ARC\n  5\n7\n  8\n0\n 1");
        EXPECT_NE(text.find(" 40\n3.0000000000000000\n"), std::string::npos);
        // Only the tail is compared, because the angles come last, just before the group code that
        // opens the next entity.
        EXPECT_EQ(text.substr(text.size() - std::string(c.expected).size()), c.expected);
        EXPECT_EQ(handle, 8);
    }
}

TEST(GeArc, MirrorTransformKeepsTheSamePoints)
{
    GeArc a({0, 0, 0}, 2, {0, 0, 1}, 0, ge::half_pi);
    // Negates x, which turns the direction of travel round.
    const GeMatrix4 mirror(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(a.Transform(mirror, false));
    // The old end (0, 2) stays in place and becomes the start at 90 degrees; the old start (2, 0)
    // goes to (-2, 0) and becomes the end at 180. The angles change so that the arc still covers
    // the mirrored points, with its middle at 135 degrees.
    EXPECT_NEAR(a.GetStartAngle(), ge::half_pi, 1e-12);
    EXPECT_NEAR(a.GetEndAngle(), ge::pi, 1e-12);
    EXPECT_NEAR(a.ComputeMidPoint().x, -std::sqrt(2.0), 1e-12);
    GeArc b({0, 0, 0}, 2, {0, 0, 1}, 0, ge::half_pi);
    GeMatrix4 move;
    move.SetTranslation({1, 1, 5});
    EXPECT_TRUE(b.Transform(move, true));
    // With the second argument true the centre stays at z = 0 although the matrix moves it up by
    // 5, while x and y do move: the end point goes from y = 2 to 3.
    EXPECT_EQ(b.GetCentre().z, 0.0);
    EXPECT_NEAR(b.ComputeEndPoint().y, 3.0, 1e-12);
}

TEST(GeCircularCurve, ClonesTakeDefaultAppearance)
{
    GeCircle c({1, 1, 1}, 2, {0, 0, 1});
    GeArc a({1, 1, 1}, 2, {0, 0, 1}, 0, 1);
    // Both pointers are cast to the shared base because the braced list needs one element type;
    // the same checks then run for a circle and an arc.
    for (GeCircularCurve* k : {static_cast<GeCircularCurve*>(&c), static_cast<GeCircularCurve*>(&a)}) {
        k->SetColor({10, 10, 10});
        k->SetMark(3);
        k->SetTag(4);
        const auto copy = k->CloneCurve();
        EXPECT_EQ(copy->GetColor(), GeColor(100, 100, 100));
        EXPECT_EQ(copy->GetMark(), 0);
        EXPECT_EQ(copy->GetTag(), 0);
        EXPECT_STREQ(copy->GetClassName(), k->GetClassName());
    }
    // An arc's clone must not come back as a full circle.
    EXPECT_EQ(dynamic_cast<GeCircle*>(a.CloneCurve().get()), nullptr);
}

// The return value and the number of points are kept apart: a result of 1 means that the circles
// meet, not that there is one point.
struct TwoCircleCase {
    GePoint4 c2;
    double r2;
    int result;
    int count;
};

TEST(GeCircle, IntersectWithCircle)
{
    const GeCircle c({0, 0, 0}, 1, {0, 0, 1});
    const TwoCircleCase cases[] = {
        {{2, 0, 0}, 1, 1, 2},      // touching from outside: twice
        {{1, 0, 0}, 1, 1, 2},      // two crossings
        {{0.2, 0, 0}, 0.3, 0, 0},  // inside without touching
        {{0, 0, 0}, 0.5, 0, 0},    // concentric
        {{3, 0, 0}, 1, 0, 0},      // apart
        {{0, 0, 1}, 1, 0, 0},      // not in the plane
    };
    for (const auto& k : cases) {
        GePointArray out;
        const GeCircle other(k.c2, k.r2, {0, 0, 1});
        EXPECT_EQ(c.IntersectWithCircle(&other, out), k.result) << k.c2.x;
        ASSERT_EQ(out.GetSize(), k.count);
        // Each point has to lie on both circles, so it is measured from the origin and from the
        // second centre. For two unit circles 1 apart the points are (0.5, 0.866) and (0.5,
        // -0.866).
        for (const GePoint4& p : out.Points()) {
            EXPECT_NEAR(p.AsVector().Length(), 1.0, 1e-12);
            EXPECT_NEAR(p.DistanceTo(k.c2), k.r2, 1e-12);
        }
    }
    GePointArray out;
    // This circle stands in the plane y = 0, so the two share no plane and the answer is 0.
    const GeCircle tilted({1, 0, 0}, 1, {0, 1, 0});
    EXPECT_EQ(c.IntersectWithCircle(&tilted, out), 0);
}

struct CircleLineCase {
    GeLine line;
    bool segment_only;
    int result;
    int count;
};

TEST(GeCircle, IntersectWithLine)
{
    const GeCircle c({0, 0, 0}, 1, {0, 0, 1});
    // With segment_only set, the line from x = -5 to 0 keeps the hit at -1 and loses the one at 1,
    // beyond its end. A line passing 0.5e-8 above the circle still counts as touching and gives
    // two points.
    const CircleLineCase cases[] = {
        {{GePoint4(-5, 0, 0), GePoint4(5, 0, 0)}, false, 1, 2},
        {{GePoint4(-5, 0, 0), GePoint4(0, 0, 0)}, true, 1, 1},  // ends inside
        {{GePoint4(-5, 1 + 0.5e-8, 0), GePoint4(5, 1 + 0.5e-8, 0)}, false, 1, 2},
        {{GePoint4(-5, 2, 0), GePoint4(5, 2, 0)}, false, 0, 0},
        {{GePoint4(-5, 0, 1), GePoint4(5, 0, 1)}, false, 0, 0},  // off the plane
        {{GePoint4(1, 1, 0), GePoint4(1, 1, 0)}, false, 0, 0},   // zero length
    };
    for (const auto& k : cases) {
        GePointArray out;
        EXPECT_EQ(c.IntersectWithLine(&k.line, out, k.segment_only), k.result);
        EXPECT_EQ(out.GetSize(), k.count);
        // The near-touching case may give points slightly off the circle, so the tolerance is
        // wider than its 0.5e-8 gap.
        for (const GePoint4& p : out.Points())
            EXPECT_NEAR(p.AsVector().Length(), 1.0, 1e-8);
    }
    GePointArray out;
    EXPECT_EQ(c.IntersectWithLine(nullptr, out, false), 0);
}

TEST(GeCircle, RaysFromOutsideAndFromTheCentre)
{
    const GeCircle c({0, 0, 0}, 1, {0, 0, 1});
    GePointArray hits;
    EXPECT_EQ(c.IntersectLine({-5, 0.01, 0}, {1, 0, 0}, hits), 2);
    EXPECT_EQ(c.IntersectLine({0, 0, 0}, {0.3, 1, 0}, hits), 1);
    // Hits are added to the array: two from the outside ray and one from the centre, where a ray
    // looks one way only.
    EXPECT_EQ(hits.GetSize(), 3);
    for (const GePoint4& p : hits.Points())
        EXPECT_NEAR(p.AsVector().Length(), 1.0, 0.01);  // on the 7.5 degree chords
}

TEST(GeArc, RadialLineCrossing)
{
    const GeArc a({0, 0, 0}, 5, {0, 0, 1}, 0, ge::half_pi);
    const double s = std::sqrt(0.5);
    // Runs along 45 degrees from radius 4 to 6, so it crosses the arc of radius 5 at (5 * s, 5 *
    // s).
    const GeLine radial(GePoint4(4 * s, 4 * s, 0), GePoint4(6 * s, 6 * s, 0));
    GePointArray out;
    ASSERT_TRUE(a.GetRadialLineCrossing(&radial, out));
    EXPECT_NEAR(out[0].x, 5 * s, 1e-12);
    // This line is radial as well but lies at 225 degrees, outside the arc's 0 to 90. The slanted
    // one passes through the arc's radius without pointing at the centre.
    const GeLine outside(GePoint4(-4 * s, -4 * s, 0), GePoint4(-6 * s, -6 * s, 0));
    const GeLine slanted(GePoint4(4, 0.5, 0), GePoint4(6, 0.1, 0));
    EXPECT_FALSE(a.GetRadialLineCrossing(&outside, out));
    EXPECT_FALSE(a.GetRadialLineCrossing(&slanted, out));
    EXPECT_FALSE(a.GetRadialLineCrossing(nullptr, out));
    // The refused calls must leave the earlier crossing in the array and add nothing.
    EXPECT_EQ(out.GetSize(), 1);
}

TEST(GeCircle, EdgesAreMadeAndReadBack)
{
    GeCircle c({1, 2, 3}, 4, GeVector3(1, 1, 1).Normalized());
    ASSERT_TRUE(c.MakeAcisEdge(true, 0));
    const GeCircle back(c.GetAcisEdge());
    EXPECT_LT(near_dist(back.GetCentre(), c.GetCentre()), 1e-9);
    EXPECT_NEAR(back.GetRadius(), 4.0, 1e-9);
    GeVector3 n;
    back.GetNormal(n);
    EXPECT_TRUE(n.IsEqual(GeVector3(1, 1, 1).Normalized(), 1e-9));
    // A radius of 0 is how an arc shows that it could not be read from an edge.
    EXPECT_EQ(GeArc(c.GetAcisEdge()).GetRadius(), 0.0);  // a closed edge is no arc
    c.GetAcisEdge()->lose();
    GeCircle zero({0, 0, 0}, 0, {0, 0, 1});
    EXPECT_FALSE(zero.MakeAcisEdge(false, 0));
    // A failed build must leave no edge behind, or the caller would have something to delete.
    EXPECT_EQ(zero.GetAcisEdge(), nullptr);
}

struct ArcEdgeCase {
    GePoint4 centre;
    double radius;
    GeVector3 normal;
    double start;
    double end;
};

TEST(GeArc, EdgesAreMadeAndReadBackForEitherSense)
{
    // The second arc covers 5.4 radians, more than half a turn, about a downward normal. The third
    // ends below its start and so passes through pi, covering 2 * pi - 6, about 0.28.
    const ArcEdgeCase cases[] = {
        {{1, 2, 3}, 4, {0, 0, 1}, 0.3, 2.0},
        {{1, 2, 3}, 4, {0, 0, -1}, -2.5, 2.9},
        {{0, -1, 5}, 0.5, GeVector3(1, -2, 0.5).Normalized(), 3.0, -3.0},
    };
    for (const auto& k : cases) {
        GeArc arc(k.centre, k.radius, k.normal, k.start, k.end);
        ASSERT_TRUE(arc.MakeAcisEdge(false, 0));
        EDGE* edge = arc.GetAcisEdge();
        const GeArc back(edge);
        EXPECT_LT(near_dist(back.ComputeStartPoint(), arc.ComputeStartPoint()), 1e-9);
        EXPECT_LT(near_dist(back.ComputeEndPoint(), arc.ComputeEndPoint()), 1e-9);
        // The end points alone cannot tell an arc from the rest of its circle, which shares them;
        // the midpoint can.
        EXPECT_LT(near_dist(back.ComputeMidPoint(), arc.ComputeMidPoint()), 1e-9);
        EXPECT_NEAR(back.GetRadius(), k.radius, 1e-9);
        EXPECT_LT(near_dist(GePoint4(edge->start_pos()), arc.ComputeStartPoint()), 1e-9);
        // The same curve reversed reads back from its own start vertex.
        edge->set_sense(REVERSED);
        // Turning the sense changes which parameters the edge starts and ends at, so the range is
        // worked out again before the edge is read back.
        edge->recompute_param_range();
        const GeArc reversed(edge);
        EXPECT_LT(near_dist(reversed.ComputeStartPoint(), GePoint4(edge->start_pos())), 1e-9);
        EXPECT_LT(near_dist(reversed.ComputeEndPoint(), GePoint4(edge->end_pos())), 1e-9);
        edge->lose();
    }
}

TEST(GeArc, TinyArcsStayInTheirPlaneAndImpossibleOnesFail)
{
    // Three points the kernel takes for collinear: built about the centre.
    GeArc tiny({2, 3, 4}, 1000, {1, 0, 0}, 0.0, 2e-6);
    // Over 2e-6 radians at radius 1000 the arc is 0.002 long but rises only about 5e-10 above its
    // chord, far below the kernel's length tolerance of 1e-6.
    ASSERT_TRUE(tiny.MakeAcisEdge(false, 0));
    const EDGE* e = tiny.GetAcisEdge();
    // The normal is along x, so both ends must keep the centre's x of 2.
    EXPECT_NEAR(e->start_pos().x(), 2.0, 1e-12);
    EXPECT_NEAR(e->end_pos().x(), 2.0, 1e-12);
    EXPECT_LT(near_dist(GePoint4(e->end_pos()), tiny.ComputeEndPoint()), 1e-9);
    // The edge must still be a real arc and not a straight line, however flat it is.
    ASSERT_TRUE(is_ELLIPSE(e->geometry()));
    tiny.GetAcisEdge()->lose();
    // Too small for any arc: no straight stand-in, no edge, failure.
    GeArc impossible({0, 0, 0}, 5e-7, {0, 0, 1}, 0.0, 1.0);
    // A radius of 5e-7 is itself below the kernel's tolerance.
    EXPECT_FALSE(impossible.MakeAcisEdge(false, 0));
    EXPECT_EQ(impossible.GetAcisEdge(), nullptr);
    // A zero normal leaves the arc without a plane, so building it must fail too.
    GeArc flat({0, 0, 0}, 1, {0, 0, 0}, 0.0, 1.0);
    EXPECT_FALSE(flat.MakeAcisEdge(false, 0));
}

}  // namespace

namespace {

// Every chord tried, as the rule states it, without any shortcut.
GePointArray brute_force_chord_hits(const GeCurve& curve, const GePoint4& origin, const GeVector3& direction)
{
    const GePointArray pts = curve.Tessellate(ge::chord_step);
    GePointArray hits;
    for (int i = 0; i + 1 < pts.GetSize(); ++i)
        GeLine(pts[i], pts[i + 1]).IntersectLine(origin, direction, hits);
    // A ray through a corner hits both chords that meet there, so equal points are merged before
    // counting.
    return hits.RemoveDuplicates(ge::point_tol);
}

TEST(GeArc, ShortcutsNeverChangeTheChordCrossings)
{
    const GeArc arc({1, 2, 0}, 3, {0, 0, 1}, -0.4, 2.8);
    const GeCircle circle({1, 2, 0}, 3, {0, 0, 1});
    int rays = 0;
    // Offsets go slightly past the radius of 3 on both sides, so rays that miss, graze and cross
    // are all tried.
    for (double offset = -3.2; offset <= 3.2; offset += 0.0537)
        for (double angle = 0.0; angle < ge::two_pi; angle += 0.71) {
            const GeVector3 d(std::cos(angle), std::sin(angle), 0);
            const GeVector3 across(-d.y, d.x, 0);
            // Starts 6 back from the centre along the ray and then moves sideways by the offset,
            // so the origin is always outside the circle and the ray heads towards it.
            const GePoint4 origin = GePoint4(1, 2, 0).AddVector(d.Scaled(-6)).AddVector(across.Scaled(offset));
            for (const GeCurve* c : {static_cast<const GeCurve*>(&arc), static_cast<const GeCurve*>(&circle)}) {
                GePointArray fast;
                const int n = c->IntersectLine(origin, d, fast);
                GePointArray slow = brute_force_chord_hits(*c, origin, d);
                // The circle drops a single crossing of a ray from outside.
                if (c == &circle && slow.GetSize() == 1 && origin.DistanceTo(circle.GetCentre()) > 3)
                    slow.RemoveAll();
                ASSERT_EQ(n, fast.GetSize());
                ASSERT_EQ(n, slow.GetSize()) << offset << " " << angle;
                for (int i = 0; i < n; ++i) {
                    // Exact equality: a shortcut may skip chords that cannot be hit, but the
                    // remaining hits must have the same values in the same order.
                    EXPECT_EQ(fast[i].x, slow[i].x);
                    EXPECT_EQ(fast[i].y, slow[i].y);
                }
                ++rays;
            }
        }
    // The loops give about 120 offsets times 9 directions times 2 curves, some 2160 rays; the
    // check fails if a changed step leaves the sweep nearly empty.
    EXPECT_GT(rays, 1000);
    // Rays from inside the disc, and one leaving the plane (no shortcut).
    for (const GePoint4& o : {GePoint4(1, 2, 0), GePoint4(2.5, 3, 0), GePoint4(-1.9, 2, 0)})
        for (double angle = 0.05; angle < ge::two_pi; angle += 0.37) {
            const GeVector3 d(std::cos(angle), std::sin(angle), 0);
            GePointArray fast;
            arc.IntersectLine(o, d, fast);
            const GePointArray slow = brute_force_chord_hits(arc, o, d);
            ASSERT_EQ(fast.GetSize(), slow.GetSize()) << o.x << " " << angle;
            // The order matters here as well, because points are compared index by index.
            for (int i = 0; i < fast.GetSize(); ++i)
                EXPECT_EQ(fast[i].x, slow[i].x);
        }
    GePointArray tilted;
    // The ray runs along z from 1 below the plane and meets it at (1, 4.5), which is 2.5 from the
    // centre and so inside the rim. Both ways must agree on the number of hits.
    EXPECT_EQ(arc.IntersectLine({1, 4.5, -1}, {0, 0, 1}, tilted),
              brute_force_chord_hits(arc, {1, 4.5, -1}, {0, 0, 1}).GetSize());
}

}  // namespace

namespace {

TEST(GeArc, BoundingBoxOfTheTessellation)
{
    // The quarter runs from (3, 1) to (1, 3). Its ends are also its extreme points in x and y, so
    // the box of the tessellated points is exact here; the lower corner (1, 1) is the centre, not
    // a point on the arc.
    const GeArc a({1, 1, 3}, 2, {0, 0, 1}, 0, ge::half_pi);
    GePoint4 lo, hi;
    a.GetBoundingBox(lo, hi);
    EXPECT_NEAR(lo.x, 1.0, 1e-12);
    EXPECT_NEAR(lo.y, 1.0, 1e-12);
    EXPECT_NEAR(hi.x, 3.0, 1e-12);
    EXPECT_NEAR(hi.y, 3.0, 1e-12);
    EXPECT_NEAR(hi.z, 3.0, 1e-12);
}

}  // namespace
