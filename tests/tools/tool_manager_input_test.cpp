// The tool manager's mouse dispatch: clicks and drags told apart at 4
// pixels, camera turns and zooms for what no tool takes, the context menu of
// a right click, double clicks and Escape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feature_part.h"
#include "platform/services/messages.h"
#include "tools/tool_manager.h"

namespace {

// A window that records what the manager asks of it.
struct RecordingView : ToolView {
    std::vector<std::string> log;
    bool modes_on = false;
    std::vector<ContextMenuItem> menu;

    void camera_drag(int kind, ToolPoint p, int mode) override
    {
        log.push_back("camera " + std::to_string(kind) + " " + std::to_string(p.x) + " mode " + std::to_string(mode));
    }
    void zoom_extents() override { log.push_back("zoom extents"); }
    bool view_modes_on() override { return modes_on; }
    void end_view_modes() override
    {
        modes_on = false;
        log.push_back("end modes");
    }
    void show_context_menu(ToolPoint, const std::vector<ContextMenuItem>& items) override
    {
        menu = items;
        log.push_back("menu");
    }
    void deselect_all() override { log.push_back("deselect"); }
};

struct DraggingTool : vm_qvl_tool {
    std::vector<std::string>* log;
    bool drags = true;
    explicit DraggingTool(std::vector<std::string>* l) : log(l) {}
    bool OnBeginDrag(ToolPoint) override { return drags; }
    bool OnDrag(ToolPoint p) override
    {
        log->push_back("tool drag " + std::to_string(p.x));
        return drags;
    }
    bool OnEndDrag(ToolPoint) override
    {
        log->push_back("tool end");
        return true;
    }
};

class ToolManagerInput : public ::testing::Test {
protected:
    ToolManagerInput() { manager.set_View(&view); }

    void left(int kind, int x) { manager.ProcessMouseEvent(kind, {.point = {x, 0}, .left = true}); }
    bool right(int kind, int x) { return manager.ProcessMouseEvent(kind, {.point = {x, 0}, .right = true}); }

