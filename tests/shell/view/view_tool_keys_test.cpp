// A document window's tip and the keys of single tools (offscreen): the tip
// made with the welcome text and handed to the tool manager, what it shows
// over a display object, drags of a display object in a window, and Tab, N,
// F, F7 to F9, Ctrl+D and Ctrl+J with and without their tool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "display/qvl_display_object.h"
#include "event_waits.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_keys.h"
#include "shell/view/view_tool_tip.h"
#include "tools/tool_modes.h"
#include "view_window_fixture.h"

namespace {

using namespace shell;

// A display object within 10 pixels of the window's point (40, 30).
class HandleObject : public vm_qvl_display_object {
public:
    // The calls in the order they came, each with its point, so that one comparison checks both
    // sequence and positions.
    std::vector<std::string> log;
    bool HitTest(IVMInputPosition* p, InterfacePtr<IVMView>, int, double, double& distance) override
    {
        // The offsets in x and y are added, not combined into a straight distance: (42, 31) gives
        // 3 and is a hit, (80, 80) gives 90 and is a miss. Exactly 10 is a miss too.
        distance = std::abs(p->get_X() - 40) + std::abs(p->get_Y() - 30);
        return distance < 10;
    }
    bool GetDisplayText(IVMInputPosition*, std::string& text) override
    {
        text = "Flange length 25.000";
        return true;
    }
    bool OnBeginDrag(IVMInputPosition* p) override { return record("begin", p); }
    bool OnDrag(IVMInputPosition* p) override { return record("drag", p); }
    bool OnEndDrag(IVMInputPosition* p) override { return record("end", p); }
    bool OnClick(IVMInputPosition* p) override { return record("click", p); }

private:
    // Answers true so that each handler can log and accept the call in a single statement.
    bool record(const char* what, IVMInputPosition* p)
    {
        log.push_back(std::string(what) + " " + std::to_string(p->get_X()) + "," + std::to_string(p->get_Y()));
        return true;
    }
};

struct TransformTool : vm_qvl_tool, MoveRotateToolModes {
    bool rotating = false;
    bool rotates() const override { return rotating; }
    void set_rotates(bool rotate) override { rotating = rotate; }
};

// Counts presses instead of keeping a flag, so a key that pressed the button twice would show.
struct ReferenceDimensionTool : vm_qvl_tool, ReferenceDimensionToolKeys {
    int presses = 0;
    bool press_new_button() override
    {
        ++presses;
        return true;
    }
};

struct ChamferTool : vm_qvl_tool {
    std::vector<int> commands;
    // Logs the command before judging it, so an unexpected number would appear in the list as
    // well. Only 33000 is accepted.
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return id == 33000;
    }
};

// Not a tool: the window reaches it through a slot that the test fills and empties.
struct SketchPanel : SketchPanelKeys {
    std::vector<std::string> calls;
    void flip_vertex_dimensions() override { calls.push_back("vertex dimensions"); }
    void invert_ortho() override { calls.push_back("ortho"); }
    void invert_snap() override { calls.push_back("snap"); }
};

class ViewToolKeys : public shell_view_test::WindowTest {
protected:
    vm_qvl_tool_manager& tools() { return view->tool_manager(); }
    bool key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return view->OnViewKey(k, modifiers); }
};

