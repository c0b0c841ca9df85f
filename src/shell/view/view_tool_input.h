#pragma once
// The document's tool manager as an input handler of one window's
// visualization view: every mouse event the view dispatches reaches the
// manager, which works in that window.

#include "platform/vm/com/interface_ptr.h"

class vm_qvl_tool_manager;
class ToolView;
struct IVMInputEventHandler;

namespace shell {

// Registered under this id.
inline constexpr long tool_input_handler_id = 0x7001;

InterfacePtr<IVMInputEventHandler> make_tool_input(vm_qvl_tool_manager& manager, ToolView& view);

}  // namespace shell
