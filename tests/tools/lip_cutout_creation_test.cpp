// Lips and cutouts on the bottom side of a 100 x 50 x 2 plate sketched with
// the sketch tool: the corners each mode places, the areas the changed
// outline gives, one undo step that undo and redo follow, a change that
// fails half-way leaving the model and the history as they were, the
// dimension lines a side with snap points gets, and the lip and cutout
// tool (tool 23) with its dialog answered.

#include <gtest/gtest.h>
#include "text_differences.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"
#include "flange_plate.h"
#include "lip_cutout_plate.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/services/string_table.h"
#include "tool_harness.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/vm/draw/recorder.h"
#include "display/dimension_display_object.h"
#include "display/display_seams.h"
#include "options/option_values.h"
#include "options/options_designer.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "display_options/vm_visual_objects.h"
#include "platform/kernel/math/spa_transf.h"
#include "tools/lip_cutout_creation.h"
#include "tools/lip_cutout_tool.h"
#include "tools/lip_cutout_tool_seams.h"
#include "tools/tool_manager.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/ops/listing.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

struct CornersCase {
    int mode;
    double d1, d2, width;
    double lip_start_x, lip_end_x;
    bool valid;
};

class LipCorners : public ::testing::TestWithParam<CornersCase> {};

// A side from (0, 0) to (100, 0), a lip of 10: outward is -y.
TEST_P(LipCorners, TheModeDerivesTheMissingValue)
{
    const CornersCase& k = GetParam();
    const lip_cutout::Corners c = lip_cutout::corners_for(
        SPAposition(0, 0, 0), SPAposition(100, 0, 0), {10.0, k.d1, k.d2, k.width, k.mode});
    EXPECT_EQ(c.valid, k.valid);
    if (!k.valid)
        return;
    EXPECT_NEAR(c.lip_start.x(), k.lip_start_x, 1e-12);
    EXPECT_NEAR(c.lip_end.x(), k.lip_end_x, 1e-12);
    EXPECT_NEAR(c.outer_start.y(), -10.0, 1e-12);
    EXPECT_NEAR(c.outer_end.x(), k.lip_end_x, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Modes, LipCorners,
                         ::testing::Values(CornersCase{3, 20, 30, 0, 20, 70, true},
                                           CornersCase{0, 20, 0, 40, 20, 60, true},
                                           CornersCase{2, 0, 30, 40, 30, 70, true},
                                           CornersCase{3, 60, 40, 0, 0, 0, false},
                                           // Distance 1 derives to -10: the lip
                                           // overhangs the side's start, which
                                           // the side alone allows.
                                           CornersCase{2, 0, 30, 80, -10, 70, true},
                                           CornersCase{3, 0, 100, 0, 0, 0, false},
                                           CornersCase{0, -20, 0, 0, 0, 0, false}));

// "Distance + Width" whose width reaches an end of the side (0, 0)-(100, 0)
// derives a distance of zero, or a round-off of it (33.3 + 66.7): the lip is
// flush with that end, its corner exactly on it, valid in every mode.
TEST(LipCorners, AWidthReachingAnEndIsFlushWithItInEveryMode)
{
    struct Case {
        const char* name;
        lip_cutout::Values values;
        double distance1, distance2, lip_start_x, lip_end_x;
    };
    const Case cases[] = {
        {"from the start, flush with the end", {10.0, 40.0, 0.0, 60.0, lip_cutout::distance_and_width}, 40, 0, 40, 100},
        {"from the end, flush with the start", {10.0, 0.0, 40.0, 60.0, lip_cutout::width_and_distance}, 0, 40, 0, 60},
        {"33.3 and 66.7 from the start", {10.0, 33.3, 0.0, 66.7, lip_cutout::distance_and_width}, 33.3, 0, 33.3, 100},
        {"33.3 and 66.7 from the end", {10.0, 0.0, 33.3, 66.7, lip_cutout::width_and_distance}, 0, 33.3, 0, 66.7},
        {"a cutout, from the start", {-10.0, 33.3, 0.0, 66.7, lip_cutout::distance_and_width}, 33.3, 0, 33.3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lip_cutout::Corners corners =
            lip_cutout::corners_for(SPAposition(0, 0, 0), SPAposition(100, 0, 0), c.values);
        ASSERT_TRUE(corners.valid);
        EXPECT_NEAR(corners.values.distance1, c.distance1, 1e-12);
        EXPECT_NEAR(corners.values.distance2, c.distance2, 1e-12);
        // The flush end exactly: its corner is the side's own vertex.
        if (c.distance1 == 0.0) {
            EXPECT_EQ(corners.values.distance1, 0.0);
            EXPECT_EQ(corners.lip_start.x(), 0.0);
        }
        if (c.distance2 == 0.0) {
            EXPECT_EQ(corners.values.distance2, 0.0);
            EXPECT_EQ(corners.lip_end.x(), 100.0);
        }
        EXPECT_NEAR(corners.lip_start.x(), c.lip_start_x, 1e-12);
        EXPECT_NEAR(corners.lip_end.x(), c.lip_end_x, 1e-12);
    }
}

// A cutout flush with an end of the side (0, 0)-(100, 0) is refused where
// the outline turns at that corner by more than pi + 0.02: the notch's flank
// (along +y) would leave the outline there. Outward is -y, so a cutout of 10
// runs up to y = 10.
TEST(LipCorners, AFlushCutoutAtACornerThatTurnsTooFarIsNotValid)
{
    struct Case {
        const char* name;
        double length, d1, d2;
        SPAposition before, after;
        bool valid;
    };
    const SPAposition square_before(0, 50, 0), square_after(100, 50, 0);
    const Case cases[] = {
        {"square corners", -10.0, 0.0, 0.0, square_before, square_after, true},
        {"acute start: turn 191.3 degrees", -10.0, 0.0, 30.0, SPAposition(10, 50, 0), square_after, false},
        {"obtuse start: turn 168.7 degrees", -10.0, 0.0, 30.0, SPAposition(-10, 50, 0), square_after, true},
        {"acute start, a lip", 10.0, 0.0, 30.0, SPAposition(10, 50, 0), square_after, true},
        {"acute start, not flush", -10.0, 20.0, 30.0, SPAposition(10, 50, 0), square_after, true},
        {"acute end: turn 191.3 degrees", -10.0, 30.0, 0.0, square_before, SPAposition(90, 50, 0), false},
        {"obtuse end", -10.0, 30.0, 0.0, square_before, SPAposition(110, 50, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lip_cutout::Values values{c.length, c.d1, c.d2, 0.0, lip_cutout::two_distances};
        // The profile arrives at (0, 0) from the vertex before and leaves
        // (100, 0) towards the vertex after.
        const lip_cutout::Neighbours around{SPAposition(0, 0, 0) - c.before, c.after - SPAposition(100, 0, 0)};
        const lip_cutout::Corners corners =
            lip_cutout::corners_for(SPAposition(0, 0, 0), SPAposition(100, 0, 0), values, around);
        EXPECT_EQ(corners.valid, c.valid);
        // Without its neighbours the side alone is always valid here.
        EXPECT_TRUE(lip_cutout::corners_for(SPAposition(0, 0, 0), SPAposition(100, 0, 0), values).valid);
    }
}

using lip_test::as_rgb;
using lip_test::HundredByFiftyDialog;
using lip_test::preview_colour;
using lip_test::VisualOptionObjects;

class LipCutout : public ::testing::Test {
protected:
    explicit LipCutout(tool_harness::HarnessOptions options = {}) : harness(options)
    {
        plate = lip_test::sketch_plate(harness);
    }

    // The plate's area: its solid's volume over the thickness.
    double area() const { return lip_test::plate_area(plate); }

    // Moves corners of the plate (0, 0), (100, 0), (100, 50), (0, 50) to
    // give a side slanted neighbours, outside the history, so that a test's
    // undo stops at the lip. Each moved corner lets go of the construction
    // lines' crossing that holds it and stays measured from the origin.
    void reshape(const std::vector<std::pair<int, SPAposition>>& moves)
    {
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(api_run([&] {
                        for (const auto& [vertex, p] : moves)
                            (void)plate->set_VertexPosition(vertex, p, false, false, true);
                        plate->update_VertexDimensions();
                        EXPECT_TRUE(plate->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        for (const auto& [vertex, p] : moves)
            ASSERT_NEAR((plate->get_VertexPosition(vertex) - p).len(), 0.0, 1e-12) << "vertex " << vertex;
    }

    tool_harness::ToolHarness harness;
    HundredByFiftyDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    sketch_feature* plate = nullptr;
};

TEST_F(LipCutout, ALipOfTenAtTwentyAndThirtyAddsFiveHundred)
{
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(area(), 5000.0, 1e-6);
    const int markers = harness.undo_markers();
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, {10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances});
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(plate->get_VertexCount(), 8);
    EXPECT_NEAR(area(), 5500.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::string with_lip = harness.model_text();
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate->get_VertexCount(), 4);
    EXPECT_NEAR(area(), 5000.0, 1e-6);
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(area(), 5500.0, 1e-6);
    EXPECT_EQ(harness.model_text(), with_lip);
}

TEST_F(LipCutout, ACutoutOfTenTakesFiveHundred)
{
    ASSERT_NE(plate, nullptr);
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, {-10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances});
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_NEAR(area(), 4500.0, 1e-6);
}

// Both distances 0: the neighbouring sides run on in the lip's direction,
// so the corners move out instead of new vertices.
TEST_F(LipCutout, AWholeSideLipMovesTheCorners)
{
    ASSERT_NE(plate, nullptr);
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances});
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(plate->get_VertexCount(), 4);
    EXPECT_NEAR(area(), 6000.0, 1e-6);
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(area(), 5000.0, 1e-6);
}

// A new corner of the lip and the corner it is measured from, as distances
// along the side (u) and out of the plate (n) from the side's start.
struct MeasuredCorner {
    double u, n;
    double from_u, from_n;
};

struct RelativeCase {
    const char* name;
    lip_cutout::Values values;
    int vertices;
    std::vector<MeasuredCorner> measured;
};

class LipRelativeDimensions : public LipCutout, public ::testing::WithParamInterface<RelativeCase> {};

// The new corners keep their offsets from their neighbours towards the
// side's nearer end: each is measured from it (relative), the side's own
// corners and those of the rest of the plate from the origin; undo takes
// the lip and its measures away, redo brings back the same model.
TEST_P(LipRelativeDimensions, EachNewCornerIsMeasuredFromItsNeighbour)
{
    ASSERT_NE(plate, nullptr);
    const SPAposition start = plate->get_VertexPosition(0);
    const SPAposition end = plate->get_VertexPosition(1);
    const SPAvector u = (end - start) / (end - start).len();
    const SPAvector n(u.y(), -u.x(), 0.0);
    const RelativeCase& c = GetParam();
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, c.values);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(plate->get_VertexCount(), c.vertices);
    const auto vertex_at = [&](double along, double out) {
        const SPAposition p = start + along * u + out * n;
        for (int k = 0; k < plate->get_VertexCount(); ++k)
            if ((plate->get_VertexPosition(k) - p).len() <= 1e-9)
                return k;
        return -1;
    };
    std::vector<bool> relative(static_cast<std::size_t>(plate->get_VertexCount()), false);
    for (const MeasuredCorner& m : c.measured) {
        const int vertex = vertex_at(m.u, m.n);
        const int from = vertex_at(m.from_u, m.from_n);
        ASSERT_GE(vertex, 0) << m.u << ", " << m.n;
        ASSERT_GE(from, 0) << m.from_u << ", " << m.from_n;
        const sketch_vertex_dimensions* d = plate->get_VertexDimensions(vertex);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->get_Relative()) << "vertex " << vertex;
        EXPECT_EQ(d->get_ReferenceVertex(), from) << "vertex " << vertex;
        relative[static_cast<std::size_t>(vertex)] = true;
    }
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        EXPECT_EQ(plate->get_VertexDimensions(k)->get_Relative(), relative[static_cast<std::size_t>(k)]) << "vertex " << k;
        const std::optional<SPAposition> asked = plate->get_DimensionedPosition(k);
        ASSERT_TRUE(asked.has_value());
        EXPECT_NEAR((*asked - plate->get_VertexPosition(k)).len(), 0.0, 1e-9) << "vertex " << k << " measured";
    }
    const std::string with_lip = harness.model_text();
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate->get_VertexCount(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(plate->get_VertexDimensions(k)->get_Relative()) << k;
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), with_lip);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LipRelativeDimensions,
    ::testing::Values(
        // Lip start from the side's start, outer start from lip start, and
        // the mirror image at the end.
        RelativeCase{"Inside", {10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}, 8,
                     {{20, 0, 0, 0}, {20, 10, 20, 0}, {70, 10, 70, 0}, {70, 0, 100, 0}}},
        RelativeCase{"InsideCutout", {-10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}, 8,
                     {{20, 0, 0, 0}, {20, -10, 20, 0}, {70, -10, 70, 0}, {70, 0, 100, 0}}},
        // Flush with the start: the side's start moves out along its
        // neighbour, which runs straight on; only the end's corners are new.
        RelativeCase{"FlushWithTheStart", {10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances}, 6,
                     {{70, 10, 70, 0}, {70, 0, 100, 0}}},
        RelativeCase{"FlushWithTheEnd", {10.0, 60.0, 0.0, 0.0, lip_cutout::two_distances}, 6,
                     {{60, 0, 0, 0}, {60, 10, 60, 0}}},
        RelativeCase{"WholeSide", {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances}, 4, {}}),
    [](const ::testing::TestParamInfo<RelativeCase>& info) { return std::string(info.param.name); });

