// One vertex of a sketched plate moved as a user moves it: by its handle
// (the sketch's position parameter, as the handle's last drag step sets it)
// or by a value typed into "Edit Dimension" on the vertex. A move that
// would make the outline cross itself, or run the other way round (the
// plate's solid inside out), is refused: the plate keeps its outline, its
// area and its volume, the saved text is as before and no undo step is
// left; the typed value is answered with one beep. A move that keeps the
// plate one plate builds the closed-form outline, and one Undo gives the
// plate back. The plates: a rectangle 100 x 60; the same with its corner
// (100, 60) measured from (100, 0), so that a typed X of (100, 0) carries it
// along; an L-shaped plate; and the rectangle with its top side an arc of
// radius 60 bent inwards, whose sides are judged with the arc (a corner
// may cross the arc where the corners' polygon crosses nothing). The arc's
// centre handle, which carries the arc's ends along, and corners shifted
// together are judged the same way.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "display/dimension_display_object.h"
#include "lip_cutout_plate.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/vm/com/interface_ptr.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "typed_dimension_value.h"

namespace {

constexpr double plate_thickness = 2.0;

// Create Sketch answered with the rectangle 100 x 60.
struct HundredBySixtyDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 60;
        choices.thickness = plate_thickness;
        return CreateSketchAnswer::ok;
    }
};

// The area a circular segment of the radius over the chord adds or takes.
double segment_over_chord(double radius, double chord)
{
    const double angle = 2.0 * std::asin(0.5 * chord / radius);
    return 0.5 * radius * radius * (angle - std::sin(angle));
}

// The top side's arc: radius 60 over the chord 100, bent into the plate.
const double top_arc_segment = segment_over_chord(60.0, 100.0);

// The top arc's centre, above the chord's middle.
const double top_arc_centre_y = 60.0 + std::sqrt(60.0 * 60.0 - 50.0 * 50.0);

enum class Plate { rectangle, rectangle_corner_measured, l_shaped, arc_top };
// A vertex's handle, a vertex's typed X or Y, an arc's centre handle, a
// corner set exactly (as a tool sets it, its arcs following their ends).
enum class Road { drag, typed_x, typed_y, centre_drag, placed };

struct VertexMoveCase {
    const char* name;
    Plate plate;
    Road road;
    // The vertex; the arc's side for a centre.
    int vertex;
    // Where the handle is let go; a typed value uses x.
    double x, y;
    bool refused;
    // The plate's area after the move (its area before where refused).
    double area;
    // The vertices after the move.
    std::vector<SPAposition> corners;
};

void PrintTo(const VertexMoveCase& c, std::ostream* os) { *os << c.name; }

class SketchedPlate : public ::testing::Test {
protected:
    SketchedPlate() { plate = lip_test::sketch_plate(harness); }

