// The Measure tool driven as a user drives it: a 30 x 40 plate from the
// sketch tool, the Measure command, hovers and clicks at the pixels of
// model points, and what the panel is told and the view draws.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "tool_harness.h"
#include "tools/measure_readouts.h"
#include "tools/measure_tool.h"
#include "tools/measure_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "display/display_ids.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/kernel/topology/body.h"

namespace {

namespace ids = services::ids;

// Sides of 30 and 40 make the diagonal sqrt(900 + 1600) = 50, so the corner to corner readings
// come out whole. The thickness of 2 is the z that near() aims at; change both together, or the
// hovers no longer aim at the top edges.
struct MeasurePlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 30;
        choices.width = 40;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The panel as the tool drives it, keeping what it was told.
struct MeasureRecordingPanel : MeasurePanel {
    // Borrowed from begin_measuring() and kept after end_measuring(), so distance() still answers
    // once the tool is deactivated.
    IQVLMeasureTool* tool = nullptr;
    bool measuring = false;
    bool select_origin = false;
    bool checked = false;
    ENTITY* entity = nullptr;
    int refreshes = 0;
    int part_manager_shows = 0;
    // Sets the check itself, so a true value straight after activation does not show that
    // set_new_measurement_check() was called.
    void begin_measuring(IQVLMeasureTool* t, bool origin) override
    {
        tool = t;
        select_origin = origin;
        measuring = true;
        checked = true;
    }
    void set_entity(ENTITY* e) override { entity = e; }
    void refresh() override { ++refreshes; }
    void set_new_measurement_check(bool on) override { checked = on; }
    void end_measuring() override
    {
        measuring = false;
        entity = nullptr;
    }
    void show_part_manager() override { ++part_manager_shows; }
    // Worked out from the tool's points at the moment of the call, not from a stored text. Equal
    // answers before and after a move therefore mean that the tool's own points stayed put. Empty
    // until begin_measuring() has handed over a tool.
    std::string distance() const
    {
        return tool == nullptr ? "" : measure_distance_text(tool->get_Origin(), tool->get_MeasurePoint());
    }
};

// Counts its runs and reports success each time, so a test can tell one export for a click from
// none or several.
struct MeasureRecordingExport : ActiveViewDxfExport {
    int runs = 0;
    bool export_dxf() override { return ++runs, true; }
};

// Each ScopedNeighbour is declared after the object whose address it takes, so it is destroyed
// first and never outlives that object. Keep this order when adding members.
class MeasureTool : public ::testing::Test {
protected:
    MeasureTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        // The raw pointer has to be taken before the move, which leaves made empty. The harness's
        // tools own the tool from then on.
        auto made = std::make_unique<vm_qvl_measure_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_measure, std::move(made));
    }
    // Called by the tests that need a plate rather than by the constructor, because the circle
    // test and the one without an export work without it. The command is answered by the installed
    // plate dialog.
    void make_plate()
    {
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }
    // The pixel just inside the plate's corner, on its top edges.
    ToolPoint near(double x, double y) { return harness.pixel_of(x, y, 2.0); }

    tool_harness::ToolHarness harness;
    MeasurePlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    MeasureRecordingPanel panel;
    ScopedNeighbour<MeasurePanel> panel_installed{&panel};
    vm_qvl_measure_tool* tool = nullptr;
};

TEST_F(MeasureTool, CornerToCornerOfAPlateReadsItsSidesAndDiagonal)
{
    make_plate();
    harness.tools().ActivateTool(tool_measure, true);
    ASSERT_EQ(harness.tools().get_ActiveToolKind(), tool_measure);
    EXPECT_TRUE(panel.measuring);
    EXPECT_TRUE(panel.checked);
    EXPECT_EQ(harness.cursor(), vm_qvl_measure_tool::cursor_id);

    harness.move(near(0, 0));
    ASSERT_NE(panel.entity, nullptr);
    harness.click(near(0, 0));
    EXPECT_TRUE(tool->is_OriginFixed());
    harness.move(near(30, 40));
    // Both corners lie at z = 2, hence dZ = 0, and L = sqrt(30 * 30 + 40 * 40) = 50.
    EXPECT_EQ(panel.distance(), "dX = 30\ndY = 40\ndZ = 0\nL = 50");
    harness.click(near(30, 40));

    // The second click freezes the measurement and unchecks "New measurement".
    EXPECT_FALSE(tool->is_NewMeasurement());
    EXPECT_FALSE(panel.checked);
    // A live measurement would snap to the edge's middle here and read dX = 15 and dY = 0, so the
    // unchanged text below proves the freeze.
    harness.move(near(15, 0.3));
    EXPECT_EQ(panel.distance(), "dX = 30\ndY = 40\ndZ = 0\nL = 50");
    // The edge under the cursor is still described.
    EXPECT_EQ(harness.window().tip, "Line (Length = 30)");
}

