#pragma once
// The view-wide keys: what a key pressed in a view does. The number pad's
// digits choose the presets with NumLock on or off (with it off the pad
// sends the cursor keys, marked as pad keys).

#include <Qt>

#include "platform/services/neighbour_slot.h"

namespace shell {

struct ViewKeyAction {
    int preset = 0;             // 1 to 10
    int command = 0;            // a view command to run
    int tool = 0;               // a tool to activate (ToolId)
    bool center_here = false;   // "Center here" at the last mouse position
    bool double_click = false;  // a double click at the last mouse position
    bool regenerate = false;    // every part of the model regenerated
    // Need their tool active: Tab flips the Move/Rotate tool between moving
    // and rotating, N presses the Reference Dimension dialog's "New".
    bool flip_move_rotate = false;
    bool new_reference_dimension = false;
    int sketch_panel_key = 0;  // 7, 8 or 9 for F7, F8, F9
};

// The Sketch panel's side of F7 (its current vertex dimensions measure from
// the other vertex), F8 (its "Ortho" box inverted) and F9 (its "Snap" box
// inverted and stored). The composition root installs the main frame's
// panel (SketchPanelOfMainFrame) through NeighbourSlot; while none is
// installed the keys do nothing.
class SketchPanelKeys {
public:
    virtual ~SketchPanelKeys() = default;
    virtual void flip_vertex_dimensions() {}
    virtual void invert_ortho() {}
    virtual void invert_snap() {}
};
// The installed panel; null while none is.
SketchPanelKeys* sketch_panel_keys();
// Hands the key (7, 8 or 9) to the installed panel; false without one.
bool run_sketch_panel_key(int key);

// The number-pad digit of a key, 0 when the key is not one; NumLock on or off.
int numpad_digit(int key, Qt::KeyboardModifiers modifiers);

ViewKeyAction view_key_action(int key, Qt::KeyboardModifiers modifiers);

}  // namespace shell
