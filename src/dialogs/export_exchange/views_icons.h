#pragma once
// The pictures of the Export Views dialog: twelve 32 x 32 icons (six axis
// views, four isometric views, the first-angle and third-angle marks) and
// the empty cell, drawn here rather than loaded, with their labels.

#include <QPixmap>

namespace dialogs {

inline constexpr int views_icon_size = 32;

// Icon 0-11; anything else gives the empty cell's picture.
QPixmap views_icon_picture(int icon);

}  // namespace dialogs
