/*
 * Sends hand-made mouse events through a view's handlers and through the camera manipulator, and
 * compares the outcome with worked numbers. The recording handlers write to a log owned by the
 * test, so one list shows both who was asked and in what order. The camera tests skip the view's
 * dispatch: they give the manipulator a view, send it a press, a move and a release, and read the
 * result from that view's camera.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vm/com/class_factory.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/input/cursors.h"
#include "platform/vm/view/view.h"

namespace {
struct recording_handler : vm_input_event_handler {
    recording_handler(long id, bool handles, std::vector<long>* log) : handles_(handles), log_(log) { set_Tag(id); }
    bool ProcessMouseEvent(int kind, IVMInputPosition*) override
    {
        // Tag and kind share one number, so a press (1) seen by the handler tagged 131 is logged
        // as 131 * 10 + 1 = 1311.
        log_->push_back(get_Tag() * 10 + kind);
        return handles_;
    }
    bool handles_;
    // Borrowed from the test; it must outlive the last event sent to this handler.
    std::vector<long>* log_;
};

// 200 pixels show 100 model units, so one pixel is 0.5 units and pixel (100, 100) looks straight
// down the z axis at the origin.
InterfacePtr<vm_view> square_view()
{
    auto view = vm_make<vm_view>();
    view->set_Size(200, 200);
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    view->camera().set_Field(100, 100);
    return view;
}

// The single move goes to the midpoint, so the second half of the distance arrives with the
// release. A manipulator that ignored the release position would fall short of the expected
// results.
void drag(vm_view& view, IVMInputEventHandler& h, int x0, int y0, int x1, int y1)
{
    h.ProcessMouseEvent(vm_mouse_press, vm_make_input_event(&view, x0, y0, vm_button_left, 0, true, false).get());
    h.ProcessMouseEvent(vm_mouse_move,
                        vm_make_input_event(&view, (x0 + x1) / 2, (y0 + y1) / 2, vm_button_left, 0, true, false).get());
    h.ProcessMouseEvent(vm_mouse_release, vm_make_input_event(&view, x1, y1, vm_button_left, 0, false, false).get());
}
}  // namespace

TEST(Input, NewestHandlerFirstUntilOneHandlesTheEvent)
{
    auto view = square_view();
    std::vector<long> log;
    auto tools = InterfacePtr<recording_handler>(new recording_handler(1, true, &log));
    auto zoom = InterfacePtr<recording_handler>(new recording_handler(131, false, &log));
    view->RegisterInputHandler(tools.get());
    view->RegisterInputHandler(zoom.get());
    auto event = vm_make_input_event(view.get(), 5, 6, vm_button_left, vm_modifier_shift, true, false);
    EXPECT_TRUE(view->DispatchMouseEvent(vm_mouse_press, event.get()));
    // The handler registered last is asked first and declines, so the event goes on to the older
    // one, whose true becomes the result of the dispatch.
    EXPECT_EQ(log, (std::vector<long>{1311, 11}));
    EXPECT_EQ(view->FindInputHandler(131).get(), static_cast<IVMInputEventHandler*>(zoom.get()));
    EXPECT_TRUE(view->RemoveInputHandler(131));
    EXPECT_FALSE(view->RemoveInputHandler(131)) << "removing an absent handler does nothing";
    EXPECT_FALSE(view->FindInputHandler(131));
    log.clear();
    view->DispatchMouseEvent(vm_mouse_move, event.get());
    // Only the handler tagged 1 is left, and a move has kind 0: 1 * 10 + 0 = 10.
    EXPECT_EQ(log, (std::vector<long>{10}));
    EXPECT_FALSE(view->DispatchMouseEvent(vm_mouse_move, nullptr));
}

TEST(Input, TheNewestHandlerWithACursorChoosesIt)
{
    auto view = square_view();
    std::vector<long> log;
    auto tools = InterfacePtr<recording_handler>(new recording_handler(1, false, &log));
    auto pan = InterfacePtr<recording_handler>(new recording_handler(132, false, &log));
    pan->set_Cursor(vm_cursor_pan);
    view->set_DefaultCursor(104);
    view->RegisterInputHandler(tools.get());
    // The registered handler has been given no cursor, so the view falls back to its default.
    EXPECT_EQ(view->get_CurrentCursor(), 104);
    view->RegisterInputHandler(pan.get());
    EXPECT_EQ(view->get_CurrentCursor(), vm_cursor_pan);
    EXPECT_EQ(vm_cursor_shape_of(vm_cursor_pan), vm_cursor_shape::open_hand);
    // A number with no known cursor yields the arrow rather than an error.
    EXPECT_EQ(vm_cursor_shape_of(9999), vm_cursor_shape::arrow);
    view->RemoveInputHandler(132);
    EXPECT_EQ(view->get_CurrentCursor(), 104);
}

TEST(Input, EventsCarryTheirPositionButtonsAndPickRay)
{
    auto view = square_view();
    auto event = vm_create_instance<IVMInputPosition>(CLSID_vm_input_event);
    vm_ray ray;
    EXPECT_FALSE(event->get_PickRay(&ray)) << "no view yet";
    event->set_View(view.get());
    event->set_Position(150, 100);
    event->set_ButtonsHeld(false, true);
    EXPECT_TRUE(event->get_RightButton());
    EXPECT_FALSE(event->get_LeftButton());
    ASSERT_TRUE(event->get_PickRay(&ray));
    // Pixel 150 is 50 pixels right of the centre, and 50 * 0.5 = 25 units. The ray runs parallel
    // to the view direction, hence z = -1.
    EXPECT_NEAR(ray.origin.x, 25, 1e-9);
    EXPECT_NEAR(ray.direction.z, -1, 1e-12);
}

TEST(CameraManipulator, PanRotateAndZoomByTheDrag)
{
    auto made = vm_create_instance<IVMInputEventHandler>(CLSID_vm_camera_manipulator);
    // Both interfaces belong to one object: settings made through this one steer the events sent
    // through the other. The blocks below reuse it, so each sets its own view and mode before
    // dragging.
    auto settings = made.query<IVMCameraManipulationSettings>();
    ASSERT_TRUE(settings);

    {  // Pan: the model follows the mouse, 0.5 model units per pixel.
        auto view = square_view();
        int asked = 0;
        view->set_invalidate_hook([&] { ++asked; });
        settings->set_View(view.get());
        settings->set_Mode(vm_mode_pan);
        drag(*view, *made, 100, 100, 120, 90);
        // The mouse goes 20 pixels right and 10 up, which is 10 and 5 units. For the model to
        // follow, the camera shifts the opposite way, position and target together.
        EXPECT_NEAR(view->camera().get_Target().x, -10, 1e-9);
        EXPECT_NEAR(view->camera().get_Target().y, -5, 1e-9);
        EXPECT_NEAR(view->camera().get_Position().x, -10, 1e-9);
        // Each of the two moves asks the window for one paint; none is drawn at once.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(view->redraw_count(), 0);
    }
    {  // Zoom: 200 pixels up doubles the size.
        auto view = square_view();
        settings->set_View(view.get());
        settings->set_Mode(vm_mode_zoom);
        // The drag ends above the view's top edge, and that part still counts: from 150 to -50 is
        // one full view height, which halves the field from 100 to 50.
        drag(*view, *made, 100, 150, 100, -50);
        EXPECT_NEAR(view->camera().get_FieldWidth(), 50, 1e-9);
    }
    {  // Rotate: a drag across the width turns half a revolution, keeping the distance.
        auto view = square_view();
        settings->set_View(view.get());
        settings->set_Mode(vm_mode_rotate);
        drag(*view, *made, 0, 100, 200, 100);
        EXPECT_NEAR(view->camera().get_Distance(), 100, 1e-9);
        // Half a revolution about the target takes the camera from z = 100 to z = -100.
        EXPECT_NEAR(view->camera().get_Position().z, -100, 1e-9);
        EXPECT_NEAR(view->camera().get_Target().z, 0, 1e-12);
    }
}

TEST(CameraManipulator, OnlyALeftPressBeginsADrag)
{
    auto view = square_view();
    auto m = vm_make<vm_camera_manipulator>();
    m->set_View(view.get());
    // Without a drag in progress a move is declined, which leaves it for other handlers.
    EXPECT_FALSE(m->ProcessMouseEvent(vm_mouse_move, vm_make_input_event(view.get(), 1, 1, 0, 0, false, false).get()));
    EXPECT_FALSE(m->ProcessMouseEvent(vm_mouse_press,
                                      vm_make_input_event(view.get(), 1, 1, vm_button_right, 0, false, true).get()));
    EXPECT_FALSE(m->dragging());
    EXPECT_TRUE(m->ProcessMouseEvent(vm_mouse_press,
                                     vm_make_input_event(view.get(), 1, 1, vm_button_left, 0, true, false).get()));
    EXPECT_TRUE(m->dragging());
    EXPECT_TRUE(m->ProcessMouseEvent(vm_mouse_release,
                                     vm_make_input_event(view.get(), 1, 1, vm_button_left, 0, false, false).get()));
    EXPECT_FALSE(m->dragging());
}
