// The single pick's picks at a position of its window, its selection mode
// that holds what a press found, forgetting widgets, and the reset that
// clears the manager's pick and the punch tool's face; and the manager as
// the interface the floors below see.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/qvl_display_object.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

ENTITY* fake_pick_entity(std::uintptr_t n) { return reinterpret_cast<ENTITY*>(n * 16); }

ENTITY* const left_edge = fake_pick_entity(1);
ENTITY* const left_face = fake_pick_entity(2);
ENTITY* const right_face = fake_pick_entity(3);
ENTITY* const part_body = fake_pick_entity(4);

// A window with an edge in front of a face left of x 50, another face right
// of it, and a widget over x 100 to 120.
struct TwoFacesView : ToolView {
    InterfacePtr<vm_qvl_display_object> widget = vm_make<vm_qvl_display_object>();
    int type = display_flat_pattern;
    int asked = 0;

    int display_type() override { return type; }
    PickInput pick_input(ToolPoint p) override
    {
        ++asked;
        PickInput input;
        if (p.x < 50) {
            input.hits.push_back({left_edge, true, 1.0, 0, part_body, 0});
            input.hits.push_back({left_face, false, 2.0, 0, part_body, 0});
        } else if (p.x < 100) {
            input.hits.push_back({right_face, false, 2.0, 0, part_body, 0});
        } else if (p.x <= 120) {
            input.widgets.push_back(
                {.hit = true, .distance = 1.0, .object = InterfacePtr<EntityDisplayObject>(widget.get())});
        }
        return input;
    }
};

TEST(SinglePickAtPosition, AnswersWithoutChangingTheCurrentPick)
{
    TwoFacesView view;
    vm_qvl_single_pick pick;
    EXPECT_FALSE(pick.Pick(ToolPoint{10, 0}, 0xB81C | pick_widgets, 8));  // no window yet
    EXPECT_EQ(pick.PickEntityAt({10, 0}), nullptr);

    pick.set_PickView(&view);
    ASSERT_TRUE(pick.Pick(ToolPoint{70, 0}, 0xB81C | pick_widgets, 8));
    EXPECT_EQ(pick.get_PickedEntity(), right_face);
    EXPECT_EQ(pick.get_HighlightedEntity(), right_face);
    EXPECT_EQ(pick.get_DisplayType(), display_flat_pattern);

    // The face wins over the edge with the model window's mask; the nearest
    // edge and face are there all the same.
    EXPECT_EQ(pick.PickEntityAt({10, 0}), left_face);
    EXPECT_EQ(pick.PickEdgeAt({10, 0}), left_edge);
    EXPECT_EQ(pick.PickFaceAt({10, 0}), left_face);
    EXPECT_EQ(pick.PickFaceAt({70, 0}), right_face);
    EXPECT_EQ(pick.PickEdgeAt({70, 0}), nullptr);
    EXPECT_EQ(pick.PickWidgetAt({110, 0}), view.widget.get());
    EXPECT_EQ(pick.PickWidgetAt({70, 0}), nullptr);
    // None of these took the highlight away from the current pick.
    EXPECT_EQ(pick.get_HighlightedEntity(), right_face);
}

TEST(SinglePickSelectionMode, APressHoldsTheSelectionWhileTheCursorMoves)
{
    TwoFacesView view;
    vm_qvl_single_pick pick;
    pick.set_PickView(&view);
    pick.Pick(ToolPoint{200, 0}, 0xB81C, 8);  // sets the filter of the own events

    // Without selection mode the pick follows the cursor.
    pick.ProcessMouseEvent(1, {10, 0}, true);
    EXPECT_EQ(pick.get_PickedEntity(), left_face);
    pick.ProcessMouseEvent(2, {10, 0}, false);
    pick.ProcessMouseEvent(0, {70, 0}, false);
    EXPECT_EQ(pick.get_PickedEntity(), right_face);

    pick.set_SelectionMode(true);
    EXPECT_TRUE(pick.get_SelectionMode());
    EXPECT_EQ(pick.get_PickedEntity(), nullptr);  // switching the mode resets
    pick.ProcessMouseEvent(1, {10, 0}, true);
    EXPECT_TRUE(pick.selection_held());
    pick.ProcessMouseEvent(2, {10, 0}, false);
    pick.ProcessMouseEvent(0, {70, 0}, false);
    EXPECT_EQ(pick.get_PickedEntity(), left_face);
    EXPECT_EQ(pick.get_HighlightedEntity(), left_face);
    // A position pick in selection mode leaves the selection as it is.
    EXPECT_EQ(pick.PickEntityAt({70, 0}), right_face);
    EXPECT_EQ(pick.get_PickedEntity(), left_face);

    // A press on nothing holds nothing: the pick follows the cursor again.
    pick.ProcessMouseEvent(1, {200, 0}, true);
    EXPECT_FALSE(pick.selection_held());
    pick.ProcessMouseEvent(2, {200, 0}, false);
    pick.ProcessMouseEvent(0, {70, 0}, false);
    EXPECT_EQ(pick.get_PickedEntity(), right_face);

    // A drag picks only when asked to.
    pick.set_SelectionMode(false);
    pick.ProcessMouseEvent(0, {10, 0}, true);
    EXPECT_EQ(pick.get_PickedEntity(), nullptr);
    pick.set_PickWhileButtonDown(true);
    pick.ProcessMouseEvent(0, {10, 0}, true);
    EXPECT_EQ(pick.get_PickedEntity(), left_face);
}

