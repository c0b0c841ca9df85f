#pragma once
// The unfold pick tool's picture (snap points, bend lines, start line,
// reference edge) as one of the document's extra display objects, so that
// every 3D window draws it over the model while the sheet shows them.

#include "platform/vm/com/interface_ptr.h"

class CUnfoldPickTool;
struct IVMDisplayObject;

namespace shell {

InterfacePtr<IVMDisplayObject> make_unfold_view_aids(const CUnfoldPickTool& tool);

}  // namespace shell
