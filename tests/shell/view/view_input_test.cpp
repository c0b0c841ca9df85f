// The keys and mouse of a document window (offscreen): presets from the
// number pad with NumLock on or off, the view commands' keys, the Zoom, Pan
// and Zoom Window modes, the middle button, the wheel, and a window whose
// initialisation fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <memory>
#include <vector>

#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_camera.h"
#include "shell/view/view_document_display.h"
#include "shell/view/view_keys.h"
#include "view_window_fixture.h"

namespace {

using namespace shell;
namespace ids = services::ids;

TEST(ViewKeys, TheNumberPadChoosesThePresetsWithNumLockOnOrOff)
{
    // The same physical key arrives under two Qt codes: as a digit with NumLock on, as a cursor or
    // editing key with it off. Both carry the keypad modifier, and that modifier is what marks
    // them as number pad keys.
    struct Row {
        int digit;
        Qt::Key numlock_on, numlock_off;
        // The preset is not the digit itself: pad digit 1 chooses preset 7, and digit 5 chooses
        // preset 1.
        int preset;
    };
    const Row rows[] = {
        {1, Qt::Key_1, Qt::Key_End, 7},  {2, Qt::Key_2, Qt::Key_Down, 5},  {3, Qt::Key_3, Qt::Key_PageDown, 8},
        {4, Qt::Key_4, Qt::Key_Left, 4}, {5, Qt::Key_5, Qt::Key_Clear, 1}, {6, Qt::Key_6, Qt::Key_Right, 2},
        {7, Qt::Key_7, Qt::Key_Home, 9}, {8, Qt::Key_8, Qt::Key_Up, 6},    {9, Qt::Key_9, Qt::Key_PageUp, 10},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(numpad_digit(row.numlock_on, Qt::KeypadModifier), row.digit);
        EXPECT_EQ(numpad_digit(row.numlock_off, Qt::KeypadModifier), row.digit);
        EXPECT_EQ(view_key_action(row.numlock_on, Qt::KeypadModifier).preset, row.preset) << row.digit;
        EXPECT_EQ(view_key_action(row.numlock_off, Qt::KeypadModifier).preset, row.preset) << row.digit;
    }
    // The digits above the letters and the cursor keys are no presets.
    EXPECT_EQ(view_key_action(Qt::Key_1, Qt::NoModifier).preset, 0);
    EXPECT_EQ(view_key_action(Qt::Key_Up, Qt::NoModifier).preset, 0);
}

TEST(ViewKeys, LettersAndDigitsRunTheViewCommands)
{
    // These keys come without a modifier. Key 2 here runs the flat pattern command, while the same
    // key code with the keypad modifier chooses preset 5 in the table above, so the modifier has
    // to be looked at before the key.
    const std::pair<Qt::Key, int> rows[] = {
        {Qt::Key_W, ids::ID_ZOOM_WINDOW},  {Qt::Key_E, ids::ID_ZOOM_EXTENTS},
        {Qt::Key_A, ids::ID_PAN},          {Qt::Key_Z, ids::ID_ZOOM},
        {Qt::Key_P, ids::ID_PERSPECTIVE},  {Qt::Key_T, ids::ID_SHADED_AND_TRANSPARENCY},
        {Qt::Key_S, ids::ID_SHADED},       {Qt::Key_G, ids::ID_EDGES},
        {Qt::Key_2, ids::ID_FLAT_PATTERN}, {Qt::Key_3, ids::ID_MODEL},
    };
    for (const auto& [key, command] : rows)
        EXPECT_EQ(view_key_action(key, Qt::NoModifier).command, command) << key;
    // Tool keys answer in their own field, apart from the view commands. With Ctrl held, E must
    // not fall back to its plain meaning, so its command stays 0.
    EXPECT_EQ(view_key_action(Qt::Key_D, Qt::ControlModifier).tool, 15);
    EXPECT_EQ(view_key_action(Qt::Key_J, Qt::ControlModifier).tool, 16);
    EXPECT_EQ(view_key_action(Qt::Key_E, Qt::ControlModifier).command, 0);
    EXPECT_TRUE(view_key_action(Qt::Key_Space, Qt::NoModifier).center_here);
    EXPECT_TRUE(view_key_action(Qt::Key_Return, Qt::NoModifier).double_click);
    // Enter on the pad carries the keypad modifier that leads the digits to presets, yet it must
    // still count as a double click like Return.
    EXPECT_TRUE(view_key_action(Qt::Key_Enter, Qt::KeypadModifier).double_click);
    EXPECT_TRUE(view_key_action(Qt::Key_F5, Qt::NoModifier).regenerate);
}

class ViewInputTest : public shell_view_test::WindowTest {};

TEST_F(ViewInputTest, NumberPadKeysTurnTheCameraToTheirPresets)
{
    vm_camera& camera = view->vis_view().camera();
    ASSERT_TRUE(view->OnViewKey(Qt::Key_End, Qt::KeypadModifier));  // Num 1, NumLock off
    EXPECT_EQ(view->GetPresetView(), 7);
    vm_vec3 direction, up;
    view->GetViewDirection(direction, up);
    // Preset 7 is a view along a cube's diagonal: a unit vector with equal parts has components of
    // 1/√3, about 0.577, here negative in x and positive in z.
    EXPECT_NEAR(direction.x, -1 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(direction.z, 1 / std::sqrt(3.0), 1e-9);
    ASSERT_TRUE(view->OnViewKey(Qt::Key_5, Qt::KeypadModifier));  // Num 5, NumLock on
    EXPECT_EQ(view->GetPresetView(), 1);
    view->GetViewDirection(direction, up);
    EXPECT_NEAR(direction.z, 1.0, 1e-9);
    // Each preset is announced to the main frame.
    std::vector<int> announced;
    // The callback is one static slot for the whole class, not one for each window, hence the
    // check of which window called. It captures the local vector by reference, so it has to be
    // cleared before this test returns; a later preset change would otherwise write into a dead
    // vector.
    CPlakenorView::preset_view_changed = [&](CPlakenorView* from, int number) {
        EXPECT_EQ(from, view.data());
        announced.push_back(number);
    };
    // One preset comes from a command and the other from a key; both must reach the same callback,
    // in this order, giving 3 and then 10.
    view->on_command(ids::ID_VIEW_BOTTOM);
    view->OnViewKey(Qt::Key_9, Qt::KeypadModifier);
    CPlakenorView::preset_view_changed = nullptr;
    EXPECT_EQ(announced, (std::vector<int>{3, 10}));
    // Makes 1 the last preset. The camera is then turned by hand to look along x, where the z part
    // of its direction is 0, so a z of 1 at the end can come only from applying the preset again.
    view->ApplyPreset(1);
    // The preset button applies the last preset again.
    camera.set_PositionTargetUp({100, 0, 0}, {0, 0, 0}, {0, 0, 1});
    view->on_command(2224);
    view->GetViewDirection(direction, up);
    EXPECT_NEAR(direction.z, 1.0, 1e-9);
}

TEST_F(ViewInputTest, ZoomPanAndZoomWindowAreOneAtATimeAndToggle)
{
    // The mode is switched on by key and off by command, which shows that both work on one shared
    // state.
    EXPECT_TRUE(view->OnViewKey(Qt::Key_Z, Qt::NoModifier));
    EXPECT_TRUE(view->IsViewModeOn(ids::ID_ZOOM));
    EXPECT_TRUE(view->command_state(ids::ID_ZOOM)->checked);
    view->on_command(ids::ID_ZOOM);  // twice: off
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_ZOOM));