TEST(SinglePickWidgets, ForgettingLeavesTheHighlightAlone)
{
    TwoFacesView view;
    vm_qvl_single_pick pick;
    pick.set_PickView(&view);
    ASSERT_TRUE(pick.Pick(ToolPoint{110, 0}, 0xB81C | pick_widgets, 8));
    ASSERT_EQ(pick.get_PickedDisplayObject(), view.widget.get());
    ASSERT_TRUE(view.widget->get_Highlighted());
    pick.ForgetWidgets();
    EXPECT_EQ(pick.get_PickedDisplayObject(), nullptr);
    EXPECT_FALSE(pick.get_PickedWidget().has_value());
    EXPECT_TRUE(view.widget->get_Highlighted());
    // The next pick does not take off a highlight it has forgotten.
    pick.Pick(ToolPoint{70, 0}, 0xB81C | pick_widgets, 8);
    EXPECT_TRUE(view.widget->get_Highlighted());
}

struct PunchPlacing : vm_qvl_tool, IQVLPunchTool {
    int face_resets = 0;
    void ResetContextFace() override { ++face_resets; }
};

TEST(SinglePickReset, ClearsTheManagersPickAndThePunchToolsFace)
{
    TwoFacesView view;
    vm_qvl_tool_manager manager;
    manager.set_View(&view);
    EXPECT_EQ(manager.single_pick().get_PickView(), &view);  // the focus window picks
    EXPECT_EQ(manager.get_PunchTool(), nullptr);
    auto punch = std::make_unique<PunchPlacing>();
    PunchPlacing* placing = punch.get();
    manager.add_tool(tool_punch, std::move(punch));
    EXPECT_EQ(manager.get_PunchTool(), placing);

    ASSERT_TRUE(manager.PickAt(view.pick_input({110, 0}), display_model));
    ASSERT_NE(manager.get_PickedDisplayObject(), nullptr);
    manager.single_pick().Reset();
    EXPECT_EQ(manager.get_PickedDisplayObject(), nullptr);
    EXPECT_EQ(placing->face_resets, 1);
}

TEST(ToolManagerInterface, TheFloorsBelowSwitchToolsAndReadThePick)
{
    vm_qvl_tool_manager manager;
    IQVLToolManager& seen = manager;
    auto* document = reinterpret_cast<CPlakenorDoc*>(std::uintptr_t{64});
    seen.set_Document(document);
    EXPECT_EQ(seen.get_Document(), document);
    EXPECT_EQ(seen.get_SinglePick(), &manager.single_pick());
    manager.add_tool(tool_erase, std::make_unique<vm_qvl_tool>());
    EXPECT_EQ(seen.ActivateTool(tool_erase, false), tool_none);
    EXPECT_TRUE(seen.IsToolActive(tool_erase));
    EXPECT_EQ(seen.ExitTool(), tool_erase);
    EXPECT_EQ(seen.get_ActiveToolKind(), tool_none);
    seen.set_Flags(0x24);
    EXPECT_EQ(seen.get_Flags(), 0x24u);
    seen.set_ButtonState(4);
    EXPECT_EQ(manager.get_ButtonState(), 4);
    EXPECT_FALSE(seen.SuspendPicking(true));
    EXPECT_TRUE(seen.SuspendPicking(false));
    EXPECT_EQ(seen.get_PickedEntity(0), nullptr);
}

}  // namespace
