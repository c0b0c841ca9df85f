// Point classification, nearest points, rays and curve intersections.

#include "ops_test_support.h"

#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/curve_entity.h"

#include <cmath>

namespace {

struct point_case {
    SPAposition p;
    point_containment expected;
};

// Stops at the first query that fails, but a wrong answer is only recorded. The fatal check leaves
// this helper alone, so the calling test goes on and still loses its body.
void expect_classification(BODY* b, const std::vector<point_case>& cases)
{
    for (const point_case& c : cases) {
        // Reset for each point, so an answer left from the previous one cannot pass.
        point_containment pc = point_unknown;
        const outcome r = api_point_in_body(c.p, b, pc);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(pc, c.expected) << c.p.x() << " " << c.p.y() << " " << c.p.z();
    }
}

TEST(PointInBody, Block)
{
    BODY* b = block();
    // Points 0.001 to either side of a face must be told apart, so the boundary band is thinner
    // than that. Corners and side faces count as boundary, like the top.
    expect_classification(b, {{{10, 5, 2.5}, point_inside},
                              {{0.001, 0.001, 0.001}, point_inside},
                              {{10, 5, 5}, point_boundary},
                              {{20, 10, 5}, point_boundary},
                              {{0, 5, 2}, point_boundary},
                              {{10, 5, 5.001}, point_outside},
                              {{-1, 5, 2.5}, point_outside},
                              {{30, 30, 30}, point_outside}});
    b->lose();
}

TEST(PointInBody, CurvedSolids)
{
    BODY* c = cylinder_cone(5, 5, 5, 10);
    // (3.6, 3.6) is the telling point: both coordinates are below 5, but its distance from the
    // axis is sqrt(25.92), about 5.09. A box test would call it inside.
    expect_classification(c, {{{0, 0, 5}, point_inside},
                              {{4.9, 0, 5}, point_inside},
                              {{5, 0, 5}, point_boundary},
                              {{0, 0, 10}, point_boundary},
                              {{3.6, 3.6, 5}, point_outside},
                              {{0, 0, 10.01}, point_outside}});
    c->lose();
    BODY* s = nullptr;
    ASSERT_TRUE(api_solid_sphere({0, 0, 0}, 2, s).ok());
    // (1.5, 1.5, 0) lies about 2.12 from the centre, just outside radius 2 though within the
    // sphere's box.
    expect_classification(
        s, {{{0.5, 0.5, 0.5}, point_inside}, {{0, 2, 0}, point_boundary}, {{1.5, 1.5, 0}, point_outside}});
    s->lose();
}

TEST(PointInBody, NonConvexPolyhedron)
{
    // An L-shaped prism: the notch is outside.
    const std::vector<SPAposition> c = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0},
                                        {0, 0, 1}, {4, 0, 1}, {4, 1, 1}, {1, 1, 1}, {1, 4, 1}, {0, 4, 1}};
    // Each list walks one face so that its normal points outward. The corners 0 to 5 run
    // anticlockwise seen from above, so the bottom takes them in reverse and the top, 6 to 11, in
    // order. The point (2, 2, 0.5) is in the notch, within the 4 by 4 outline box but outside the
    // solid.
    const std::vector<std::vector<int>> f = {{0, 5, 4, 3, 2, 1}, {6, 7, 8, 9, 10, 11}, {0, 1, 7, 6},   {1, 2, 8, 7},
                                             {2, 3, 9, 8},       {3, 4, 10, 9},        {4, 5, 11, 10}, {5, 0, 6, 11}};
    BODY* b = nullptr;
    ASSERT_TRUE(api_make_polyhedron(c, f, b).ok());
    expect_classification(b,
                          {{{0.5, 3, 0.5}, point_inside}, {{3, 0.5, 0.5}, point_inside}, {{2, 2, 0.5}, point_outside}});
    b->lose();
}

TEST(PointInFace, PlanarAndCylindrical)
{
    BODY* b = block();
    FACE* bottom = faces_of(b)[0];
    point_face_containment pc = point_unknown_face;
    ASSERT_TRUE(api_point_in_face({10, 5, 0}, bottom, SPAtransf(), pc).ok());
    EXPECT_EQ(pc, point_inside_face);
    ASSERT_TRUE(api_point_in_face({20, 5, 0}, bottom, SPAtransf(), pc).ok());
    EXPECT_EQ(pc, point_boundary_face);
    ASSERT_TRUE(api_point_in_face({25, 5, 0}, bottom, SPAtransf(), pc).ok());
    EXPECT_EQ(pc, point_outside_face);
    // The face moved with its body: the test point is in model space.
    ASSERT_TRUE(api_point_in_face({110, 5, 0}, bottom, translate_transf(SPAvector(100, 0, 0)), pc).ok());
    // Taking the shift of 100 off x = 110 gives 10, the middle of the face.
    EXPECT_EQ(pc, point_inside_face);
    b->lose();
    BODY* c = cylinder_cone(5, 5, 5, 10);
    FACE* side = faces_of(c)[0];
    ASSERT_TRUE(api_point_in_face({0, 5, 4}, side, SPAtransf(), pc).ok());
    EXPECT_EQ(pc, point_inside_face);
    // The point is still on the endless cylinder of radius 5, but above the height of 10. Only the
    // face's boundary rules it out.
    ASSERT_TRUE(api_point_in_face({0, 5, 12}, side, SPAtransf(), pc).ok());
    EXPECT_EQ(pc, point_outside_face);
    c->lose();
}

