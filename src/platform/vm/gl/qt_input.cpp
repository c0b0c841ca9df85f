/*
 * Translates Qt's cursor shapes, mouse buttons and modifier keys to and from the layer's own
 * values, without keeping any state.
 */
#include "platform/vm/gl/qt_input.h"

#include "platform/vm/input/input_event.h"

Qt::CursorShape vm_qt_cursor(vm_cursor_shape shape)
{
    switch (shape) {
    case vm_cursor_shape::cross:
        return Qt::CrossCursor;
    case vm_cursor_shape::open_hand:
        return Qt::OpenHandCursor;
    case vm_cursor_shape::closed_hand:
        return Qt::ClosedHandCursor;
    case vm_cursor_shape::size_vertical:
        return Qt::SizeVerCursor;
    case vm_cursor_shape::pointing_hand:
        return Qt::PointingHandCursor;
    case vm_cursor_shape::wait:
        return Qt::WaitCursor;
    case vm_cursor_shape::forbidden:
        return Qt::ForbiddenCursor;
    // Leaves the switch for the shared return, which also serves a value outside the enumeration.
    case vm_cursor_shape::arrow:
        break;
    }
    return Qt::ArrowCursor;
}

int vm_button_of(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return vm_button_left;
    case Qt::MiddleButton:
        return vm_button_middle;
    case Qt::RightButton:
        return vm_button_right;
    // Further buttons, such as back and forward, count as no button.
    default:
        return vm_button_none;
    }
}

int vm_modifier_bits(Qt::KeyboardModifiers m)
{
    // Shift and Control together give 0x4 | 0x8 = 0xC; other modifiers, such as Alt, are dropped.
    return (m & Qt::ShiftModifier ? vm_modifier_shift : 0) | (m & Qt::ControlModifier ? vm_modifier_control : 0);
}
