/*
 * Runs the edits of a sketch profile, which is kept as a one-face planar sheet: an edge turned
 * from line to arc or back, a vertex put into an edge, a vertex taken out. Small helpers build
 * such sheets and find their edges and vertices by position, and a test then calls one edit and
 * checks the new curves, the ring of coedges and the saved text. For undo the order matters: the
 * delta state is recorded first, then the edit runs, then its own event is recorded from the
 * pieces the edit handed out. The later fixture adds flange bends that refer to profile vertices,
 * to follow how those references move.
 */
#include "model/history/event_recorders.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/part/smpart.h"
#include "model/history/history_manager.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/attribute_removal.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/modeling/booleans.h"
#include "model/operations/sketch_topology_edits.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/messages.h"
#include "../objects/objects_test_support.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

SPAposition at_xy(double x, double y) { return SPAposition(x, y, 0.0); }

// A one-face sheet covering the closed chain of edges; every edge and
// vertex maps to itself, as a sketch's profile does.
BODY* profile_sheet(std::vector<EDGE*> edges)
{
    // The edges must come in chain order, each starting where the one before ends. The wire body
    // made from them is covered in place, so the same pointer becomes the sheet that is returned.
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    EXPECT_TRUE(api_run([&] {
                    // New attributes change the model, so they are made inside api_run. The
                    // pointers are not kept: a map belongs to the entity given as its first
                    // argument and is found again through it, as find_edgemap does in the tests
                    // below.
                    ENTITY_LIST all_edges, all_vertices;
                    get_edges(body, all_edges);
                    get_vertices(body, all_vertices);
                    for (ENTITY* e : all_edges)
                        new edgemap(e, static_cast<EDGE*>(e), 0, 0);
                    for (ENTITY* v : all_vertices)
                        new vertexmap(v, static_cast<VERTEX*>(v), 0, 0);
                }).ok());
    return body;
}

BODY* polygon_sheet(const std::vector<SPAposition>& corners)
{
    // Sized up front because each line is written into its own slot. The modulo closes the
    // polygon: with four corners the last side runs from corner 3 to corner 0.
    std::vector<EDGE*> sides(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], sides[i]).ok());
    return profile_sheet(sides);
}

// Finds an edge by its two end points in either order, so a caller need not know which way it
// runs. If a line and an arc share both ends, the one listed first is returned. A miss records a
// failure but does not stop the test, and the caller gets null.
EDGE* edge_between(BODY* body, const SPAposition& a, const SPAposition& b)
{
    ENTITY_LIST edges;
    get_edges(body, edges);
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos(), t = edge->end_pos();
        if ((is_equal(s, a) && is_equal(t, b)) || (is_equal(s, b) && is_equal(t, a)))
            return edge;
    }
    ADD_FAILURE() << "no such edge";
    return nullptr;
}

// Compares positions with the kernel's tolerance and returns the first match. As with
// edge_between, a miss records a failure and hands null to the caller.
VERTEX* vertex_at(BODY* body, const SPAposition& p)
{
    ENTITY_LIST vertices;
    get_vertices(body, vertices);
    for (ENTITY* v : vertices)
        if (is_equal(static_cast<VERTEX*>(v)->position(), p))
            return static_cast<VERTEX*>(v);
    ADD_FAILURE() << "no such vertex";
    return nullptr;
}

// The first loop of the first face; the body must have a face. On a sheet with a hole the further
// loops are reached through next().
LOOP* only_loop(BODY* body)
{
    ENTITY_LIST faces;
    get_faces(body, faces);
    return static_cast<FACE*>(faces[0])->loop();
}

// The loop's coedges from its start, following next: a ring that closes.
std::vector<COEDGE*> ring(const LOOP* loop)
{
    // The walk tests its end after each step, because the first coedge is the start itself. The
    // limit of 64 ends a walk whose next pointers circle without coming back to the start; c then
    // differs from the start and the expectation reports it, as it does when next is null.
    std::vector<COEDGE*> order;
    COEDGE* c = loop->start();
    do {
        order.push_back(c);
        c = c->next();
    } while (c != nullptr && c != loop->start() && order.size() < 64);
    EXPECT_EQ(c, loop->start()) << "the loop does not close";
    return order;
}

// Each coedge ends where the next one starts.
void expect_connected(const LOOP* loop)
{
    // The links must agree in both directions. The ends are compared as vertex pointers, not
    // positions, so two separate vertices at one point count as a break.
    for (COEDGE* c : ring(loop)) {
        EXPECT_EQ(c->next()->previous(), c);
        EXPECT_EQ(c->end(), c->next()->start());
    }
}

