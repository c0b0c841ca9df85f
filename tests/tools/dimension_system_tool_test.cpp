// The dimension system tool: which corners of a blank frame a new system,
// "Add Dimension System" on a real plate (one undo step, six snap points on
// its corners, a group of its own) and on a round blank (refused).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dimensions/systems/dimension_system3d.h"
#include "feature_part.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/services/messages.h"
#include "sketch/snap_point.h"
#include "tools/dimension_system_tool.h"
#include "tools/dimension_system_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

using dimensions::dimension_system3d;

TEST(DimensionSystemCorners, ThreeCornersOrMoreFrameASystemFewerDoNot)
{
    EXPECT_FALSE(dimension_system_corners(0));
    EXPECT_FALSE(dimension_system_corners(1));
    EXPECT_FALSE(dimension_system_corners(2));
    const auto three = dimension_system_corners(3);
    ASSERT_TRUE(three);
    // With three corners the measure point and the end of the Y axis share index 2, as there is no
    // fourth corner to take.
    EXPECT_EQ(three->measure_point, 2u);
    EXPECT_EQ(three->y_axis_end, 2u);
    // From a larger outline the first four corners are taken in order: of eight, 0 is the origin,
    // 1 ends the X axis, 2 is measured and 3 ends the Y axis. Corners 4 to 7 play no part.
    const auto eight = dimension_system_corners(8);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->origin, 0u);
    EXPECT_EQ(eight->x_axis_end, 1u);
    EXPECT_EQ(eight->measure_point, 2u);
    EXPECT_EQ(eight->y_axis_end, 3u);
}

// Keeps the last system handed over and gives the same one back when asked. A null `shown`
// therefore means that no system has reached the panel, which the refusal test relies on.
struct PanelRecorder : DimensionSystemPanel {
    dimension_system3d* shown = nullptr;
    int shows = 0;
    void show() override { ++shows; }
    void set_system(dimension_system3d* s) override { shown = s; }
    dimension_system3d* system() override { return shown; }
};

// Member order matters here. The panel is declared before the slot that points at it, and the
// manager before the tool that is given its address, so on destruction the slot and the tool go
// first.
class DimensionSystemTool : public ::testing::Test {
protected:
    DimensionSystemTool() { tool.set_ToolManager(&manager); }
    // Reads a snap point's place in model space. A null or unplaced snap point is recorded as a
    // failure, yet the test goes on with a default position; the fatal ASSERT macros can't be used
    // in a function that returns a value.
    SPAposition at(snap_point* snap) const
    {
        SPAposition p;
        EXPECT_NE(snap, nullptr);
        if (snap != nullptr) {
            EXPECT_TRUE(snap->get_ModelPosition(p));
        }
        return p;
    }

    tools_test::FeaturePart part;
    services::ScopedMessageRecorder messages;
    PanelRecorder panel;
    ScopedNeighbour<DimensionSystemPanel> installed{&panel};
    vm_qvl_tool_manager manager;
    vm_qvl_dimension_system_tool tool;
};

TEST_F(DimensionSystemTool, AddingASystemFramesItOnThePlatesCornersInOneUndoStep)
{
    part.add_plate("Plate", 0, 0, 30, 20);
    part.regenerate();
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    dimension_system3d* system = tool.add_DimensionSystem(part.part());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(panel.shown, system);
    const SPAposition origin = at(system->get_Origin());
    const SPAposition x_end = at(system->get_MajorAxisEnd());
    const SPAposition measured = at(system->get_MeasurePoint());
    // The first corner is the origin and the start of both axes.
    EXPECT_NEAR((at(system->get_MajorAxisStart()) - origin).len(), 0.0, 1e-9);
    EXPECT_NEAR((at(system->get_MinorAxisStart()) - origin).len(), 0.0, 1e-9);
    // The X axis runs along a side, the measure point is the opposite corner.
    const double side = (x_end - origin).len();
    // Either side length is accepted because the test doesn't fix which way round the outline runs
    // from its first corner. The diagonal is the same in both cases: the root of 900 + 400, about
    // 36.06.
    EXPECT_TRUE(std::fabs(side - 30.0) < 1e-9 || std::fabs(side - 20.0) < 1e-9) << side;
    EXPECT_NEAR((measured - origin).len(), std::sqrt(30.0 * 30.0 + 20.0 * 20.0), 1e-9);
    group* holder = nullptr;
    // Walks the chain of top-level groups to find the one holding the system, since the tool
    // returns the system and not its group.
    for (group* g = part.root()->get_GroupManager()->get_SubGroup(); g != nullptr; g = g->get_NextGroup())
        if (g->is_Member(system))
            holder = g;
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->get_GroupName(), "Dimension System 3D");
    // Just one undo is made, so a group still present afterwards would mean that adding took more
    // than one step.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part.root()->get_GroupManager()->get_SubGroup(), nullptr);
}

