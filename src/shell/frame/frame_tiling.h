#pragma once
// Tile Left and Tile Top: the active document window takes two thirds of the
// window area, the others share the last third. Every window counts for a
// slot, minimized ones too, so a minimized window keeps its slot empty.

#include <QRect>

#include <vector>

namespace shell {

enum class TileSide { left, top };

// The places of the windows that are not minimized, from the active one on,
// in a client area of width by height holding window_count windows in all.
std::vector<QRect> tile_rectangles(TileSide side, int width, int height, int window_count, int shown_count);

}  // namespace shell

namespace shell {

// Tile Horizontal (windows one above the other, each the full width) and
// Tile Vertical (side by side, each the full height), for shown_count windows.
std::vector<QRect> even_tile_rectangles(bool horizontal, int width, int height, int shown_count);

}  // namespace shell

namespace shell {

// Cascade: shown_count windows, each two thirds of the area's width and
// height, every one a step right and down from the one before; where the
// next would leave the area the run starts again at the top left. No window
// is made smaller than a third of the area, whatever it asks for itself.
std::vector<QRect> cascade_rectangles(int width, int height, int shown_count, int step);

}  // namespace shell
