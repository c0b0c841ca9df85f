#pragma once

#include "model/framework/context_menu.h"

struct IVMInputPosition;

namespace display {

// What a menu's commands learn of where the menu was opened: the pick ray
// of its mouse event and the mapping into the event's view. Empty (no ray,
// no mapping) without an event or without a view.
context_pick context_pick_of(IVMInputPosition* event);

}  // namespace display
