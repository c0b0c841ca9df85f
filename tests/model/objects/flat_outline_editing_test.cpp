/*
 * Edits a flat's outline after it is built and checks what stays true: vertex moves, translation
 * of lines and arcs, the outline box, a sketch's horizontal constraint and the rounding of a
 * strip's ends. Each test passes a closed chain of edges to flat_with, which hangs the flat on the
 * fixture's feature, and then works on the resulting Body 1D. The rounding test also regenerates
 * the part first, so that Body 2D is in place.
 */
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using objects_test::plate_feature;

// Joins the corners in order, the last edge running back to the first corner. Tests that want an
// arc pick the starting corner so that the side to replace is that closing edge, then remove it
// with pop_back.
std::vector<EDGE*> polygon_edges(const std::vector<SPAposition>& corners)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], e).ok());
        edges.push_back(e);
    }
    return edges;
}

VERTEX* vertex_at(BODY* body, const SPAposition& p)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    for (ENTITY* v : vertices)
        if (distance_to_point(static_cast<VERTEX*>(v)->position(), p) < 1e-9)
            return static_cast<VERTEX*>(v);
    return nullptr;
}

class FlatOutlineEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        owner = new plate_feature(part, "Plate");
    }

    flat_object* flat_with(const std::vector<EDGE*>& edges)
    {
        flat_object* flat = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_object(owner, 0, true, nullptr, &flat).ok());
        const outcome built = flat->build_Body1D(edges);
        EXPECT_TRUE(built.ok()) << built.message();
        // Flats pile up here: a test that calls this twice has both in the feature when the part
        // is regenerated.
        owner->objects.push_back(flat);
        return flat;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    plate_feature* owner = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FlatOutlineEditingTest, CheckedVertexMovesKeepTheOutlineSimpleAndCounterClockwise)
{
    flat_object* flat = flat_with(objects_test::rectangle(0, 0, 10, 10));
    VERTEX* corner = vertex_at(flat->get_Body1D(), {10, 10, 0});
    ASSERT_NE(corner, nullptr);
    // The corners would be (0,0), (10,0), (-2,-2), (0,10): no sides cross, but the signed area
    // turns to -20, which means clockwise.
    EXPECT_FALSE(flat->move_OutlineVertex(corner, SPAposition(-2, -2, 0), true)) << "beyond the opposite corner";
    // Here the signed area stays positive at 15; the move fails because the side from (10,0) would
    // cut the left side near y = 4.17.
    EXPECT_FALSE(flat->move_OutlineVertex(corner, SPAposition(-2, 5, 0), true)) << "across the left side";
    EXPECT_NEAR(distance_to_point(corner->position(), SPAposition(10, 10, 0)), 0.0, 1e-12) << "nothing moved";
    EXPECT_TRUE(flat->move_OutlineVertex(corner, SPAposition(12, 12, 0), true)) << "outward along the diagonal";
    EXPECT_NEAR(distance_to_point(corner->position(), SPAposition(12, 12, 0)), 0.0, 1e-12);
    EXPECT_TRUE(flat->move_OutlineVertex(corner, SPAposition(-2, -2, 0), false)) << "unchecked moves are made";
}

TEST_F(FlatOutlineEditingTest, TransformMovesEveryVertexAndKeepsTheArcs)
{
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt({10, 0, 0}, {15, 5, 0}, {10, 10, 0}, false, arc).ok());
    // Top, left and bottom sides; the arc closes the right side.
    std::vector<EDGE*> edges = polygon_edges({{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}});
    // The side dropped is (10,0) to (10,10), and the arc runs the same way. It goes to the front,
    // before the edge that starts at (10,10), so the chain stays in order.
    edges.pop_back();
    edges.insert(edges.begin(), arc);
    flat_object* flat = flat_with(edges);
    const SPAbox before = flat->get_OutlineBox();
    EXPECT_NEAR(before.high().x(), 15.0, 1e-9) << "the arc's middle counts";

    flat->transform_Outline(translate_transf(SPAvector(3, 4, 0)));
    const SPAbox after = flat->get_OutlineBox();
    EXPECT_NEAR(distance_to_point(after.low(), SPAposition(3, 4, 0)), 0.0, 1e-9);
    EXPECT_NEAR(distance_to_point(after.high(), SPAposition(18, 14, 0)), 0.0, 1e-9);
    ENTITY_LIST moved_edges;
    ASSERT_TRUE(api_get_edges(flat->get_Body1D(), moved_edges).ok());
    // The box alone would not show every change to the arc's shape, so the total length is checked
    // too: three sides of 10 plus 5 * pi, about 45.708.
    double length = 0.0;
    for (ENTITY* e : moved_edges)
        length += static_cast<EDGE*>(e)->length();
    EXPECT_NEAR(length, 30.0 + 5.0 * std::numbers::pi, 1e-9) << "the arc keeps its radius";
}