// A point of the sketch's plane, for the tables below.
struct XY {
    double x, y;
};

struct SideCase {
    const char* name;
    std::vector<std::pair<int, SPAposition>> reshaped;  // plate corners moved first
    int side;                                           // the side's start vertex
    lip_cutout::Values values;
    std::vector<XY> profile;  // the outline after the lip, from vertex 0
    // Each new corner, and the corner its dimensions are measured from.
    std::vector<std::pair<XY, XY>> measured;
    double area;
};

class LipOnAnySide : public LipCutout, public ::testing::WithParamInterface<SideCase> {};

// A lip on a side whose neighbour does not run on in the lip's direction
// gets a new corner next to the side's end, measured from that end (vertex
// i at the start, j at the end); a side from the last vertex to vertex 0
// takes the lip into the profile's wrap. The outline is exact, the area is
// the plate's and the lip's, and undo and redo give the saved texts back.
TEST_P(LipOnAnySide, PutsTheCornersInPlaceMeasuredFromTheirNeighbours)
{
    const SideCase& c = GetParam();
    reshape(c.reshaped);
    const std::string before = harness.model_text();
    const double area_before = area();
    const lip_cutout::Result made = lip_cutout::apply(plate, c.side, c.values);
    ASSERT_TRUE(made.ok) << made.why;

    ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(c.profile.size()));
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        const XY want = c.profile[static_cast<std::size_t>(k)];
        EXPECT_NEAR((plate->get_VertexPosition(k) - SPAposition(want.x, want.y, 0.0)).len(), 0.0, 1e-9)
            << "vertex " << k << " wanted at " << want.x << ", " << want.y;
    }
    EXPECT_NEAR(area(), c.area, 1e-6);

    const auto vertex_at = [&](XY p) {
        for (int k = 0; k < plate->get_VertexCount(); ++k)
            if ((plate->get_VertexPosition(k) - SPAposition(p.x, p.y, 0.0)).len() <= 1e-9)
                return k;
        return -1;
    };
    std::vector<int> reference(static_cast<std::size_t>(plate->get_VertexCount()), -1);
    for (const auto& [corner, from] : c.measured) {
        const int vertex = vertex_at(corner);
        ASSERT_GE(vertex, 0) << corner.x << ", " << corner.y;
        reference[static_cast<std::size_t>(vertex)] = vertex_at(from);
        ASSERT_GE(reference[static_cast<std::size_t>(vertex)], 0) << from.x << ", " << from.y;
    }
    for (int k = 0; k < plate->get_VertexCount(); ++k) {
        SCOPED_TRACE(::testing::Message() << "vertex " << k);
        const sketch_vertex_dimensions* d = plate->get_VertexDimensions(k);
        ASSERT_NE(d, nullptr);
        const int from = reference[static_cast<std::size_t>(k)];
        EXPECT_EQ(d->get_Relative(), from >= 0);
        if (from >= 0) {
            EXPECT_EQ(d->get_ReferenceVertex(), from);
        }
        const std::optional<SPAposition> asked = plate->get_DimensionedPosition(k);
        ASSERT_TRUE(asked.has_value());
        EXPECT_NEAR((*asked - plate->get_VertexPosition(k)).len(), 0.0, 1e-9) << "as measured";
    }

    const std::string with_lip = harness.model_text();
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(area(), area_before, 1e-6);
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(area(), c.area, 1e-6);
    const std::string redone = harness.model_text();
    EXPECT_TRUE(redone == with_lip) << test_support::differing_lines(with_lip, redone);
    // Undone again, with the redo list let go as a save after it would not
    // hold it: the text from before the lip.
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    const std::string undone = harness.model_text();
    EXPECT_TRUE(undone == before) << test_support::differing_lines(before, undone);
}

