#pragma once
// How a view's filter packs, background and edges follow its kind and the
// General options.

#include "platform/vm/com/interface_ptr.h"

class vm_view;
struct IVMDisplayObject;
struct IVMFilterPackManager;

namespace shell {

// In every pack: the tools' and system objects' types included, the three
// view-kind names excluded, then the view's own kind's name included.
void register_display_types(IVMFilterPackManager& packs, int kind);

// Re-applies the current pack, the background colour of the kind (3D and 2D
// from the options, grey for the bend simulator), two-sided lighting, the
// 3D gradient (gradient is made on first need and kept) and the display types.
void apply_filter_packs(vm_view& view, int kind, int shade_type, InterfacePtr<IVMDisplayObject>& gradient);

// Whether kernel edges are drawn: the first pack's "ACIS Edges" and the
// rendering settings.
void set_edges_shown(vm_view& view, bool on);

}  // namespace shell