    view->on_command(ids::ID_ZOOM);
    view->on_command(ids::ID_PAN);  // Pan replaces Zoom
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_ZOOM));
    EXPECT_TRUE(view->IsViewModeOn(ids::ID_PAN));

    view->on_command(ids::ID_ZOOM_WINDOW);
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_PAN));
    EXPECT_TRUE(view->IsViewModeOn(ids::ID_ZOOM_WINDOW));
    // A left release ends Zoom Window.
    view->OnMouse(vm_mouse_press, vm_button_left, 10, 10, view_button_left);
    // The release is at the very point of the press: the mode ends even when no rectangle was
    // drawn. The last argument holds the buttons still down, hence 0.
    view->OnMouse(vm_mouse_release, vm_button_left, 10, 10, 0);
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_ZOOM_WINDOW));

    // Escape ends a mode and leaves the tool; without a mode it ends the tool.
    view->on_command(ids::ID_PAN);
    EXPECT_TRUE(view->tool_manager().OnKeyDown(key_escape));
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_PAN));
}

TEST_F(ViewInputTest, TheMiddleButtonPansWhileHeld)
{
    vm_camera& camera = view->vis_view().camera();
    // The camera looks along y, so a sideways pan can change x but must leave y alone. With a
    // field of 100 on a window 100 pixels wide, one pixel is one unit, and the drag of 20 pixels
    // is well above the limit of 1 checked below.
    camera.set_PositionTargetUp({0, -100, 0}, {0, 0, 0}, {0, 0, 1});
    camera.set_Field(100, 100);
    view->vis_view().set_Size(100, 100);
    const vm_vec3 before = camera.get_Target();
    view->OnMouse(vm_mouse_press, vm_button_middle, 50, 50, view_button_middle);
    // The press alone switches Pan on, before any movement, and the release switches it off again.
    EXPECT_TRUE(view->IsViewModeOn(ids::ID_PAN));
    EXPECT_EQ(view->tool_manager().get_ButtonState(), view_button_middle);
    view->OnMouse(vm_mouse_move, vm_button_none, 70, 50, view_button_middle);
    view->OnMouse(vm_mouse_release, vm_button_middle, 70, 50, 0);
    EXPECT_FALSE(view->IsViewModeOn(ids::ID_PAN));
    EXPECT_EQ(view->tool_manager().get_ButtonState(), 0);
    // The target moved sideways (along x), not along the line of sight.
    EXPECT_GT(std::abs(camera.get_Target().x - before.x), 1.0);
    EXPECT_NEAR(camera.get_Target().y, before.y, 1e-9);
}