TEST_F(ViewToolKeys, TheTipIsMadeWithTheWelcomeTextAndGoesToTheToolManager)
{
    CViewToolTip& tip = view->tool_tip();
    EXPECT_TRUE(tip.IsCreated());
    EXPECT_TRUE(tip.IsActive());
    EXPECT_EQ(tip.GetText(), "Welcome to Korvane for Windows");
    EXPECT_EQ(tip.GetToolId(), 9999);
    EXPECT_EQ(tip.GetArea(), QRect(0, 0, 2210, 1000));
    EXPECT_EQ(tip.GetDelay(), 200);
    EXPECT_EQ(tools().get_ToolTip(), &tip);

    // A second window takes the tools; the focus gives them back.
    QPointer<CPlakenorView> second = new CPlakenorView(document, view_model);
    // Asked through the first window, the manager names the second window's tip: one tool manager
    // serves both windows, and the newest window takes it.
    EXPECT_EQ(tools().get_ToolTip(), &second->tool_tip());
    QFocusEvent focus(QEvent::FocusIn);
    // Sent directly to the window, so the test needs no real keyboard focus, which an offscreen
    // run may not give.
    QApplication::sendEvent(view.data(), &focus);
    EXPECT_EQ(tools().get_ToolTip(), &tip);
    EXPECT_EQ(tools().get_View(), static_cast<ToolView*>(view.data()));
    // A window that goes takes its tip from the manager with it.
    QApplication::sendEvent(second.data(), &focus);
    // The second window holds the tools at this moment, so the manager points at its tip. Deleting
    // the window must clear that pointer; the tools do not pass back to the first window until it
    // gets the focus.
    delete second.data();
    EXPECT_EQ(tools().get_ToolTip(), nullptr);

    view->SetToolTipText("Pick a face");
    EXPECT_EQ(tip.GetText(), "Pick a face");
}

