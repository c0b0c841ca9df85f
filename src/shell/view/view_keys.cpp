/*
 * Turns a key and its modifiers into a ViewKeyAction, and passes the sketch keys on to the
 * installed panel. view_key_action tries the number pad first, then the Ctrl combinations, then
 * the plain keys, and fills at most one field; a key it does not know gives an empty action. It
 * runs nothing itself, so the caller must carry the action out. run_sketch_panel_key asks for the
 * panel at every call, so one installed later is found.
 */
#include "shell/view/view_keys.h"

#include "platform/services/command_ids.h"
#include "shell/view/view_camera.h"

namespace shell {
namespace {

namespace ids = services::ids;

constexpr int tool_duplicate = 15;
constexpr int tool_join_corner = 16;

}  // namespace

SketchPanelKeys* sketch_panel_keys() { return NeighbourSlot<SketchPanelKeys>::installed(); }

bool run_sketch_panel_key(int key)
{
    SketchPanelKeys* panel = sketch_panel_keys();
    if (panel == nullptr)
        return false;
    switch (key) {
    case 7:
        panel->flip_vertex_dimensions();
        return true;
    case 8:
        panel->invert_ortho();
        return true;
    case 9:
        panel->invert_snap();
        return true;
    default:
        return false;
    }
}

int numpad_digit(int key, Qt::KeyboardModifiers modifiers)
{
    // Without the pad mark the key belongs to the main keyboard: there 2 and 3 choose the flat
    // pattern and the model, and the arrows are no digits.
    if (!(modifiers & Qt::KeypadModifier))
        return 0;
    // Qt's digit codes are consecutive, so Key_7 - Key_0 gives 7. The pad's 0 falls through to the
    // default and counts as no digit.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    switch (key) {  // NumLock off
    case Qt::Key_End:
        return 1;
    case Qt::Key_Down:
        return 2;
    case Qt::Key_PageDown:
        return 3;
    case Qt::Key_Left:
        return 4;
    case Qt::Key_Clear:
        return 5;
    case Qt::Key_Right:
        return 6;
    case Qt::Key_Home:
        return 7;
    case Qt::Key_Up:
        return 8;
    case Qt::Key_PageUp:
        return 9;
    default:
        return 0;
    }
}

ViewKeyAction view_key_action(int key, Qt::KeyboardModifiers modifiers)
{
    ViewKeyAction action;
    if (const int digit = numpad_digit(key, modifiers); digit != 0) {
        // Relies on a preset existing for each digit from 1 to 9, as the result is used without a
        // test. The pad goes before the Ctrl check, so Ctrl does not change its digits.
        action.preset = preset_of_numpad_key(digit)->number;
        return action;
    }
    const bool control = modifiers & Qt::ControlModifier;
    if (control) {
        if (key == Qt::Key_D)
            action.tool = tool_duplicate;
        else if (key == Qt::Key_J)
            action.tool = tool_join_corner;
        // Returns also when no letter matched, so that Ctrl+S, for one, does not switch to the
        // shaded mode as a plain S does.
        return action;
    }
    switch (key) {
    case Qt::Key_W:
        action.command = ids::ID_ZOOM_WINDOW;
        break;
    case Qt::Key_E:
        action.command = ids::ID_ZOOM_EXTENTS;
        break;
    case Qt::Key_A:
        action.command = ids::ID_PAN;
        break;
    case Qt::Key_Z:
        action.command = ids::ID_ZOOM;
        break;
    case Qt::Key_P:
        action.command = ids::ID_PERSPECTIVE;
        break;
    case Qt::Key_T:
        action.command = ids::ID_SHADED_AND_TRANSPARENCY;
        break;
    case Qt::Key_S:
        action.command = ids::ID_SHADED;
        break;
    case Qt::Key_G:
        action.command = ids::ID_EDGES;
        break;
    case Qt::Key_2:
        action.command = ids::ID_FLAT_PATTERN;
        break;
    case Qt::Key_3:
        action.command = ids::ID_MODEL;
        break;
    case Qt::Key_Space:
        action.center_here = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        action.double_click = true;
        break;
    case Qt::Key_F5:
        action.regenerate = true;
        break;
    case Qt::Key_Tab:
        action.flip_move_rotate = true;
        break;
    case Qt::Key_N:
        action.new_reference_dimension = true;
        break;
    case Qt::Key_F7:
        action.sketch_panel_key = 7;
        break;
    case Qt::Key_F8:
        action.sketch_panel_key = 8;
        break;
    case Qt::Key_F9:
        action.sketch_panel_key = 9;
        break;
    default:
        break;
    }
    return action;
}

}  // namespace shell