    services::ScopedMessageRecorder messages;
    RecordingView view;
    vm_qvl_tool_manager manager;
};

TEST_F(ToolManagerInput, ThreePixelsIsAClickFourADragThatTurnsTheCamera)
{
    manager.add_tool(tool_fillet, std::make_unique<vm_qvl_tool>());
    manager.ActivateTool(tool_fillet);
    left(1, 10);
    left(0, 13);
    left(2, 13);
    // A click on empty space ends the tool and lets go of the selection.
    EXPECT_EQ(view.log, (std::vector<std::string>{"deselect"}));
    EXPECT_EQ(manager.get_ActiveToolKind(), tool_none);

    view.log.clear();
    left(1, 10);
    left(0, 14);
    left(0, 20);
    left(2, 25);
    EXPECT_EQ(view.log, (std::vector<std::string>{"camera 1 10 mode 2", "camera 0 14 mode 2", "camera 0 20 mode 2",
                                                  "camera 0 25 mode 2", "camera 2 25 mode 2"}));
    EXPECT_EQ(manager.gesture(), gesture_none);
}

TEST_F(ToolManagerInput, TheUnfoldPickToolStaysAfterAClickOnEmptySpace)
{
    manager.add_tool(tool_unfold_pick, std::make_unique<vm_qvl_tool>());
    manager.ActivateTool(tool_unfold_pick);
    left(1, 10);
    left(2, 10);
    EXPECT_EQ(manager.get_ActiveToolKind(), tool_unfold_pick);
}

TEST_F(ToolManagerInput, AToolThatTakesTheDragGetsItInsteadOfTheCamera)
{
    std::vector<std::string> log;
    manager.add_tool(tool_sketch, std::make_unique<DraggingTool>(&log));
    manager.ActivateTool(tool_sketch);
    left(1, 0);
    left(0, 5);
    EXPECT_EQ(manager.gesture(), gesture_tool);
    left(0, 9);
    left(2, 12);
    // The drag's first move is confirmed, then dragged like every other.
    EXPECT_EQ(log, (std::vector<std::string>{"tool drag 5", "tool drag 5", "tool drag 9", "tool drag 12", "tool end"}));
    EXPECT_TRUE(view.log.empty());
}

TEST_F(ToolManagerInput, ARightClickOpensTheMenuARightDragZooms)
{
    EXPECT_FALSE(right(1, 50));  // nothing picked: not handled
    EXPECT_TRUE(right(2, 52));   // under 3 pixels: the menu
    ASSERT_EQ(view.log, (std::vector<std::string>{"menu"}));
    std::vector<int> commands;
    for (const ContextMenuItem& item : view.menu)
        commands.push_back(item.command);
    EXPECT_EQ(commands, (std::vector<int>{32778, 32801, 32782, 32783, 32773, 32774, 32775, 32779, 0, 57667}));
    EXPECT_EQ(view.menu.back().text, "Korvane Help");

    // With a tool active (or a mode on) "Exit" comes first.
    manager.add_tool(tool_fillet, std::make_unique<vm_qvl_tool>());
    manager.ActivateTool(tool_fillet);
    const auto items = manager.context_menu_items({0, 0});
    EXPECT_EQ(items[0].command, 32853);
    EXPECT_EQ(items[1].command, 0);

    view.log.clear();
    right(1, 50);
    right(0, 51);  // the first move zooms, without a threshold
    right(0, 60);
    EXPECT_TRUE(right(2, 70));
    EXPECT_EQ(view.log, (std::vector<std::string>{"camera 1 50 mode 5", "camera 0 51 mode 5", "camera 0 60 mode 5",
                                                  "camera 0 70 mode 5", "camera 2 70 mode 5"}));
}

TEST_F(ToolManagerInput, ADoubleClickOnEmptySpaceFitsTheView)
{
    left(1, 0);
    left(2, 0);
    left(3, 0);
    EXPECT_EQ(view.log.back(), "zoom extents");
}

TEST_F(ToolManagerInput, EscapeEndsTheViewModesFirstThenTheTool)
{
    manager.add_tool(tool_fillet, std::make_unique<vm_qvl_tool>());
    manager.ActivateTool(tool_fillet);
    view.modes_on = true;
    EXPECT_TRUE(manager.OnKeyDown(key_escape));
    EXPECT_EQ(view.log, (std::vector<std::string>{"end modes"}));
    EXPECT_EQ(manager.get_ActiveToolKind(), tool_fillet);
    EXPECT_TRUE(manager.OnKeyDown(key_escape));
    EXPECT_EQ(manager.get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(manager.OnKeyDown('A'));
    // "Center here" is handled even when nothing moves.
    EXPECT_TRUE(manager.OnCommandFrom({1, 1}, 33019));
}

}  // namespace

namespace {

// A tool that answers the press, release, prompt, cursor and menu calls.
struct AnsweringTool : vm_qvl_tool {
    std::vector<std::string>* log;
    bool takes_press = false;
    bool takes_release = false;
    std::vector<ContextMenuItem> items;
    explicit AnsweringTool(std::vector<std::string>* l) : log(l) {}
    bool OnLeftButtonDown(ToolPoint) override { return takes_press; }
    bool OnLeftButtonUp(ToolPoint) override { return takes_release; }
    bool OnClick(ToolPoint) override
    {
        log->push_back("click");
        return true;
    }
    bool GetPrompt(ToolPoint, std::string& text) override
    {
        text = "Pick a face";
        return true;
    }
    int GetCursor() override { return 190; }
    bool AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu) override
    {
        menu.insert(menu.end(), items.begin(), items.end());
        return !items.empty();
    }
};

// A window with something under every point but x = 0, recording the
// cursor and tip it is given.
struct HoverView : RecordingView, ToolTipControl {
    ENTITY* under = nullptr;
    int cursor = -1;
    std::string tip = "unset";
    int type = display_model;
    int display_type() override { return type; }
    PickInput pick_input(ToolPoint p) override
    {
        PickInput input;
        if (p.x != 0)
            input.hits.push_back(PickHit{under, false, 1.0, code_plain_face, nullptr, 0});
        return input;
    }
    void set_cursor(int c) override { cursor = c; }
    void SetText(const std::string& text) override { tip = text; }
    std::string GetText() const override { return tip; }
};

class ToolCalls : public ::testing::Test {
protected:
    ToolCalls()
    {
        // What lies under the cursor is a plate's face, which stands for its
        // feature.
        const flat_feature* plate = part.add_plate("Contour 1", 0, 0, 40, 20);
        part.regenerate();
        view.under = tools_test::FeaturePart::faces_of(plate->get_FlatObject()).at(0);
        manager.set_View(&view);
        manager.set_ToolTip(&view);
        auto made = std::make_unique<AnsweringTool>(&view.log);
        tool = made.get();
        manager.add_tool(tool_erase, std::move(made));
    }
    void left(int kind, int x) { manager.ProcessMouseEvent(kind, {.point = {x, 0}, .left = true}); }
    void hover(int x) { manager.ProcessMouseEvent(0, {.point = {x, 0}}); }