TEST_F(ViewToolKeys, TheTipShowsAfterTheCursorRestsAndAButtonHidesIt)
{
    CViewToolTip& tip = view->tool_tip();
    view->SetToolTipText("Pick a face");
    // The movement only starts the wait. The timer needs a running event loop, which
    // run_events_until supplies.
    tip.RelayEvent(vm_mouse_move, QPoint(20, 20));
    EXPECT_FALSE(tip.IsShown());  // not before the wait
    ASSERT_TRUE(test_support::run_events_until([&] { return tip.IsShown(); }));
    EXPECT_EQ(tip.label()->text(), "Pick a face");
    tip.RelayEvent(vm_mouse_press, QPoint(20, 20));
    EXPECT_FALSE(tip.IsShown());
    // No tip for an empty text, nor outside the tool's area.
    view->SetToolTipText("");
    // ShowAt skips the wait, so a tip that stays hidden here was refused because of its text and
    // not because of the delay.
    tip.ShowAt(QPoint(20, 20));
    EXPECT_FALSE(tip.IsShown());
    view->SetToolTipText("Pick a face");
    // The tool's area is 2210 wide, so x = 3000 lies outside it although the text is now good.
    tip.ShowAt(QPoint(3000, 20));
    EXPECT_FALSE(tip.IsShown());
    // Text and point are both good again for the next call, which leaves the inactive tip as the
    // only reason to refuse.
    tip.Activate(false);
    tip.ShowAt(QPoint(20, 20));
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(ViewToolKeys, ADisplayObjectInTheWindowShowsItsTextAndTakesItsDrag)
{
    auto handle = vm_make<HandleObject>();
    view->vis_view().host().AddDisplayObject(handle.get());
    view->OnMouse(vm_mouse_move, vm_button_none, 42, 31, 0);
    EXPECT_EQ(view->tool_tip().GetText(), "Flange length 25.000");
    // Leaving the object empties the text, so its tip does not linger over empty space.
    view->OnMouse(vm_mouse_move, vm_button_none, 80, 80, 0);
    EXPECT_EQ(view->tool_tip().GetText(), "");

    // The press logs nothing yet. The move of 4 pixels makes it a drag, which begins at the press
    // point (40, 30) and only then goes to (44, 30). The release at (61, 35) gives one last drag
    // before the end, so the object has seen the final point. The second press is released 2
    // pixels across and 1 down, which is a click, reported at the release point.
    view->OnMouse(vm_mouse_press, vm_button_left, 40, 30, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, 44, 30, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, 60, 35, view_button_left);
    view->OnMouse(vm_mouse_release, vm_button_left, 61, 35, 0);
    view->OnMouse(vm_mouse_press, vm_button_left, 40, 30, view_button_left);
    view->OnMouse(vm_mouse_release, vm_button_left, 42, 31, 0);
    EXPECT_EQ(handle->log, (std::vector<std::string>{"begin 40,30", "drag 44,30", "drag 60,35", "drag 61,35",
                                                     "end 61,35", "click 42,31"}));
    view->vis_view().host().RemoveDisplayObject(handle.get());
}

TEST_F(ViewToolKeys, TabFlipsMoveAndRotateOnlyWhileTheTransformToolIsActive)
{
    auto made = std::make_unique<TransformTool>();
    // The manager takes ownership of the tool, so a plain pointer is kept for looking at it
    // afterwards; the same pattern serves the tools in the tests below.
    TransformTool* transform = made.get();
    tools().add_tool(tool_transform, std::move(made));
    // Being known to the manager is not enough: the key is refused until the tool is active.
    EXPECT_FALSE(key(Qt::Key_Tab));
    EXPECT_FALSE(transform->rotating);

    tools().ActivateTool(tool_transform);
    // Through the window's own key handling: Tab does not move the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(view.data(), &tab);
    EXPECT_TRUE(transform->rotating);
    // A second Tab flips back to moving, so the key is a toggle and not a switch to rotation.
    EXPECT_TRUE(key(Qt::Key_Tab));
    EXPECT_FALSE(transform->rotating);
}

TEST_F(ViewToolKeys, NPressesNewOnlyWhileTheReferenceDimensionToolIsActive)
{
    EXPECT_FALSE(key(Qt::Key_N));  // no such tool yet: nothing
    auto made = std::make_unique<ReferenceDimensionTool>();
    ReferenceDimensionTool* dimension = made.get();
    tools().add_tool(tool_reference_dimension, std::move(made));
    EXPECT_FALSE(key(Qt::Key_N));
    tools().ActivateTool(tool_reference_dimension);
    EXPECT_TRUE(key(Qt::Key_N));
    EXPECT_EQ(dimension->presses, 1);
}

TEST_F(ViewToolKeys, FFlipsTheChamferOnlyWhileItsToolIsActive)
{
    auto made = std::make_unique<ChamferTool>();
    ChamferTool* chamfer = made.get();
    tools().add_tool(tool_chamfer, std::move(made));
    EXPECT_FALSE(key(Qt::Key_F));
    EXPECT_TRUE(chamfer->commands.empty());
    tools().ActivateTool(tool_chamfer);
    EXPECT_TRUE(key(Qt::Key_F));
    // The key reaches the tool as an ordinary command, sent exactly once.
    EXPECT_EQ(chamfer->commands, std::vector<int>{33000});
}

TEST_F(ViewToolKeys, TheSketchPanelKeysNeedThePanel)
{
    for (int k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        EXPECT_FALSE(key(k)) << k;
    SketchPanel panel;
    // The slot is global and the panel is a local object, so it is emptied again before the test
    // ends. The checks between use EXPECT, which does not leave the test, so that line is always
    // reached.
    NeighbourSlot<shell::SketchPanelKeys>::install(&panel);
    for (int k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        EXPECT_TRUE(key(k)) << k;
    NeighbourSlot<shell::SketchPanelKeys>::install(nullptr);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"vertex dimensions", "ortho", "snap"}));
}

TEST_F(ViewToolKeys, CtrlDStartsTheDuplicateToolAndCtrlJTheJoinCornerTool)
{
    // Messages from the set-up are left out by starting the loop at this count. The tool may show
    // other messages when it starts, but not the one saying it is unavailable.
    const std::size_t before = messages->message_box_count();
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(tools().get_ActiveToolKind(), tool_duplicate);
    for (std::size_t i = before; i < messages->message_box_count(); ++i)
        EXPECT_NE(messages->message_boxes()[i].text, "This tool is not available in this version.");
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(tools().get_ActiveToolKind(), tool_join_corner);
    const std::size_t shown = messages->message_box_count();
    // A letter alone is no tool key.
    key(Qt::Key_D);
    EXPECT_EQ(messages->message_box_count(), shown);
}

}  // namespace
