// Building a flange on the long edge of a 100 x 50 x 2 plate: the offsets
// of the four position modes, the new flat's rectangle, the relief, the one
// undo step that takes it all back, and a failed build that leaves the
// model and its history as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "body_extent.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "flange_angle_typed.h"
#include "flange_plate.h"
#include "long_edge_flange.h"
#include "model/groups/group.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/history/lifecycle_events.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/body.h"
#include "features/flange_bend_placement.h"
#include "features/relief_profile.h"
#include "model/objects/part_regeneration.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "sketch/flange_reliefs_to_sketch.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace {

using flange_creation::Offsets;

struct OffsetCase {
    int mode;
    Offsets expected;
};

class FlangeOffsets : public ::testing::TestWithParam<OffsetCase> {};

// On L 100 with first 20 and second 30.
TEST_P(FlangeOffsets, StartEndAndWidthFollowTheMode)
{
    const Offsets got = flange_creation::offsets_for_mode(GetParam().mode, 100.0, 20.0, 30.0);
    EXPECT_DOUBLE_EQ(got.start, GetParam().expected.start);
    EXPECT_DOUBLE_EQ(got.end, GetParam().expected.end);
    EXPECT_DOUBLE_EQ(got.width, GetParam().expected.width);
}

INSTANTIATE_TEST_SUITE_P(Modes, FlangeOffsets,
                         ::testing::Values(OffsetCase{0, {20, 50, 30}}, OffsetCase{1, {40, 40, 20}},
                                           OffsetCase{2, {50, 30, 20}}, OffsetCase{3, {20, 30, 50}},
                                           OffsetCase{7, {0, 0, 0}}));

TEST(FlangeReliefSize, ASizeOfNoMagnitudeBecomesTheSmallestRelief)
{
    EXPECT_DOUBLE_EQ(flange_creation::checked_relief_size(0.0), 0.0001);
    EXPECT_DOUBLE_EQ(flange_creation::checked_relief_size(5e-9), 0.0001);
    EXPECT_DOUBLE_EQ(flange_creation::checked_relief_size(2.0), 2.0);
}

class FlangeCreation : public ::testing::Test {
protected:
    FlangeCreation() : plate(flange_test::make_plate(harness.root()))
    {
        request = flange_test::long_edge_flange_request(plate);
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Request request;
};

// The corners of the new flat's rectangle in model space.
std::vector<SPAposition> corners_of(const sketch_feature* sketch)
{
    std::vector<SPAposition> corners;
    for (int i = 0; i < sketch->get_VertexCount(); ++i)
        corners.push_back(sketch->get_Vertex3DPosition(i));
    return corners;
}

void expect_at(const SPAposition& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x(), x, 1e-9) << what;
    EXPECT_NEAR(p.y(), y, 1e-9) << what;
    EXPECT_NEAR(p.z(), z, 1e-9) << what;
}

double volume_of(const flat_object* flat)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(flat->get_Body3D(), volume).ok());
    return volume;
}

// The entities the last undo step says it created.
std::vector<ENTITY*> created_in_last_step(const history_manager* history)
{
    std::vector<ENTITY*> created;
    for (event_qvl* e = history->get_LastAddedUndoEvent(); e != nullptr && !is_delta_state_event(e);
         e = e->get_OlderEvent())
        if (auto* made = dynamic_cast<create_entity_event*>(e))
            created.push_back(made->get_Entity());
    return created;
}

// Whether the relief is the "None" kind along the whole edge: no slots, two
// distances of 0, flush with both ends.
void expect_none_relief(const relief_feature* relief)
{
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->get_Sizes().shape, flange_creation::relief_none);
    EXPECT_EQ(relief->get_DimensionMode(), relief_profile::two_distances);
    EXPECT_TRUE(relief->get_StartFlush());
    EXPECT_TRUE(relief->get_EndFlush());
}

// A 90 degree flange of length 30 "Along" over the whole edge, relief
// "None", align "Outside": the relief sets the whole edge back by r + t, so
// that the flange's outer face stands on the picked edge, y = 50. Measured
// along the flange from the outer faces' sharp corner, the flat beyond the
// bend is 30 - (r + t) = 26 long, from z = r + t to z = 30 over the edge's
// whole 100.
TEST_F(FlangeCreation, TheNewFlatIsTheRectangleBeyondTheBend)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    const double r = flange_test::plate_radius, t = flange_test::plate_thickness;
    EXPECT_NEAR(made.flat_side, 30.0 - (r + t), 1e-9);
    ASSERT_NE(made.sketch, nullptr);
    const std::vector<SPAposition> corners = corners_of(made.sketch);
    ASSERT_EQ(corners.size(), 4u);
    expect_at(corners[0], 0.0, 50.0, r + t, "base edge start");
    expect_at(corners[1], 100.0, 50.0, r + t, "base edge end");
    expect_at(corners[2], 100.0, 50.0, 30.0, "far corner at the edge start");
    expect_at(corners[3], 0.0, 50.0, 30.0, "far corner at the edge end");
    EXPECT_NEAR(volume_of(made.sketch->get_FlatObject()), 100.0 * 26.0 * t, 1e-6);
    EXPECT_NEAR(volume_of(plate.flat()), 100.0 * (50.0 - (r + t)) * t, 1e-6);
    expect_none_relief(made.relief);
    EXPECT_EQ(made.flange_group->get_GroupName(), "Flange");
    for (ENTITY* member : {static_cast<ENTITY*>(made.relief), static_cast<ENTITY*>(made.bend), static_cast<ENTITY*>(made.plane),
                           static_cast<ENTITY*>(made.base_edge_line), static_cast<ENTITY*>(made.picked_edge_line),
                           static_cast<ENTITY*>(made.length_line), static_cast<ENTITY*>(made.sketch)})
        EXPECT_TRUE(made.flange_group->is_Member(member));
}