// The plate: 0 (0, 0), 1 (100, 0), 2 (100, 50), 3 (0, 50). Side 0 runs
// along +x (its lip out towards -y), side 3 from (0, 50) down to vertex 0
// (its lip out towards -x). Areas: the plate's (a trapezoid where a corner
// moved) with the lip's rectangle added or the notch's taken off.
INSTANTIATE_TEST_SUITE_P(
    Cases, LipOnAnySide,
    ::testing::Values(
        // The side before vertex 0 slants down from (-20, 50): the lip's
        // first flank gets a corner of its own, measured from vertex 0.
        SideCase{"SlantedBeforeTheStart",
                 {{3, SPAposition(-20, 50, 0)}},
                 0,
                 {10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {0, -10}, {70, -10}, {70, 0}, {100, 0}, {100, 50}, {-20, 50}},
                 {{{0, -10}, {0, 0}}, {{70, -10}, {70, 0}}, {{70, 0}, {100, 0}}},
                 (100.0 + 120.0) / 2.0 * 50.0 + 70.0 * 10.0},
        SideCase{"SlantedBeforeTheStartACutout",
                 {{3, SPAposition(-20, 50, 0)}},
                 0,
                 {-10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {0, 10}, {70, 10}, {70, 0}, {100, 0}, {100, 50}, {-20, 50}},
                 {{{0, 10}, {0, 0}}, {{70, 10}, {70, 0}}, {{70, 0}, {100, 0}}},
                 (100.0 + 120.0) / 2.0 * 50.0 - 70.0 * 10.0},
        // The side after vertex 1 slants up to (120, 50): the lip's last
        // flank's outer corner is new, measured from vertex j.
        SideCase{"SlantedAfterTheEnd",
                 {{2, SPAposition(120, 50, 0)}},
                 0,
                 {10.0, 60.0, 0.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {60, 0}, {60, -10}, {100, -10}, {100, 0}, {120, 50}, {0, 50}},
                 {{{60, 0}, {0, 0}}, {{60, -10}, {60, 0}}, {{100, -10}, {100, 0}}},
                 (100.0 + 120.0) / 2.0 * 50.0 + 40.0 * 10.0},
        SideCase{"SlantedOnBothSidesTheWholeSide",
                 {{2, SPAposition(120, 50, 0)}, {3, SPAposition(-20, 50, 0)}},
                 0,
                 {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {0, -10}, {100, -10}, {100, 0}, {120, 50}, {-20, 50}},
                 {{{0, -10}, {0, 0}}, {{100, -10}, {100, 0}}},
                 (100.0 + 140.0) / 2.0 * 50.0 + 100.0 * 10.0},
        // Side 3 wraps round: i = 3, j = 0, and the new corners go after
        // the last vertex.
        SideCase{"WrapInside",
                 {},
                 3,
                 {10.0, 20.0, 15.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 30}, {-10, 30}, {-10, 15}, {0, 15}},
                 {{{0, 30}, {0, 50}}, {{-10, 30}, {0, 30}}, {{-10, 15}, {0, 15}}, {{0, 15}, {0, 0}}},
                 100.0 * 50.0 + 15.0 * 10.0},
        SideCase{"WrapInsideACutout",
                 {},
                 3,
                 {-10.0, 20.0, 15.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 30}, {10, 30}, {10, 15}, {0, 15}},
                 {{{0, 30}, {0, 50}}, {{10, 30}, {0, 30}}, {{10, 15}, {0, 15}}, {{0, 15}, {0, 0}}},
                 100.0 * 50.0 - 15.0 * 10.0},
        // The neighbours run on: vertex 3 and vertex 0 move out.
        SideCase{"WrapWholeSide",
                 {},
                 3,
                 {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances},
                 {{-10, 0}, {100, 0}, {100, 50}, {-10, 50}},
                 {},
                 110.0 * 50.0},
        // The side before vertex 3 slants from (100, 70); distance 1 and
        // the width from the start leave distance 2 = 20.
        SideCase{"WrapSlantedBeforeTheStart",
                 {{2, SPAposition(100, 70, 0)}},
                 3,
                 {10.0, 0.0, 0.0, 30.0, lip_cutout::distance_and_width},
                 {{0, 0}, {100, 0}, {100, 70}, {0, 50}, {-10, 50}, {-10, 20}, {0, 20}},
                 {{{-10, 50}, {0, 50}}, {{-10, 20}, {0, 20}}, {{0, 20}, {0, 0}}},
                 (70.0 + 50.0) / 2.0 * 100.0 + 30.0 * 10.0},
        // The side after vertex 0 slants up to (100, 20): the outer end is
        // the last vertex, measured from vertex 0.
        SideCase{"WrapSlantedAfterTheEnd",
                 {{1, SPAposition(100, 20, 0)}},
                 3,
                 {10.0, 30.0, 0.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {100, 20}, {100, 50}, {0, 50}, {0, 20}, {-10, 20}, {-10, 0}},
                 {{{0, 20}, {0, 50}}, {{-10, 20}, {0, 20}}, {{-10, 0}, {0, 0}}},
                 (50.0 + 30.0) / 2.0 * 100.0 + 20.0 * 10.0},
        SideCase{"WrapSlantedOnBothSidesTheWholeSide",
                 {{1, SPAposition(100, 20, 0)}, {2, SPAposition(100, 70, 0)}},
                 3,
                 {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances},
                 {{0, 0}, {100, 20}, {100, 70}, {0, 50}, {-10, 50}, {-10, 0}},
                 {{{-10, 50}, {0, 50}}, {{-10, 0}, {0, 0}}},
                 50.0 * 100.0 + 50.0 * 10.0}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    lip_cutout::Values values;
};

