#pragma once
// A tool's preview made of one drawing and its dimension objects, shown in
// every window of a document: the flange tool's and the lip and cutout
// tool's.

#include <span>

#include "platform/vm/com/interface_ptr.h"

class IVMDisplayObject;
struct IVMDisplayObjectHost;
class vm_qvl_dimension_display_object;

// A preview that every window of a document draws, each as its kind asks:
// with on, files the drawing in list (a document's list of extra objects,
// from which each window takes what it draws) and makes the dimensions
// visible (filed in the active document's list, each drawn only by the
// windows of its own kind), and remembers list in shown_in; without, takes
// the drawing out of shown_in, hides and suppresses the dimensions and
// forgets shown_in. A list of null files nothing.
void show_preview_in_list(bool on, IVMDisplayObjectHost* list, InterfacePtr<IVMDisplayObjectHost>& shown_in,
                          IVMDisplayObject* drawing,
                          std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions);