    double volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }

    // Outside any undo step: the reshaping joins the plate's making.
    void reshape(Plate kind)
    {
        ASSERT_TRUE(api_run([&] {
                        // The corners let go of the construction lines'
                        // crossings that hold them: a corner moved then
                        // stays where it was put.
                        for (int k = 0; k < plate->get_VertexCount(); ++k)
                            (void)plate->set_VertexPosition(k, plate->get_VertexPosition(k), false, false, true);
                        switch (kind) {
                        case Plate::rectangle:
                            break;
                        case Plate::rectangle_corner_measured: {
                            // (100, 60) measured from the vertex before it.
                            sketch_vertex_dimensions* corner = plate->get_VertexDimensions(2);
                            ASSERT_NE(corner, nullptr);
                            EXPECT_TRUE(corner->set_Relative(true));
                            EXPECT_TRUE(corner->refers_to(2, 1));
                            break;
                        }
                        case Plate::l_shaped:
                            (void)plate->set_VertexPosition(2, {100, 20, 0});
                            EXPECT_TRUE(plate->apply_to_Body());
                            ASSERT_TRUE(plate->insert_Vertex(2, true, {40, 20, 0}));
                            ASSERT_TRUE(plate->insert_Vertex(3, true, {40, 60, 0}));
                            break;
                        case Plate::arc_top:
                            EXPECT_TRUE(plate->set_Radius(2, 60.0, false));
                            break;
                        }
                        EXPECT_TRUE(plate->apply_to_Body());
                        plate->update_VertexDimensions();
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
    }

    // The handle's last drag step, as the handle sets it: snapped, and
    // bound to what it lands on.
    bool drag(int handle, const SPAposition& to)
    {
        bool taken = false;
        EXPECT_TRUE(api_run([&] {
                        SPAposition at;
                        taken = plate->set_PositionParameter(handle, to, at, 1, 1);
                    }).ok());
        return taken;
    }

    // "Edit Dimension" on the vertex's X or Y dimension, the value typed.
    void type_value(int vertex, ParameterId parameter, double value)
    {
        sketch_vertex_dimensions* dimensions = plate->get_VertexDimensions(vertex);
        ASSERT_NE(dimensions, nullptr);
        const SPAposition at = plate->get_VertexPosition(vertex);
        const vm_vec3 p{at.x(), at.y(), at.z()};
        const InterfacePtr<vm_qvl_dimension_display_object> dimension = vm_make<vm_qvl_dimension_display_object>();
        dimension->set_Entity(dimensions);
        dimension->SetLinear(p, p, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, nullptr, nullptr, parameter, 0, 3);
        {
            const tools_test::TypedDimensionValue typed(value);
            EXPECT_TRUE(dimension->OnContextMenuCommand(nullptr, command_edit_dimension));
        }
        dimension->set_Entity(nullptr);
    }

    void expect_corners(const std::vector<SPAposition>& corners) const
    {
        ASSERT_EQ(plate->get_VertexCount(), static_cast<int>(corners.size()));
        for (int k = 0; k < plate->get_VertexCount(); ++k)
            EXPECT_NEAR((plate->get_VertexPosition(k) - corners[static_cast<std::size_t>(k)]).len(), 0.0, 1e-9)
                << "vertex " << k;
    }

    tool_harness::ToolHarness harness;
    HundredBySixtyDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    sketch_feature* plate = nullptr;
};

class VertexMoveRefusal : public SketchedPlate, public ::testing::WithParamInterface<VertexMoveCase> {};

double area_before(Plate kind)
{
    switch (kind) {
    case Plate::l_shaped:
        return 100.0 * 60.0 - 60.0 * 40.0;
    case Plate::arc_top:
        return 100.0 * 60.0 - top_arc_segment;
    default:
        return 100.0 * 60.0;
    }
}

TEST_P(VertexMoveRefusal, AMoveThatCrossesOrTurnsThePlateIsRefusedAndAValidOneBuildsAndUndoes)
{
    const VertexMoveCase& c = GetParam();
    ASSERT_NE(plate, nullptr);
    reshape(c.plate);
    ASSERT_NEAR(volume(), area_before(c.plate) * plate_thickness, 1e-6) << "the plate as made";
    const std::vector<SPAposition> corners_before = [&] {
        std::vector<SPAposition> corners;
        for (int k = 0; k < plate->get_VertexCount(); ++k)
            corners.push_back(plate->get_VertexPosition(k));
        return corners;
    }();
    const std::string text_before = harness.model_text();
    const int steps_before = harness.undo_markers();
    const std::size_t beeps_before = harness.beeps();

    switch (c.road) {
    case Road::drag:
        EXPECT_EQ(drag(c.vertex, {c.x, c.y, 0}), !c.refused);
        if (!c.refused)
            ASSERT_TRUE(api_run([&] { (void)plate->commit_Edit(); }).ok());
        break;
    case Road::typed_x:
        type_value(c.vertex, sketch_vertex_dimensions::distance_x_parameter, c.x);
        break;
    case Road::typed_y:
        type_value(c.vertex, sketch_vertex_dimensions::distance_y_parameter, c.x);
        break;
    case Road::centre_drag:
        EXPECT_EQ(drag(sketch_feature::centre_handle_base + c.vertex, {c.x, c.y, 0}), !c.refused);
        if (!c.refused)
            ASSERT_TRUE(api_run([&] { (void)plate->commit_Edit(); }).ok());
        break;
    case Road::placed:
        EXPECT_EQ(drag(sketch_feature::placed_vertex_parameter(c.vertex), {c.x, c.y, 0}), !c.refused);
        if (!c.refused)
            ASSERT_TRUE(api_run([&] { (void)plate->commit_Edit(); }).ok());
        break;
    }

    expect_corners(c.corners);
    EXPECT_NEAR(volume(), c.area * plate_thickness, 1e-6);
    EXPECT_TRUE(harness.message_box_texts().empty());
    if (c.refused) {
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), text_before, 1e-9), "");
        EXPECT_EQ(harness.undo_markers(), steps_before) << "no undo step";
        if (c.road == Road::typed_x || c.road == Road::typed_y)
            EXPECT_EQ(harness.beeps(), beeps_before + 1) << "one beep";
        return;
    }
    if (c.road != Road::typed_x && c.road != Road::typed_y)
        return;  // the handle (or the tool) records its own undo step: the window test shows it
    EXPECT_EQ(harness.undo_markers(), steps_before + 1) << "one undo step";
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    expect_corners(corners_before);
    EXPECT_NEAR(volume(), area_before(c.plate) * plate_thickness, 1e-6);
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), text_before, 1e-9), "");
}