// A sector of 120 degrees and radius 100 from the x axis: the arc passes
// the y axis, so the box reaches y = 100, beyond both its ends (0 and
// 86.6) and its middle (86.6 at 60 degrees).
TEST_F(FlatOutlineEditingTest, TheOutlineBoxHoldsTheArcsWholeExtent)
{
    const double third = 2.0 * std::numbers::pi / 3.0;
    EDGE* arc = nullptr;
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 100.0, 0.0, third, arc).ok());
    std::vector<EDGE*> edges = polygon_edges({{100.0 * std::cos(third), 100.0 * std::sin(third), 0}, {0, 0, 0},
                                              {100, 0, 0}});
    edges.pop_back();
    edges.push_back(arc);
    const SPAbox box = flat_with(edges)->get_OutlineBox();
    EXPECT_NEAR(box.low().x(), -50.0, 1e-9);
    EXPECT_NEAR(box.low().y(), 0.0, 1e-9);
    EXPECT_NEAR(box.high().x(), 100.0, 1e-9);
    EXPECT_NEAR(box.high().y(), 100.0, 1e-9);
}

TEST_F(FlatOutlineEditingTest, ALoneCircleMovesByItsCentreAndStart)
{
    EDGE* circle = nullptr;
    // Equal start and end angles make a full circle, as the length of 10 * pi below confirms.
    ASSERT_TRUE(api_curve_arc({0, 0, 0}, 5.0, 0.0, 0.0, circle).ok());
    flat_object* flat = flat_with({circle});
    flat->transform_Outline(translate_transf(SPAvector(100, 50, 0)));
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(flat->get_Body1D(), edges).ok());
    ASSERT_EQ(edges.count(), 1);
    const auto* moved = static_cast<EDGE*>(edges[0]);
    // A lone circle has no corners to show the move, so the curve's centre is read; the cast holds
    // because the kernel keeps a circle as an ELLIPSE.
    EXPECT_NEAR(distance_to_point(static_cast<const ELLIPSE*>(moved->geometry())->centre(), {100, 50, 0}), 0.0, 1e-9);
    EXPECT_NEAR(moved->length(), 10.0 * std::numbers::pi, 1e-9);
    EXPECT_TRUE(SPAbox().empty());
}

// A sketch that holds the y of some vertices and calls one edge horizontal.
struct held_coordinates : SketchesNeighbour {
    EDGE* horizontal = nullptr;
    std::vector<VERTEX*> hold_y;
    // Marks a vertex as fixed in y and returns true only for those in hold_y. It uses the vertex
    // map unchecked, so a held vertex must have one; the test asserts this for the start.
    bool apply_vertex_constraints(VERTEX* v) override
    {
        if (std::find(hold_y.begin(), hold_y.end(), v) == hold_y.end())
            return false;
        find_vertexmap(v)->set_YConst(1);
        return true;
    }
    edge_alignment get_edge_alignment(const EDGE* e) override
    {
        return e == horizontal ? edge_alignment::horizontal : edge_alignment::none;
    }
};