void expect_sheet_point(const SPAposition& got, const SPAposition& want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-9);
    EXPECT_NEAR(got.y(), want.y(), 1e-9);
    EXPECT_NEAR(got.z(), want.z(), 1e-9);
}

// Gives every test a part manager of its own that is the active root while the test runs, and a
// recorder for messages.
class SketchTopologyEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp. Then active is still empty and body
        // null, and both steps do nothing.
        active.reset();
        if (body != nullptr)
            api_del_entity(body);
    }

    // Tests that undo record a delta state before they use this pointer; the bad-input test
    // records nothing and therefore allows for null.
    history_manager* history() { return root->get_HistoryManager(); }

    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
    // The sheet under test, deleted by TearDown. Tests that build one sheet per case keep it in a
    // local variable and delete it themselves, so it must not be stored here as well.
    BODY* body = nullptr;
};

TEST_F(SketchTopologyEditsTest, ALineBecomesAHalfCircleAboutItsMiddleAndBack)
{
    // The lower side has a chord of 10, so its half circle has radius 5 about (5, 0) and length 5
    // pi, about 15.71.
    body = polygon_sheet({at_xy(0, 0), at_xy(10, 0), at_xy(10, 4), at_xy(0, 4)});
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    EDGE* arc = nullptr;
    COEDGE* arc_coedge = nullptr;
    ASSERT_TRUE(
        convert_sketch_edge(edge_between(body, at_xy(0, 0), at_xy(10, 0)), old_edge, old_coedge, arc, arc_coedge));
    ASSERT_TRUE(is_ELLIPSE(arc->geometry()));
    const auto* circle = static_cast<const ELLIPSE*>(arc->geometry());
    expect_sheet_point(circle->centre(), at_xy(5, 0));
    // The % operator is the dot product, so the root of the axis with itself is its length, the
    // radius of the circle.
    EXPECT_NEAR(std::sqrt(circle->major_axis() % circle->major_axis()), 5.0, 1e-12);
    EXPECT_EQ(sketch_edge_curve_kind(arc), "ARC");
    // Only the distance from the centre is checked, so the arc may bulge to either side of the
    // chord.
    EXPECT_NEAR(distance_to_point(arc->mid_pos(), at_xy(5, 0)), 5.0, 1e-9);
    EXPECT_NEAR(arc->length(), 5.0 * std::numbers::pi, 1e-9);
    // The same vertex objects must be reused, not copies at the same place; the neighbouring edges
    // hold on to them, and the loop would come apart otherwise.
    EXPECT_EQ(old_edge->start(), arc->start());
    EXPECT_EQ(old_edge->end(), arc->end());
    // The edge map went with the edge and names it now.
    const edgemap* map = find_edgemap(arc);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->get_Edge1D(), arc);
    expect_connected(only_loop(body));

    EDGE* line = nullptr;
    COEDGE* line_coedge = nullptr;
    // The arc goes in as the edge to convert and comes back as old_edge, overwriting the line
    // handed out by the first call.
    ASSERT_TRUE(convert_sketch_edge(arc, old_edge, old_coedge, line, line_coedge));
    EXPECT_EQ(old_edge, arc);
    ASSERT_TRUE(is_STRAIGHT(line->geometry()));
    EXPECT_EQ(sketch_edge_curve_kind(line), "LINE");
    // The way back gives the chord of length 10, not a line as long as the arc.
    EXPECT_NEAR(line->length(), 10.0, 1e-12);
    expect_sheet_point(line->mid_pos(), at_xy(5, 0));
    EXPECT_EQ(ring(only_loop(body)).size(), 4u);
    expect_connected(only_loop(body));
}

