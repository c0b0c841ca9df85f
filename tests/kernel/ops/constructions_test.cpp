// Edges, wires and covers: what they make, and refusals that make nothing.

#include "ops_test_support.h"

#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"

#include <functional>

namespace {

// Tests the curve that carries the edge, not the edge's ends. The parameter found is not used.
bool on_edge(const EDGE* e, const SPAposition& p)
{
    double t = 0;
    return e->geometry()->equation().test_point_tol(p, 1e-9, &t);
}

TEST(Edges, LineRunsFromStartToEnd)
{
    EDGE* e = nullptr;
    ASSERT_TRUE(api_mk_ed_line({1, 2, 3}, {4, 6, 3}, e).ok());
    EXPECT_TRUE(is_STRAIGHT(e->geometry()));
    // The step is (3, 4, 0), hence length 5.
    EXPECT_NEAR(e->length(), 5.0, 1e-12);
    EXPECT_TRUE(is_equal(e->start_pos(), {1, 2, 3}));
    EXPECT_TRUE(is_equal(e->end_pos(), {4, 6, 3}));
    EXPECT_TRUE(is_equal(e->mid_pos(), {2.5, 4, 3}));
    e->lose();
}

TEST(Edges, ArcsThroughThreePointsAndFullCircles)
{
    const SPAposition p1(5, 0, 0), p2(0, 5, 0), p3(-5, 0, 0);
    EDGE* arc = nullptr;
    // The middle point decides which half of the circle is taken: half of 10 pi is 5 pi, with p2
    // exactly midway.
    ASSERT_TRUE(api_curve_arc_3pt(p1, p2, p3, false, arc).ok());
    ASSERT_TRUE(is_ELLIPSE(arc->geometry()));
    EXPECT_NEAR(arc->length(), 5 * pi, 1e-9);
    EXPECT_TRUE(is_equal(arc->start_pos(), p1));
    EXPECT_TRUE(is_equal(arc->end_pos(), p3));
    EXPECT_TRUE(is_equal(arc->mid_pos(), p2, 1e-9));
    // The other way round passes below.
    EDGE* back = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt(p3, {0, -5, 0}, p1, false, back).ok());
    EXPECT_TRUE(is_equal(back->mid_pos(), {0, -5, 0}, 1e-9));
    EDGE* full = nullptr;
    // With the flag set, the three points only fix the circle. The edge closes on itself, so start
    // and end are one vertex.
    ASSERT_TRUE(api_curve_arc_3pt(p1, p2, p3, true, full).ok());
    EXPECT_NEAR(full->length(), 10 * pi, 1e-9);
    EXPECT_EQ(full->start(), full->end());
    EDGE* centred = nullptr;
    // The start point sets the radius, 3, while the end point gives only a direction: (0, 7, 0) is
    // pulled in to (0, 3, 0). A quarter turn then measures 3 * pi / 2 = 1.5 pi.
    ASSERT_TRUE(api_curve_arc_center_edge({0, 0, 0}, {3, 0, 0}, {0, 7, 0}, nullptr, centred).ok());
    EXPECT_NEAR(centred->length(), 1.5 * pi, 1e-9);
    EXPECT_TRUE(is_equal(centred->end_pos(), {0, 3, 0}, 1e-9));
    EDGE* xy = nullptr;
    // Angles run from the x direction about the centre (1, 1, 2): pi / 2 gives (1, 1 + 2, 2) and
    // pi gives (1 - 2, 1, 2).
    ASSERT_TRUE(api_curve_arc({1, 1, 2}, 2, pi / 2, pi, xy).ok());
    EXPECT_TRUE(is_equal(xy->start_pos(), {1, 3, 2}, 1e-12));
    EXPECT_TRUE(is_equal(xy->end_pos(), {-1, 1, 2}, 1e-12));
    for (EDGE* e : {arc, back, full, centred, xy})
        e->lose();
}

