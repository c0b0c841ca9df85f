// The Ge line: overlaps, crossings (never for skew lines), rays, point
// tests, transforms, clones and its kernel edge read back.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Checks GeLine as a bounded segment (overlaps, ray hits, end points), as an infinite line
// (crossings, IsPointOnLine) and as the holder of a kernel edge. The overlap and crossing tests
// run over tables of line pairs. Output arguments are often preset to odd values, which shows
// whether a failed call leaves them alone. A test that makes an edge with MakeAcisEdge() also has
// to lose it, and a clone shares the edge of its source.
struct OverlapCase {
    GeLine a;
    GeLine b;
    double tol;
    bool overlap;
};

TEST(GeLine, IsOverlappingTable)
{
    // In the case that uses this angle the second line is 2 long, so its far end lies 2 sin 0.05 =
    // 0.09996 off the first, just inside that case's tolerance of 0.1.
    const double t = 0.05;
    const OverlapCase cases[] = {
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(10, 0, 0), GePoint4(20, 0, 0)}, 1e-7, false},
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(5, 0, 0), GePoint4(15, 0, 0)}, 1e-7, true},
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(15, 0, 0), GePoint4(5, 0, 0)}, 1e-7, true},
        {{GePoint4(10, 0, 0), GePoint4(0, 0, 0)}, {GePoint4(5, 0, 0), GePoint4(15, 0, 0)}, 1e-7, true},
        {{GePoint4(5, 0, 0), GePoint4(15, 0, 0)}, {GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, 1e-7, true},
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(0, 1, 0), GePoint4(10, 1, 0)}, 1e-7, false},
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(0, 0, 0), GePoint4(0, 10, 0)}, 1e-7, false},
        // 0.05 rad apart, ends within 0.1 of the first line, shared extent.
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)},
         {GePoint4(4, 0, 0), GePoint4(4 + 2 * std::cos(t), 2 * std::sin(t), 0)},
         0.1,
         true},
        {{GePoint4(0, 0, 0), GePoint4(0, 0, 0)}, {GePoint4(0, 0, 0), GePoint4(1, 0, 0)}, 1e-7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsOverlapping(&c.b, c.tol), c.overlap)
            << c.b.GetStart().x << " " << c.b.GetEnd().x << " " << c.b.GetEnd().y;
    EXPECT_FALSE(cases[0].a.IsOverlapping(nullptr, 1e-7));
}

TEST(GeLine, GetOverlapGivesTheCommonPart)
{
    const GeLine a(GePoint4(0, 0, 0), GePoint4(10, 0, 0));
    const GeLine b(GePoint4(15, 0, 0), GePoint4(5, 0, 0));
    // Starts out holding a line, so the null pointer at the end shows that a failed GetOverlap()
    // clears it.
    std::unique_ptr<GeLine> out = std::make_unique<GeLine>();
    ASSERT_TRUE(a.GetOverlap(&b, out, 1e-7, 1));
    // The smaller and larger x are compared because the direction of the common part is left open:
    // b runs from 15 down to 5.
    EXPECT_NEAR(std::fmin(out->GetStart().x, out->GetEnd().x), 5.0, 1e-12);
    EXPECT_NEAR(std::fmax(out->GetStart().x, out->GetEnd().x), 10.0, 1e-12);
    EXPECT_NEAR(out->GetLength(), 5.0, 1e-12);
    const GeLine touching(GePoint4(10, 0, 0), GePoint4(20, 0, 0));
    EXPECT_FALSE(a.GetOverlap(&touching, out, 1e-7, 2));
    EXPECT_EQ(out, nullptr);
}

struct CrossingCase {
    GeLine a;
    GeLine b;
    bool crosses;
    GePoint4 at;
};

