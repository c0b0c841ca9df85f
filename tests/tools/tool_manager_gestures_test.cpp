// What the tool manager hands the display object under the cursor: the
// drag that starts 4 pixels from the press, the click below that, the
// double click, the tip text and cursor while hovering, its context-menu
// items and commands; and what a tool or suspended widgets take from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/framework/context_menu.h"
#include "display/qvl_display_object.h"
#include "model/design/feature.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "tool_events_test_support.h"
#include "tools/tool_manager.h"

namespace {

// A display object that records every call with the event's position.
class RecordingWidget : public vm_qvl_display_object {
public:
    // One entry per recorded call, in call order, as the call's name and its position, such as
    // "begin 100,7".
    std::vector<std::string> log;
    // The answer to OnBeginDrag; false makes the manager turn the camera instead.
    bool accepts_drag = true;
    bool answers_double_click = true;
    std::string text = "Length 20.000";
    int cursor = 0;

    bool OnBeginDrag(IVMInputPosition* p) override { return record("begin", p, accepts_drag); }
    bool OnDrag(IVMInputPosition* p) override { return record("drag", p, true); }
    bool OnEndDrag(IVMInputPosition* p) override { return record("end", p, true); }
    bool OnClick(IVMInputPosition* p) override { return record("click", p, true); }
    bool OnDoubleClick(IVMInputPosition* p) override { return record("double", p, answers_double_click); }
    // Leaves no entry in the log, so a test sees that the text was asked for only through the
    // view's tip.
    bool GetDisplayText(IVMInputPosition*, std::string& out) override
    {
        out = text;
        return true;
    }
    int GetCursor() override { return cursor; }
    bool AppendContextMenu(IVMInputPosition*, context_menu* menu) override
    {
        menu->append(40001, "Edit Value");
        return true;
    }
    // Any command is logged, but only 40001, the item appended above, is answered as handled.
    bool OnContextMenuCommand(IVMInputPosition* p, int command) override
    {
        return record("command " + std::to_string(command), p, command == 40001);
    }

private:
    // Logs before it answers, so a refused call shows up in the log too.
    bool record(const std::string& call, IVMInputPosition* p, bool answer)
    {
        log.push_back(call + " " + tools_test::position_text(p));
        return answer;
    }
};

// A window with the widget over x 100 to 120 (and nothing else), that
// records what the manager asks of it, and its tip.
struct WidgetView : ToolView, ToolTipControl {
    InterfacePtr<RecordingWidget> widget = vm_make<RecordingWidget>();
    std::vector<std::string> log;
    std::string tip;
    int cursor = -1;

    // Only x decides, with both ends included: 100 and 120 hit the widget, 99 and 121 hit nothing.
    // No model hits are reported, so whatever the manager finds here is the widget.
    PickInput pick_input(ToolPoint p) override
    {
        PickInput input;
        if (p.x >= 100 && p.x <= 120)
            input.widgets.push_back(
                {.hit = true, .distance = 1.0, .object = InterfacePtr<EntityDisplayObject>(widget.get())});
        return input;
    }
    void camera_drag(int kind, ToolPoint p, int) override
    {
        log.push_back("camera " + std::to_string(kind) + " " + std::to_string(p.x));
    }
    void zoom_extents() override { log.push_back("zoom extents"); }
    void deselect_all() override { log.push_back("deselect"); }
    // The entity is not recorded: "tree" tells that the call came, not what was selected.
    void select_in_part_tree(ENTITY*) override { log.push_back("tree"); }
    void set_cursor(int c) override { cursor = c; }
    void SetText(const std::string& text) override { tip = text; }
    std::string GetText() const override { return tip; }
};

// A tool that takes or refuses a drag in OnBeginDrag, as takes_drag says. Only OnDrag is logged,
// so neither the question at the start nor the end of a drag appears in its log.
struct TakingTool : vm_qvl_tool {
    bool takes_drag = true;
    std::vector<std::string> log;
    bool OnBeginDrag(ToolPoint) override { return takes_drag; }
    bool OnDrag(ToolPoint p) override
    {
        log.push_back("tool drag " + std::to_string(p.x));
        return true;
    }
    bool GetPrompt(ToolPoint, std::string& text) override
    {
        text = "Pick an edge";
        return true;
    }
};

// The view serves as both window and tip control. It is declared before the manager, so it is
// destroyed after it and the addresses given in the constructor stay valid for the manager's whole
// life.
class ToolManagerGestures : public ::testing::Test {
protected:
    ToolManagerGestures()
    {
        manager.set_View(&view);
        manager.set_ToolTip(&view);
    }
    // The kinds are 0 for a move, 1 for a press, 2 for a release and 3 for a double click. A move
    // sent from here has the button held; hover() sends the same kind with no button.
    void left(int kind, int x, int y = 7) { manager.ProcessMouseEvent(kind, {.point = {x, y}, .left = true}); }
    bool hover(int x, int y = 7) { return manager.ProcessMouseEvent(0, {.point = {x, y}}); }
    std::vector<std::string>& widget_log() { return view.widget->log; }