TEST(Edges, EllipsesAndSplines)
{
    EDGE* ell = nullptr;
    // The ratio scales the major axis, 4 * 0.5 = 2, so a quarter turn from (4, 0, 0) ends at (0,
    // 2, 0).
    ASSERT_TRUE(api_mk_ed_ellipse({0, 0, 0}, SPAunit_vector(0, 0, 1), {4, 0, 0}, 0.5, 0, pi / 2, ell).ok());
    EXPECT_TRUE(is_equal(ell->end_pos(), {0, 2, 0}, 1e-12));
    const SPAposition pts[] = {{0, 0, 0}, {3, 2, 0}, {6, 0, 1}, {9, -1, 0}};
    const SPAunit_vector t0(1, 0, 0), t1(1, 0, 0);
    EDGE* sp = nullptr;
    ASSERT_TRUE(api_curve_spline(4, pts, &t0, &t1, sp).ok());
    ASSERT_TRUE(is_INTCURVE(sp->geometry()));
    for (const SPAposition& p : pts)
        EXPECT_TRUE(on_edge(sp, p));
    // Only the direction at the start is checked against t0, since the size of the derivative
    // depends on the parametrisation.
    const SPAvector d0 = sp->eval_deriv(sp->start_param());
    EXPECT_NEAR(d0.y(), 0.0, 1e-9);
    EXPECT_GT(d0.x(), 0.0);
    // A B-spline given by its data.
    const bs3_curve bs = static_cast<INTCURVE*>(sp->geometry())->def().cur();
    EDGE* copy = nullptr;
    ASSERT_TRUE(api_mk_ed_bs3_curve(bs, copy).ok());
    // Equal length and an equal number of control points show that the B-spline data was taken as
    // given, not refitted.
    EXPECT_NEAR(copy->length(), sp->length(), 1e-12);
    EXPECT_EQ(bs3_curve_num_ctlpts(static_cast<INTCURVE*>(copy->geometry())->def().cur()), bs3_curve_num_ctlpts(bs));
    for (EDGE* e : {ell, sp, copy})
        e->lose();
}

TEST(Edges, BadInputFailsWithAMessageAndMakesNothing)
{
    const SPAposition p(1, 1, 1);
    const SPAposition same[] = {{0, 0, 0}, {0, 0, 0}};
    // Each entry holds one call with a single defect, wrapped so that the loop can run all of them
    // under the same checks. They capture p and same by reference and must not outlive this test.
    const std::pair<const char*, std::function<outcome(EDGE*&)>> cases[] = {
        {"zero-length line", [&](EDGE*& e) { return api_mk_ed_line(p, p, e); }},
        {"collinear arc",
         [&](EDGE*& e) {
             return api_curve_arc_3pt({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, e);
         }},
        {"repeated arc point",
         [&](EDGE*& e) {
             return api_curve_arc_3pt(p, p, {2, 0, 0}, true, e);
         }},
        {"zero radius", [&](EDGE*& e) { return api_curve_arc(p, 0.0, 0, 1, e); }},
        {"negative ratio",
         [&](EDGE*& e) {
             return api_mk_ed_ellipse(p, SPAunit_vector(0, 0, 1), {1, 0, 0}, -1, 0, 1, e);
         }},
        {"tilted major axis",
         [&](EDGE*& e) {
             return api_mk_ed_ellipse(p, SPAunit_vector(0, 0, 1), {1, 0, 1}, 1, 0, 1, e);
         }},
        {"one spline point", [&](EDGE*& e) { return api_curve_spline(1, same, nullptr, nullptr, e); }},
        {"repeated spline point", [&](EDGE*& e) { return api_curve_spline(2, same, nullptr, nullptr, e); }},
        {"no B-spline", [&](EDGE*& e) { return api_mk_ed_bs3_curve(nullptr, e); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EDGE* e = nullptr;
        int created = -1;
        // The bulletin board counts entities made while it is open. The count is read before it
        // closes, so even an entity created and dropped again during the failed call should be
        // noticed.
        api_bb_begin();
        const outcome r = call(e);
        created = bb_current_counts().created;
        api_bb_end(outcome());
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.message().empty());
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(created, 0);
    }
}

TEST(Wires, ClosedWireIsARingAndCoversToADisc)
{
    EDGE* e[2] = {};
    ASSERT_TRUE(api_curve_arc_3pt({5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, false, e[0]).ok());
    ASSERT_TRUE(api_mk_ed_line({-5, 0, 0}, {5, 0, 0}, e[1]).ok());
    BODY* w = nullptr;
    ASSERT_TRUE(api_make_ewire(2, e, w).ok());
    ASSERT_NE(w->wire(), nullptr);
    // Two steps lead back to the first coedge, so the two edges form a closed ring. Their four
    // ends have been joined into two shared vertices.
    EXPECT_EQ(w->wire()->coedge()->next()->next(), w->wire()->coedge());
    EXPECT_EQ(count_of(api_get_vertices, w), 2);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_cover_wires(w, nullptr, faces).ok());
    ASSERT_EQ(faces.iteration_count(), 1);
    // Covering turns the wire into the boundary of the face, so the body no longer has a wire.
    EXPECT_EQ(w->wire(), nullptr);
    double area = 0, acc = 0;
    ASSERT_TRUE(api_ent_area(w, 0, area, acc).ok());
    // Half a disc of radius 5: 25 pi / 2 = 12.5 pi.
    EXPECT_NEAR(area, 12.5 * pi, 1e-9);
    std::string fault;
    EXPECT_TRUE(check_body_links(w, fault)) << fault;
    ASSERT_TRUE(api_body_to_2d(w).ok());
    EXPECT_EQ(static_cast<FACE*>(faces[0])->sides(), DOUBLE_SIDED);
    w->lose();
}

TEST(Wires, OpenOrDisjointWiresAreRefused)
{
    EDGE* e[2] = {};
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {1, 0, 0}, e[0]).ok());
    ASSERT_TRUE(api_mk_ed_line({1, 0, 0}, {1, 1, 0}, e[1]).ok());
    BODY* open = nullptr;
    // An open chain is a valid wire, so this succeeds; it is covering that needs a closed one. The
    // refusal must say so and leave both the wire and the face list as they were.
    ASSERT_TRUE(api_make_ewire(2, e, open).ok());
    ENTITY_LIST faces;
    const outcome r = api_cover_wires(open, nullptr, faces);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("not closed"), std::string::npos);
    EXPECT_NE(open->wire(), nullptr);  // unchanged
    EXPECT_EQ(faces.iteration_count(), 0);
    EDGE* far[2] = {};
    ASSERT_TRUE(api_mk_ed_line({0, 0, 0}, {1, 0, 0}, far[0]).ok());
    ASSERT_TRUE(api_mk_ed_line({5, 0, 0}, {6, 0, 0}, far[1]).ok());
    BODY* none = nullptr;
    // The edges lie 4 apart and cannot form one wire. After the refusal they hang on no coedge, so
    // the test still owns them and loses them one by one, while the first pair goes with its body.
    EXPECT_FALSE(api_make_ewire(2, far, none).ok());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(far[0]->coedge(), nullptr);
    open->lose();
    far[0]->lose();
    far[1]->lose();
}