TEST_F(SketchTopologyEditsTest, InsertingAVertexStandsItOffTheChordMiddle)
{
    body = polygon_sheet({at_xy(0, 0), at_xy(8, 0), at_xy(8, 6), at_xy(0, 6)});
    EDGE* edge = edge_between(body, at_xy(0, 0), at_xy(8, 0));
    LOOP* loop = only_loop(body);
    // The edit on the loop's start coedge moves the start to a new coedge.
    ASSERT_TRUE(api_run([&] { loop->set_start(edge->coedge()); }).ok());
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    VERTEX* vertex = nullptr;
    EDGE* first = nullptr;
    EDGE* second = nullptr;
    COEDGE* first_coedge = nullptr;
    COEDGE* second_coedge = nullptr;
    ASSERT_TRUE(insert_sketch_vertex(edge, old_edge, old_coedge, vertex, first, first_coedge, second, second_coedge));
    EXPECT_EQ(old_edge, edge);
    // The chord from (0, 0) to (8, 0) has its middle at (4, 0), and the vertex stands 1 away from
    // it, outside the rectangle. Both new edges therefore measure sqrt(16 + 1), about 4.12.
    expect_sheet_point(vertex->position(), SPAposition(4, -1, 0));
    EXPECT_TRUE(is_STRAIGHT(first->geometry()));
    EXPECT_TRUE(is_STRAIGHT(second->geometry()));
    // The halves keep the direction of the old edge: the first runs into the new vertex and the
    // second leaves it.
    EXPECT_EQ(first->end(), vertex);
    EXPECT_EQ(second->start(), vertex);
    EXPECT_NEAR(first->length(), std::sqrt(17.0), 1e-12);
    EXPECT_NEAR(second->length(), std::sqrt(17.0), 1e-12);
    EXPECT_NE(find_vertexmap(vertex), nullptr);
    EXPECT_EQ(old_edge->attrib(), nullptr) << "the old edge keeps no attribute";
    // The loop must not go on starting at a coedge that has left the ring. Which of the two new
    // ones takes over is left open.
    EXPECT_TRUE(loop->start() == first_coedge || loop->start() == second_coedge);
    // Four sides, less the one replaced, plus its two halves.
    EXPECT_EQ(ring(loop).size(), 5u);
    expect_connected(loop);
}

TEST_F(SketchTopologyEditsTest, InsertingIntoAnArcLeavesTwoStraightEdges)
{
    // A half disc of just two edges: the line runs from (-5, 0) to (5, 0) and the arc returns over
    // (0, 5).
    EDGE* line = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_line(at_xy(-5, 0), at_xy(5, 0), line).ok());
    ASSERT_TRUE(api_curve_arc_3pt(at_xy(5, 0), at_xy(0, 5), at_xy(-5, 0), false, arc).ok());
    body = profile_sheet({line, arc});
    EDGE* old_edge = nullptr;
    COEDGE* old_coedge = nullptr;
    VERTEX* vertex = nullptr;
    EDGE* first = nullptr;
    EDGE* second = nullptr;
    COEDGE* first_coedge = nullptr;
    COEDGE* second_coedge = nullptr;
    // The curve of the arc is given up and both halves come out straight. Where the vertex lands
    // is not checked here.
    ASSERT_TRUE(insert_sketch_vertex(arc, old_edge, old_coedge, vertex, first, first_coedge, second, second_coedge));
    EXPECT_TRUE(is_STRAIGHT(first->geometry()));
    EXPECT_TRUE(is_STRAIGHT(second->geometry()));
    expect_connected(only_loop(body));
}

TEST_F(SketchTopologyEditsTest, RemovingAVertexJoinsItsNeighboursStraight)
{
    body = polygon_sheet({at_xy(0, 0), at_xy(8, 0), at_xy(8, 6), at_xy(0, 6)});
    VERTEX* removed = nullptr;
    EDGE* old1 = nullptr;
    EDGE* old2 = nullptr;
    COEDGE* old_coedge1 = nullptr;
    COEDGE* old_coedge2 = nullptr;
    EDGE* joined = nullptr;
    COEDGE* joined_coedge = nullptr;
    VERTEX* corner = vertex_at(body, at_xy(8, 6));
    // Taking out (8, 6) drops the sides to (8, 0) and (0, 6). The joined edge spans these two
    // points: length sqrt(64 + 36) = 10, middle (4, 3).
    ASSERT_TRUE(remove_sketch_vertex(corner, removed, old1, old_coedge1, old2, old_coedge2, joined, joined_coedge));
    EXPECT_EQ(removed, corner);
    ASSERT_TRUE(is_STRAIGHT(joined->geometry()));
    EXPECT_NEAR(joined->length(), 10.0, 1e-12);
    expect_sheet_point(joined->mid_pos(), at_xy(4, 3));
    // Four sides, less the two that met at the vertex, plus the joined one.
    EXPECT_EQ(ring(only_loop(body)).size(), 3u);
    expect_connected(only_loop(body));
    // Reads the vertex after its removal, which relies on the edit detaching it without destroying
    // it; the event recorder needs it too. The map that profile_sheet put on it must be gone.
    EXPECT_EQ(corner->attrib(), nullptr);
}

