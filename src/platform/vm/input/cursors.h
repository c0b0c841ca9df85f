#pragma once

// Shapes a window can show; handlers carry cursor ids that map to them.
enum class vm_cursor_shape { arrow, cross, open_hand, closed_hand, size_vertical, pointing_hand, wait, forbidden };

// Cursor ids of the standard handlers (zoom, pan, zoom window) and the map of
// ids to shapes that windows use; unknown ids show the arrow.
inline constexpr int vm_cursor_arrow = 0;
inline constexpr int vm_cursor_pan = 131;
inline constexpr int vm_cursor_zoom = 132;
inline constexpr int vm_cursor_zoom_window = 133;

void vm_register_cursor(int id, vm_cursor_shape shape);
vm_cursor_shape vm_cursor_shape_of(int id);