TEST_F(ViewInputTest, TheWheelZoomsByItsFactor)
{
    vm_camera& camera = view->vis_view().camera();
    camera.set_Field(100, 80);
    view->OnWheel(120);
    // One step in divides the field by 1 + 0.1875, one step out by 1 - 0.1875. The two do not
    // cancel: 100 becomes about 84.21 and then about 103.64, not 100 again.
    EXPECT_NEAR(camera.get_FieldWidth(), 100 / 1.1875, 1e-9);
    view->OnWheel(-120);
    EXPECT_NEAR(camera.get_FieldWidth(), 100 / 1.1875 / 0.8125, 1e-9);
}

TEST_F(ViewInputTest, ALeftDragOnEmptySpaceTurnsTheCameraAndAClickEndsTheTool)
{
    vm_camera& camera = view->vis_view().camera();
    camera.set_PositionTargetUp({0, -100, 0}, {0, 0, 0}, {0, 0, 1});
    // 3 pixels is a click, 4 a drag.
    view->OnMouse(vm_mouse_press, vm_button_left, 50, 50, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, 53, 50, view_button_left);
    view->OnMouse(vm_mouse_release, vm_button_left, 53, 50, 0);
    // A movement of 3 pixels leaves the camera where it was; the fourth pixel below starts the
    // camera gesture.
    EXPECT_NEAR(camera.get_Position().y, -100, 1e-9);
    view->OnMouse(vm_mouse_press, vm_button_left, 50, 50, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, 54, 50, view_button_left);
    EXPECT_EQ(view->tool_manager().gesture(), gesture_camera);
    view->OnMouse(vm_mouse_move, vm_button_none, 90, 50, view_button_left);
    view->OnMouse(vm_mouse_release, vm_button_left, 90, 50, 0);
    EXPECT_EQ(view->tool_manager().gesture(), gesture_none);
    EXPECT_GT(std::abs(camera.get_Position().x), 1.0);
    // The camera turns about its target, so x leaves 0 while the distance stays at the 100 it was
    // placed at.
    EXPECT_NEAR(camera.get_Distance(), 100, 1e-6);
}

TEST(ViewFailure, AWindowThatCannotBeSetUpSaysWhyAndCloses)
{
    // This test does without the window fixture, because it needs a window whose construction
    // fails, and so does the start-up itself.
    ensure_test_application();
    vm_start_up();
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    auto document = std::make_shared<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Broken"));
    // Without the camera handler's class the window cannot be set up.
    theClassFactory().Unregister(CLSID_vm_camera_manipulator);
    // QPointer becomes null when the window is deleted, which lets the test see the window go
    // without touching freed memory.
    QPointer<CPlakenorView> view = new CPlakenorView(document, view_model);
    // Put back straight after the constructor and before the next assertion: a failed ASSERT
    // leaves the test at once, and later tests in the same program would then find the class
    // missing.
    theClassFactory().Register(CLSID_vm_camera_manipulator, "vm_camera_manipulator",
                               [] { return static_cast<IVMInputEventHandler*>(new vm_camera_manipulator); });
    ASSERT_FALSE(view.isNull());
    // The constructor does not throw; the window exists and reports its failure through this flag,
    // so code that makes a window has to ask for it.
    EXPECT_TRUE(view->failed());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_NE(messages->message_boxes()[0].text.find("The window could not be opened: "), std::string::npos);
    EXPECT_NE(messages->message_boxes()[0].text.find("GUID"), std::string::npos);
    view->show();
    QApplication::processEvents();
    // Qt does not promise to run deleteLater from processEvents called outside an event loop, so
    // the deferred deletions are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());  // closed and gone
    // The document outlives the window and must not keep a pointer to it in its list.
    EXPECT_TRUE(document->display().views().empty());
}

}  // namespace
