/*
 * Suspends the manager's widgets and shows the tool's display object in the view that is active at
 * Activate, then takes it out again if that view is still the active one.
 */
#include "tools/camera_tool.h"

#include "platform/vm/display/display_object.h"
#include "platform/vm/view/view_interface.h"
#include "tools/tool_manager.h"

vm_qvl_camera_tool::vm_qvl_camera_tool() : object_(vm_make<vm_display_object>().get()) {}

vm_qvl_camera_tool::~vm_qvl_camera_tool() = default;

void vm_qvl_camera_tool::Activate()
{
    if (manager_ != nullptr)
        manager_->SuspendWidgets(true);
    shown_in_ = vm_get_active_view();
    if (shown_in_ != nullptr)
        shown_in_->get_DisplayObjectHost()->AddDisplayObject(object_.get());
}

void vm_qvl_camera_tool::Deactivate()
{
    first_ = second_ = 0;
    // The suspension stays: the tools that need widgets clear it themselves.
    if (shown_in_ != nullptr && shown_in_ == vm_get_active_view()) {
        // The remembered view is not counted, so the pointer is used only once it proves to be the
        // active view.
        shown_in_->get_DisplayObjectHost()->RemoveDisplayObject(object_.get());
        shown_in_->Redraw();
    }
    shown_in_ = nullptr;
}