    services::ScopedMessageRecorder messages;
    WidgetView view;
    vm_qvl_tool_manager manager;
};

TEST_F(ToolManagerGestures, ADragOnTheWidgetStartsAtFourPixelsFromThePressAndEndsAtTheRelease)
{
    left(1, 100);
    left(0, 103);  // 3 pixels: not yet
    EXPECT_TRUE(widget_log().empty());
    left(0, 104, 7);
    EXPECT_EQ(manager.gesture(), gesture_display_object);
    left(0, 130, 9);  // off the widget: the drag goes on all the same
    left(2, 131, 9);
    // The begin carries the press position, 100,7, although it is sent only once the cursor has
    // reached 104. The release at 131,9 gives two calls: a last drag to that point, then the end.
    EXPECT_EQ(widget_log(),
              (std::vector<std::string>{"begin 100,7", "drag 104,7", "drag 130,9", "drag 131,9", "end 131,9"}));
    EXPECT_EQ(manager.gesture(), gesture_none);
    EXPECT_TRUE(view.log.empty());  // no camera, no click
}

TEST_F(ToolManagerGestures, BelowFourPixelsTheReleaseIsAClickOnTheWidget)
{
    left(1, 110);
    left(0, 113);
    left(2, 113, 8);
    // The release is 3 pixels from the press in x and 1 in y and is still a click. The widget gets
    // the release position, not that of the press.
    EXPECT_EQ(widget_log(), std::vector<std::string>{"click 113,8"});
    // The click selects the widget's entity; nothing is let go of.
    EXPECT_EQ(view.log, std::vector<std::string>{"tree"});
}

TEST_F(ToolManagerGestures, ARefusedDragTurnsTheCamera)
{
    view.widget->accepts_drag = false;
    left(1, 100);
    left(0, 110);
    left(2, 112);
    // The widget is asked once; after its refusal it gets no drag, end or click from the same
    // gesture.
    EXPECT_EQ(widget_log(), std::vector<std::string>{"begin 100,7"});
    // The camera starts from the press at 100, then catches up with the move to 110. The release
    // at 112 gives a last move before the end, as it does for a widget.
    EXPECT_EQ(view.log, (std::vector<std::string>{"camera 1 100", "camera 0 110", "camera 0 112", "camera 2 112"}));
}

TEST_F(ToolManagerGestures, TheActiveToolsDragComesFirstTheWidgetGetsWhatItRefuses)
{
    auto made = std::make_unique<TakingTool>();
    // Taken before the manager gets ownership, so the test can still read the log and change
    // takes_drag.
    TakingTool* tool = made.get();
    manager.add_tool(tool_sketch, std::move(made));
    manager.ActivateTool(tool_sketch);
    left(1, 100);
    left(0, 105);
    left(2, 105);
    EXPECT_EQ(manager.gesture(), gesture_none);
    EXPECT_TRUE(widget_log().empty());
    // The tool confirms its drag with a second call for the same move.
    EXPECT_EQ(tool->log, (std::vector<std::string>{"tool drag 105", "tool drag 105", "tool drag 105"}));

    tool->takes_drag = false;
    left(1, 100);
    left(0, 105);
    EXPECT_EQ(manager.gesture(), gesture_display_object);
    left(2, 106);
    // The tool's refusal costs the widget nothing: its drag still begins at the press, 100, not at
    // the move to 105.
    EXPECT_EQ(widget_log().front(), "begin 100,7");
    EXPECT_EQ(widget_log().back(), "end 106,7");
}

TEST_F(ToolManagerGestures, SuspendedWidgetsGetNoDragClickOrTip)
{
    manager.SuspendWidgets(true);
    // First a drag of 10 pixels, then a click without movement, then a hover, all on the widget's
    // area.
    left(1, 100);
    left(0, 110);
    left(2, 110);
    left(1, 100);
    left(2, 100);
    hover(105);
    EXPECT_TRUE(widget_log().empty());
    EXPECT_EQ(view.log.front(), "camera 1 100");
    EXPECT_EQ(view.tip, "");
}

TEST_F(ToolManagerGestures, ADoubleClickOnTheWidgetIsItsOwnNeverZoomExtents)
{
    left(1, 110);
    left(2, 110);
    // Sent directly because left() drops the result, and here the result is the widget's own
    // answer.
    EXPECT_TRUE(manager.ProcessMouseEvent(3, {.point = {110, 7}, .left = true}));
    EXPECT_EQ(widget_log().back(), "double 110,7");
    view.widget->answers_double_click = false;
    left(1, 110);
    left(2, 110);
    EXPECT_FALSE(manager.ProcessMouseEvent(3, {.point = {110, 7}, .left = true}));
    // The clicks before each double click put entries of their own in the log, so the test counts
    // the zooms instead of expecting an empty log.
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "zoom extents"), 0);
    // On empty space it fits the view.
    left(1, 10);
    left(2, 10);
    EXPECT_TRUE(manager.ProcessMouseEvent(3, {.point = {10, 7}, .left = true}));
    EXPECT_EQ(view.log.back(), "zoom extents");
}