// Every entity the build makes is recorded as made, the construction lines
// included, so that redo brings each back.
TEST_F(FlangeCreation, EveryEntityMadeIsRecordedInOneUndoStep)
{
    const int markers = harness.undo_markers();
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::vector<ENTITY*> created = created_in_last_step(harness.history());
    const char* names[] = {"group", "bend", "plane", "base edge line", "picked edge line", "length line", "sketch"};
    const ENTITY* made_entities[] = {made.flange_group, made.bend, made.plane, made.base_edge_line,
                                     made.picked_edge_line, made.length_line, made.sketch};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_NE(made_entities[i], nullptr) << names[i];
        EXPECT_NE(std::find(created.begin(), created.end(), made_entities[i]), created.end()) << names[i];
    }
}

// Undo takes the whole flange back to the plate; redo brings it back text
// for text, as often as it is asked (the saved undo text also holds the redo
// list, so the flanged text is the one compared).
TEST_F(FlangeCreation, UndoAndRedoRestoreTheSavedTextByteForByte)
{
    ASSERT_TRUE(flange_creation::apply(request).ok);
    const std::string flanged = harness.model_text();
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), flanged);
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), flanged);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate.part->get_Feature(), static_cast<feature*>(plate.plate));
    EXPECT_NEAR(volume_of(plate.flat()), 100.0 * 50.0 * flange_test::plate_thickness, 1e-6);
}

// The flange's sketch moved by hand 5 along the edge towards its start
// (x = 5 .. 105 over the bend's 0 .. 100): "Adjust to sketch" widens relief
// 2 (at x = 0) by 5 and narrows relief 1 by 5, so the bend runs under the
// sketch again; the sketch stays where it was drawn, now standing on the
// bend's far corner, and one undo step puts back the text as it was.
TEST_F(FlangeCreation, AdjustToSketchMovesTheBendUnderAMovedSketch)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    sketch_feature* sketch = made.sketch;
    const SPAvector along = normalise(sketch->get_VertexPosition(1) - sketch->get_VertexPosition(0));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(sketch->set_VertexPosition(i, sketch->get_VertexPosition(i) + 5.0 * along, false, false, true));
    ASSERT_TRUE(sketch->commit_Edit());
    const std::vector<SPAposition> drawn = corners_of(sketch);
    expect_at(drawn[0], 5.0, 50.0, 4.0, "moved base start");
    expect_at(drawn[1], 105.0, 50.0, 4.0, "moved base end");
    const int markers = harness.undo_markers();

    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(made.bend);
    ASSERT_TRUE(adjusted.ok) << adjusted.why;
    EXPECT_NEAR(adjusted.at_end, 5.0, 1e-9);
    EXPECT_NEAR(adjusted.at_start, -5.0, 1e-9);
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief2_id), 5.0, 1e-9);
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief1_id), -5.0, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::vector<SPAposition> kept = corners_of(sketch);
    for (std::size_t i = 0; i < 4; ++i)
        expect_at(kept[i], drawn[i].x(), drawn[i].y(), drawn[i].z(), "the sketch stays");
    EXPECT_NEAR(volume_of(sketch->get_FlatObject()), 100.0 * 26.0 * flange_test::plate_thickness, 1e-6);

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief1_id), 0.0, 1e-12);
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief2_id), 0.0, 1e-12);
}

// Fitting twice changes nothing the second time.
TEST_F(FlangeCreation, AdjustToSketchOnAFittingSketchChangesNoWidth)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(made.bend);
    ASSERT_TRUE(adjusted.ok) << adjusted.why;
    EXPECT_NEAR(adjusted.at_start, 0.0, 1e-9);
    EXPECT_NEAR(adjusted.at_end, 0.0, 1e-9);
    EXPECT_NEAR(volume_of(made.sketch->get_FlatObject()), 100.0 * 26.0 * flange_test::plate_thickness, 1e-6);
}

// "Width" 60 placed 20 from the start with a rectangular relief: the bend
// and the new flat span x = 20 to 80, 60 wide and square to the edge.
TEST_F(FlangeCreation, AReliefLeavesTheFlangeBetweenItsCuts)
{
    request.position_mode = 0;
    request.first = 20.0;
    request.second = 60.0;
    request.relief_method = flange_creation::relief_rectangular;
    request.relief_gap = 2.0;
    request.relief_depth = 2.0;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_NE(made.relief, nullptr);
    EXPECT_TRUE(made.flange_group->is_Member(made.relief));
    EXPECT_DOUBLE_EQ(made.offsets.start, 20.0);
    EXPECT_DOUBLE_EQ(made.offsets.end, 20.0);
    EXPECT_DOUBLE_EQ(made.offsets.width, 60.0);
    const std::vector<SPAposition> corners = corners_of(made.sketch);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].x(), 20.0, 1e-9);
    EXPECT_NEAR(corners[1].x(), 80.0, 1e-9);
    EXPECT_NEAR(corners[2].x(), 80.0, 1e-9);
    EXPECT_NEAR(corners[3].x(), 20.0, 1e-9);
    // Square: the sides up the flange are perpendicular to the base edge.
    const SPAvector base = corners[1] - corners[0];
    const SPAvector side = corners[2] - corners[1];
    EXPECT_NEAR(base % side, 0.0, 1e-9);
    EXPECT_NEAR(volume_of(made.sketch->get_FlatObject()), 60.0 * 26.0 * flange_test::plate_thickness, 1e-6);
}