// The edit and its event, recorded as the sketch records them, undo to the
// profile as it was, byte for byte in its saved text.
TEST_F(SketchTopologyEditsTest, EachEditWithItsEventUndoesToTheSameSavedText)
{
    // Each case looks up its own edge or vertex in the body it is given, because every pass of the
    // loop builds a fresh sheet.
    struct Case {
        const char* name;
        std::function<bool(BODY*)> edit;
    };
    const Case cases[] = {
        {"convert",
         [](BODY* b) {
             EDGE *oe = nullptr, *ne = nullptr;
             COEDGE *oc = nullptr, *nc = nullptr;
             if (!convert_sketch_edge(edge_between(b, at_xy(0, 0), at_xy(8, 0)), oe, oc, ne, nc))
                 return false;
             // Recorded only once the edit has succeeded, since the event takes both the old
             // pieces and the new ones, and a refused edit hands out none.
             record_replace_edge_event(b, oe, oc, ne, nc);
             return true;
         }},
        {"insert",
         [](BODY* b) {
             EDGE *oe = nullptr, *e1 = nullptr, *e2 = nullptr;
             COEDGE *oc = nullptr, *c1 = nullptr, *c2 = nullptr;
             VERTEX* v = nullptr;
             if (!insert_sketch_vertex(edge_between(b, at_xy(8, 0), at_xy(8, 6)), oe, oc, v, e1, c1, e2, c2))
                 return false;
             record_insert_vertex_event(b, oe, oc, v, e1, c1, e2, c2);
             return true;
         }},
        {"remove",
         [](BODY* b) {
             VERTEX* v = nullptr;
             EDGE *e1 = nullptr, *e2 = nullptr, *ne = nullptr;
             COEDGE *c1 = nullptr, *c2 = nullptr, *nc = nullptr;
             if (!remove_sketch_vertex(vertex_at(b, at_xy(8, 6)), v, e1, c1, e2, c2, ne, nc))
                 return false;
             record_remove_vertex_event(b, v, e1, c1, e2, c2, ne, nc);
             return true;
         }},
    };
    for (const Case& c : cases) {
        BODY* sheet = polygon_sheet({at_xy(0, 0), at_xy(8, 0), at_xy(8, 6), at_xy(0, 6)});
        const std::string before = model_test::save_text_undated(sheet);
        // Comes before the edit, so that one undo_last_group brings the sheet back to the text
        // saved just above.
        record_delta_state_event();
        ASSERT_TRUE(c.edit(sheet)) << c.name;
        // Without a visible change the comparison after the undo would pass even if undo did
        // nothing.
        EXPECT_NE(model_test::save_text_undated(sheet), before) << c.name;
        ASSERT_TRUE(history()->undo_last_group()) << c.name;
        EXPECT_EQ(model_test::save_text_undated(sheet), before) << c.name;
        // Equal text is not taken as enough: the coedge links in memory are walked as well.
        expect_connected(only_loop(sheet));
        api_del_entity(sheet);
    }
}

TEST_F(SketchTopologyEditsTest, EllipticalAndSplineEdgesAreNotConverted)
{
    EDGE* line = nullptr;
    EDGE* half_ellipse = nullptr;
    ASSERT_TRUE(api_curve_line(at_xy(-5, 0), at_xy(5, 0), line).ok());
    // Centre (0, 0), long half axis 5 along x and ratio 0.5: from angle 0 to pi the edge runs from
    // (5, 0) over (0, 2.5) to (-5, 0). The spline below has the same ends, so a line from (-5, 0)
    // to (5, 0) closes either of them.
    ASSERT_TRUE(api_mk_ed_ellipse(at_xy(0, 0), SPAunit_vector(0, 0, 1), SPAvector(5, 0, 0), 0.5, 0.0, std::numbers::pi,
                                  half_ellipse)
                    .ok());
    EDGE* spline = nullptr;
    const SPAposition through[] = {at_xy(5, 0), at_xy(3, 4), at_xy(-2, 3), at_xy(-5, 0)};
    ASSERT_TRUE(api_curve_spline(4, through, nullptr, nullptr, spline).ok());
    // The first line becomes part of the first sheet and is deleted with it, so the second sheet
    // needs a line of its own.
    EDGE* line2 = nullptr;
    ASSERT_TRUE(api_curve_line(at_xy(-5, 0), at_xy(5, 0), line2).ok());

    for (auto [curved, straight, kind] :
         {std::tuple{half_ellipse, line, "ELLIPTICAL_ARC"}, std::tuple{spline, line2, "SPLINE_CURVE"}}) {
        BODY* sheet = profile_sheet({straight, curved});
        EXPECT_EQ(sketch_edge_curve_kind(curved), kind);
        const std::string before = model_test::save_text_undated(sheet);
        EDGE *oe = nullptr, *ne = nullptr;
        COEDGE *oc = nullptr, *nc = nullptr;
        // The curve kind is recognised, yet the edit is refused: no new edge is handed out and the
        // saved text stays the same.
        EXPECT_FALSE(convert_sketch_edge(curved, oe, oc, ne, nc)) << kind;
        EXPECT_EQ(ne, nullptr);
        EXPECT_EQ(model_test::save_text_undated(sheet), before) << kind;
        api_del_entity(sheet);
    }
}

