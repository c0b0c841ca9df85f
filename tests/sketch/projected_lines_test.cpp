// Lines projected onto a sketch plane from a model edge, another plane's
// line or two positions.

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "sketch/projected_lines.h"
#include "sketch_test_support.h"

#include <numbers>

namespace {

using sketch_test::expect_position_near;
using sketch_test::outline_edge_at;
using sketch_test::outline_vertex_at;

// The tests tell the projections apart by two integers given at creation: the first is 2 in the
// flat view tests and 3 in the model view ones; the second is 0 except where a direction (1) or a
// meeting line (2) is tried.
class ProjectedLines : public sketch_test::SketchPart {};

TEST_F(ProjectedLines, AnEdgeProjectedInTheFlatViewFollowsTheOutline)
{
    flat_object* flat = add_plate(100.0, 60.0);
    projected_edge* line = nullptr;
    // The edge is picked by a point on it: (100, 30) is the middle of the plate's right side,
    // which runs from (100, 0) to (100, 60).
    ASSERT_TRUE(
        api_qvl_create_projected_edge(plane, 2, 0, EDGE_REFERENCE(outline_edge_at(flat, 100.0, 30.0), 0, 0), &line)
            .ok());
    EXPECT_EQ(line->get_Invalid(), 0);
    EXPECT_EQ(line->get_CurveKind(), 1);
    EXPECT_FALSE(line->is_Infinite());
    expect_position_near(line->get_StartPosition(), 100.0, 0.0);
    expect_position_near(line->get_EndPosition(), 100.0, 60.0);
    std::string text;
    line->get_DisplayText(nullptr, text, 0);
    EXPECT_EQ(text, "Projected Line (2D)");

    // Both ends of the side move by 20 before the part regenerates, so the line is read from an
    // upright side at x = 120 and not from the slanted one between the two calls. The second
    // lookup still finds its corner at (100, 60) because only the other one has moved.
    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 0.0), {120.0, 0.0, 0.0}, true));
    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 60.0), {120.0, 60.0, 0.0}, true));
    regenerate();
    expect_position_near(line->get_StartPosition(), 120.0, 0.0);
    expect_position_near(line->get_EndPosition(), 120.0, 60.0);

    // An empty edge reference makes the call fail, and the output pointer must stay null.
    projected_edge* refused = nullptr;
    EXPECT_FALSE(api_qvl_create_projected_edge(plane, 2, 0, EDGE_REFERENCE(), &refused).ok());
    EXPECT_EQ(refused, nullptr);
}

TEST_F(ProjectedLines, AnArcsCentreInTheModelViewIsPlacedByTheBodyHoldingIt)
{
    auto* owner = new objects_test::plate_feature(part, "Disc");
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(owner, 0, true, plane, &flat).ok());
    EDGE* circle = nullptr;
    // A ratio of 1 makes the ellipse a full circle of radius 10 about (40, 30).
    ASSERT_TRUE(api_mk_ed_ellipse({40.0, 30.0, 0.0}, SPAunit_vector(0.0, 0.0, 1.0), {10.0, 0.0, 0.0}, 1.0, 0.0,
                                  2.0 * std::numbers::pi, circle)
                    .ok());
    ASSERT_TRUE(flat->build_Body1D({circle}).ok());
    owner->objects.push_back(flat);
    regenerate();
    // The plate's body moves on its own; the flat's model placement stays.
    ASSERT_NE(flat->get_Body2D(), nullptr);
    // The edge used below comes from the 1D body, while only the 2D body moves. A centre shifted
    // by 5 therefore shows that the placement was taken from the body and not from the flat
    // object.
    ASSERT_TRUE(api_apply_transf(flat->get_Body2D(), translate_transf({5.0, 0.0, 0.0})).ok());
    ENTITY_LIST edges;
    get_edges(flat->get_Body1D(), edges);
    ASSERT_EQ(edges.count(), 1);

    projected_edge* line = nullptr;
    ASSERT_TRUE(
        api_qvl_create_projected_edge(plane, 3, 0, EDGE_REFERENCE(static_cast<EDGE*>(edges[0]), 0, 0), &line).ok());
    // A circular edge gives kind 2, where the straight side gave 1.
    EXPECT_EQ(line->get_CurveKind(), 2);
    // The circle's centre x = 40 plus the body's shift of 5 gives 45, taken into sketch
    // coordinates because the line's ends are held there.
    const SPAposition centre = SPAposition(45.0, 30.0, 0.0) * plane->get_ModelToSketchTransform();
    // Projected onto the plane, the centre lies in it.
    expect_position_near(line->get_StartPosition(), centre.x(), centre.y(), 0.0);
    // An arc projects to a single point, so start and end coincide at the centre.
    expect_position_near(line->get_EndPosition(), centre.x(), centre.y(), 0.0);
}