TEST(ClosestPoint, OnPlaneAndCylinder)
{
    BODY* b = block();
    SPAposition q;
    // The point is 3 below the plane z = 0, and its foot falls within the face. The later point at
    // x = 25 has its foot 5 past the edge x = 20, so its distance combines 5 and 3 to sqrt(34).
    EXPECT_NEAR(find_cls_ptto_face({5, 5, -3}, faces_of(b)[0], q), 3.0, 1e-9);
    EXPECT_TRUE(is_equal(q, SPAposition(5, 5, 0)));
    // Beyond the face's edge the nearest point is on the edge.
    EXPECT_NEAR(find_cls_ptto_face({25, 5, -3}, faces_of(b)[0], q), std::hypot(5.0, 3.0), 1e-9);
    b->lose();
    BODY* c = cylinder_cone(5, 5, 5, 10);
    // 9 - 5 = 4 along the radius, at unchanged height.
    EXPECT_NEAR(find_cls_ptto_face({9, 0, 3}, faces_of(c)[0], q), 4.0, 1e-7);
    EXPECT_TRUE(is_equal(q, SPAposition(5, 0, 3), 1e-7));
    c->lose();
}

TEST(RayTest, HitsFacesInOrder)
{
    BODY* b = block();
    ENTITY_LIST targets, hit;
    targets.add(b);
    std::vector<double> t;
    // A limit of 0 asks for all hits, while the 1 in the later call keeps just the nearest.
    // Distances count from the ray's start at x = -5: it enters at x = 0 after 5 and leaves at x =
    // 20 after 25. Entry i of the hit list belongs to t[i].
    ASSERT_TRUE(api_ray_test_ents({-5, 5, 2.5}, SPAunit_vector(1, 0, 0), 0.001, 0, targets, hit, t).ok());
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], 5.0, 1e-7);
    EXPECT_NEAR(t[1], 25.0, 1e-7);
    const std::vector<FACE*> f = faces_of(b);
    EXPECT_EQ(hit[0], f[5]);  // the x = 0 side
    EXPECT_EQ(hit[1], f[3]);  // the x = 20 side
    // Emptied so that the size checked below comes from the second call alone.
    t.clear();
    ENTITY_LIST first;
    ASSERT_TRUE(api_ray_test_ents({-5, 5, 2.5}, SPAunit_vector(1, 0, 0), 0.001, 1, targets, first, t).ok());
    EXPECT_EQ(t.size(), 1u);
    b->lose();
}

// One row describes both edges. A line row leaves r at 0, and a circle row leaves b1 at its
// default, as neither is read for that kind.
struct intersect_case {
    const char* name;
    SPAposition a0, a1;  // first edge: a line
    int kind;            // 0: second is a line b0-b1, 1: circle about b0 of radius r
    SPAposition b0, b1;
    double r;
    bool bounded;
    int expected;
};

TEST(IntersectCurves, LinesAndCircles)
{
    // Rows come in pairs that differ in bounded. The lines through (1, 1) and (1, 9) would meet at
    // (5, 5), past both ends, so they count 0 bounded and 1 extended. The line from -1 to 1 lies
    // within the circle of radius 5 and reaches it at x = -5 and 5 only when extended. The skew
    // lines pass 1 apart in z and never meet.
    const intersect_case cases[] = {
        {"crossing lines", {0, 0, 0}, {10, 10, 0}, 0, {0, 10, 0}, {10, 0, 0}, 0, true, 1},
        {"lines meeting beyond their ends", {0, 0, 0}, {1, 1, 0}, 0, {0, 10, 0}, {1, 9, 0}, 0, true, 0},
        {"same lines extended", {0, 0, 0}, {1, 1, 0}, 0, {0, 10, 0}, {1, 9, 0}, 0, false, 1},
        {"skew lines", {0, 0, 0}, {10, 0, 0}, 0, {5, -5, 1}, {5, 5, 1}, 0, false, 0},
        {"line through circle", {-10, 0, 0}, {10, 0, 0}, 1, {0, 0, 0}, {}, 5, true, 2},
        {"short line in circle", {-1, 0, 0}, {1, 0, 0}, 1, {0, 0, 0}, {}, 5, true, 0},
        {"short line, extended", {-1, 0, 0}, {1, 0, 0}, 1, {0, 0, 0}, {}, 5, false, 2},
    };
    for (const intersect_case& c : cases) {
        SCOPED_TRACE(c.name);
        EDGE* e1 = nullptr;
        EDGE* e2 = nullptr;
        ASSERT_TRUE(api_mk_ed_line(c.a0, c.a1, e1).ok());
        // For circles, equal start and end angles of 0 ask for the full turn; the two hits
        // expected at x = -5 and 5 depend on that.
        if (c.kind == 0)
            ASSERT_TRUE(api_mk_ed_line(c.b0, c.b1, e2).ok());
        else
            ASSERT_TRUE(api_curve_arc(c.b0, c.r, 0, 0, e2).ok());
        std::vector<SPAposition> pts;
        ASSERT_TRUE(api_intersect_curves(e1, e2, c.bounded, pts).ok());
        EXPECT_EQ(static_cast<int>(pts.size()), c.expected);
        // Points are tested against the underlying curves, not the edges' extents, since unbounded
        // hits may lie beyond the ends.
        for (const SPAposition& p : pts) {
            EXPECT_TRUE(e1->geometry()->equation().test_point_tol(p, 1e-6));
            EXPECT_TRUE(e2->geometry()->equation().test_point_tol(p, 1e-6));
        }
        e1->lose();
        e2->lose();
    }
}

}  // namespace