TEST(Solids, CylinderConeFrustumAndSphereTopology)
{
    struct solid_case {
        const char* name;
        std::function<BODY*()> make;
        int faces, edges, vertices;
    };
    // Closed side faces have no seam edge here. Each rim is one closed edge with a single vertex,
    // so a cylinder has 2 edges and 2 vertices. A cone run to its apex loses the upper cap with
    // its rim and gets no apex vertex. A sphere is one face with no boundary.
    const solid_case cases[] = {
        {"cylinder", [] { return cylinder_cone(5, 5, 5, 10); }, 3, 2, 2},
        {"cone to apex", [] { return cylinder_cone(5, 5, 0, 10); }, 2, 1, 1},
        {"frustum",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_make_frustum(4, 3, 2, 1, b).ok());
             return b;
         },
         3, 2, 2},
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere({0, 0, 0}, 1, b).ok());
             return b;
         },
         1, 0, 0},
    };
    for (const solid_case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* b = c.make();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(count_of(api_get_faces, b), c.faces);
        EXPECT_EQ(count_of(api_get_edges, b), c.edges);
        EXPECT_EQ(count_of(api_get_vertices, b), c.vertices);
        std::string fault;
        EXPECT_TRUE(check_body_links(b, fault)) << fault;
        b->lose();
    }
    BODY* b = nullptr;
    // A zero-length axis, a negative radius and a block without height are refused in turn. One
    // pointer serves all three calls, so it must still be null after the last.
    EXPECT_FALSE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 0}, 1, 1, 1, nullptr, b).ok());
    EXPECT_FALSE(api_solid_sphere({0, 0, 0}, -1, b).ok());
    EXPECT_FALSE(api_solid_block({0, 0, 0}, {1, 1, 0}, b).ok());
    EXPECT_EQ(b, nullptr);
}

}  // namespace
