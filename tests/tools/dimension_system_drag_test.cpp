// Dragging a dimension system's measure point ball with the dimension
// system tool: a rubber line runs from the ball to the cursor while the
// button is held, and goes with the release, which solves the system again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/kernel/topology/body.h"
#include "tool_harness.h"
#include "tools/dimension_system_tool.h"
#include "tools/single_pick.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

using dimensions::dimension_system3d;

// A scripted dialog answers the sketch command with a 60 by 40 rectangle, the dimension system
// tool adds a system to the resulting part, and mouse events then go to the pixel where the
// system's ball shows. The tool's drag state, rubber line and pick exclusion list are read while
// the button is held and again after the release. The order of the setup matters: the dialog has
// to be installed before the command runs, and the system's bodies have to be built and shown
// before the mouse can pick one.
struct SixtyByFortyPlate : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 60;
        choices.width = 40;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

TEST(DimensionSystemDrag, TheMeasureBallDragsARubberLineToTheCursorUntilReleased)
{
    tool_harness::ToolHarness harness;
    SixtyByFortyPlate plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
    auto made = std::make_unique<vm_qvl_dimension_system_tool>();
    // The manager takes ownership below, so this plain pointer is kept to read the tool's state
    // and stays usable only as long as the harness keeps the tool.
    vm_qvl_dimension_system_tool* tool = made.get();
    harness.tools().add_tool(tool_dimension_system, std::move(made));
    ASSERT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
    harness.show_part_bodies();
    dimension_system3d* system = tool->add_DimensionSystem(harness.root()->get_SMPart());
    ASSERT_NE(system, nullptr);
    system->build_SystemBodies();
    for (BODY* body : system->get_DisplayBodies()) {
        if (body != nullptr) {
            ASSERT_TRUE(harness.show_body(body));
        }
    }
    harness.tools().ActivateTool(tool_dimension_system, true);

    const SPAposition ball = system->get_BodyPosition(dimensions::measure_ball_code);
    const ToolPoint from = harness.pixel_of(ball.x(), ball.y(), ball.z());
    // The target is 120 pixels across and 90 down or up from the ball, 150 in a straight line, so
    // a rubber line that never left its start can't pass the end checks.
    const ToolPoint to{from.x - 120, from.y + 90};
    harness.move(from);
    harness.press(from);
    // Moved with the button held.
    harness.tools().ProcessMouseEvent(0, ToolMouse{.point = to, .left = true, .right = false});
    ASSERT_EQ(tool->dragged_system(), system);
    EXPECT_EQ(tool->dragged_code(), dimensions::measure_ball_code);
    const RubberLine& rubber = tool->rubber_line();
    ASSERT_TRUE(rubber.shown);
    // The start is compared with the projected centre of the ball and may differ by a pixel; the
    // end must be exactly the cursor's position.
    EXPECT_NEAR(rubber.start_x, from.x, 1.0);
    EXPECT_NEAR(rubber.start_y, from.y, 1.0);
    EXPECT_DOUBLE_EQ(rubber.end_x, to.x);
    EXPECT_DOUBLE_EQ(rubber.end_y, to.y);
    // The system's own bodies are left out of the pick under the cursor.
    EXPECT_EQ(harness.tools().single_pick().lists().exclusion.size(), system->get_DisplayBodies().size());
    harness.release(to);
    EXPECT_FALSE(tool->rubber_line().shown);
    EXPECT_TRUE(harness.tools().single_pick().lists().exclusion.empty());
    harness.tools().ActivateTool(tool_none, true);
    // The dragged system is checked only after the tool has been switched off, not straight after
    // the release.
    EXPECT_EQ(tool->dragged_system(), nullptr);
}

}  // namespace