// The rectangle's origin snap point sits on the picked edge's projection at
// the point "Sketch origin" chooses (0 its end, 1 its middle, 2 its start);
// any other choice leaves the sketch without one and builds all the same.
TEST_F(FlangeCreation, TheRectangleIsAnchoredWhereSketchOriginSays)
{
    struct Case {
        int choice;
        int snap_kind;  // of the projection's point; 0 none
    };
    for (const Case c : {Case{0, 4}, Case{1, 2}, Case{2, 1}, Case{7, 0}}) {
        SCOPED_TRACE(c.choice);
        request.sketch_origin = c.choice;
        const flange_creation::Result made = flange_creation::apply(request);
        ASSERT_TRUE(made.ok) << made.why;
        ASSERT_NE(made.picked_edge_line, nullptr);
        EXPECT_EQ(made.anchored, c.snap_kind != 0);
        SPAposition origin;
        EXPECT_EQ(made.sketch->get_ReferencePosition(origin), c.snap_kind != 0);
        if (c.snap_kind == 0) {
            EXPECT_EQ(made.sketch->get_OriginSnapPoint(), nullptr);
            continue;
        }
        SPAposition expected;
        ASSERT_TRUE(made.picked_edge_line->get_SnapPosition(c.snap_kind, expected));
        EXPECT_NEAR((origin - expected).len(), 0.0, 1e-9);
        ASSERT_TRUE(harness.undo());
    }
}

// With the origin in the middle of the picked edge, an edge made 40 longer
// (the plate's right side moved out from x = 100 to 140) moves the
// rectangle's origin with the edge's middle: 20 along the edge.
TEST_F(FlangeCreation, AMiddleOriginFollowsTheEdgeWhenItGetsLonger)
{
    request.sketch_origin = 1;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_TRUE(made.anchored);
    SPAposition before;
    ASSERT_TRUE(made.sketch->get_ReferencePosition(before));

    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(plate.flat()->get_Body1D(), vertices).ok());
    int moved = 0;
    for (ENTITY* e : vertices) {
        auto* vertex = static_cast<VERTEX*>(e);
        const SPAposition p = vertex->position();
        if (std::fabs(p.x() - 100.0) < 1e-9) {
            ASSERT_TRUE(plate.flat()->move_OutlineVertex(vertex, SPAposition(140.0, p.y(), p.z()), true));
            ++moved;
        }
    }
    ASSERT_EQ(moved, 2);
    ASSERT_FALSE(regenerate_part(plate.part).status.is_error());

    SPAposition after, middle;
    ASSERT_TRUE(made.sketch->get_ReferencePosition(after));
    ASSERT_TRUE(made.picked_edge_line->get_SnapPosition(2, middle));
    EXPECT_NEAR((after - middle).len(), 0.0, 1e-9);
    EXPECT_NEAR((after - before).len(), 20.0, 1e-9);
}

// Moves the plate's right side from x = 100 out to 140: the picked edge,
// (100, 50) -> (0, 50), becomes 40 longer and its middle moves from x = 50
// to x = 70.
void lengthen_picked_edge(const flange_test::Plate& plate)
{
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(plate.flat()->get_Body1D(), vertices).ok());
    int moved = 0;
    for (ENTITY* e : vertices) {
        auto* vertex = static_cast<VERTEX*>(e);
        const SPAposition p = vertex->position();
        if (std::fabs(p.x() - 100.0) < 1e-9) {
            ASSERT_TRUE(plate.flat()->move_OutlineVertex(vertex, SPAposition(140.0, p.y(), p.z()), true));
            ++moved;
        }
    }
    ASSERT_EQ(moved, 2);
}

// The rectangle's origin in model space; it must be where the middle snap
// point of the picked edge's projection is.
SPAposition anchor_in_model(const flange_creation::Result& made)
{
    SPAposition anchor, middle;
    EXPECT_TRUE(made.sketch->get_ReferencePosition(anchor));
    EXPECT_TRUE(made.picked_edge_line->get_SnapPosition(2, middle));
    EXPECT_NEAR((anchor - middle).len(), 0.0, 1e-9);
    return anchor * made.plane->get_SketchToModelTransform();
}

struct AnchorCase {
    int relief;
    double angle;
};

// Every relief beside (circular, rectangular) or along (none) a flange 60
// wide, 20 from the edge's start, at 90 and 60 degrees, with the rectangle
// anchored in the middle of the picked edge's projection. The relief cuts
// into the picked edge or sets it back, yet the projection stays on the
// plate's outline edge: it lies on the line where the plate's top face
// (z = 2 in the model) meets the new flat's plane, its middle at x = 50. With the edge
// made 40 longer, the regenerated anchor stands at the new middle, x = 70,
// on the same line. The model saved, reopened and saved reads the same.
std::string anchor_case_name(const ::testing::TestParamInfo<AnchorCase>& info)
{
    static const char* const reliefs[] = {"Circular", "Rectangular", "None"};
    return std::string(reliefs[info.param.relief]) + "At" + std::to_string(static_cast<int>(info.param.angle));
}

