#pragma once
// A tool's preview made of one drawing and its dimension objects, shown in
// one view at a time (the flange tool's), or in every window of a document
// (the lip and cutout tool's).

#include <span>

#include "platform/vm/com/interface_ptr.h"

class IVMDisplayObject;
struct IVMDisplayObjectHost;
class IVMView;
class vm_qvl_dimension_display_object;

// With on, adds the drawing to view's objects and makes the dimensions
// visible in the active document's views unless shown_in already shows
// them, and remembers view in shown_in; without, takes the drawing out of
// shown_in's objects, hides and suppresses the dimensions and clears it. Answers the view to update and
// redraw: view with on, the view they were taken from without, null when
// there is none.
IVMView* show_preview_objects(bool on, IVMView* view, IVMView*& shown_in, IVMDisplayObject* drawing,
                              std::span<const InterfacePtr<vm_qvl_dimension_display_object>> dimensions);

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