TEST_F(DimensionSystemTool, ARoundBlankWithTwoVerticesIsRefusedAndNothingIsMade)
{
    flat_feature* round = nullptr;
    ASSERT_TRUE(api_run([&] { round = new flat_feature(part.part(), "Round"); }).ok());
    ASSERT_TRUE(round->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EDGE* upper = nullptr;
    EDGE* lower = nullptr;
    // Two half circles of radius 5 close the outline and meet at (5, 0) and (-5, 0). That gives
    // two corners, one short of the three a system needs.
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 5.0, 0.0, std::numbers::pi, upper).ok());
    ASSERT_TRUE(api_curve_arc(SPAposition(0, 0, 0), 5.0, std::numbers::pi, 2 * std::numbers::pi, lower).ok());
    ASSERT_TRUE(round->get_FlatObject()->build_Body1D({upper, lower}).ok());
    part.regenerate();
    ASSERT_NE(round->get_FlatObject()->get_Body2D(), nullptr);
    EXPECT_EQ(tool.add_DimensionSystem(part.part()), nullptr);
    EXPECT_EQ(messages.recorder().message_boxes().size(), 1u);
    EXPECT_EQ(messages.recorder().message_boxes().front().text,
              "A dimension system needs a blank with at least three corners.");
    EXPECT_EQ(part.root()->get_GroupManager()->get_SubGroup(), nullptr);
    EXPECT_EQ(panel.shown, nullptr);
}

TEST_F(DimensionSystemTool, TheCommandFramesTheSystemOnTheCurrentPartNotTheFirst)
{
    part.add_plate("Plate", 0, 0, 30, 20);
    part.regenerate();
    // A second part, made last, is the model's current part.
    smpart* second = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(part.root(), &second, 2.0, 2.0, "").ok());
    // Checks the premise of the test: if the first part were still current, the command could
    // frame the right plate for the wrong reason.
    ASSERT_EQ(part.root()->get_SMPart(), second);
    flat_feature* plate = nullptr;
    ASSERT_TRUE(api_run([&] { plate = new flat_feature(second, "Second plate"); }).ok());
    ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(100, 0, 140, 10)).ok());
    ASSERT_FALSE(regenerate_part(second).status.is_error());
    // The command is used here instead of a direct call because it has to find the part by itself.
    // It hands back no system, so the panel is where the test gets it from.
    ASSERT_TRUE(tool.OnCommand(vm_qvl_dimension_system_tool::add_dimension_system_command));
    dimension_system3d* system = panel.shown;
    ASSERT_NE(system, nullptr);
    // Its corners are the second plate's: 40 x 10 from x 100.
    const SPAposition origin = at(system->get_Origin());
    // The first plate ends at x 30, so an origin at 100 or beyond can only be on the second. The
    // diagonal confirms it: about 41.23 here against 36.06 there.
    EXPECT_GE(origin.x(), 100.0 - 1e-9);
    EXPECT_NEAR((at(system->get_MeasurePoint()) - origin).len(), std::sqrt(40.0 * 40.0 + 10.0 * 10.0), 1e-9);
}

TEST_F(DimensionSystemTool, TheMenuOffersAddingOnlyWhileTheToolIsActive)
{
    // The tool is never activated in this test, so it must decline and leave the list as it was.
    std::vector<ContextMenuItem> menu;
    EXPECT_FALSE(tool.AddContextMenuItems({0, 0}, menu));
    EXPECT_TRUE(menu.empty());
    // Without "Select >>" a click falls through to the manager.
    EXPECT_FALSE(tool.OnClick({0, 0}));
}

}  // namespace