class FlangeReliefAnchor : public FlangeCreation, public ::testing::WithParamInterface<AnchorCase> {
protected:
    FlangeReliefAnchor()
    {
        request.relief_method = GetParam().relief;
        request.angle_degrees = GetParam().angle;
        request.position_mode = 0;
        request.first = 20.0;
        request.second = 60.0;
        request.relief_gap = 2.0;
        request.relief_depth = 2.0;
        request.sketch_origin = 1;
    }
};

TEST_P(FlangeReliefAnchor, TheRectangleStaysOnTheMiddleOfThePickedEdge)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_NE(made.relief, nullptr);
    ASSERT_NE(made.picked_edge_line, nullptr);
    ASSERT_TRUE(made.anchored);
    const SPAposition before = anchor_in_model(made);
    EXPECT_NEAR(before.x(), 50.0, 1e-9);
    EXPECT_NEAR(before.z(), flange_test::plate_thickness, 1e-9);

    // Saved, reopened and saved: the same text.
    const std::string flanged = harness.model_text();
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(harness.root()), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(model_test::save_text_undated(reopened), flanged);

    lengthen_picked_edge(plate);
    const RegenerationResult regenerated = regenerate_part(plate.part);
    for (const std::string& message : regenerated.messages)
        ADD_FAILURE() << message;
    ASSERT_FALSE(regenerated.status.is_error());
    const SPAposition after = anchor_in_model(made);
    EXPECT_NEAR(after.x(), 70.0, 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
    EXPECT_NEAR(after.z(), flange_test::plate_thickness, 1e-9);
}

// Undoing the flange gives back the text saved before it.
TEST_P(FlangeReliefAnchor, UndoGivesBackThePlatesText)
{
    const std::string plate_text = harness.model_text();
    ASSERT_TRUE(flange_creation::apply(request).ok);
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.model_text(), plate_text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlangeReliefAnchor,
                         ::testing::Values(AnchorCase{flange_creation::relief_circular, 90.0},
                                           AnchorCase{flange_creation::relief_rectangular, 90.0},
                                           AnchorCase{flange_creation::relief_none, 90.0},
                                           AnchorCase{flange_creation::relief_circular, 60.0},
                                           AnchorCase{flange_creation::relief_rectangular, 60.0},
                                           AnchorCase{flange_creation::relief_none, 60.0}),
                         anchor_case_name);

// A flange and one gap longer than the edge: the relief becomes "None",
// with no slots, and the flange spans the set-back edge.
TEST_F(FlangeCreation, AFlangeAndGapLongerThanTheEdgeTakeANoneRelief)
{
    request.relief_method = flange_creation::relief_circular;
    request.relief_gap = 2.0;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_TRUE(made.relief_turned_to_none);
    expect_none_relief(made.relief);
    EXPECT_NEAR(corners_of(made.sketch)[1].x() - corners_of(made.sketch)[0].x(), 100.0, 1e-9);
}

// "Freeform" without a length line: the bend, its sketch plane and the two
// projected edges are made and grouped in one undo step, no sketch, and the
// new flat's base edge (100 long) is handed back for the sketch tool.
TEST_F(FlangeCreation, AFreeformFlangeStopsBeforeItsSketchWithTheBaseEdge)
{
    request.sketch_type = flange_creation::sketch_freeform;
    const int markers = harness.undo_markers();
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(made.sketch, nullptr);
    EXPECT_EQ(made.length_line, nullptr);
    ASSERT_NE(made.base_edge, nullptr);
    EXPECT_NEAR((made.base_edge->end_pos() - made.base_edge->start_pos()).len(), 100.0, 1e-9);
    for (ENTITY* member : {static_cast<ENTITY*>(made.bend), static_cast<ENTITY*>(made.plane),
                           static_cast<ENTITY*>(made.base_edge_line), static_cast<ENTITY*>(made.picked_edge_line)})
        EXPECT_TRUE(made.flange_group->is_Member(member));
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
}

struct FailureCase {
    const char* name;
    void (*spoil)(flange_creation::Request&);
    const char* why;
};

class FlangeCreationFailure : public FlangeCreation, public ::testing::WithParamInterface<FailureCase> {};