TEST(GeLine, GetIntersectionOfInfiniteLines)
{
    // Both lines count as endless: in the third case the first line spans only x = 1 to 2, yet the
    // crossing is at x = 7. The skew pair would cross in plan at (5, 0) but stays 1 apart in z,
    // and a line of zero length has no direction to cross with.
    const CrossingCase cases[] = {
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(0, 1, 0), GePoint4(10, 1, 0)}, false, {}},
        {{GePoint4(0, 0, 0), GePoint4(10, 10, 0)}, {GePoint4(0, 10, 0), GePoint4(10, 0, 0)}, true, {5, 5, 0}},
        {{GePoint4(1, 1, 3), GePoint4(2, 1, 3)}, {GePoint4(7, -4, 3), GePoint4(7, 9, 3)}, true, {7, 1, 3}},
        // Skew lines: one at z = 0 along x, one at z = 1 along y.
        {{GePoint4(0, 0, 0), GePoint4(10, 0, 0)}, {GePoint4(5, -5, 1), GePoint4(5, 5, 1)}, false, {}},
        // Lines in a slanted plane still meet exactly.
        {{GePoint4(0, 0, 0), GePoint4(1, 1, 1)}, {GePoint4(2, 0, 0), GePoint4(0, 2, 2)}, true, {1, 1, 1}},
        {{GePoint4(0, 0, 0), GePoint4(0, 0, 0)}, {GePoint4(0, 1, 0), GePoint4(1, 1, 0)}, false, {}},
    };
    for (const auto& c : cases) {
        // No crossing lies at -9, so finding it again after a false return proves the point was
        // not written.
        GePoint4 x(-9, -9, -9);
        EXPECT_EQ(c.a.GetIntersection(c.b, x), c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(x.x, c.at.x, 1e-12);
            EXPECT_NEAR(x.y, c.at.y, 1e-12);
            EXPECT_NEAR(x.z, c.at.z, 1e-12);
        } else {
            EXPECT_EQ(x.x, -9.0);
        }
    }
}

TEST(GeLine, RaysCountOnlyAheadOfTheirOrigin)
{
    const GeLine seg(GePoint4(0, 0, 0), GePoint4(10, 0, 0));
    // Each call returns its own number of hits and appends them here, so the second successful ray
    // is found at index 1.
    GePointArray hits;
    EXPECT_EQ(seg.IntersectLine({5, -3, 0}, {0, 1, 0}, hits), 1);
    EXPECT_NEAR(hits[0].x, 5.0, 1e-12);
    EXPECT_EQ(seg.IntersectLine({5, 0, 0}, {0, 1, 0}, hits), 0);    // origin on the segment
    EXPECT_EQ(seg.IntersectLine({5, -3, 0}, {0, -1, 0}, hits), 0);  // pointing away
    EXPECT_EQ(seg.IntersectLine({2, 0, 0}, {1, 0, 0}, hits), 1);    // along the segment
    // A ray along the segment counts once and reports the segment's midpoint, 5, not its origin at
    // 2 nor 6, the middle of the part ahead.
    EXPECT_NEAR(hits[1].x, 5.0, 1e-12);
    EXPECT_EQ(GeLine().IntersectLine({5, -3, 0}, {0, 1, 0}, hits), 0);
    EXPECT_EQ(hits.GetSize(), 2);
}

TEST(GeLine, PointTestsAndProjection)
{
    const GeLine seg(GePoint4(0, 0, 0), GePoint4(10, 0, 0));
    EXPECT_TRUE(seg.IsPointOnSegment({5, 0.001, 0}, 0.006));
    EXPECT_FALSE(seg.IsPointOnSegment({11, 0, 0}, 0.006));
    EXPECT_TRUE(seg.IsPointOnLine({11, 0, 0}, 0.006));
    // The weight of 4 is preset because ProjectPoint() replaces the coordinates of the foot but
    // leaves its w.
    GePoint4 foot(0, 0, 0, 4);
    EXPECT_NEAR(seg.ProjectPoint({3, 4, 0}, foot), 4.0, 1e-15);
    EXPECT_EQ(foot.x, 3.0);
    EXPECT_EQ(foot.w, 4.0);
    GePoint4 untouched(7, 7, 7);
    // A negative distance is the failure signal for a line without length; the foot is then not
    // written.
    EXPECT_LT(GeLine().ProjectPoint({3, 4, 0}, untouched), 0.0);
    EXPECT_EQ(untouched.x, 7.0);
    const GeLine back(GePoint4(10, 0, 0), GePoint4(0, 0, 0));
    const GeLine half(GePoint4(0, 0, 0), GePoint4(5, 0, 0));
    // End points match in either order.
    EXPECT_TRUE(seg.HasSameEndPoints(&back, 1e-7));
    EXPECT_FALSE(seg.HasSameEndPoints(&half, 1e-7));
    GePointArray starts, ends;
    // Starts and ends are read in pairs, so a start without its end makes no segment. Adding the
    // end gives 5 to 15, which shares 5 to 10 with the line.
    starts.Add({5, 0, 0});
    EXPECT_FALSE(seg.IsOverlappingAny(starts, ends, 1e-7));
    ends.Add({15, 0, 0});
    EXPECT_TRUE(seg.IsOverlappingAny(starts, ends, 1e-7));
}