TEST_F(FlatOutlineEditingTest, AHorizontalEdgeMovesItsFreeEnd)
{
    // With both ends free the start moves to the end's y of 6. With the start held the end comes
    // to 5. With both held neither moves, and the edge stays sloped.
    struct row {
        bool hold_start;
        bool hold_end;
        double start_y, end_y;
    };
    // The top edge runs from (10, 5) to (0, 6).
    const row rows[] = {{false, false, 6.0, 6.0}, {true, false, 5.0, 5.0}, {true, true, 5.0, 6.0}};
    for (const row& r : rows) {
        // Each row needs its own flat, since applying the constraints moves the vertices.
        flat_object* flat = flat_with(polygon_edges({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 6, 0}}));
        VERTEX* s = vertex_at(flat->get_Body1D(), {10, 5, 0});
        VERTEX* e = vertex_at(flat->get_Body1D(), {0, 6, 0});
        ASSERT_NE(s, nullptr);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(find_vertexmap(s), nullptr);
        held_coordinates sketch;
        for (int i = 0; i < s->count_edges(); ++i)
            if (s->edge(i)->end() == e || s->edge(i)->start() == e)
                sketch.horizontal = s->edge(i);
        ASSERT_NE(sketch.horizontal, nullptr);
        if (r.hold_start)
            sketch.hold_y.push_back(s);
        if (r.hold_end)
            sketch.hold_y.push_back(e);
        // sketch is declared first and so outlives the scope that points to it; the scope must be
        // in place before apply_EdgeConstraints consults the neighbour.
        ScopedNeighbour<SketchesNeighbour> scope(&sketch);
        flat->apply_EdgeConstraints();
        EXPECT_NEAR(s->position().y(), r.start_y, 1e-12);
        EXPECT_NEAR(e->position().y(), r.end_y, 1e-12);
    }
}

TEST_F(FlatOutlineEditingTest, RoundedEndsOfAStripAlongItsAxis)
{
    flat_object* flat = flat_with(objects_test::rectangle(0, 0, 40, 10));
    regenerate_part(part);
    ASSERT_NE(flat->get_Body2D(), nullptr);
    flat->set_OriginReference(VERTEX_REFERENCE(vertex_at(flat->get_Body1D(), {0, 0, 0}), 0, 0));
    flat->set_AxisDirectionReference(VERTEX_REFERENCE(vertex_at(flat->get_Body1D(), {40, 0, 0}), 0, 0));
    ENTITY_LIST out;
    ASSERT_TRUE(flat->build_RoundedEndsBody(out, 100.0));
    ASSERT_EQ(out.count(), 1);
    // At 100 % each end is cut in by half the width: two half discs of
    // radius 5 go.
    double area = 0.0;
    double accuracy = 0.0;
    // The area drops by 25 * pi to about 321.46. Ends rounded outwards would give 300 + 25 * pi,
    // about 378.54, so the check also tells which way the arcs curve.
    ASSERT_TRUE(api_ent_area(out[0], 0.001, area, accuracy).ok());
    EXPECT_NEAR(area, 400.0 - 25.0 * std::numbers::pi, 1e-3);

    // More than four edges: the discs are cut from a copy of Body 2D.
    flat_object* split = flat_with(polygon_edges({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, {40, 10, 0}, {0, 10, 0}}));
    // This flat was made after the first regeneration, so the part has to be regenerated again.
    // Its bottom side is split at (20,0), which gives five edges but the same shape, so both ways
    // of cutting must agree on the area.
    regenerate_part(part);
    split->set_OriginReference(VERTEX_REFERENCE(vertex_at(split->get_Body1D(), {0, 0, 0}), 0, 0));
    split->set_AxisDirectionReference(VERTEX_REFERENCE(vertex_at(split->get_Body1D(), {40, 0, 0}), 0, 0));
    ENTITY_LIST cut;
    ASSERT_TRUE(split->build_RoundedEndsBody(cut, 100.0));
    ASSERT_EQ(cut.count(), 1);
    ASSERT_TRUE(api_ent_area(cut[0], 0.001, area, accuracy).ok());
    EXPECT_NEAR(area, 400.0 - 25.0 * std::numbers::pi, 1e-3);

    ENTITY_LIST none;
    // The same flat was rounded successfully above, so the empty reference alone must make it
    // fail, and the list passed in must stay empty.
    flat->set_AxisDirectionReference(VERTEX_REFERENCE());
    EXPECT_FALSE(flat->build_RoundedEndsBody(none, 100.0));
    EXPECT_EQ(none.count(), 0);
}

}  // namespace