using P = SPAposition;
const std::vector<P> rectangle{{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}};
const std::vector<P> l_plate{{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {40, 20, 0}, {40, 60, 0}, {0, 60, 0}};

INSTANTIATE_TEST_SUITE_P(
    Plates, VertexMoveRefusal,
    ::testing::Values(
        // The drag: (100, 60) let go at (-20, -20) crosses nothing
        // but runs the outline the other way round (area -1600).
        VertexMoveCase{"RectangleCornerDraggedBehindTheOppositeCorner", Plate::rectangle, Road::drag, 2, -20, -20, true,
                       6000, rectangle},
        // Its side from (100, 0) would cross the left side at (0, 25).
        VertexMoveCase{"RectangleCornerDraggedAcrossTheLeftSide", Plate::rectangle, Road::drag, 2, -20, 30, true, 6000,
                       rectangle},
        VertexMoveCase{"RectangleCornerDraggedInwards", Plate::rectangle, Road::drag, 2, 60, 30, false, 3300,
                       {{0, 0, 0}, {100, 0, 0}, {60, 30, 0}, {0, 60, 0}}},
        // X -20 for (100, 60): its side from (100, 0) would cross the left
        // side at (0, 50).
        VertexMoveCase{"RectangleCornerPlacedBehindTheOppositeCorner", Plate::rectangle, Road::placed, 2, -20, -20,
                       true, 6000, rectangle},
        VertexMoveCase{"RectangleCornerPlacedInwards", Plate::rectangle, Road::placed, 2, 60, 30, false, 3300,
                       {{0, 0, 0}, {100, 0, 0}, {60, 30, 0}, {0, 60, 0}}},
        VertexMoveCase{"RectangleCornerTypedAcrossTheLeftSide", Plate::rectangle, Road::typed_x, 2, -20, 0, true, 6000,
                       rectangle},
        VertexMoveCase{"RectangleCornerTypedHigher", Plate::rectangle, Road::typed_y, 2, 90, 0, false, 7500,
                       {{0, 0, 0}, {100, 0, 0}, {100, 90, 0}, {0, 60, 0}}},
        // X -40 for (100, 0) carries (100, 60) along to (-40, 60): the
        // rectangle left of the old one, run clockwise (area -2400).
        VertexMoveCase{"MeasuredCornerCarriedBehindTheLeftSide", Plate::rectangle_corner_measured, Road::typed_x, 1,
                       -40, 0, true, 6000, rectangle},
        VertexMoveCase{"MeasuredCornerCarriedOutwards", Plate::rectangle_corner_measured, Road::typed_x, 1, 130, 0,
                       false, 7800, {{0, 0, 0}, {130, 0, 0}, {130, 60, 0}, {0, 60, 0}}},
        // The inner corner (40, 20) below the bottom side.
        VertexMoveCase{"LInnerCornerDraggedBelowTheBottomSide", Plate::l_shaped, Road::drag, 3, 40, -10, true, 3600,
                       l_plate},
        // Out past the right side: (0, 0), (100, 0), (100, 20), (120, 40),
        // (40, 60), (0, 60) encloses 5800.
        VertexMoveCase{"LInnerCornerDraggedOutPastTheRightSide", Plate::l_shaped, Road::drag, 3, 120, 40, false, 5800,
                       {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {120, 40, 0}, {40, 60, 0}, {0, 60, 0}}},
        VertexMoveCase{"LTopCornerTypedBelowTheBottomSide", Plate::l_shaped, Road::typed_y, 4, -10, 0, true, 3600,
                       l_plate},
        // (40, 60) down to (40, 10): 2600 is left.
        VertexMoveCase{"LTopCornerTypedDownIntoTheNotch", Plate::l_shaped, Road::typed_y, 4, 10, 0, false, 2600,
                       {{0, 0, 0}, {100, 0, 0}, {100, 20, 0}, {40, 20, 0}, {40, 10, 0}, {0, 60, 0}}},
        // (0, 0) let go at (50, 45), above the arc's lowest point (50,
        // 33.17): the corners' polygon crosses nothing, but its sides cross
        // the arc.
        VertexMoveCase{"ArcPlateCornerDraggedOverTheArc", Plate::arc_top, Road::drag, 0, 50, 45, true,
                       6000 - top_arc_segment, {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}},
        // (100, 0) let go at (-20, 80), over the arc's far end: the outline
        // runs clockwise (its polygon -1600, less the arc's segment).
        VertexMoveCase{"ArcPlateCornerDraggedOverTheArcsFarEnd", Plate::arc_top, Road::drag, 1, -20, 80, true,
                       6000 - top_arc_segment, {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}},
        // The polygon (10, -10), (100, 0), (100, 60), (0, 60) encloses 6200.
        VertexMoveCase{"ArcPlateCornerDraggedOutwards", Plate::arc_top, Road::drag, 0, 10, -10, false,
                       6200 - top_arc_segment, {{10, -10, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}},
        // X 150 for (0, 0): its side to (0, 60) would cross the right side.
        VertexMoveCase{"ArcPlateCornerTypedPastTheRightSide", Plate::arc_top, Road::typed_x, 0, 150, 0, true,
                       6000 - top_arc_segment, {{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}},
        VertexMoveCase{"ArcPlateCornerTypedOutwards", Plate::arc_top, Road::typed_x, 1, 130, 0, false,
                       6900 - top_arc_segment, {{0, 0, 0}, {130, 0, 0}, {100, 60, 0}, {0, 60, 0}}},
        // The arc's centre 40 lower takes its ends to (100, 20) and (0, 20):
        // the corners' polygon crosses nothing, but the arc, sagging to
        // -6.83, crosses the bottom side.
        VertexMoveCase{"ArcCentreDraggedSoThatTheArcCrossesTheBottomSide", Plate::arc_top, Road::centre_drag, 2, 50,
                       top_arc_centre_y - 40, true, 6000 - top_arc_segment, rectangle},
        // Let go at (50, 63), a grid point 30.17 lower: the arc sags to
        // 3, above the bottom side.
        VertexMoveCase{"ArcCentreDraggedDown", Plate::arc_top, Road::centre_drag, 2, 50, 63, false,
                       100 * (63 - top_arc_centre_y + 60) - top_arc_segment,
                       {{0, 0, 0},
                        {100, 0, 0},
                        {100, 63 - top_arc_centre_y + 60, 0},
                        {0, 63 - top_arc_centre_y + 60, 0}}}),
    [](const ::testing::TestParamInfo<VertexMoveCase>& info) { return std::string(info.param.name); });

// Corners moved together (as a wall's far side follows its bend): carried
// past the opposite side they would run the plate the other way round, and
// the move is refused with the profile as it was; a move that keeps the
// plate one plate is taken.
TEST_F(SketchedPlate, CornersShiftedTogetherPastTheOppositeSideAreRefused)
{
    ASSERT_NE(plate, nullptr);
    reshape(Plate::arc_top);
    const auto profile_area = [&] {
        return 0.5 * signed_double_area(build_sketch_profile(plate, ProfilePositions::stored));
    };
    ASSERT_NEAR(profile_area(), 6000 - top_arc_segment, 1e-9);
    ASSERT_TRUE(api_run([&] {
                    // (100, 0) and (100, 60) to x = -50: the rectangle left of
                    // (0, 0)-(0, 60), run clockwise.
                    EXPECT_FALSE(plate->shift_Vertices({1, 2}, SPAvector(-150, 0, 0)));
                    expect_corners(rectangle);
                    EXPECT_NEAR(profile_area(), 6000 - top_arc_segment, 1e-9);
                    // The arc's two ends 70 lower, the arc going along whole:
                    // it sags below the bottom side.
                    EXPECT_FALSE(plate->shift_Vertices({2, 3}, SPAvector(0, -70, 0)));
                    expect_corners(rectangle);
                    EXPECT_NEAR(profile_area(), 6000 - top_arc_segment, 1e-9);
                    // 20 lower it stays above it.
                    EXPECT_TRUE(plate->shift_Vertices({2, 3}, SPAvector(0, -20, 0)));
                    expect_corners({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}});
                    EXPECT_NEAR(profile_area(), 4000 - top_arc_segment, 1e-9);
                }).ok());
}

}  // namespace