TEST_F(MeasureTool, AStraightEdgeSnapsToItsMiddleAndAFarCursorLeavesThePointWhereItWas)
{
    make_plate();
    harness.tools().ActivateTool(tool_measure, true);
    // Near the middle of the bottom edge: the origin follows it there.
    harness.move(near(14, 0.2));
    // The snap range is a sixteenth of the 30 long edge, 1.875. The cursor at 14 is 1 away from
    // the middle at 15, so it snaps.
    EXPECT_NEAR(tool->get_Origin().x(), 15.0, 1e-9);
    EXPECT_NEAR(tool->get_Origin().y(), 0.0, 1e-9);
    // Near the end.
    harness.move(near(29, 0.2));
    EXPECT_NEAR(tool->get_Origin().x(), 30.0, 1e-9);
    // Between middle and end, more than a sixteenth of the chord (1.875)
    // from both: the origin stays at the end.
    harness.move(near(24, 0.2));
    // At 24 the cursor is 9 from the middle and 6 from the end. The 30 is left over from the hover
    // before, so the order of these moves matters.
    EXPECT_NEAR(tool->get_Origin().x(), 30.0, 1e-9);
}

TEST_F(MeasureTool, PromptsFollowTheMeasurementAndTheEntityUnderTheCursor)
{
    make_plate();
    harness.tools().ActivateTool(tool_measure, true);
    std::string text;
    ASSERT_TRUE(tool->GetPrompt({0, 0}, text));
    EXPECT_EQ(text, "Select Edge to place measure point");
    EXPECT_EQ(harness.prompt_at(near(15, 0.2)), "Line (Length = 30)");
    EXPECT_EQ(harness.prompt_at(near(0.2, 20)), "Line (Length = 40)");
    // Switches the prompt directly, without the two clicks that would otherwise end a measurement.
    tool->set_NewMeasurement(false);
    // The plate spans 0 to 30 by 0 to 40, so this pixel lies clear of it and the panel's entity
    // must go back to null.
    harness.move(harness.pixel_of(-80, -40));
    ASSERT_TRUE(tool->GetPrompt({0, 0}, text));
    EXPECT_EQ(text, "Select Edge to Display info");
    EXPECT_EQ(panel.entity, nullptr);
}

TEST_F(MeasureTool, ACircleSnapsToItsCentreAndIsDescribedAsAnArcOfItsRadius)
{
    EDGE* circle = nullptr;
    // Equal start and end angles ask for the whole circle.
    ASSERT_TRUE(api_curve_arc(SPAposition(60, 70, 0), 5.0, 0.0, 0.0, circle).ok());
    EXPECT_EQ(describe_measured_entity(circle).text, "Arc\nRadius = 5");
    EXPECT_EQ(describe_measured_entity(circle).short_text, "Arc (Radius = 5)");
    EDGE* ellipse = nullptr;
    // The length of the major axis vector, 8, is the radius reported, and the ratio 0.5 makes the
    // minor one 4.
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(8, 0, 0), 0.5, 0.0, 0.0,
                                  ellipse)
                    .ok());
    EXPECT_EQ(describe_measured_entity(ellipse).text, "Ellipse\nRadius = 8\nRatio = 0.5");
    EDGE* nearly_round = nullptr;
    // The ratio is 0.0000005 off 1, yet the text expected is that of an arc: roundness is judged
    // within a tolerance, not by exact equality.
    ASSERT_TRUE(api_mk_ed_ellipse(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(8, 0, 0), 1.0000005,
                                  0.0, 0.0, nearly_round)
                    .ok());
    EXPECT_EQ(describe_measured_entity(nearly_round).text, "Arc\nRadius = 8");

    // Hovering anywhere on the circle puts the origin at its centre.
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &circle, wire).ok());
    vm_provide_kernel_mesh();
    InterfacePtr<IVMDisplayObject> shown = vm_create_entity_display_object(wire);
    ASSERT_TRUE(shown);
    shown->set_DisplayType(vm_register_display_type(display_type_model));
    harness.window().view().host().AddDisplayObject(shown.get());
    harness.tools().ActivateTool(tool_measure, true);
    // The centre's x of 60 plus the radius of 5 gives a point on the curve itself, while the
    // origin must land 5 away at the centre.
    harness.move(harness.pixel_of(65, 70));
    EXPECT_EQ(panel.entity, circle);
    EXPECT_NEAR(tool->get_Origin().x(), 60.0, 1e-9);
    EXPECT_NEAR(tool->get_Origin().y(), 70.0, 1e-9);
    EXPECT_EQ(harness.window().tip, "Arc (Radius = 5)");
    // The tool lets go first, then the view, then the display object, and only then are the
    // entities deleted, so none of them is left holding a deleted edge.
    harness.tools().ActivateTool(tool_none, true);
    harness.window().view().host().RemoveDisplayObject(shown.get());
    shown = nullptr;
    // The circle is missing from this list because it belongs to the wire body and goes with it;
    // deleting it here as well would delete it twice.
    for (ENTITY* made : {static_cast<ENTITY*>(wire), static_cast<ENTITY*>(ellipse), static_cast<ENTITY*>(nearly_round)})
        api_del_entity(made);
}

