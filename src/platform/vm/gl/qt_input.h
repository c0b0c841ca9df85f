#pragma once

#include <Qt>

#include "platform/vm/input/cursors.h"

// Qt's mouse buttons, modifiers and cursors in the layer's terms, for the
// windows that turn Qt events into input events.
Qt::CursorShape vm_qt_cursor(vm_cursor_shape shape);
// vm_button_left, _middle, _right, or vm_button_none.
int vm_button_of(Qt::MouseButton button);
// vm_modifier_shift and vm_modifier_control bits.
int vm_modifier_bits(Qt::KeyboardModifiers modifiers);