// A build that fails half-way leaves the model, its history and its redo
// list as they were, and says why.
TEST_P(FlangeCreationFailure, LeavesTheModelAndHistoryAsTheyWere)
{
    // A step on the history to redo, which a failed build must keep.
    ASSERT_TRUE(flange_creation::apply(request).ok);
    ASSERT_TRUE(harness.undo());
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    GetParam().spoil(request);
    const flange_creation::Result failed = flange_creation::apply(request);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.why.find(GetParam().why), std::string::npos) << failed.why;
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_TRUE(harness.redo());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FlangeCreationFailure,
    ::testing::Values(FailureCase{"LengthShorterThanTheBend", [](flange_creation::Request& r) { r.flat_length = 3.0; },
                                  "The flange length cannot be reached with these settings."},
                      FailureCase{"FreeformWithALengthWithinTheBend",
                                  [](flange_creation::Request& r) {
                                      r.sketch_type = flange_creation::sketch_freeform;
                                      r.create_offset_line = true;
                                      r.flat_length = 3.0;
                                  },
                                  "The flange length cannot be reached with these settings."},
                      FailureCase{"NoEdge", [](flange_creation::Request& r) { r.end = VERTEX_REFERENCE(); },
                                  "No straight edge"},
                      // The edge is 100 long: 60 + 60 leave a width of -20.
                      FailureCase{"DistancesLeavingANegativeWidth",
                                  [](flange_creation::Request& r) {
                                      r.position_mode = 3;
                                      r.first = 60.0;
                                      r.second = 60.0;
                                  },
                                  "The flange does not fit on the edge of length 100: it would start 60 from one "
                                  "end, stop 60 from the other and be -20 wide."},
                      FailureCase{"CentredWidthLongerThanTheEdge",
                                  [](flange_creation::Request& r) {
                                      r.position_mode = 1;
                                      r.first = 120.0;
                                  },
                                  "start -10 from one end, stop -10 from the other and be 120 wide."},
                      FailureCase{"WidthOfZero",
                                  [](flange_creation::Request& r) {
                                      r.position_mode = 0;
                                      r.first = 20.0;
                                      r.second = 0.0;
                                  },
                                  "be 0 wide."},
                      FailureCase{"DistanceBelowZero",
                                  [](flange_creation::Request& r) {
                                      r.position_mode = 3;
                                      r.first = -5.0;
                                  },
                                  "it would start -5 from one end"},
                      FailureCase{"AngleNotANumber",
                                  [](flange_creation::Request& r) { r.angle_degrees = std::nan(""); },
                                  "The flange's values are not numbers."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A part whose inner radius is below 0 gets no flange: the bend would be
// built as if the radius were 0.
TEST_F(FlangeCreation, APartRadiusBelowZeroIsRefusedNamingIt)
{
    plate.part->set_InnerRadius(-1.5);
    const std::string before = harness.model_text();
    const flange_creation::Result failed = flange_creation::apply(request);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.why, "The part's inner radius -1.5 is below 0.");
    EXPECT_EQ(harness.model_text(), before);
}

}  // namespace
namespace {

// A new step after undoing a flange lets the undone flange go: its lines go
// before the plane they were made on, so nothing is let go twice, and the
// model is the plate again.
void undo_and_let_go(tool_harness::ToolHarness& harness, const flange_creation::Request& request)
{
    const std::string plate_text = harness.model_text();
    ASSERT_TRUE(flange_creation::apply(request).ok);
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.model_text(), plate_text);
}

TEST_F(FlangeCreation, AnUndoneFlangeIsLetGoWhenTheRedoListIsCleared) { undo_and_let_go(harness, request); }

TEST_F(FlangeCreation, AnUndoneFreeformFlangeIsLetGoWhenTheRedoListIsCleared)
{
    request.sketch_type = flange_creation::sketch_freeform;
    undo_and_let_go(harness, request);
}

}  // namespace
namespace {

// The rectangle stands on the bend's far edge, measured from the middle of
// the picked edge's projection. Turned to 180 degrees the flange has no side
// left for it: the refusal says why, names the sketch and the bend, and
// leaves the model's text and history as they were; 120 degrees is taken.
TEST_F(FlangeCreation, ABendTurnedTo180DegreesUnderTheAnchoredRectangleIsRefusedWithItsReason)
{
    request.sketch_origin = 1;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_TRUE(made.anchored);
    flange_bend_feature* bend = made.bend;
    ASSERT_NE(bend, nullptr);
    const std::string refused = "The sketch \"" + made.sketch->get_FeatureName() +
                                "\" cannot follow its origin on the flange bend \"" + bend->get_FeatureName() + "\": ";
    FlangeAngleTyped typed;
    ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
    const std::string before = harness.model_text();
    event_qvl* newest = harness.history()->get_LastAddedUndoEvent();

    typed.typed = 180.0;
    ASSERT_TRUE(bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    ASSERT_EQ(typed.told.size(), 1u);
    EXPECT_EQ(typed.told.front(), refused + "a bend turned to 180 degrees leaves no flange side for it.");
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(harness.model_text(), before);

    typed.told.clear();
    typed.typed = 120.0;
    ASSERT_TRUE(bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    EXPECT_TRUE(typed.told.empty());
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 120.0);
    EXPECT_EQ(made.sketch->get_Invalid(), 0);
    EXPECT_NE(harness.history()->get_LastAddedUndoEvent(), newest);
}

// A flange 5 long leaves a rectangle 1 high on the bend line, its corners
// measured from the middle of the picked edge's projection onto the plane,
// which lies on the flange's outer face. That origin stands
// d(θ) = (r + t)·tan(θ/2) − t/sin θ behind the bend line, with the inner
// radius r and the thickness t both 2 (2 at 90 degrees), so the far side, 3
// from it, would follow it to 1 + 2 − d(θ) on the bend's frame: behind the
// bend line from about 103.3 degrees on. But on its bend the rectangle does
// not follow the origin: the bend carries it in its flat's frame, and there
// it keeps its place at any angle. 95 and 105 degrees are both taken, each
// as one step; the rectangle keeps its place on the bend line and its
// dimensions are measured again from where the origin now stands.
TEST_F(FlangeCreation, AnAngleThatCarriesTheAnchorBehindTheRectangleKeepsTheRectangleOnItsBend)
{
    request.sketch_origin = 1;
    request.flat_length = 5.0;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_TRUE(made.anchored);
    flange_bend_feature* bend = made.bend;
    const auto to_bend = [&] { return made.sketch->get_FlatObject()->get_ReferenceTransf().inverse(); };
    const auto origin_behind = [&] {
        SPAposition origin;
        EXPECT_TRUE(made.sketch->get_ReferencePosition(origin));
        return -(origin * to_bend()).y();
    };
    const auto expected_behind = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return 4.0 * std::tan(a / 2.0) - 2.0 / std::sin(a);
    };
    ASSERT_NEAR(origin_behind(), expected_behind(90.0), 1e-9);
    ASSERT_NEAR((made.sketch->get_VertexPosition(2) * to_bend()).y(), 1.0, 1e-9);

    FlangeAngleTyped typed;
    ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
    EXPECT_GT(1.0 + 2.0 - expected_behind(95.0), 0.0);
    EXPECT_LT(1.0 + 2.0 - expected_behind(105.0), 0.0);
    for (const double degrees : {95.0, 105.0}) {
        SCOPED_TRACE(degrees);
        event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
        typed.typed = degrees;
        ASSERT_TRUE(bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
        EXPECT_TRUE(typed.told.empty());
        EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), degrees);
        EXPECT_EQ(made.sketch->get_Invalid(), 0);
        EXPECT_NE(harness.history()->get_LastAddedUndoEvent(), newest);
        EXPECT_NEAR(origin_behind(), expected_behind(degrees), 1e-9);
        EXPECT_NEAR((made.sketch->get_VertexPosition(2) * to_bend()).y(), 1.0, 1e-9);
        const std::optional<SPAposition> measured = made.sketch->get_DimensionedPosition(2);
        ASSERT_TRUE(measured.has_value());
        EXPECT_NEAR((*measured - made.sketch->get_VertexPosition(2)).len(), 0.0, 1e-9);
    }
}