TEST_F(ProjectedLines, PositionsProjectedInTheFlatViewCollapseToThePlaneOrigin)
{
    projected_positions* line = nullptr;
    // The two positions are 10 apart, yet both ends land on (0, 0), and the line still counts as
    // valid.
    ASSERT_TRUE(api_run([&] { line = new projected_positions(plane, 2, 0, {10.0, 5.0, 7.0}, {20.0, 5.0, 7.0}); }).ok());
    EXPECT_EQ(line->get_Invalid(), 0);
    expect_position_near(line->get_StartPosition(), 0.0, 0.0);
    expect_position_near(line->get_EndPosition(), 0.0, 0.0);
}

TEST_F(ProjectedLines, PositionsProjectedStraightOntoThePlaneLoseOnlyTheirHeight)
{
    // The positions are chosen in sketch coordinates and carried into the model, so the expected
    // ends hold wherever the plane lies. Heights 7 and -3 put them on opposite sides of it.
    const SPAtransf to_model = plane->get_SketchToModelTransform();
    const SPAposition a = SPAposition(10.0, 5.0, 7.0) * to_model;
    const SPAposition b = SPAposition(20.0, 5.0, -3.0) * to_model;
    projected_positions* line = nullptr;
    ASSERT_TRUE(api_run([&] { line = new projected_positions(plane, 3, 0, a, b); }).ok());
    EXPECT_EQ(line->get_Invalid(), 0);
    expect_position_near(line->get_StartPosition(), 10.0, 5.0);
    expect_position_near(line->get_EndPosition(), 20.0, 5.0);
    // Nothing moved: the next pass is done at once.
    EXPECT_TRUE(line->regenerate_end().is_done());
    EXPECT_FALSE(line->regenerate_end().is_repeat());
}

TEST_F(ProjectedLines, AProjectionAlongADirectionInThePlaneHasNoSolution)
{
    // A plane standing upright: its normal is perpendicular to the stored
    // positions' direction (0, 0, 1).
    sketch_plane* upright = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &upright).ok());
    // A quarter turn about x swings the normal from z to the y direction, so a line along z runs
    // parallel to the plane and never meets it at one point.
    upright->set_PlacementTransform(rotate_transf(std::numbers::pi / 2.0, SPAvector(1.0, 0.0, 0.0)));
    projected_positions* along = nullptr;
    projected_positions* onto_meeting_line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    along = new projected_positions(upright, 3, 1, {1.0, 2.0, 3.0}, {4.0, 2.0, 3.0});
                    onto_meeting_line = new projected_positions(plane, 3, 2, {1.0, 2.0, 3.0}, {4.0, 2.0, 3.0});
                }).ok());
    // Construction itself succeeds; the failed projection shows only in this flag, already set
    // before any regeneration.
    EXPECT_EQ(along->get_Invalid(), 1);
    EXPECT_TRUE(along->regenerate_end().has_missing_input());
    // The source's plane (normal +z) is parallel to the base plane.
    EXPECT_EQ(onto_meeting_line->get_Invalid(), 1);
}

TEST_F(ProjectedLines, AnotherPlanesLineCarriesItsInfiniteFlag)
{
    sketch_plane* other = nullptr;
    construction_line* source = nullptr;
    projected_construction_line* copy = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &other).ok());
    ASSERT_TRUE(api_run([&] {
                    source = new construction_line(other, true);
                    source->set_StartPosition({1.0, 1.0, 0.0});
                    source->set_EndPosition({2.0, 1.0, 0.0});
                    // The source's ends are set before the copy is made, and the checks below read
                    // the copy without a regeneration in between.
                    copy = new projected_construction_line(plane, 2, 0, source);
                }).ok());
    EXPECT_TRUE(copy->is_Infinite());
    expect_position_near(copy->get_EndPosition(), 2.0, 1.0);
    ENTITY_LIST sources;
    sources.add(source);
    EXPECT_TRUE(copy->references(sources, 0));
}

}  // namespace
