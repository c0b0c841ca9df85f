// The constraint marks of outline topology and what the model's sketches
// neighbour answers about sketch planes and construction entities.

#include "model/framework/find_attrib.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <numbers>

namespace {

using sketch_test::expect_position_near;
using sketch_test::outline_edge_at;
using sketch_test::outline_vertex_at;

// Checks how marks attached to outline vertices and edges constrain positions, and how `answers`
// reports on planes, construction lines and marked edges. Marks are made inside `api_run` and
// attach themselves to the entity given to their constructor, so the tests find them again through
// the entity or through `answers`. A second suite on the same base covers construction lines whose
// end follows from angle, length and an anchor. Expected numbers are plane coordinates, except
// where a model position is asked for.
class ConstraintMarks : public sketch_test::SketchPart {};

TEST_F(ConstraintMarks, AFixedYSetsTheCoordinateAndMarksTheVertexMap)
{
    flat_object* flat = add_plate(100.0, 60.0);
    VERTEX* corner = outline_vertex_at(flat, 100.0, 60.0);
    constraint_dimension2d* mark = nullptr;
    // The last argument picks the coordinate: with 1 the value 0.0 goes to y, so (5, 3) becomes
    // (5, 0) and x is left alone. Applying the mark also sets the vertex map's y flag, which is
    // why the map is looked up only afterwards.
    ASSERT_TRUE(api_run([&] { mark = new constraint_dimension2d(corner, 0.0, 1); }).ok());
    SPAposition p(5.0, 3.0, 0.0);
    ASSERT_TRUE(mark->apply_to_Position(p));
    expect_position_near(p, 5.0, 0.0);
    ASSERT_NE(find_vertexmap(corner), nullptr);
    EXPECT_EQ(find_vertexmap(corner)->get_YConst(), 1);
    EXPECT_EQ(find_vertexmap(corner)->get_XConst(), 0);

    // Constraining takes the same value by another call: a vertex dragged to (70, 45) may slide
    // along x but lands on y = 0.
    SPAposition dragged(70.0, 45.0, 0.0);
    ASSERT_TRUE(mark->constrain_Position(dragged));
    expect_position_near(dragged, 70.0, 0.0);
}

TEST_F(ConstraintMarks, AMarkWhoseVertexHasNoFlatConstrainsNothing)
{
    VERTEX* loose = nullptr;
    constraint_dimension2d* mark = nullptr;
    ASSERT_TRUE(api_run([&] {
                    EDGE* e = nullptr;
                    (void)api_curve_line({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, e);
                    // This vertex belongs to a bare line and not to a flat's outline. The mark's
                    // 2.0 differs from both 5 and 3, so a coordinate wrongly taken from it would
                    // show in the unchanged-point check.
                    loose = e->start();
                    mark = new constraint_dimension2d(loose, 2.0, 0);
                }).ok());
    SPAposition p(5.0, 3.0, 0.0);
    EXPECT_FALSE(mark->constrain_Position(p));
    expect_position_near(p, 5.0, 3.0);
}

TEST_F(ConstraintMarks, HorizontalMarksSplitWithTheirEdgeAndMergeOnce)
{
    EDGE* a = nullptr;
    EDGE* b = nullptr;
    ASSERT_TRUE(api_run([&] {
                    (void)api_curve_line({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, a);
                    (void)api_curve_line({1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, b);
                    // The pointer is not kept, because the mark hangs itself on the edge and is
                    // found there by type.
                    new horizontal(a);
                }).ok());
    horizontal* mark = find_first_attrib<horizontal>(a);
    ASSERT_NE(mark, nullptr);
    // A split gives the new edge a mark of its own, while the original stays on `a`.
    mark->split_owner(b);
    EXPECT_NE(find_first_attrib<horizontal>(b), nullptr);
    // b already carries one: the deleted edge's mark does not join it.
    mark->merge_owner(b, true);
    EXPECT_EQ(find_first_attrib<horizontal>(a), mark);

    EDGE* c = nullptr;
    ASSERT_TRUE(api_run([&] { (void)api_curve_line({2.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, c); }).ok());
    // `c` has no mark yet, so the merge moves the very same object over: it is now found on `c`,
    // and `a` is left without one.
    mark->merge_owner(c, true);
    EXPECT_EQ(find_first_attrib<horizontal>(c), mark);
    EXPECT_EQ(find_first_attrib<horizontal>(a), nullptr);
}

TEST_F(ConstraintMarks, TheNeighbourAnswersForPlanesLinesAndMarks)
{
    flat_object* flat = add_plate(100.0, 60.0);
    construction_line* older = nullptr;
    construction_line* newer = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The order of creation matters here: the link runs from the newer line to the
                    // older one, and the oldest ends the chain with null.
                    older = new construction_line(plane, false);
                    newer = new construction_line(plane, false);
                    new vertical(outline_edge_at(flat, 100.0, 30.0));
                    new horizontal(outline_edge_at(flat, 50.0, 0.0));
                }).ok());
    EXPECT_TRUE(answers.is_construction_entity(newer));
    EXPECT_FALSE(answers.is_construction_entity(plane));
    EXPECT_EQ(answers.construction_entity_link(newer), older);
    EXPECT_EQ(answers.construction_entity_link(older), nullptr);
    EXPECT_EQ(answers.get_edge_alignment(outline_edge_at(flat, 100.0, 30.0)),
              SketchesNeighbour::edge_alignment::vertical);
    EXPECT_EQ(answers.get_edge_alignment(outline_edge_at(flat, 50.0, 0.0)),
              SketchesNeighbour::edge_alignment::horizontal);
    // The left edge is upright too, yet it carries no mark. Alignment is answered from the marks
    // and not from the geometry.
    EXPECT_EQ(answers.get_edge_alignment(outline_edge_at(flat, 0.0, 30.0)), SketchesNeighbour::edge_alignment::none);

    SPAunit_vector normal;
    // Starts as false so that the true expected below must have been written by the call.
    bool side = false;
    ASSERT_TRUE(answers.get_sketch_plane_side(plane, normal, side));
    EXPECT_TRUE(side);
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);
    EXPECT_FALSE(answers.get_sketch_plane_side(flat, normal, side));

    ENTITY_LIST dependents;
    answers.collect_sketch_plane_dependents(plane, dependents);
    // Two is the number of construction lines made on the plane above.
    EXPECT_EQ(dependents.count(), 2);

    // The points are built first so that clearing has something to remove. The flat is refused,
    // since it is no sketch plane.
    plane->update_SnapPoints(snap_every_kind, nullptr);
    ASSERT_FALSE(plane->get_SnapPoints().empty());
    EXPECT_TRUE(answers.clear_SnapPoints(plane));
    EXPECT_TRUE(plane->get_SnapPoints().empty());
    EXPECT_FALSE(answers.clear_SnapPoints(flat));
}

TEST_F(ConstraintMarks, AVertexBoundToASnapPointFollowsItWhenTheOutlineIsConstrained)
{
    flat_object* flat = add_plate(100.0, 60.0);
    VERTEX* corner = outline_vertex_at(flat, 100.0, 60.0);
    // The bound point lies 10 to the left of the corner and 10 above it. Applying the constraints
    // moves the vertex itself from (100, 60) to (90, 70), not just a copy of its position.
    ASSERT_TRUE(api_run([&] { new snap_point_position(corner, nullptr, true, {90.0, 70.0, 0.0}); }).ok());
    ASSERT_TRUE(answers.apply_vertex_constraints(corner));
    expect_position_near(corner->position(), 90.0, 70.0);
}

class AngularLines : public sketch_test::SketchPart {};

TEST_F(AngularLines, AnglesAreClampedAndInfiniteLinesKeepALengthOfOne)
{
    angular_line* line = nullptr;
    ASSERT_TRUE(api_run([&] { line = new angular_line(plane, false, 0.0, 10.0); }).ok());
    struct Case {
        double degrees, stored;
    };
    // Angles set as a parameter are in degrees. 360 is stored just below the full turn and -5
    // becomes 0; the tolerance of 1e-9 is finer than the 1e-7 between 360 and its stored value, so
    // an unclamped 360 would fail.
    for (const Case& c : {Case{360.0, 359.9999999}, Case{-5.0, 0.0}, Case{45.0, 45.0}}) {
        double taken = 0.0;
        EXPECT_TRUE(line->set_DoubleParameter(construction_angle_parameter, c.degrees, taken, 1));
        EXPECT_NEAR(line->get_DoubleParameter(construction_angle_parameter), c.stored, 1e-9);
    }
    double taken = 0.0;
    // A finite line clamps a negative length to 0. Once it is infinite, a requested 25 is not
    // taken and the length reads 1.
    line->set_DoubleParameter(construction_length_parameter, -3.0, taken, 1);
    EXPECT_EQ(line->get_Length(), 0.0);
    line->set_Infinite(true);
    line->set_DoubleParameter(construction_length_parameter, 25.0, taken, 1);
    EXPECT_EQ(line->get_Length(), 1.0);
}

TEST_F(AngularLines, ALineWithoutItsAnchorReportsMissingInputAndStays)
{
    angular_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The constructor takes radians, unlike the parameter above. A quarter turn
                    // with length 10 from the anchor at (3, 4) puts the end at (3, 14).
                    line = new angular_line(plane, false, std::numbers::pi / 2.0, 10.0);
                    new snap_point_position(line, plane, true, {3.0, 4.0, 0.0});
                }).ok());
    ASSERT_TRUE(line->regenerate_placement().is_done());
    expect_position_near(line->get_EndPosition(), 3.0, 14.0);
    // Erasing only the anchor leaves the line alive with a missing input. Regeneration has to
    // report that and keep the last good end instead of falling back to the origin.
    ASSERT_TRUE(api_run([&] { line->get_Anchor()->erase(); }).ok());
    EXPECT_TRUE(line->regenerate_placement().has_missing_input());
    expect_position_near(line->get_EndPosition(), 3.0, 14.0);
}

TEST_F(AngularLines, ALinesSnapPointKeepsItsSheetFaceWhenThePlaneFlips)
{
    construction_line* line = nullptr;
    snap_point_construction_line* recorded = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new construction_line(plane, false);
                    line->set_EndPosition({10.0, 0.0, 0.0});
                    recorded = new snap_point_construction_line(plane, nullptr, false, line, snap_end);
                }).ok());
    // The placement is rebuilt before each reading, so that the model position is computed from a
    // transform matching the plane's current side.
    ASSERT_TRUE(plane->rebuild_PlacementTransform());
    SPAposition before;
    ASSERT_TRUE(recorded->get_ModelPosition(before));
    plane->set_FrontSide(false);
    ASSERT_TRUE(plane->rebuild_PlacementTransform());
    SPAposition after;
    ASSERT_TRUE(recorded->get_ModelPosition(after));
    expect_position_near(after, before.x(), before.y(), before.z());
}

}  // namespace