TEST_F(MeasureTool, DeactivationRestoresThePickAndShowsThePartManager)
{
    make_plate();
    // Puts picking in a known state before activation; the same call after deactivation returns
    // the state it finds, which must be false again.
    harness.tools().SuspendPicking(false);
    harness.tools().ActivateTool(tool_measure, true);
    harness.move(near(15, 0.2));
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_FALSE(panel.measuring);
    EXPECT_EQ(panel.entity, nullptr);
    EXPECT_EQ(panel.part_manager_shows, 1);
    EXPECT_FALSE(harness.tools().SuspendPicking(false));
    // The tool's drawing left the view.
    for (const vm_recorded_primitive& p : harness.draw())
        EXPECT_NE(p.object, tool->Drawing());
}

TEST_F(MeasureTool, TheDrawingShowsTheMeasuringLineAndTheAxes)
{
    make_plate();
    harness.tools().ActivateTool(tool_measure, true);
    harness.click(near(0, 0));
    harness.move(near(30, 40));
    std::vector<vm_recorded_primitive> mine;
    for (const vm_recorded_primitive& p : harness.draw())
        if (p.object == tool->Drawing())
            mine.push_back(p);
    // Red origin point and half line, blue measure point and half line,
    // green axes with their arrowheads, three labels.
    ASSERT_EQ(mine.size(), 8u);
    // The indices follow the drawing order: 0 and 1 are the origin's point and half line, 2 and 3
    // the measure point's, 4 the axes, 5 to 7 the labels.
    EXPECT_EQ(mine[1].kind, vm_primitive_kind::lines);
    ASSERT_EQ(mine[1].points.size(), 2u);
    // The origin's half ends midway between (0, 0) and (30, 40), at (15, 20).
    EXPECT_NEAR(mine[1].points[1].x, 15.0, 1e-9);
    EXPECT_NEAR(mine[1].points[1].y, 20.0, 1e-9);
    EXPECT_NEAR(mine[1].look.color.red, 1.0, 1e-12);
    EXPECT_NEAR(mine[3].look.color.blue, 1.0, 1e-12);
    // 25 screen units of a view 200 model units across 1000 pixels: 5.
    ASSERT_EQ(mine[4].points.size(), 18u);
    EXPECT_NEAR(mine[4].points[1].x - mine[4].points[0].x, 5.0, 1e-9);
    EXPECT_NEAR(mine[4].look.line_width, 2.0, 1e-12);
    EXPECT_EQ(mine[5].text, "X");
    // The label stands at 1.25 times the axis length of 5, counted from the origin at x = 0.
    EXPECT_NEAR(mine[5].points.front().x, 6.25, 1e-9);
}

TEST_F(MeasureTool, InSelectOriginModeAClickRunsTheDxfExportAndNoMeasuringLineIsDrawn)
{
    make_plate();
    MeasureRecordingExport exporter;
    ScopedNeighbour<ActiveViewDxfExport> exporter_installed{&exporter};
    // Set before activation, because the panel learns the mode from begin_measuring().
    tool->set_SelectOriginMode(1);
    harness.tools().ActivateTool(tool_measure, true);
    EXPECT_TRUE(panel.select_origin);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(-80, -40)), "Select Origin");
    // The click lands off the plate: the export needs no edge under the cursor.
    harness.click(harness.pixel_of(-80, -40));
    EXPECT_EQ(exporter.runs, 1);
    std::size_t mine = 0;
    for (const vm_recorded_primitive& p : harness.draw())
        mine += p.object == tool->Drawing() ? 1 : 0;
    EXPECT_EQ(mine, 4u);  // the axes and their three labels only
    harness.tools().ActivateTool(tool_none, true);
    // The mode lasts for one activation; leaving the tool resets it, so the next one measures
    // again.
    EXPECT_EQ(tool->get_SelectOriginMode(), 0);
}

TEST_F(MeasureTool, WithoutAnExportAClickInSelectOriginModeSaysSo)
{
    tool->set_SelectOriginMode(1);
    harness.tools().ActivateTool(tool_measure, true);
    harness.click(harness.pixel_of(0, 0));
    // Comparing the whole list also checks that the single click raised exactly one message.
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{"The DXF export is not available in this version."});
}

}  // namespace