    services::ScopedMessageRecorder messages;
    tools_test::FeaturePart part;
    HoverView view;
    vm_qvl_tool_manager manager;
    AnsweringTool* tool = nullptr;
};

TEST_F(ToolCalls, ATakenPressLeavesNoPickAndATakenReleaseNoClick)
{
    manager.ActivateTool(tool_erase);
    tool->takes_press = true;
    left(1, 5);
    EXPECT_EQ(manager.single_pick().get_PickedEntity(), nullptr);
    tool->takes_press = false;
    left(1, 5);
    EXPECT_EQ(manager.single_pick().get_PickedEntity(), view.under);

    tool->takes_release = true;
    left(2, 5);
    EXPECT_TRUE(view.log.empty());
    tool->takes_release = false;
    left(1, 5);
    left(2, 5);
    EXPECT_EQ(view.log, std::vector<std::string>{"click"});
}

TEST_F(ToolCalls, HoverShowsTheToolsPromptAndItsCursorOnlyOverSomething)
{
    hover(5);  // no tool: the arrow, no tip
    EXPECT_EQ(view.cursor, 0);
    EXPECT_EQ(view.tip, "");
    manager.ActivateTool(tool_erase);
    hover(5);
    EXPECT_EQ(view.cursor, 190);
    EXPECT_EQ(view.tip, "Pick a face");
    hover(0);  // over empty space the arrow, the prompt all the same
    EXPECT_EQ(view.cursor, 0);
    EXPECT_EQ(view.tip, "Pick a face");
    // While a view mode is on the cursor is the mode's.
    view.cursor = -1;
    view.modes_on = true;
    hover(5);
    EXPECT_EQ(view.cursor, -1);
}

TEST_F(ToolCalls, EveryToolAddsItsMenuItemsInItsGroupActiveOrNot)
{
    tool->items = {{"Delete Part", 32831}, {"Delete Feature", 32828}};
    auto other = std::make_unique<AnsweringTool>(&view.log);
    other->items = {{"Edit Properties", 32952}};
    manager.add_tool(tool_properties, std::move(other));
    std::vector<int> commands;
    for (const ContextMenuItem& item : manager.context_menu_items({5, 0}))
        commands.push_back(item.command);
    // Erase (11) and Properties (12) are groups of their own, each closed by
    // a separator, before the view's items.
    const std::vector<int> head{32831, 32828, 0, 32952, 0, 32778};
    ASSERT_GE(commands.size(), head.size());
    EXPECT_EQ(std::vector<int>(commands.begin(), commands.begin() + 6), head);
    // The bend simulator offers no tool items.
    view.type = display_bend_simulator;
    EXPECT_EQ(manager.context_menu_items({5, 0}).front().command, 32778);
}

}  // namespace
