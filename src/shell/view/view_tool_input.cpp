/*
 * Passes one window's mouse events to the tool manager, with the position and button state packed
 * into a ToolMouse.
 */
#include "shell/view/view_tool_input.h"

#include "platform/vm/input/input_handler.h"
#include "tools/tool_manager.h"

namespace shell {
namespace {

class ToolInput : public vm_input_event_handler {
public:
    ToolInput(vm_qvl_tool_manager& manager, ToolView& view) : manager_(manager), view_(view)
    {
        set_Tag(tool_input_handler_id);
    }

    bool ProcessMouseEvent(int kind, IVMInputPosition* position) override
    {
        if (position == nullptr)
            return false;
        // Set before each event, because the manager can serve several windows and must work in
        // the one the event came from.
        manager_.set_View(&view_);
        const ToolMouse mouse{
            {position->get_X(), position->get_Y()}, position->get_LeftButton(), position->get_RightButton(), position};
        return manager_.ProcessMouseEvent(kind, mouse);
    }

private:
    // Both are held by reference, so they must outlive the handler.
    vm_qvl_tool_manager& manager_;
    ToolView& view_;
};

}  // namespace

InterfacePtr<IVMInputEventHandler> make_tool_input(vm_qvl_tool_manager& manager, ToolView& view)
{
    return InterfacePtr<IVMInputEventHandler>(vm_make<ToolInput>(manager, view).get());
}

}  // namespace shell