TEST_F(SketchTopologyEditsTest, BadInputIsRefusedWithNothingChanged)
{
    // These pointers start as null and are shared by the refused calls below. The checks at the
    // end of the test thus show that none of those calls left a result behind.
    EDGE *oe = nullptr, *ne = nullptr, *e1 = nullptr, *e2 = nullptr;
    COEDGE *oc = nullptr, *nc = nullptr, *c1 = nullptr, *c2 = nullptr;
    VERTEX* v = nullptr;
    EXPECT_FALSE(convert_sketch_edge(nullptr, oe, oc, ne, nc));
    EXPECT_FALSE(insert_sketch_vertex(nullptr, oe, oc, v, e1, c1, e2, c2));
    EXPECT_FALSE(remove_sketch_vertex(nullptr, v, e1, c1, e2, c2, ne, nc));

    // A solid has six faces.
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(4, 4, 4), block).ok());
    ENTITY_LIST block_edges;
    get_edges(block, block_edges);
    auto* block_edge = static_cast<EDGE*>(block_edges[0]);
    const std::string block_before = model_test::save_text_undated(block);
    EXPECT_FALSE(convert_sketch_edge(block_edge, oe, oc, ne, nc));
    EXPECT_FALSE(insert_sketch_vertex(block_edge, oe, oc, v, e1, c1, e2, c2));
    EXPECT_FALSE(remove_sketch_vertex(block_edge->start(), v, e1, c1, e2, c2, ne, nc));
    EXPECT_EQ(model_test::save_text_undated(block), block_before);
    api_del_entity(block);

    // One face, but on a cylinder.
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 5), 2, 2, 2, nullptr, cylinder).ok());
    ENTITY_LIST cylinder_faces;
    get_faces(cylinder, cylinder_faces);
    BODY* wall = nullptr;
    // The side wall is the one face of the cylinder that is not a plane. It is taken out as a body
    // of its own, which passes a test for a single face but not one for a flat face. The wall and
    // the rest are separate bodies afterwards, so both are deleted.
    for (ENTITY* f : cylinder_faces) {
        if (!is_PLANE(static_cast<FACE*>(f)->geometry()) && wall == nullptr) {
            ASSERT_TRUE(api_unhook_face(static_cast<FACE*>(f), wall).ok());
        }
    }
    ASSERT_NE(wall, nullptr);
    ENTITY_LIST wall_edges;
    get_edges(wall, wall_edges);
    ASSERT_GT(wall_edges.count(), 0);
    EXPECT_FALSE(convert_sketch_edge(static_cast<EDGE*>(wall_edges[0]), oe, oc, ne, nc));
    api_del_entity(wall);
    api_del_entity(cylinder);

    // A full circle is one closed edge.
    EDGE* circle = nullptr;
    // Equal start and end angles give the full circle. Its edge begins and ends at one point, so
    // there is no chord to draw a line along or to place a vertex beside.
    ASSERT_TRUE(api_curve_arc(at_xy(0, 0), 3.0, 0.0, 0.0, circle).ok());
    body = profile_sheet({circle});
    const std::string disc_before = model_test::save_text_undated(body);
    EXPECT_FALSE(convert_sketch_edge(circle, oe, oc, ne, nc));
    EXPECT_FALSE(insert_sketch_vertex(circle, oe, oc, v, e1, c1, e2, c2));
    EXPECT_EQ(model_test::save_text_undated(body), disc_before);

    EXPECT_EQ(oe, nullptr);
    EXPECT_EQ(ne, nullptr);
    EXPECT_EQ(v, nullptr);
    // No history at all is accepted here, because that also means that nothing was recorded.
    if (history() != nullptr) {
        EXPECT_EQ(history()->get_LastAddedUndoEvent(), nullptr) << "nothing was recorded";
    }
}

