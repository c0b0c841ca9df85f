/*
 * Turns a left-button drag into a stepped camera move. ProcessMouseEvent adds this object to the
 * view's host at the press, tracks the corners in pixels for Draw, and removes it at the release.
 * The pick rays of the two corners then give model points, from which zoom_to_window works out the
 * new field, target and eye. set_View has to come first, since mouse events are refused without a
 * view.
 */
#include "tools/camera_zoom_window.h"

#include <algorithm>
#include <cmath>

#include "options/options_holder.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/view/view_interface.h"

namespace {

int zoom_steps()
{
    // The number of redraws in one zoom. The lower bound matters because zoom_to_window divides by
    // it: a slider at 0 gives one jump, one at 500 gives 200 steps.
    const int speed = COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetViewSpeedSlider() : 10;
    return std::clamp(speed, 1, 200);
}

}  // namespace

void register_camera_classes()
{
    if (theClassFactory().IsRegistered(CLSID_qvl_zoom_window))
        return;
    theClassFactory().Register(CLSID_qvl_zoom_window, "vm_qvl_zoom_display_object",
                               [] { return static_cast<IVMInputEventHandler*>(new vm_qvl_zoom_display_object); });
}

vm_qvl_zoom_display_object::vm_qvl_zoom_display_object() { set_RubberbandMode(true); }

vm_qvl_zoom_display_object::~vm_qvl_zoom_display_object()
{
    if (view_ != nullptr)
        view_->Release();
}

HRESULT vm_qvl_zoom_display_object::QueryInterface(const vm_guid& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown is answered through the same base each time, as COM tells objects apart by
    // comparing that pointer.
    if (iid == IUnknown::iid || iid == IQVLZoomWindow::iid)
        *out = static_cast<IQVLZoomWindow*>(this);
    else if (iid == IVMInputEventHandler::iid)
        *out = static_cast<IVMInputEventHandler*>(this);
    else if (iid == IVMDisplayObject::iid)
        *out = static_cast<IVMDisplayObject*>(this);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void vm_qvl_zoom_display_object::set_View(IVMView* view)
{
    if (view == view_)
        return;
    // The new view is counted before the old one is let go, so view_ is either null or holds one
    // reference.
    if (view != nullptr)
        view->AddRef();
    if (view_ != nullptr)
        view_->Release();
    view_ = view;
}

bool vm_qvl_zoom_display_object::ProcessMouseEvent(int kind, IVMInputPosition* position)
{
    if (position == nullptr || view_ == nullptr)
        return false;
    const vm_vec3 corner(position->get_X(), position->get_Y(), 0);
    switch (kind) {
    case vm_mouse_press: {
        if (position->get_Button() != vm_button_left)
            return false;
        press_ = InterfacePtr<IVMInputPosition>(position);
        current_ = press_;
        start_corner_ = current_corner_ = previous_corner_ = corner;
        dragging_ = true;
        vm_debug_output("Adding Zoom DO\n");
        view_->get_DisplayObjectHost()->AddDisplayObject(this);
        Redisplay();
        return true;
    }
    case vm_mouse_move:
        if (!dragging_ || !position->get_LeftButton())
            return false;
        current_ = InterfacePtr<IVMInputPosition>(position);
        previous_corner_ = current_corner_;
        current_corner_ = corner;
        Redisplay();
        return true;
    case vm_mouse_release: {
        if (!dragging_)
            return true;
        // Cleared before the zoom, so the redraws inside it draw no rubber band although this
        // object is still in the host.
        dragging_ = false;
        current_ = InterfacePtr<IVMInputPosition>(position);
        current_corner_ = corner;
        // A click or a sliver would make the camera's field (nearly) empty.
        const bool big_enough = std::abs(current_corner_.x - start_corner_.x) >= zoom_window_min_pixels &&
                                std::abs(current_corner_.y - start_corner_.y) >= zoom_window_min_pixels;
        vm_ray first, second;
        if (big_enough && press_->get_PickRay(&first) && current_->get_PickRay(&second))
            zoom_to_window(first.origin, second.origin);
        view_->Redraw();
        vm_debug_output("Removing Zoom DO\n");
        view_->get_DisplayObjectHost()->RemoveDisplayObject(this);
        return true;
    }
    default:
        return false;
    }
}

void vm_qvl_zoom_display_object::zoom_to_window(const vm_vec3& p1, const vm_vec3& p2)
{
    InterfacePtr<IVMCamera> camera = view_->get_Camera();
    if (!camera)
        return;
    const vm_vec3 t = camera->get_Target(), e = camera->get_Position();
    // Camera space: x to the right, y up, seen from the eye.
    const vm_vec3 forward = normalized(t - e);
    const vm_vec3 right = normalized(cross(forward, camera->get_UpVector()));
    const vm_vec3 up = cross(right, forward);
    // The diagonal is split along the camera's unit axes, so any depth between the two points
    // drops out.
    const double width = std::abs(dot(p1 - p2, right)), height = std::abs(dot(p1 - p2, up));
    const double w0 = camera->get_FieldWidth(), h0 = camera->get_FieldHeight();
    // The window's middle becomes the target and the eye keeps its old offset from it, so
    // direction and distance stay the same at every step.
    const vm_vec3 m = (p1 + p2) * 0.5;
    const vm_vec3 new_eye = m + (e - t);
    const int n = zoom_steps();
    for (int i = 1; i <= n; ++i) {
        // Each step starts from the saved values, so rounding does not add up and the last one has
        // f = 1. With n = 10 and a width going from 100 to 20, step 5 sets 60.
        const double f = static_cast<double>(i) / n;
        camera->set_Field(w0 + (width - w0) * f, h0 + (height - h0) * f);
        camera->set_Target(t + (m - t) * f);
        camera->set_Position(e + (new_eye - e) * f);
        view_->Redraw();
    }
}

void vm_qvl_zoom_display_object::Draw(IVMDraw3D*, IVMDraw2D* draw2d, IVMDrawContext*, IVMDisplayObjectFilter*,
                                      IVMDisplayObjectHost*)
{
    if (draw2d == nullptr || !dragging_)
        return;
    const double x0 = start_corner_.x, y0 = start_corner_.y;
    const double x1 = current_corner_.x, y1 = current_corner_.y;
    // The first corner is repeated to close the outline.
    const double outline[] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
    draw2d->Polyline2D(outline, 5);
}
