#pragma once
// The main window's nine toolbars: what each holds and where it is kept in
// the settings profile (section "Toolbars", six values per toolbar word), so
// a layout the user left comes back at the next start.

#include <span>
#include <string>

namespace shell {

// One bit per toolbar; the frame keeps sets of them (created, shown).
enum ToolbarBit : int {
    toolbar_standard = 1,
    toolbar_export = 2,
    toolbar_view = 4,
    toolbar_preset_views_drop_down = 8,
    toolbar_preset_views = 16,
    toolbar_unfolder = 32,
    toolbar_designer = 64,
    toolbar_sketch_plane = 128,
    toolbar_tubrix = 256,
};

// The dock-bar ids stored as a toolbar's side ("...Style"); 0 floats.
inline constexpr int dock_bar_top = 59419;
inline constexpr int dock_bar_left = 59420;
inline constexpr int dock_bar_right = 59421;
inline constexpr int dock_bar_bottom = 59422;
inline constexpr int dock_bar_floating = 0;

// The one drop-down button of the preset-view toolbar.
inline constexpr int preset_view_drop_down_command = 2224;

struct ToolbarKind {
    ToolbarBit bit;
    const char* word;              // the settings names' middle part
    const char* caption;           // window title; empty for the drop-down toolbar
    std::span<const int> buttons;  // command ids, 0 a separator
    int toggle_command;            // the menu item that shows and hides it
};

// The toolbars in creation order.
std::span<const ToolbarKind> toolbar_kinds();
const ToolbarKind* toolbar_kind(ToolbarBit bit);
// The toolbar a show/hide command toggles; null for any other command.
const ToolbarKind* toolbar_toggled_by(int command);

// The text of a toolbar button (its tooltip); the command number when the
// command has no text of its own.
std::string button_text(int command);

struct ToolbarLayout {
    bool show = true;
    bool use_default = true;  // place by the default rule, ignore the rest
    int style = dock_bar_top;
    bool floating = false;
    int x = 0;
    int y = 0;
    bool operator==(const ToolbarLayout&) const = default;
};

ToolbarLayout default_toolbar_layout(ToolbarBit bit);
// The stored layout of a toolbar. Values no frame could have written (a side
// that is no dock bar, positions far beyond any screen) take the default
// placement, so a damaged profile never loses a toolbar.
ToolbarLayout load_toolbar_layout(ToolbarBit bit);
void store_toolbar_layout(ToolbarBit bit, const ToolbarLayout& layout);
// Reset: every toolbar back to its default place and visibility.
void store_default_toolbar_layouts();

}  // namespace shell