// The same rectangle opened to 110 degrees at once and step by step (95,
// 102, 110): it keeps its place either way and reads the same dimensions
// from where the origin stands at 110. Turned back to 90, an undo puts 110
// back as it was, and a redo gives 90 again, without a word.
TEST_F(FlangeCreation, AnUndoPutsBackAnAngleTheRectangleWasOpenedToAtOnceOrStepByStep)
{
    request.sketch_origin = 1;
    request.flat_length = 5.0;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_TRUE(made.anchored);
    flange_bend_feature* bend = made.bend;
    FlangeAngleTyped typed;
    ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
    const auto type_angle = [&](double degrees) {
        typed.told.clear();
        typed.typed = degrees;
        EXPECT_TRUE(bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    };

    const auto far_side_reading = [&] {
        const std::optional<SPAposition> measured = made.sketch->get_DimensionedPosition(2);
        EXPECT_TRUE(measured.has_value());
        return measured.value_or(SPAposition(0, 0, 0));
    };
    type_angle(110.0);
    EXPECT_TRUE(typed.told.empty()) << "typed at once";
    const SPAposition at_once = far_side_reading();
    ASSERT_TRUE(harness.undo());
    for (const double degrees : {95.0, 102.0, 110.0}) {
        SCOPED_TRACE(degrees);
        type_angle(degrees);
        EXPECT_TRUE(typed.told.empty());
        EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), degrees);
    }
    const SPAposition opened = far_side_reading();
    EXPECT_NEAR((opened - at_once).len(), 0.0, 1e-9);
    EXPECT_NEAR((opened - made.sketch->get_VertexPosition(2)).len(), 0.0, 1e-9);
    type_angle(90.0);
    EXPECT_TRUE(typed.told.empty());

    typed.told.clear();
    ASSERT_TRUE(harness.undo());
    EXPECT_TRUE(typed.told.empty());
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 110.0);
    EXPECT_EQ(made.sketch->get_Invalid(), 0);
    EXPECT_NEAR((far_side_reading() - opened).len(), 0.0, 1e-9);
    EXPECT_NEAR((made.sketch->get_VertexPosition(2) - opened).len(), 0.0, 1e-9);
    ASSERT_TRUE(harness.redo());
    EXPECT_TRUE(typed.told.empty());
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_EQ(made.sketch->get_Invalid(), 0);
}

}  // namespace

namespace {

// Flanges on adjacent edges of the 100 x 50 plate, each built as the dialog
// leaves it but for the relief and align methods. A flange over the whole
// edge leaves no room for a slotted relief, so every relief method becomes
// the "None" relief that sets the edge back by the align depth D (r + t
// outside, r inside, the typed set-back for "Distance", none for "Zero").
// The next edge then ends at the corner that relief made, and its own
// relief, flush at that corner whose side edge turns by a right angle, has
// its bottom corner D in from P1. The plate shrinks by D at each flanged
// edge; each flat beyond its bend is as long as its edge was when picked.
struct AdjacentCase {
    int relief;
    int align;
    double setback;
};

class FlangesOnAdjacentEdges : public ::testing::TestWithParam<AdjacentCase> {
protected:
    FlangesOnAdjacentEdges() : plate(flange_test::make_plate(harness.root()))
    {
        request.flat = plate.flat();
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
        request.relief_method = GetParam().relief;
        request.align_method = GetParam().align;
        request.align_offset = GetParam().setback;  // read by "Distance" only
    }

    // The flange on the plate's edge between the two corners, as it stands
    // now; the flat it made, checked against the edge's length.
    flange_creation::Result flange(double x1, double y1, double x2, double y2)
    {
        request.start = flange_test::corner(plate, x1, y1);
        request.end = flange_test::corner(plate, x2, y2);
        const flange_creation::Result made = flange_creation::apply(request);
        EXPECT_TRUE(made.ok) << made.why;
        if (made.ok && made.sketch != nullptr) {
            EXPECT_NEAR(made.flat_side, flat_side, 1e-9);
            EXPECT_NEAR(volume_of(made.sketch->get_FlatObject()), flat_volume(made.offsets.width), 1e-6);
        }
        return made;
    }