class LipRefused : public LipCutout, public ::testing::WithParamInterface<RefusedCase> {};

// Refused, whether the lip does not fit on the side or the changed outline
// would be no plate (a notch through the plate, or one reaching its far
// side, leaves no simple outline): the model, its history and the redo
// list stay as they were, and no empty step is left.
TEST_P(LipRefused, LeavesTheModelAndHistoryAsTheyWere)
{
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(lip_cutout::apply(plate, 0, {10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}).ok);
    ASSERT_TRUE(harness.undo());
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    const lip_cutout::Result refused = lip_cutout::apply(plate, 0, GetParam().values);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.why.empty());
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(plate->get_VertexCount(), 4);
    EXPECT_TRUE(harness.redo());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LipRefused,
    ::testing::Values(RefusedCase{"WiderThanTheSide", {10.0, 60.0, 50.0, 0.0, lip_cutout::two_distances}},
                      RefusedCase{"NotchThroughThePlate", {-60.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}},
                      // Its floor would lie along the plate's far side: two
                      // pieces joined along a line.
                      RefusedCase{"NotchAsDeepAsThePlate", {-50.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A line's ends as distances along the side (u) and out of the plate (n)
// from the side's start.
struct LineEnds {
    bool made = false;
    double from_u = 0.0, from_n = 0.0, to_u = 0.0, to_n = 0.0;
};
constexpr LineEnds none{};
constexpr LineEnds ends(double from_u, double from_n, double to_u, double to_n)
{
    return {true, from_u, from_n, to_u, to_n};
}

struct DimensionLinesCase {
    const char* name;
    lip_cutout::Values values;
    LineEnds a, b, c, outer;
};

int construction_lines_on(const sketch_plane* plane)
{
    int count = 0;
    for (const construction_entity* e = plane->get_ConstructionEntity(); e != nullptr;
         e = e->get_NextConstructionEntity())
        ++count;
    return count;
}

class LipDimensionLines : public LipCutout, public ::testing::WithParamInterface<DimensionLinesCase> {};

// The side from vertex 0 (100 long) carries a snap point at its start and
// the side after it one at its start, the side's end; the lines run between
// copies of them and the ends of A and B, and the offset line lies on the
// lip's outer edge.
TEST_P(LipDimensionLines, RunFromTheSidesSnapPointsToTheLipAndUndoTakesThemAway)
{
    ASSERT_NE(plate, nullptr);
    const SPAposition start = plate->get_VertexPosition(0);
    const SPAposition end = plate->get_VertexPosition(1);
    ASSERT_NEAR((end - start).len(), 100.0, 1e-9);
    const SPAvector u = (end - start) / 100.0;
    const SPAvector n(u.y(), -u.x(), 0.0);
    ASSERT_TRUE(api_run([&] {
                    (void)new snap_point_position(plate->get_Edge(0), plate, true, start);
                    (void)new snap_point_position(plate->get_Edge(1), plate, true, end);
                }).ok());
    auto* plane = dynamic_cast<sketch_plane*>(plate->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    const int lines_before = construction_lines_on(plane);
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, GetParam().values);
    ASSERT_TRUE(made.ok) << made.why;
    const auto expect_line = [&](const char* which, const construction_line* line, const LineEnds& want) {
        SCOPED_TRACE(which);
        ASSERT_EQ(line != nullptr, want.made);
        if (line == nullptr)
            return;
        const SPAposition from = start + want.from_u * u + want.from_n * n;
        const SPAposition to = start + want.to_u * u + want.to_n * n;
        EXPECT_NEAR((line->get_StartPosition() - from).len(), 0.0, 1e-9);
        EXPECT_NEAR((line->get_EndPosition() - to).len(), 0.0, 1e-9);
    };
    const DimensionLinesCase& want = GetParam();
    expect_line("A", made.lines.a, want.a);
    expect_line("B", made.lines.b, want.b);
    expect_line("C", made.lines.c, want.c);
    expect_line("outer", made.lines.outer, want.outer);
    const int made_lines = (want.a.made ? 1 : 0) + (want.b.made ? 1 : 0) + (want.c.made ? 1 : 0) + 1;
    EXPECT_EQ(construction_lines_on(plane), lines_before + made_lines);
    const std::string with_lines = harness.model_text();
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(construction_lines_on(plane), lines_before);
    ASSERT_TRUE(harness.redo());
    const std::string redone = harness.model_text();
    EXPECT_TRUE(redone == with_lines) << test_support::differing_lines(with_lines, redone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LipDimensionLines,
    ::testing::Values(
        // Two distances: A over 20, B over 30, C between their ends.
        DimensionLinesCase{"InsideTwoDistances", {10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances},
                           ends(0, 0, 20, 0), ends(100, 0, 70, 0), ends(20, 0, 70, 0), ends(20, 10, 70, 10)},
        // Distance 20 and width 50: A, and C from A's end over the width.
        DimensionLinesCase{"InsideDistanceAndWidth", {10.0, 20.0, 0.0, 50.0, lip_cutout::distance_and_width},
                           ends(0, 0, 20, 0), none, ends(20, 0, 70, 0), ends(20, 10, 70, 10)},
        // Width 50 and distance 30: B, and C back from B's end; a cutout.
        DimensionLinesCase{"InsideWidthAndDistance", {-10.0, 0.0, 30.0, 50.0, lip_cutout::width_and_distance},
                           none, ends(100, 0, 70, 0), ends(70, 0, 20, 0), ends(70, -10, 20, -10)},
        DimensionLinesCase{"FlushWithTheStart", {10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances}, none,
                           ends(100, 0, 70, 0), ends(70, 0, 0, 0), ends(70, 10, 0, 10)},
        DimensionLinesCase{"FlushWithTheStartByWidth", {10.0, 0.0, 0.0, 70.0, lip_cutout::distance_and_width},
                           none, none, ends(0, 0, 70, 0), ends(0, 10, 70, 10)},
        DimensionLinesCase{"FlushWithTheEnd", {10.0, 60.0, 0.0, 0.0, lip_cutout::two_distances},
                           ends(0, 0, 60, 0), none, ends(60, 0, 100, 0), ends(60, 10, 100, 10)},
        DimensionLinesCase{"FlushWithTheEndByWidth", {10.0, 0.0, 0.0, 40.0, lip_cutout::width_and_distance},
                           none, none, ends(100, 0, 60, 0), ends(100, 10, 60, 10)},
        // "Distance + Width" flush with the far end keeps the lines of
        // the same lip inside the side: the given distance, and the width
        // from its end.
        DimensionLinesCase{"FlushWithTheEndByDistanceAndWidth",
                           {10.0, 40.0, 0.0, 60.0, lip_cutout::distance_and_width}, ends(0, 0, 40, 0), none,
                           ends(40, 0, 100, 0), ends(40, 10, 100, 10)},
        DimensionLinesCase{"FlushWithTheStartByWidthAndDistance",
                           {10.0, 0.0, 40.0, 60.0, lip_cutout::width_and_distance}, none, ends(100, 0, 60, 0),
                           ends(60, 0, 0, 0), ends(60, 10, 0, 10)},
        DimensionLinesCase{"WholeSide", {10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances}, none, none,
                           ends(100, 0, 0, 0), ends(100, 10, 0, 10)}),
    [](const ::testing::TestParamInfo<DimensionLinesCase>& info) { return std::string(info.param.name); });

// A notch through the plate is refused: none of its lines stays.
TEST_F(LipCutout, ARefusedLipLeavesNoDimensionLines)
{
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(api_run([&] {
                    (void)new snap_point_position(plate->get_Edge(0), plate, true, plate->get_VertexPosition(0));
                    (void)new snap_point_position(plate->get_Edge(1), plate, true, plate->get_VertexPosition(1));
                }).ok());
    auto* plane = dynamic_cast<sketch_plane*>(plate->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    const int lines_before = construction_lines_on(plane);
    const int markers = harness.undo_markers();
    const lip_cutout::Result refused =
        lip_cutout::apply(plate, 0, {-60.0, 20.0, 30.0, 0.0, lip_cutout::two_distances});
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.lines.c, nullptr);
    EXPECT_EQ(construction_lines_on(plane), lines_before);
    EXPECT_EQ(harness.undo_markers(), markers);
}

// The plane's snap-to-grid switch is off while the lip is built and comes
// back as it was, whether the lip is made or refused (a notch through the
// plate). A lip with lines leaves
// the plane showing them and its snapping set cleared.
TEST_F(LipCutout, ThePlanesGridSnapComesBackAsItWasAndTheLinesAreShown)
{
    ASSERT_NE(plate, nullptr);
    auto* plane = dynamic_cast<sketch_plane*>(plate->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    struct Case {
        bool snap_on;
        double length;
        bool made;
    };
    for (const Case c : {Case{true, 10.0, true}, Case{false, 10.0, true}, Case{true, -60.0, false}}) {
        SCOPED_TRACE(::testing::Message() << "snap " << c.snap_on << ", length " << c.length);
        ASSERT_TRUE(api_run([&] {
                        plane->set_SnapOn(c.snap_on);
                        (void)new snap_point_position(plate->get_Edge(0), plate, true, plate->get_VertexPosition(0));
                        (void)new snap_point_position(plate->get_Edge(1), plate, true, plate->get_VertexPosition(1));
                    }).ok());
        (void)plane->set_ShowDisplayObjects(false);
        const lip_cutout::Result result =
            lip_cutout::apply(plate, 0, {c.length, 20.0, 30.0, 0.0, lip_cutout::two_distances});
        EXPECT_EQ(result.ok, c.made) << result.why;
        EXPECT_EQ(plane->get_SnapOn(), c.snap_on);
        EXPECT_EQ(plane->get_ShowDisplayObjects(), c.made);
        EXPECT_FALSE(plane->get_SnapPointsActive());
        if (c.made) {
            ASSERT_TRUE(harness.undo());
        }
    }
}

// A side without snap points keeps the lip without lines.
TEST_F(LipCutout, ASideWithoutSnapPointsGetsNoDimensionLines)
{
    ASSERT_NE(plate, nullptr);
    const lip_cutout::Result made = lip_cutout::apply(plate, 0, {10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances});
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_EQ(made.lines.a, nullptr);
    EXPECT_EQ(made.lines.c, nullptr);
    EXPECT_EQ(made.lines.outer, nullptr);
}

TEST(PointToPointLine, IsRefusedWithoutAPlane)
{
    construction_line_2points* made = nullptr;
    EXPECT_FALSE(api_qvl_create_construction_line_2points(nullptr, &made).ok());
    EXPECT_EQ(made, nullptr);
}

// The dialog answered as the user would.
struct AnsweringLipDialog : LipCutoutDialog {
    LipCutoutAnswer answer = LipCutoutAnswer::ok;
    lip_cutout::Values given{10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances};
    double side_length = 0.0;
    bool checked_valid = false;
    int runs = 0;
    // What the test looks at while the dialog is open.
    std::function<void(const std::function<bool(const lip_cutout::Values&)>&)> during;
    LipCutoutAnswer run(lip_cutout::Values& values, double length, bool,
                        const std::function<bool(const lip_cutout::Values&)>& check) override
    {
        ++runs;
        side_length = length;
        checked_valid = check(given);
        if (during)
            during(check);
        if (answer == LipCutoutAnswer::ok)
            values = given;
        return answer;
    }
};

class LipCutoutTool : public LipCutout {
protected:
    explicit LipCutoutTool(tool_harness::HarnessOptions options = {}) : LipCutout(options)
    {
        auto made = std::make_unique<vm_qvl_lip_cutout_tool>();
        harness.tools().add_tool(tool_lip_cutout, std::move(made));
        vm_provide_kernel_mesh();
        shown = vm_make<vm_entity_display_object>(plate->get_FlatObject()->get_Body3D());
        shown->GenerateRenderingData();
        harness.window().view().host().AddDisplayObject(shown.get());
        harness.tools().ActivateTool(tool_lip_cutout, true);
    }

    // The solid's edge along the bottom side, as the manager's pick of it:
    // a click in the model view picks the plate's face there, so the pick
    // is handed over as the edge pick the tool reads, and the tool gets the
    // click through the manager's tool.
    void pick_bottom_side()
    {
        EDGE* bottom = lip_test::solid_edge_at(plate, 50.0, 0.0, 0.0);
        ASSERT_NE(bottom, nullptr);
        harness.tools().set_PickedEntity(bottom);
        ASSERT_EQ(harness.tools().get_PickedEdge(), bottom);
        (void)harness.tools().GetCurrentTool()->OnClick(harness.pixel_of(50, 0));
    }

    AnsweringLipDialog dialog;
    ScopedNeighbour<LipCutoutDialog> dialog_installed{&dialog};
    InterfacePtr<vm_entity_display_object> shown;
};

TEST_F(LipCutoutTool, AClickOnTheBottomSideAndOkMakeTheLipAndEndTheTool)
{
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(50, 0)), "Select edge to append Lip/Cutout");
    const int markers = harness.undo_markers();
    pick_bottom_side();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_DOUBLE_EQ(dialog.side_length, 100.0);
    EXPECT_TRUE(dialog.checked_valid);
    EXPECT_NEAR(area(), 5500.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
}

// While the dialog is open the side's new outline is drawn where OK builds
// it: the bottom side (0,0)-(100,0) with a lip of 10 at 20 and 30 runs out
// to y = -10 between x = 20 and 70, on both faces (2 apart) with the six
// joining segments; the dimensions read 20 and 30, and with "Distance +
// Width" 40 from the start the second reads the width.
TEST_F(LipCutoutTool, WhileTheDialogIsOpenThePreviewShowsTheNewOutlineAndItsDimensions)
{
    auto* tool = static_cast<vm_qvl_lip_cutout_tool*>(harness.tools().GetCurrentTool());
    bool looked = false;
    dialog.during = [&](const std::function<bool(const lip_cutout::Values&)>& check) {
        looked = true;
        ASSERT_TRUE(tool->is_PreviewOn());
        const std::optional<lip_cutout_preview::Preview> preview = tool->get_Preview();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->valid);
        const double expected[6][2] = {{0, 0}, {20, 0}, {20, -10}, {70, -10}, {70, 0}, {100, 0}};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(preview->model_points[i].x(), expected[i][0], 1e-9) << i;
            EXPECT_NEAR(preview->model_points[i].y(), expected[i][1], 1e-9) << i;
            EXPECT_NEAR((preview->offset_points[i] - preview->model_points[i]).len(), 2.0, 1e-9) << i;
        }
        std::size_t polylines = 0;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.kind == vm_primitive_kind::polyline && p.object == tool->get_Drawing()) {
                ++polylines;
                if (polylines == 1) {
                    ASSERT_EQ(p.points.size(), 6u);
                    EXPECT_NEAR(p.points[2].x, 20.0, 1e-9);
                    EXPECT_NEAR(p.points[2].y, -10.0, 1e-9);
                }
            }
        EXPECT_EQ(polylines, 8u);
        ASSERT_FALSE(tool->get_Dimension(0)->is_Suppressed());
        EXPECT_NEAR(tool->get_Dimension(0)->get_Shape().measured, 20.0, 1e-9);
        EXPECT_NEAR(tool->get_Dimension(1)->get_Shape().measured, 30.0, 1e-9);
        EXPECT_EQ(tool->get_Dimension(0)->get_DisplayKind(), 3);
        std::vector<std::string> texts;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.kind == vm_primitive_kind::text && p.object == tool->get_Dimension(0))
                texts.push_back(p.text);
        EXPECT_EQ(texts, std::vector<std::string>{COptionsHolder::FormatValue(20.0, false, true)});
        EXPECT_TRUE(check({10.0, 20.0, 0.0, 40.0, lip_cutout::distance_and_width}));
        (void)harness.draw();
        EXPECT_NEAR(tool->get_Dimension(1)->get_Shape().measured, 40.0, 1e-9);
        // A lip wider than the side is shown, in the refusing colour.
        EXPECT_FALSE(check({10.0, 60.0, 50.0, 0.0, lip_cutout::two_distances}));
        EXPECT_FALSE(tool->get_Preview()->valid);
    };
    dialog.answer = LipCutoutAnswer::cancelled;
    pick_bottom_side();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(tool->is_PreviewOn());
    for (const vm_recorded_primitive& p : harness.draw())
        EXPECT_NE(p.object, tool->get_Drawing());
    EXPECT_TRUE(tool->get_Dimension(0)->is_Suppressed());
}