TEST_F(SketchTopologyEditsTest, AVertexWhoseTwoEdgesShareBothEndsStays)
{
    EDGE* line = nullptr;
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_line(at_xy(-5, 0), at_xy(5, 0), line).ok());
    ASSERT_TRUE(api_curve_arc_3pt(at_xy(5, 0), at_xy(0, 5), at_xy(-5, 0), false, arc).ok());
    body = profile_sheet({line, arc});
    const std::string before = model_test::save_text_undated(body);
    VERTEX* v = nullptr;
    EDGE *e1 = nullptr, *e2 = nullptr, *ne = nullptr;
    COEDGE *c1 = nullptr, *c2 = nullptr, *nc = nullptr;
    // The line and the arc both run between (-5, 0) and (5, 0). Without (5, 0) the joined edge
    // would have to lead from (-5, 0) back to itself, with no length.
    EXPECT_FALSE(remove_sketch_vertex(vertex_at(body, at_xy(5, 0)), v, e1, c1, e2, c2, ne, nc));
    EXPECT_EQ(ne, nullptr);
    EXPECT_EQ(model_test::save_text_undated(body), before);
}

// The kernel transaction of an edit fails (here: an interrupt arrives as it
// opens): the edit answers false, hands out nothing and leaves the profile.
TEST_F(SketchTopologyEditsTest, AnEditWhoseTransactionFailsHandsOutNothing)
{
    body = polygon_sheet({at_xy(0, 0), at_xy(8, 0), at_xy(8, 6), at_xy(0, 6)});
    const std::string before = model_test::save_text_undated(body);
    EDGE *oe = nullptr, *ne = nullptr, *e1 = nullptr, *e2 = nullptr;
    COEDGE *oc = nullptr, *nc = nullptr, *c1 = nullptr, *c2 = nullptr;
    VERTEX* v = nullptr;

    // Raised again before each edit, so that each one meets an interrupt of its own. The lookup in
    // the argument already runs with the interrupt pending and must still find its edge, or the
    // edit would be refused for a null argument instead.
    api_interrupt();
    EXPECT_FALSE(convert_sketch_edge(edge_between(body, at_xy(0, 0), at_xy(8, 0)), oe, oc, ne, nc));
    api_interrupt();
    EXPECT_FALSE(insert_sketch_vertex(edge_between(body, at_xy(0, 0), at_xy(8, 0)), oe, oc, v, e1, c1, e2, c2));
    api_interrupt();
    EXPECT_FALSE(remove_sketch_vertex(vertex_at(body, at_xy(8, 6)), v, e1, c1, e2, c2, ne, nc));

    EXPECT_EQ(oe, nullptr);
    EXPECT_EQ(oc, nullptr);
    EXPECT_EQ(ne, nullptr);
    EXPECT_EQ(nc, nullptr);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(e1, nullptr);
    EXPECT_EQ(model_test::save_text_undated(body), before);
    expect_connected(only_loop(body));
}

}  // namespace

namespace {

// Features that say they are flange bends when they are in the list.
struct ListedFlangeBends : FeatureKindsNeighbour {
    // Filled by add_flange_bend and compared by address, so a feature that is not entered here
    // does not count as a flange bend, whatever its name.
    std::vector<const ENTITY*> flange_bends;
    bool is_flange_bend_feature(const ENTITY* e) override
    {
        return std::find(flange_bends.begin(), flange_bends.end(), e) != flange_bends.end();
    }
};

// A part whose first feature's flat carries the profile sheet, followed by
// flange bends whose bend objects hold vertex references into the profile.
class SketchReferenceUpdatesTest : public SketchTopologyEditsTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the root in which the part is made.
        SketchTopologyEditsTest::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        auto* sketch = new objects_test::plate_feature(part, "Sketch 1");
        flat_object* flat = nullptr;
        ASSERT_TRUE(api_qvl_create_flat_object(sketch, 0, true, nullptr, &flat).ok());
        body = polygon_sheet({at_xy(0, 0), at_xy(8, 0), at_xy(8, 6), at_xy(0, 6)});
        // The map on the sheet names the flat object it belongs to, which links the profile to the
        // sketch feature of the part.
        ASSERT_TRUE(api_run([&] { new entitymap(body, flat); }).ok());
    }

    // Appends a feature to the part with one bend object. The owner has to be entered in two
    // places, its own object list and the list of flange bends. EXPECT is used because a fatal
    // ASSERT cannot stand in a function that returns a value.
    bend_object* add_flange_bend(const std::string& name)
    {
        auto* owner = new objects_test::plate_feature(part, name);
        bend_object* bend = nullptr;
        EXPECT_TRUE(api_run([&] {
                        bend = new bend_object();
                        bend->set_OwningFeature(owner);
                    }).ok());
        owner->objects.push_back(bend);
        kinds.flange_bends.push_back(owner);
        return bend;
    }

    static void set_references(bend_object* bend, VERTEX_REFERENCE origin, VERTEX_REFERENCE axis)
    {
        // A failure here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(api_run([&] {
                        bend->set_OriginReference(origin);
                        bend->set_AxisDirectionReference(axis);
                    }).ok());
    }

    static void expect_reference(const VERTEX_REFERENCE& got, const VERTEX* vertex, int generation, int side)
    {
        EXPECT_EQ(got.get_Vertex(), vertex);
        EXPECT_EQ(got.get_GenerationCount(), generation);
        EXPECT_EQ(got.get_Side(), side);
    }

    smpart* part = nullptr;
    ListedFlangeBends kinds;
    // Declared after kinds on purpose to be kept: members are built in this order and destroyed in
    // reverse, so the installed neighbour is withdrawn before the list it points to goes away.
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds{&kinds};
};