    // The flat beyond the bend: 30 measured along the flange from the outer
    // faces' sharp corner, less the r + t the bend takes, whatever the align.
    static constexpr double flat_side = 30.0 - (flange_test::plate_radius + flange_test::plate_thickness);
    static double flat_volume(double edge) { return edge * flat_side * flange_test::plate_thickness; }

    double plate_volume(double length, double width) const
    {
        return length * width * flange_test::plate_thickness;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Request request;
};

std::string adjacent_case_name(const ::testing::TestParamInfo<AdjacentCase>& info)
{
    static const char* const reliefs[] = {"Circular", "Rectangular", "None"};
    static const char* const aligns[] = {"Outside", "Inside", "Distance", "Zero"};
    return std::string(reliefs[info.param.relief]) + aligns[info.param.align];
}

// The second flange on the left edge, from the corner the first one set
// back: its relief cuts the band [0, D] along the whole left edge.
TEST_P(FlangesOnAdjacentEdges, TheSecondFlangeStartsAtTheCornerTheFirstSetBack)
{
    const double D = GetParam().setback;
    const flange_creation::Result first = flange(100, 50, 0, 50);
    ASSERT_TRUE(first.ok);
    EXPECT_NEAR(volume_of(plate.flat()), plate_volume(100.0, 50.0 - D), 1e-6);
    const flange_creation::Result second = flange(0, 50 - D, 0, 0);
    ASSERT_TRUE(second.ok);
    EXPECT_NEAR(volume_of(plate.flat()), plate_volume(100.0 - D, 50.0 - D), 1e-6);
    if (GetParam().align == flange_creation::align_zero) {
        EXPECT_EQ(second.relief, nullptr);
        return;
    }
    expect_none_relief(second.relief);
    const std::array<SPAposition, 10>& q = second.relief->get_ProfilePoints();
    expect_at(q[5], D, 50.0 - D, 0.0, "bottom corner at the set-back corner");
    expect_at(q[4], D, 0.0, 0.0, "bottom corner at the far end");
}

using test_support::extent_along;

// A tray: the four edges in turn, each starting where the previous relief
// left the plate's corner. Each later relief sets the end of an earlier
// flange's edge back by D, which shortens that flange's bend; the flange's
// flat narrows with it and keeps standing over its bend, so the four walls
// meet at the corners the reliefs leave instead of running past each other.
TEST_P(FlangesOnAdjacentEdges, FourFlangesMakeATray)
{
    const double D = GetParam().setback;
    const flange_creation::Result a = flange(100, 50, 0, 50);
    ASSERT_TRUE(a.ok);
    const flange_creation::Result b = flange(0, 50 - D, 0, 0);
    ASSERT_TRUE(b.ok);
    const flange_creation::Result c = flange(D, 0, 100, 0);
    ASSERT_TRUE(c.ok);
    const flange_creation::Result d = flange(100, D, 100, 50 - D);
    ASSERT_TRUE(d.ok);
    // Top and bottom lose D at both ends, the sides at one end each.
    const double lengths[] = {100.0 - 2 * D, 50.0 - 2 * D, 100.0 - 2 * D, 50.0 - 2 * D};
    const flange_creation::Result* made[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(volume_of(made[i]->sketch->get_FlatObject()), flat_volume(lengths[i]), 1e-6) << "flange " << i;
        const int along = i % 2 == 0 ? 0 : 1;  // the edge's direction: x for top and bottom
        const auto wall = extent_along(made[i]->sketch->get_FlatObject()->get_Body3D(), along);
        const auto bend = extent_along(made[i]->bend->get_BendObject()->get_Body3D(), along);
        EXPECT_NEAR(wall.first, bend.first, 1e-9) << "flange " << i;
        EXPECT_NEAR(wall.second, bend.second, 1e-9) << "flange " << i;
        EXPECT_NEAR(wall.second - wall.first, lengths[i], 1e-9) << "flange " << i;
    }
    EXPECT_NEAR(volume_of(plate.flat()), plate_volume(100.0 - 2 * D, 50.0 - 2 * D), 1e-6);
}

// The tray's last flange is one undo step: undone, the flanges beside it
// stand as they did before it; redone, as the flange left them (the saved
// text holds the redo list too, so the four-flange text is the one
// compared after the redo).
TEST_P(FlangesOnAdjacentEdges, UndoingTheTraysLastFlangeGivesTheWallsBesideItBack)
{
    const double D = GetParam().setback;
    ASSERT_TRUE(flange(100, 50, 0, 50).ok);
    ASSERT_TRUE(flange(0, 50 - D, 0, 0).ok);
    const flange_creation::Result bottom = flange(D, 0, 100, 0);
    ASSERT_TRUE(bottom.ok);
    const double bottom_flat = volume_of(bottom.sketch->get_FlatObject());
    ASSERT_TRUE(flange(100, D, 100, 50 - D).ok);
    const std::string four = harness.model_text();
    const double fitted_flat = volume_of(bottom.sketch->get_FlatObject());
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(volume_of(bottom.sketch->get_FlatObject()), bottom_flat, 1e-6);
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(volume_of(bottom.sketch->get_FlatObject()), fitted_flat, 1e-6);
    EXPECT_EQ(harness.model_text(), four);
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_NEAR(volume_of(bottom.sketch->get_FlatObject()), bottom_flat, 1e-6);
}

// A slotted relief on the left edge, whose start is the corner the first
// flange's relief made: a flange 20 wide, 10 from that corner and 16 from
// the far one. The relief removes the band between its slots down to D and
// each slot of width g down to D + E (a round slot end adds a half disc of
// diameter g), with the typed gap and extra depth; its bottom corners stand
// D in from the edge at the flange's ends.
// As the tool picks it: the left side's edge of the plate's solid, whose
// end is the corner the first relief cut, gives a request on the plate.
TEST_P(FlangesOnAdjacentEdges, ThePickedSolidEdgeAtTheSetBackCornerIsOnThePlate)
{
    const double D = GetParam().setback;
    ASSERT_TRUE(flange(100, 50, 0, 50).ok);
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(plate.flat()->get_Body3D(), edges).ok());
    EDGE* left = nullptr;
    for (int i = 0; i < edges.count() && left == nullptr; ++i) {
        auto* e = static_cast<EDGE*>(edges[i]);
        const SPAposition a = e->start()->position(), b = e->end()->position();
        if (std::fabs(a.x()) < 1e-9 && std::fabs(b.x()) < 1e-9 && std::fabs(a.z() - b.z()) < 1e-9 &&
            std::fabs(std::fabs(a.y() - b.y()) - (50.0 - D)) < 1e-9)
            left = e;
    }
    ASSERT_NE(left, nullptr);
    flange_creation::Request picked = request;
    ASSERT_TRUE(flange_creation::request_edge(left, picked));
    EXPECT_EQ(picked.flat, plate.flat());
    const flange_creation::Result made = flange_creation::apply(picked);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_NEAR(volume_of(plate.flat()), plate_volume(100.0 - D, 50.0 - D), 1e-6);
}

class SlottedReliefBesideASetBackCorner : public FlangesOnAdjacentEdges {};

TEST_P(SlottedReliefBesideASetBackCorner, CutsBetweenAndBelowItsSlots)
{
    const double D = GetParam().setback;
    ASSERT_TRUE(flange(100, 50, 0, 50).ok);
    request.position_mode = 0;
    request.first = 10.0;
    request.second = 20.0;
    request.relief_gap = 1.5;
    request.relief_depth = 3.0;
    const flange_creation::Result second = flange(0, 50 - D, 0, 0);
    ASSERT_TRUE(second.ok);
    ASSERT_NE(second.relief, nullptr);
    const relief_profile::Sizes sizes = second.relief->get_Sizes();
    EXPECT_FALSE(sizes.start_flush);
    EXPECT_FALSE(sizes.end_flush);
    const double g = 1.5, E = 3.0, w = 20.0;
    EXPECT_NEAR(sizes.depth, D, 1e-9);
    EXPECT_NEAR(sizes.gap, g, 1e-9);
    EXPECT_NEAR(sizes.extra_depth, E, 1e-9);
    const std::array<SPAposition, 10>& q = second.relief->get_ProfilePoints();
    expect_at(q[5], D, 50.0 - D - 10.0, 0.0, "bottom corner at the flange's start");
    expect_at(q[4], D, 50.0 - D - 10.0 - w, 0.0, "bottom corner at the flange's end");
    const double round_ends = GetParam().relief == flange_creation::relief_circular ? std::numbers::pi * g * g / 4.0 : 0.0;
    const double cut = (w + 2 * g) * D + 2 * g * E + round_ends;
    EXPECT_NEAR(volume_of(plate.flat()), plate_volume(100.0, 50.0 - D) - cut * flange_test::plate_thickness, 1e-6);
}

constexpr double adjacent_outside = flange_test::plate_radius + flange_test::plate_thickness;
constexpr double adjacent_inside = flange_test::plate_radius;

INSTANTIATE_TEST_SUITE_P(
    ReliefAndAlign, FlangesOnAdjacentEdges,
    ::testing::Values(AdjacentCase{flange_creation::relief_none, flange_creation::align_outside, adjacent_outside},
                      AdjacentCase{flange_creation::relief_none, flange_creation::align_inside, adjacent_inside},
                      AdjacentCase{flange_creation::relief_none, flange_creation::align_zero, 0.0},
                      AdjacentCase{flange_creation::relief_none, flange_creation::align_distance, 3.0},
                      AdjacentCase{flange_creation::relief_rectangular, flange_creation::align_outside,
                                   adjacent_outside},
                      AdjacentCase{flange_creation::relief_rectangular, flange_creation::align_inside,
                                   adjacent_inside},
                      AdjacentCase{flange_creation::relief_rectangular, flange_creation::align_zero, 0.0},
                      AdjacentCase{flange_creation::relief_circular, flange_creation::align_outside,
                                   adjacent_outside},
                      AdjacentCase{flange_creation::relief_circular, flange_creation::align_inside, adjacent_inside},
                      AdjacentCase{flange_creation::relief_circular, flange_creation::align_zero, 0.0}),
    adjacent_case_name);

INSTANTIATE_TEST_SUITE_P(
    ReliefAndAlign, SlottedReliefBesideASetBackCorner,
    ::testing::Values(AdjacentCase{flange_creation::relief_rectangular, flange_creation::align_outside,
                                   adjacent_outside},
                      AdjacentCase{flange_creation::relief_rectangular, flange_creation::align_inside,
                                   adjacent_inside},
                      AdjacentCase{flange_creation::relief_circular, flange_creation::align_outside,
                                   adjacent_outside},
                      AdjacentCase{flange_creation::relief_circular, flange_creation::align_inside, adjacent_inside}),
    adjacent_case_name);

}  // namespace