// The change regenerates the part through the model; OK then has the
// application regenerate it once more, which rebuilds what its windows show
// of the part. Cancel has nothing to show.
struct CountedRegeneration : RegenerationNeighbour {
    std::vector<smpart*> parts;
    bool regenerate_part(smpart* part) override
    {
        parts.push_back(part);
        return true;
    }
};

TEST_F(LipCutoutTool, OkHasTheApplicationShowThePartAnew)
{
    CountedRegeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> installed_regeneration{&regeneration};
    dialog.answer = LipCutoutAnswer::cancelled;
    pick_bottom_side();
    EXPECT_TRUE(regeneration.parts.empty());

    dialog.answer = LipCutoutAnswer::ok;
    pick_bottom_side();
    EXPECT_NEAR(area(), 5500.0, 1e-6);
    ASSERT_EQ(regeneration.parts.size(), 1u);
    EXPECT_EQ(regeneration.parts.front(), plate->get_SMPart());
}

// The side before the bottom side's start comes down from (10, 50): at
// (0, 0) the outline turns by 191.3 degrees, so a cutout flush with that
// corner is refused. Whatever the dialog is refused, the preview is drawn
// in the highlight colour, and whatever it would build, in the widgets'.
TEST_F(LipCutoutTool, ThePreviewIsInTheRefusingColourWheneverOkIsRefused)
{
    auto* tool = static_cast<vm_qvl_lip_cutout_tool*>(harness.tools().GetCurrentTool());
    // The reshaped part is drawn anew: the body shown so far is replaced.
    harness.window().view().host().RemoveDisplayObject(shown.get());
    reshape({{3, SPAposition(10, 50, 0)}});
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const VisualOptionObjects materials;
    const rgb_color widgets = as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
    const rgb_color refusing = as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
    ASSERT_FALSE(widgets == refusing);
    struct Case {
        const char* name;
        lip_cutout::Values values;
        bool builds;
    };
    const Case cases[] = {
        {"a cutout flush with the turning corner", {-10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances}, false},
        {"the same cutout 20 from it", {-10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances}, true},
        {"a lip flush with it", {10.0, 0.0, 30.0, 0.0, lip_cutout::two_distances}, true},
        {"a cutout flush with it by width", {-10.0, 0.0, 0.0, 40.0, lip_cutout::distance_and_width}, false},
        {"a cutout flush with the square end", {-10.0, 30.0, 0.0, 0.0, lip_cutout::two_distances}, true},
        {"a lip wider than the side", {10.0, 60.0, 50.0, 0.0, lip_cutout::two_distances}, false},
    };
    bool looked = false;
    dialog.during = [&](const std::function<bool(const lip_cutout::Values&)>& check) {
        looked = true;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(check(c.values), c.builds) << "OK";
            ASSERT_TRUE(tool->get_Preview());
            EXPECT_EQ(tool->get_Preview()->valid, c.builds);
            const std::optional<rgb_color> drawn = preview_colour(harness.draw(), *tool);
            ASSERT_TRUE(drawn.has_value()) << "drawn in one colour";
            EXPECT_TRUE(*drawn == (c.builds ? widgets : refusing));
        }
    };
    dialog.answer = LipCutoutAnswer::cancelled;
    pick_bottom_side();
    EXPECT_TRUE(looked);
}