TEST_F(SketchReferenceUpdatesTest, AnInsertionMovesTheAxisToTheNewVertexAndUndoesBack)
{
    EDGE* edge = edge_between(body, at_xy(0, 0), at_xy(8, 0));
    VERTEX* end = edge->end();
    bend_object* bend = add_flange_bend("Flange bend 1");
    // Both references name the end of the edge that will be split. After the insertion the origin
    // stays on that vertex and its generation drops from 2 to 1, while the axis moves to the new
    // vertex at generation 1. The sides are kept.
    set_references(bend, VERTEX_REFERENCE(end, 2, 1), VERTEX_REFERENCE(end, 1, 0));
    bend_object* other = add_flange_bend("Flange bend 2");
    set_references(other, VERTEX_REFERENCE(end, 3, 0), VERTEX_REFERENCE(end, 2, 1));

    record_delta_state_event();
    EDGE *oe = nullptr, *e1 = nullptr, *e2 = nullptr;
    COEDGE *oc = nullptr, *c1 = nullptr, *c2 = nullptr;
    VERTEX* v = nullptr;
    ASSERT_TRUE(insert_sketch_vertex(edge, oe, oc, v, e1, c1, e2, c2));
    record_insert_vertex_event(body, oe, oc, v, e1, c1, e2, c2);
    // Looked at after the edit and its event together, so these checks do not tell which of the
    // two moves the references.
    expect_reference(bend->get_OriginReference(), end, 1, 1);
    expect_reference(bend->get_AxisDirectionReference(), v, 1, 0);
    // Generation 3 of the origin is left alone; the axis at generation 2 moves.
    expect_reference(other->get_OriginReference(), end, 3, 0);
    // The axis was at generation 2, so it moves to the new vertex and its count drops to 1; the
    // side stays 1.
    expect_reference(other->get_AxisDirectionReference(), v, 1, 1);

    ASSERT_TRUE(history()->undo_last_group());
    expect_reference(bend->get_OriginReference(), end, 2, 1);
    expect_reference(bend->get_AxisDirectionReference(), end, 1, 0);
    // The origin of this bend is not looked at again, since the insertion did not change it.
    expect_reference(other->get_AxisDirectionReference(), end, 2, 1);
}

TEST_F(SketchReferenceUpdatesTest, ARemovalMovesTheAxisToTheFarEndAndCountsOnLaterOrigins)
{
    VERTEX* removed = vertex_at(body, at_xy(8, 6));
    VERTEX* far_end = vertex_at(body, at_xy(0, 6));
    bend_object* first = add_flange_bend("Flange bend 1");
    set_references(first, VERTEX_REFERENCE(vertex_at(body, at_xy(0, 0)), 1, 0), VERTEX_REFERENCE(removed, 1, 0));
    bend_object* second = add_flange_bend("Flange bend 2");
    set_references(second, VERTEX_REFERENCE(far_end, 1, 0), VERTEX_REFERENCE(vertex_at(body, at_xy(8, 0)), 1, 0));

    // Called directly, with the vertex still in the profile, so only the references change. The
    // result 2 fits one change in each bend: the axis of the first goes from the removed vertex to
    // the far end, and the origin of the second, already on the far end, goes from generation 1 to
    // 2. The other two references name neither vertex.
    EXPECT_EQ(update_references_after_remove(removed, far_end), 2);
    expect_reference(first->get_AxisDirectionReference(), far_end, 1, 0);
    expect_reference(second->get_OriginReference(), far_end, 2, 0);
    EXPECT_EQ(update_references_after_insert(nullptr, nullptr), 0);
}

}  // namespace

