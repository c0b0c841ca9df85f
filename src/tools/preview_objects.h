#pragma once
// A tool's preview made of one drawing and its dimension objects, shown in
// every window of a document: the flange tool's and the lip and cutout
// tool's.

#include <span>

#include "platform/vm/com/interface_ptr.h"

class ENTITY;
class IVMDisplayObject;
struct IVMDisplayObjectHost;
struct IVMView;
class vm_qvl_dimension_display_object;

// A preview that every window of a document draws, each as its kind asks:
// with on, files the drawing in the list of owner's document (a document's
// list of extra objects, from which each window takes what it draws; the
// own view's list where owner has no document) and makes the dimensions
// visible (filed in the active document's list, each drawn only by the
// windows of its own kind that show owner's part, as the drawing is), and
// remembers the list in shown_in; without,
// takes the drawing out of shown_in, hides and suppresses the dimensions
// and forgets shown_in. Without any list nothing is filed.
void show_preview_in_list(bool on, ENTITY* owner, IVMView* own_view, InterfacePtr<IVMDisplayObjectHost>& shown_in,
                          IVMDisplayObject* drawing,
                          std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions);