// The features' widgets are off while the tool waits for a side, and off
// again once OK made the lip, though the lip's dimension lines were shown
// on the plane as they were made.
TEST_F(LipCutoutTool, LeavesNoFeatureShowingItsWidgets)
{
    auto* plane = dynamic_cast<sketch_plane*>(plate->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    const auto shown_features = [&] {
        std::vector<std::string> names;
        for (feature* f = plate->get_SMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (f->get_ShowDisplayObjects())
                names.push_back(f->get_FeatureName());
        return names;
    };
    harness.tools().ActivateTool(tool_none, true);
    (void)plane->set_ShowDisplayObjects(true);
    (void)plate->set_ShowDisplayObjects(true);
    ASSERT_EQ(shown_features().size(), 2u);
    harness.tools().ActivateTool(tool_lip_cutout, true);
    EXPECT_EQ(shown_features(), std::vector<std::string>{}) << "once active";

    ASSERT_TRUE(api_run([&] {
                    (void)new snap_point_position(plate->get_Edge(0), plate, true, plate->get_VertexPosition(0));
                    (void)new snap_point_position(plate->get_Edge(1), plate, true, plate->get_VertexPosition(1));
                }).ok());
    const int lines_before = construction_lines_on(plane);
    pick_bottom_side();
    EXPECT_NEAR(area(), 5500.0, 1e-6);
    EXPECT_EQ(construction_lines_on(plane), lines_before + 4) << "A, B, C and the offset line";
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(shown_features(), std::vector<std::string>{}) << "after OK";
}

// Cancel answers the click with false, so that the manager takes it on to
// the single pick's select path as it takes a click on no side.
TEST_F(LipCutoutTool, CancelLeavesTheModelAndTheToolAsTheyWere)
{
    dialog.answer = LipCutoutAnswer::cancelled;
    const std::string before = harness.model_text();
    EDGE* bottom = lip_test::solid_edge_at(plate, 50.0, 0.0, 0.0);
    ASSERT_NE(bottom, nullptr);
    harness.tools().set_PickedEntity(bottom);
    EXPECT_FALSE(harness.tools().GetCurrentTool()->OnClick(harness.pixel_of(50, 0))) << "the click goes on";
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout);
    // Through the manager's own dispatch: still nothing changes.
    harness.click_model(50.0, 0.0);
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout);
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{});
}

