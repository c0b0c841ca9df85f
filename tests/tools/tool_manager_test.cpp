/*
 * Checks how the tool manager switches and cycles tools and filters picks by view, and where the
 * mouse thresholds for a drag and a context menu lie. The fixture fills a manager with stub tools
 * that write to one shared log, so a test can compare the active kind with the on and off calls.
 * The pick test uses its own manager and a real plate.
 */
#include "tools/tool_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "feature_part.h"
#include "platform/services/messages.h"

namespace {

struct RecordingTool : vm_qvl_tool {
    std::vector<std::string>* log;
    int id;
    RecordingTool(std::vector<std::string>* l, int i) : log(l), id(i) {}
    void Activate() override { log->push_back("on " + std::to_string(id)); }
    void Deactivate() override { log->push_back("off " + std::to_string(id)); }
};

class ToolManager : public ::testing::Test {
protected:
    ToolManager()
    {
        // The two skipped kinds get no tool; the tests below rely on that gap.
        for (int kind = 1; kind <= tool_count; ++kind)
            if (kind != tool_unused && kind != tool_camera)
                manager_.add_tool(kind, std::make_unique<RecordingTool>(&log_, kind));
    }
    services::ScopedMessageRecorder messages_;
    // Keep this above manager_: members are destroyed in reverse order, so the log outlives the
    // tools that point to it.
    std::vector<std::string> log_;
    vm_qvl_tool_manager manager_;
};

TEST_F(ToolManager, NextToolFollowsTheCycle)
{
    // Starts with no tool active. The last 5 shows that 13 wraps round to the start.
    const int cycle[] = {5, 6, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 5};
    for (int expected : cycle) {
        manager_.ActivateNextTool();
        EXPECT_EQ(manager_.get_ActiveToolKind(), expected);
    }
    // These kinds lie outside the cycle, so the step after them ends at no tool.
    for (int kind : {14, 20, 24}) {
        manager_.ActivateTool(kind);
        manager_.ActivateNextTool();
        EXPECT_EQ(manager_.get_ActiveToolKind(), tool_none) << kind;
    }
}

TEST_F(ToolManager, ActivatingTheActiveToolSwitchesItOff)
{
    // The return value is the kind that was active before the call, not the one asked for.
    EXPECT_EQ(manager_.ActivateTool(tool_flange), tool_none);
    EXPECT_TRUE(manager_.IsToolActive(tool_flange));
    EXPECT_EQ(manager_.ActivateTool(tool_flange), tool_flange);
    EXPECT_EQ(manager_.get_ActiveToolKind(), tool_none);
    EXPECT_EQ(log_, (std::vector<std::string>{"on 1", "off 1"}));
    manager_.ActivateTool(tool_sketch);
    EXPECT_EQ(manager_.ExitTool(), tool_sketch);
    EXPECT_EQ(manager_.get_ActiveToolKind(), tool_none);
}

TEST_F(ToolManager, ToolTwentyTwoIsRecordedWithoutATool)
{
    manager_.ActivateTool(tool_erase);
    // The kind becomes active with no tool behind it, so GetCurrentTool can be null while the kind
    // is not tool_none.
    EXPECT_EQ(manager_.ActivateTool(tool_unused), tool_erase);
    EXPECT_EQ(manager_.get_ActiveToolKind(), tool_unused);
    EXPECT_EQ(manager_.GetCurrentTool(), nullptr);
    EXPECT_EQ(log_.back(), "off 11");
}

TEST_F(ToolManager, ToolNotBuiltSaysNotAvailable)
{
    manager_.ActivateTool(tool_flange);
    // Unlike tool_unused, this kind is refused: the flange tool stays active and one message
    // appears.
    EXPECT_EQ(manager_.ActivateTool(tool_camera), tool_flange);
    EXPECT_EQ(manager_.get_ActiveToolKind(), tool_flange);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes().front().text.find("not available"), std::string::npos);
}

TEST(ToolManagerPick, FilterByViewAndSuspension)
{
    EXPECT_EQ(vm_qvl_tool_manager::pick_filter(display_model), 0xB81Cu);
    EXPECT_EQ(vm_qvl_tool_manager::pick_filter(display_bend_simulator), 0x381Cu);
    EXPECT_EQ(vm_qvl_tool_manager::pick_filter(display_flat_pattern), 0x381Du);
    vm_qvl_tool_manager manager;
    // A plate's own edge and face: the pick finds what stands for a feature.
    tools_test::FeaturePart part;
    const flat_feature* plate = part.add_plate("Contour 1", 0, 0, 40, 20);
    part.regenerate();
    ENTITY* edge = tools_test::FeaturePart::edges_of(plate->get_FlatObject()).at(0);
    ENTITY* face = tools_test::FeaturePart::faces_of(plate->get_FlatObject()).at(0);
    // Both views get the same two hits, so only the filter can change the result.
    const PickInput input{.hits = {{edge, true, 1.0, 0, nullptr, 0}, {face, false, 2.0, 0, nullptr, 0}}, .widgets = {}};
    // The 2D view's filter has the edge bit: plain edges win there.
    ASSERT_TRUE(manager.PickAt(input, display_flat_pattern));
    EXPECT_EQ(manager.single_pick().get_PickedEntity(), edge);
    ASSERT_TRUE(manager.PickAt(input, display_model));
    EXPECT_EQ(manager.single_pick().get_PickedEntity(), face);
    manager.SuspendPicking(true);
    EXPECT_FALSE(manager.PickAt(input, display_model));
}

TEST(MouseGestures, ClickDragAndContextMenuThresholds)
{
    struct Case {
        ToolPoint to;
        bool drag;
        bool menu;
    };
    // Neither axis alone nor the sum decides a drag: (3, 3) is one though (3, 0) is not, and (2,
    // 2) is not though (4, 0) is. (3, 0) is neither drag nor menu click.
    const Case cases[] = {
        {{3, 0}, false, false}, {{4, 0}, true, false}, {{2, 2}, false, true},
        {{0, 2}, false, true},  {{3, 3}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        EXPECT_EQ(starts_drag({100, 100}, {100 + c.to.x, 100 + c.to.y}), c.drag);
        EXPECT_EQ(is_context_menu_click({100, 100}, {100 + c.to.x, 100 + c.to.y}), c.menu);
    }
}

}  // namespace