namespace {

// A plate 20 x 20 with a square hole: the hole's loop is walked against
// its edges, so every edit there meets reversed coedges.
TEST_F(SketchTopologyEditsTest, EditsOnAHoleKeepItsLoopClosedThroughUndoAndRedo)
{
    body = polygon_sheet({at_xy(0, 0), at_xy(20, 0), at_xy(20, 20), at_xy(0, 20)});
    BODY* hole = polygon_sheet({at_xy(5, 5), at_xy(10, 5), at_xy(10, 10), at_xy(5, 10)});
    ASSERT_TRUE(api_subtract(hole, body).ok());
    // The hole's maps named the tool's edges: the profile maps onto itself again.
    ASSERT_TRUE(api_run([&] {
                    ENTITY_LIST all_edges, all_vertices;
                    get_edges(body, all_edges);
                    get_vertices(body, all_vertices);
                    for (ENTITY* e : all_edges) {
                        // The old maps go first; in the other order the new map would be removed
                        // along with them.
                        remove_all_attributes(e);
                        new edgemap(e, static_cast<EDGE*>(e), 0, 0);
                    }
                    for (ENTITY* v : all_vertices) {
                        remove_all_attributes(v);
                        new vertexmap(v, static_cast<VERTEX*>(v), 0, 0);
                    }
                }).ok());
    ENTITY_LIST faces;
    get_faces(body, faces);
    ASSERT_EQ(faces.count(), 1);
    // The first loop is taken as the outline of the plate and the one after it as the hole.
    LOOP* hole_loop = static_cast<FACE*>(faces[0])->loop()->next();
    ASSERT_NE(hole_loop, nullptr);
    COEDGE* hole_coedge = hole_loop->start();
    // Saved after the maps are renewed, so undo has to return to this state and not to the one
    // straight after the subtraction.
    const std::string before = model_test::save_text_undated(body);

    record_delta_state_event();
    EDGE *oe = nullptr, *e1 = nullptr, *e2 = nullptr;
    COEDGE *oc = nullptr, *c1 = nullptr, *c2 = nullptr;
    VERTEX* v = nullptr;
    ASSERT_TRUE(insert_sketch_vertex(hole_coedge->edge(), oe, oc, v, e1, c1, e2, c2));
    record_insert_vertex_event(body, oe, oc, v, e1, c1, e2, c2);
    EXPECT_EQ(ring(hole_loop).size(), 5u);
    expect_connected(hole_loop);
    const std::string edited = model_test::save_text_undated(body);

    ASSERT_TRUE(history()->undo_last_group());
    expect_connected(hole_loop);
    EXPECT_EQ(model_test::save_text_undated(body), before);
    ASSERT_TRUE(history()->redo_last_group());
    expect_connected(hole_loop);
    EXPECT_EQ(ring(hole_loop).size(), 5u);
    // Redo has to give the text of the first edit again, not merely a closed loop of five.
    EXPECT_EQ(model_test::save_text_undated(body), edited);

    VERTEX* removed = nullptr;
    EDGE *r1 = nullptr, *r2 = nullptr, *joined = nullptr;
    COEDGE *rc1 = nullptr, *rc2 = nullptr, *jc = nullptr;
    // The pointer v dates from before the undo and the redo. Using it here requires redo to bring
    // back the same vertex object and not a new one in its place.
    ASSERT_TRUE(remove_sketch_vertex(v, removed, r1, rc1, r2, rc2, joined, jc));
    // Five coedges, less the two at the vertex, plus the joined one: the hole has four sides
    // again.
    EXPECT_EQ(ring(hole_loop).size(), 4u);
    expect_connected(hole_loop);
    EDGE *ce = nullptr, *arc = nullptr;
    COEDGE *cc = nullptr, *ac = nullptr;
    // The edge that the removal has just made must itself be fit for the next edit, again on the
    // loop of the hole.
    ASSERT_TRUE(convert_sketch_edge(joined, ce, cc, arc, ac));
    expect_connected(hole_loop);
}

}  // namespace