// Windows that show no part of the sketch's: the windows' answer for every
// part is "not shown".
struct NoPartShown : display::ViewedParts {
    NoPartShown() { NeighbourSlot<display::ViewedParts>::install(this); }
    ~NoPartShown() override { NeighbourSlot<display::ViewedParts>::install(nullptr); }
    NoPartShown(const NoPartShown&) = delete;
    NoPartShown& operator=(const NoPartShown&) = delete;
    bool is_part_shown(ENTITY*, IVMDrawContext*) override { return false; }
};

// The preview's dimensions are drawn where its outline is: in a window that
// shows the sketch's part, and in no other.
TEST_F(LipCutoutTool, ThePreviewsDimensionsAreDrawnOnlyWhereItsOutlineIs)
{
    auto* tool = static_cast<vm_qvl_lip_cutout_tool*>(harness.tools().GetCurrentTool());
    const auto drawn_by = [&](const void* object) {
        std::size_t count = 0;
        for (const vm_recorded_primitive& p : harness.draw())
            count += p.object == object ? 1 : 0;
        return count;
    };
    bool looked = false;
    dialog.during = [&](const std::function<bool(const lip_cutout::Values&)>&) {
        looked = true;
        EXPECT_GT(drawn_by(tool->get_Drawing()), 0u);
        EXPECT_GT(drawn_by(tool->get_Dimension(0)), 0u);
        EXPECT_GT(drawn_by(tool->get_Dimension(1)), 0u);
        const NoPartShown elsewhere;
        EXPECT_EQ(drawn_by(tool->get_Drawing()), 0u);
        EXPECT_EQ(drawn_by(tool->get_Dimension(0)), 0u);
        EXPECT_EQ(drawn_by(tool->get_Dimension(1)), 0u);
    };
    dialog.answer = LipCutoutAnswer::cancelled;
    pick_bottom_side();
    EXPECT_TRUE(looked);
}

TEST_F(LipCutoutTool, WithoutTheDialogTheToolSaysSoAndChangesNothing)
{
    ScopedNeighbour<LipCutoutDialog> none{nullptr};
    const std::string before = harness.model_text();
    pick_bottom_side();
    ASSERT_FALSE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.message_box_texts().back(), "The Create Lip/Cutout dialog is not available in this version.");
    EXPECT_EQ(harness.model_text(), before);
}

// Edges of a flat that are no straight side of its sketch's profile: the
// user clicked one meaning a lip, and is told it cannot take one (string
// 41710), once, with no dialog and no change; the tool waits for another.
enum class OtherEdge { curved_side, side_of_a_plate_not_sketched, edge_across_the_sheet };

class LipCutoutToolOtherEdge : public LipCutoutTool, public ::testing::WithParamInterface<OtherEdge> {
protected:
    // The top side (100, 50)-(0, 50) bent into an arc of radius 60.
    EDGE* curved_side()
    {
        EXPECT_TRUE(api_run([&] {
                        EXPECT_TRUE(plate->set_Radius(2, 60.0, false));
                        EXPECT_TRUE(plate->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body3D(), edges).ok());
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            if (!is_STRAIGHT(edge->geometry()) && std::fabs(edge->start_pos().z()) < 1e-9 &&
                std::fabs(edge->end_pos().z()) < 1e-9)
                return edge;
        }
        return nullptr;
    }

    // A plate of a part of its own whose flat a flat feature made.
    EDGE* side_of_a_plate_not_sketched()
    {
        const flange_test::Plate other = flange_test::make_plate(harness.root());
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(other.flat()->get_Body3D(), edges).ok());
        for (ENTITY* e : edges)
            if (is_STRAIGHT(static_cast<EDGE*>(e)->geometry()))
                return static_cast<EDGE*>(e);
        return nullptr;
    }

    // The solid's edge through the sheet at the plate's corner (0, 0).
    EDGE* edge_across_the_sheet()
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body3D(), edges).ok());
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition a = edge->start_pos(), b = edge->end_pos();
            if (std::fabs(a.x()) < 1e-9 && std::fabs(a.y()) < 1e-9 && std::fabs(b.x()) < 1e-9 &&
                std::fabs(b.y()) < 1e-9)
                return edge;
        }
        return nullptr;
    }

    EDGE* edge_of(OtherEdge kind)
    {
        switch (kind) {
        case OtherEdge::curved_side:
            return curved_side();
        case OtherEdge::side_of_a_plate_not_sketched:
            return side_of_a_plate_not_sketched();
        case OtherEdge::edge_across_the_sheet:
            return edge_across_the_sheet();
        }
        return nullptr;
    }
};

TEST_P(LipCutoutToolOtherEdge, IsRefusedWithOneMessage)
{
    EDGE* edge = edge_of(GetParam());
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(find_flat_object(edge), nullptr) << "an edge of a flat";
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    harness.tools().set_PickedEntity(edge);
    ASSERT_EQ(harness.tools().get_PickedEdge(), edge);
    EXPECT_TRUE(harness.tools().GetCurrentTool()->OnClick(harness.pixel_of(50, 50)));
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{services::load_string(41710)});
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout);
}

INSTANTIATE_TEST_SUITE_P(Edges, LipCutoutToolOtherEdge,
                         ::testing::Values(OtherEdge::curved_side, OtherEdge::side_of_a_plate_not_sketched,
                                           OtherEdge::edge_across_the_sheet),
                         [](const ::testing::TestParamInfo<OtherEdge>& info) {
                             switch (info.param) {
                             case OtherEdge::curved_side:
                                 return std::string("CurvedSide");
                             case OtherEdge::side_of_a_plate_not_sketched:
                                 return std::string("SideOfAPlateNotSketched");
                             case OtherEdge::edge_across_the_sheet:
                                 return std::string("EdgeAcrossTheSheet");
                             }
                             return std::string("Unknown");
                         });