TEST_F(ToolManagerGestures, HoverShowsTheWidgetsTextAndCursorAndHighlightsIt)
{
    view.widget->cursor = 150;
    // A hover reports false even when it has changed the tip, the cursor and the highlight.
    EXPECT_FALSE(hover(105));
    EXPECT_EQ(view.tip, "Length 20.000");
    EXPECT_EQ(view.cursor, 150);
    EXPECT_TRUE(view.widget->get_Highlighted());
    hover(50);
    EXPECT_EQ(view.tip, "");
    EXPECT_EQ(view.cursor, 0);
    EXPECT_FALSE(view.widget->get_Highlighted());

    // The status bar names the feature a widget belongs to.
    auto* flange = new feature(nullptr, "Flange 2");
    view.widget->set_Entity(flange);
    hover(105);
    EXPECT_EQ(messages->status_text(), "Flange 2");
    // The widget lets go of the feature before the feature is lost, so that it is not left
    // pointing at it.
    view.widget->set_Entity(nullptr);
    flange->lose();

    // The active tool's prompt shows until a widget's text replaces it.
    manager.add_tool(tool_sketch, std::make_unique<TakingTool>());
    manager.ActivateTool(tool_sketch);
    hover(50);
    EXPECT_EQ(view.tip, "Pick an edge");
    hover(105);
    EXPECT_EQ(view.tip, "Length 20.000");
    // The manager's own text wins while it is shown.
    manager.SetText(true, "Radius 5");
    // The same point gave the widget's text just before, so the change comes from the manager's
    // text alone.
    hover(105);
    EXPECT_EQ(view.tip, "Radius 5");
}

TEST_F(ToolManagerGestures, TheWidgetsMenuItemsComeFirstAndItsCommandsReachIt)
{
    // The press picks the widget and its position is kept: OnCommand below is given no point, yet
    // the widget is told 105,3.
    EXPECT_TRUE(manager.ProcessMouseEvent(1, {.point = {105, 3}, .right = true}));
    const std::vector<ContextMenuItem> items = manager.context_menu_items({105, 3});
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].command, 40001);
    EXPECT_EQ(items[0].text, "Edit Value");
    EXPECT_EQ(items[1].command, 0);
    EXPECT_EQ(items[2].command, 32778);
    EXPECT_TRUE(manager.OnCommand(40001));
    EXPECT_EQ(widget_log().back(), "command 40001 105,3");
    EXPECT_FALSE(manager.OnCommand(40002));
}

// Returned by reference so that the create call can fill it in, while the lookup lambda can read
// it without a capture.
smpart_manager*& active_model()
{
    static smpart_manager* root = nullptr;
    return root;
}

// Both drags are refused by the tool first; one then goes to the camera and the other to the
// widget, and neither may leave an undo step.
TEST_F(ToolManagerGestures, ADragThatRecordsNothingLeavesNoStepWhoeverTakesIt)
{
    ASSERT_TRUE(api_qvl_create_smpart_manager(&active_model()).ok());
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active_model(); });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    ASSERT_NE(get_active_history_manager(), nullptr);
    auto made = std::make_unique<TakingTool>();
    // Must be set before the move below, which leaves this pointer empty.
    made->takes_drag = false;
    manager.add_tool(tool_sketch, std::move(made));
    manager.ActivateTool(tool_sketch);

    left(1, 10);  // empty space: the tool refuses, the camera turns
    left(0, 20);
    left(2, 20);
    EXPECT_EQ(tools_test::undo_markers(), 0);
    left(1, 100);  // the widget takes what the tool refuses, records nothing
    left(0, 110);
    left(2, 110);
    EXPECT_EQ(tools_test::undo_markers(), 0);
    // Empties the slot so that later tests in the same process do not find this test's model
    // through it.
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
}

}  // namespace
