#pragma once
// The view-wide keys: what a key pressed in a view does. The number pad's
// digits choose the presets with NumLock on or off (with it off the pad
// sends the cursor keys, marked as pad keys).

#include <Qt>

namespace shell {

struct ViewKeyAction {
    int preset = 0;             // 1 to 10
    int command = 0;            // a view command to run
    int tool = 0;               // a tool to activate (ToolId)
    bool center_here = false;   // "Center here" at the last mouse position
    bool double_click = false;  // a double click at the last mouse position
    bool regenerate = false;    // every part of the model regenerated
};

// The number-pad digit of a key, 0 when the key is not one; NumLock on or off.
int numpad_digit(int key, Qt::KeyboardModifiers modifiers);

ViewKeyAction view_key_action(int key, Qt::KeyboardModifiers modifiers);

}  // namespace shell