TEST(GeLine, TransformFlattensTheEndsButNotTheSourcePoints)
{
    GeLine line(GePoint4(0, 0, 1), GePoint4(1, 0, 2));
    line.SetSourcePoints({0, 0, 1}, {1, 0, 2});
    GeMatrix4 up;
    up.SetTranslation({0, 0, 5});
    // With true as second argument the moved ends are put at z = 0, while the source points keep
    // their height: 1 + 5 = 6 and 2 + 5 = 7.
    line.Transform(up, true);
    GePoint4 s, e;
    ASSERT_TRUE(line.GetSourcePoints(s, e));
    EXPECT_EQ(line.GetStart().z, 0.0);
    EXPECT_EQ(line.GetEnd().z, 0.0);
    EXPECT_EQ(s.z, 6.0);
    EXPECT_EQ(e.z, 7.0);
}

TEST(GeLine, CloneKeepsAppearanceAndSharesTheEdge)
{
    GeLine line(GePoint4(0, 0, 0), GePoint4(3, 0, 0));
    line.SetColor({10, 20, 30});
    line.SetMark(4);
    line.SetTag(5);
    line.SetActive(false);
    line.m_id = 9;
    ASSERT_TRUE(line.MakeAcisEdge(false, 0));
    const auto copy = line.CloneCurve();
    EXPECT_EQ(copy->GetColor(), GeColor(10, 20, 30));
    EXPECT_EQ(copy->GetMark(), 4);
    EXPECT_EQ(copy->GetTag(), 5);
    EXPECT_FALSE(copy->IsActive());
    EXPECT_EQ(copy->m_id, -1);
    EXPECT_EQ(copy->GetAcisEdge(), line.GetAcisEdge());
    // Line and copy hold the same edge, so it is lost once, not once for each.
    line.GetAcisEdge()->lose();
}

TEST(GeLine, EdgesAreMadeAndReadBack)
{
    GeLine inactive(GePoint4(0, 0, 0), GePoint4(1, 0, 0));
    inactive.SetActive(false);
    EXPECT_FALSE(inactive.MakeAcisEdge(true, 0));
    EXPECT_EQ(inactive.GetAcisEdge(), nullptr);
    // No edge can be made from a line without length or with a NaN coordinate, and both are
    // refused by the return value.
    GeLine zero(GePoint4(1, 1, 1), GePoint4(1, 1, 1));
    EXPECT_FALSE(zero.MakeAcisEdge(false, 0));
    GeLine nan(GePoint4(std::nan(""), 0, 0), GePoint4(1, 1, 1));
    EXPECT_FALSE(nan.MakeAcisEdge(false, 0));

    GeLine line(GePoint4(1, 2, 3), GePoint4(-4, 5, 6.5));
    ASSERT_TRUE(line.MakeAcisEdge(true, 0));
    const GeLine back(line.GetAcisEdge());
    EXPECT_LT(back.GetStart().Subtract(line.GetStart()).Length(), 1e-9);
    EXPECT_LT(back.GetEnd().Subtract(line.GetEnd()).Length(), 1e-9);
    line.GetAcisEdge()->lose();
}

TEST(GeLine, EdgesOfATransformedBodyAreInModelCoordinates)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {1, 2, 3}, block).ok());
    // The shift is kept on the body, so the edge's own positions stay those of the unmoved block.
    // That is why the expected start below adds the vector by hand.
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(10, 20, 30))).ok());
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(block, edges).ok());
    ASSERT_GT(edges.count(), 0);
    auto* edge = static_cast<EDGE*>(edges[0]);
    const GeLine line(edge);
    GePoint4 s, e;
    ASSERT_TRUE(line.GetSourcePoints(s, e));
    const SPAposition ms = edge->start_pos() + SPAvector(10, 20, 30);
    EXPECT_NEAR(line.GetStart().x, ms.x(), 1e-12);
    EXPECT_NEAR(line.GetStart().y, ms.y(), 1e-12);
    EXPECT_NEAR(line.GetStart().z, ms.z(), 1e-12);
    // Reading an edge also fills the source points, with the same model coordinates as the ends.
    EXPECT_EQ(s.x, line.GetStart().x);
    EXPECT_EQ(e.z, line.GetEnd().z);
    // A null edge is accepted and gives a line of zero length.
    EXPECT_EQ(GeLine(nullptr).GetLength(), 0.0);
    api_del_entity(block);
}

}  // namespace