// A flat-pattern view shows the sketch: there the dimensions are measured
// in the sketch's own coordinates and plane, elsewhere in the model. The
// sketch here stands upright: its x runs along the model's x from
// (10, 0, 5), its y up the model's z, the sheet lies 2 towards -y.
TEST(LipCutoutPreview, TheDimensionsLieInTheSketchForAFlatPatternAndInTheModelElsewhere)
{
    lip_cutout_preview::Frame frame;
    frame.sketch_to_model =
        coordinate_transf(SPAposition(10.0, 0.0, 5.0), SPAunit_vector(1.0, 0.0, 0.0), SPAunit_vector(0.0, 0.0, 1.0));
    frame.thickness_offset = SPAvector(0.0, -2.0, 0.0);
    const lip_cutout::Values values{10.0, 20.0, 30.0, 0.0, lip_cutout::two_distances};
    const SPAposition start(0, 0, 0), end(100, 0, 0);
    const lip_cutout_preview::Preview preview =
        lip_cutout_preview::compute(start, end, lip_cutout::corners_for(start, end, values), frame);

    const lip_cutout_preview::DimensionPlacement flat = lip_cutout_preview::place(preview.second, preview, frame, true);
    EXPECT_EQ(flat.view_kind, 2);
    EXPECT_NEAR((flat.from - SPAposition(70, 0, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((flat.to - SPAposition(100, 0, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((flat.offset_direction - SPAvector(0, -1, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((flat.normal - SPAvector(0, 0, 1)).len(), 0.0, 1e-9);

    const lip_cutout_preview::DimensionPlacement model =
        lip_cutout_preview::place(preview.second, preview, frame, false);
    EXPECT_EQ(model.view_kind, 3);
    EXPECT_NEAR((model.from - SPAposition(80, 0, 5)).len(), 0.0, 1e-9);
    EXPECT_NEAR((model.to - SPAposition(110, 0, 5)).len(), 0.0, 1e-9);
    EXPECT_NEAR((model.offset_direction - SPAvector(0, 0, -1)).len(), 0.0, 1e-9);
    EXPECT_NEAR((model.normal - SPAvector(0, -1, 0)).len(), 0.0, 1e-9);
}

class LipCutoutToolFlatPattern : public LipCutoutTool {
protected:
    LipCutoutToolFlatPattern() : LipCutoutTool(flat_pattern_view()) {}

    static tool_harness::HarnessOptions flat_pattern_view()
    {
        tool_harness::HarnessOptions options;
        options.display_type = display_flat_pattern;
        return options;
    }
};

// In the flat-pattern view, with a lip of 10 at 20 and 30 on the bottom
// side (0,0)-(100,0): the outline is drawn in the sketch and both
// dimensions are drawn there too, their lines beyond the lip at
// y = -(10 + 1.25 + 12) from x 0 to 20 and from 70 to 100, reading 20 and
// 30; "Distance + Width" 40 from the start puts the width's line from 20
// to 60.
TEST_F(LipCutoutToolFlatPattern, TheDimensionsAreDrawnInTheSketchBeyondTheLip)
{
    auto* tool = static_cast<vm_qvl_lip_cutout_tool*>(harness.tools().GetCurrentTool());
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    ASSERT_DOUBLE_EQ(designer.m_dblExtendBeyondDimLines + designer.m_dblOffsetFromContour, 13.25);
    const double line_y = -(10.0 + 13.25);
    bool looked = false;
    // The dimension line's ends and the text a dimension drew in the view.
    struct Drawn {
        std::vector<vm_vec3> line_points;
        std::optional<vm_recorded_primitive> text;
    };
    const auto drawn_by = [](const std::vector<vm_recorded_primitive>& frame, const IVMDisplayObject* object) {
        Drawn d;
        for (const vm_recorded_primitive& p : frame) {
            if (p.object != object)
                continue;
            if (p.kind == vm_primitive_kind::text)
                d.text = p;
            else
                d.line_points.insert(d.line_points.end(), p.points.begin(), p.points.end());
        }
        return d;
    };
    const auto on_line = [&](const Drawn& d, double x) {
        for (const vm_vec3& q : d.line_points)
            if (std::fabs(q.x - x) < 1e-9 && std::fabs(q.y - line_y) < 1e-9)
                return true;
        return false;
    };
    dialog.during = [&](const std::function<bool(const lip_cutout::Values&)>& check) {
        looked = true;
        const std::vector<vm_recorded_primitive> frame = harness.draw();
        std::size_t outlines = 0;
        for (const vm_recorded_primitive& p : frame)
            if (p.kind == vm_primitive_kind::polyline && p.object == tool->get_Drawing()) {
                ++outlines;
                ASSERT_EQ(p.points.size(), 6u);
                EXPECT_NEAR(p.points[3].x, 70.0, 1e-9);
                EXPECT_NEAR(p.points[3].y, -10.0, 1e-9);
                EXPECT_NEAR(p.points[3].z, 0.0, 1e-9);
            }
        EXPECT_EQ(outlines, 1u);
        vm_qvl_dimension_display_object* first = tool->get_Dimension(0);
        vm_qvl_dimension_display_object* second = tool->get_Dimension(1);
        EXPECT_EQ(first->get_DisplayKind(), 2);
        EXPECT_EQ(second->get_DisplayKind(), 2);
        const Drawn d1 = drawn_by(frame, first);
        const Drawn d2 = drawn_by(frame, second);
        ASSERT_TRUE(d1.text);
        ASSERT_TRUE(d2.text);
        EXPECT_EQ(d1.text->text, COptionsHolder::FormatValue(20.0, false, true));
        EXPECT_EQ(d2.text->text, COptionsHolder::FormatValue(30.0, false, true));
        EXPECT_NEAR(d1.text->points.at(0).x, 10.0, 1e-9);
        EXPECT_NEAR(d2.text->points.at(0).x, 85.0, 1e-9);
        EXPECT_TRUE(on_line(d1, 0.0));
        EXPECT_TRUE(on_line(d1, 20.0));
        EXPECT_TRUE(on_line(d2, 70.0));
        EXPECT_TRUE(on_line(d2, 100.0));
        EXPECT_NEAR(first->get_Shape().normal.z, 1.0, 1e-12);

        EXPECT_TRUE(check({10.0, 20.0, 0.0, 40.0, lip_cutout::distance_and_width}));
        const Drawn width = drawn_by(harness.draw(), second);
        ASSERT_TRUE(width.text);
        EXPECT_EQ(width.text->text, COptionsHolder::FormatValue(40.0, false, true));
        EXPECT_NEAR(width.text->points.at(0).x, 40.0, 1e-9);
        EXPECT_TRUE(on_line(width, 20.0));
        EXPECT_TRUE(on_line(width, 60.0));
    };
    dialog.answer = LipCutoutAnswer::cancelled;
    pick_bottom_side();
    EXPECT_TRUE(looked);
}

}  // namespace

