#include "platform/vm/input/camera_manipulator.h"

#include <cmath>
#include <numbers>

#include "platform/vm/view/view_interface.h"

vm_camera_manipulator::~vm_camera_manipulator()
{
    if (view_)
        view_->Release();
}

HRESULT vm_camera_manipulator::QueryInterface(const vm_guid& iid, void** out)
{
    if (out && iid == IVMCameraManipulationSettings::iid) {
        *out = static_cast<IVMCameraManipulationSettings*>(this);
        AddRef();
        return S_OK;
    }
    return vm_input_event_handler::QueryInterface(iid, out);
}

void vm_camera_manipulator::set_View(IVMView* view)
{
    if (view == view_)
        return;
    if (view)
        view->AddRef();
    if (view_)
        view_->Release();
    view_ = view;
}

InterfacePtr<IVMView> vm_camera_manipulator::get_View() { return InterfacePtr<IVMView>(view_); }

bool vm_camera_manipulator::ProcessMouseEvent(int kind, IVMInputPosition* position)
{
    if (!position)
        return false;
    if (!view_) {
        // Without a view of its own the manipulator works on the event's view.
        auto v = position->get_View();
        if (!v)
            return false;
        set_View(v.get());
    }
    const int x = position->get_X(), y = position->get_Y();
    switch (kind) {
    case vm_mouse_press:
        if (position->get_Button() != vm_button_left)
            return false;
        dragging_ = true;
        last_x_ = x;
        last_y_ = y;
        return true;
    case vm_mouse_move:
        if (!dragging_)
            return false;
        move(x, y);
        return true;
    case vm_mouse_release:
        if (!dragging_)
            return false;
        move(x, y);
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

void vm_camera_manipulator::move(int x, int y)
{
    const double dx = x - last_x_, dy = y - last_y_;
    last_x_ = x;
    last_y_ = y;
    if (dx == 0 && dy == 0)
        return;
    auto camera_holder = view_->get_Camera();
    // Every view of this layer holds a vm_camera.
    auto* camera = static_cast<vm_camera*>(camera_holder.get());
    const int w = view_->get_Width(), h = view_->get_Height();
    const vm_vec3 eye = camera->get_Position(), target = camera->get_Target();
    switch (mode_) {
    case vm_mode_pan: {
        const double upp = camera->model_units_per_pixel(w, h);
        const vm_vec3 shift = camera->right_direction() * (-dx * upp) + camera->true_up() * (dy * upp);
        camera->set_PositionTargetUp(eye + shift, target + shift, camera->get_UpVector());
        break;
    }
    case vm_mode_zoom:
        // Dragging up enlarges; 200 pixels double the size.
        camera->Zoom(std::pow(2.0, -dy / 200.0));
        break;
    default: {
        // A drag across the whole width turns half a revolution about the
        // target, sideways about the screen's up, vertically about its right.
        const vm_vec3 up = camera->true_up(), right = camera->right_direction();
        const vm_mat4 turn = vm_mat4::rotation(up, -dx / std::max(w, 1) * std::numbers::pi) *
                             vm_mat4::rotation(right, -dy / std::max(h, 1) * std::numbers::pi);
        const vm_vec3 offset = turn.transform_vector(eye - target);
        camera->set_PositionTargetUp(target + offset, target, turn.transform_vector(up));
        break;
    }
    }
    // The camera's change has asked the view for a paint: a drag draws at
    // most one frame per move, when the window gets to it.
}
