// The Zoom Window mode: a dragged rectangle fills the view after the
// release, in steps from the view-speed option; a window under 2 pixels
// leaves the camera alone.

#include "tools/camera_zoom_window.h"

#include <gtest/gtest.h>

#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"

namespace {

// The camera sits straight above the origin of a 400 x 200 pixel view, so pixel (200, 100) looks
// at the origin and a pixel distance reads directly as a model distance. The tests below rely on
// both when they work out the expected field and target.
struct ZoomWindowTest : ::testing::Test {
    ZoomWindowTest()
    {
        view->set_Size(400, 200);
        view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
        view->camera().set_Field(400, 200);  // one model unit per pixel
        zoom_window->set_View(view.get());
    }

    bool send(int kind, int button, int x, int y, bool left_held)
    {
        // The button of the event and the held state are separate: a release names the left button
        // while left_held is already false.
        auto position = vm_make_input_event(view.get(), x, y, button, 0, left_held, false);
        return zoom_window->ProcessMouseEvent(kind, position.get());
    }

    InterfacePtr<vm_view> view = vm_make<vm_view>();
    InterfacePtr<vm_qvl_zoom_display_object> zoom_window = vm_make<vm_qvl_zoom_display_object>();
};

TEST_F(ZoomWindowTest, TheDraggedRectangleFillsTheView)
{
    // Pressing at (200, 100) and releasing at (300, 150) spans 100 x 50 pixels. That has the
    // view's own 2 : 1 shape, so both field sizes come out exactly as dragged.
    ASSERT_TRUE(send(vm_mouse_press, vm_button_left, 200, 100, true));
    EXPECT_TRUE(view->host().HasDisplayObject(zoom_window.get()));  // the rubber band shows
    ASSERT_TRUE(send(vm_mouse_move, vm_button_left, 300, 150, true));
    ASSERT_TRUE(send(vm_mouse_release, vm_button_left, 300, 150, false));
    EXPECT_FALSE(view->host().HasDisplayObject(zoom_window.get()));
    vm_camera& camera = view->camera();
    EXPECT_NEAR(camera.get_FieldWidth(), 100, 1e-6);
    EXPECT_NEAR(camera.get_FieldHeight(), 50, 1e-6);
    // The window's centre, pixel (250, 125), is 50 right and 25 down of the old one.
    EXPECT_NEAR(camera.get_Target().x, 50, 1e-6);
    // Pixel y grows downwards and model y upwards, so 125 - 100 = 25 pixels down gives -25.
    EXPECT_NEAR(camera.get_Target().y, -25, 1e-6);
    // The position has moved along with the target, so the camera still looks straight down in x.
    EXPECT_NEAR(camera.get_Position().x - camera.get_Target().x, 0, 1e-6);
}

TEST_F(ZoomWindowTest, AWindowUnderTwoPixelsLeavesTheCameraAlone)
{
    // From (200, 100) these give windows of 0 x 0, 1 x 50, 60 x 1 and 1 x 1 pixels, the last one
    // dragged up and left. One side below two pixels is enough to refuse the zoom.
    const int releases[][2] = {{200, 100}, {201, 150}, {260, 101}, {199, 99}};
    for (const auto& r : releases) {
        const vm_camera_state before = view->camera().state();
        ASSERT_TRUE(send(vm_mouse_press, vm_button_left, 200, 100, true));
        ASSERT_TRUE(send(vm_mouse_release, vm_button_left, r[0], r[1], false));
        // Compared exactly, without a tolerance, because the camera must not be touched at all.
        EXPECT_EQ(view->camera().get_FieldWidth(), before.field_width) << r[0] << "," << r[1];
        EXPECT_EQ(view->camera().get_FieldHeight(), before.field_height);
        EXPECT_EQ(view->camera().get_Target(), before.target);
        EXPECT_FALSE(view->host().HasDisplayObject(zoom_window.get()));
    }
    // Two pixels each way zoom.
    ASSERT_TRUE(send(vm_mouse_press, vm_button_left, 200, 100, true));
    ASSERT_TRUE(send(vm_mouse_release, vm_button_left, 202, 102, false));
    EXPECT_NEAR(view->camera().get_FieldWidth(), 2, 1e-6);
}

TEST_F(ZoomWindowTest, RightPressesAndDoubleClicksAreNotItsButAnyReleaseIs)
{
    // No left press has gone before, so the move finds no drag under way and is refused, while a
    // release is taken even then.
    EXPECT_FALSE(send(vm_mouse_press, vm_button_right, 10, 10, false));
    EXPECT_FALSE(send(vm_mouse_double, vm_button_left, 10, 10, true));
    EXPECT_FALSE(send(vm_mouse_move, vm_button_none, 20, 20, false));
    EXPECT_TRUE(send(vm_mouse_release, vm_button_right, 10, 10, false));
    // The class is made by the factory under its id.
    register_camera_classes();
    // The registration above has to come first, as the factory finds the class by its id.
    auto made = vm_create_instance<IVMInputEventHandler>(CLSID_qvl_zoom_window);
    EXPECT_TRUE(made.query<IQVLZoomWindow>());
    EXPECT_TRUE(made.query<IVMDisplayObject>());
}

}  // namespace

#include "tools/camera_tool.h"
#include "tools/tool_manager.h"

namespace {

TEST(CameraTool, ShowsItsObjectInTheActiveViewAndSuspendsTheWidgets)
{
    auto view = vm_make<vm_view>();
    // The tool is handed no view of its own; it shows its object in the active one, which must
    // therefore be set before the activation.
    vm_set_active_view(view.get());
    vm_qvl_tool_manager manager;
    manager.add_tool(tool_camera, std::make_unique<vm_qvl_camera_tool>());
    auto* tool = static_cast<vm_qvl_camera_tool*>(manager.tool(tool_camera));
    // Values other than zero, so that the zeros read after the exit show a reset and not the
    // starting state.
    tool->set_FirstValue(7);
    tool->set_SecondValue(9);

    manager.ActivateTool(tool_camera);
    EXPECT_TRUE(manager.widgets_suspended());
    EXPECT_TRUE(view->host().HasDisplayObject(tool->display_object()));

    manager.ExitTool();
    EXPECT_FALSE(view->host().HasDisplayObject(tool->display_object()));
    EXPECT_EQ(tool->get_FirstValue(), 0);
    EXPECT_EQ(tool->get_SecondValue(), 0);
    EXPECT_TRUE(manager.widgets_suspended());  // the tools that need widgets clear it
    // The active view is shared by the whole program, so it is cleared before the local view goes
    // out of scope.
    vm_set_active_view(nullptr);
}

}  // namespace
