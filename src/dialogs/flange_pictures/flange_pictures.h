#pragma once
// The pictures the flange dialogs show beside their choices, by the number
// the dialogs know them by: where a flange's length is measured (373 to
// 382), how the flange is aligned to the picked edge (385 to 388), the
// relief's shape (389 to 391), the freeform sketch's three origins (422),
// and the small pictures of the "Flip" (383, 384) and "Undo" (398)
// buttons. Each is drawn when asked for, so the program ships no bitmaps.

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace dialogs::flange_pictures {

inline constexpr int flip_position_button = 383;
inline constexpr int flip_bend_button = 384;
inline constexpr int undo_button = 398;
inline constexpr int sketch_origins = 422;

// Every number a picture is drawn for.
const std::vector<int>& known_pictures();

// The size a picture is drawn at; empty for a number that is no picture.
QSize picture_size(int id);

// The picture on a white ground (a transparent one for the buttons'); a
// null image for a number that is no picture.
QImage picture_image(int id);
QPixmap picture_pixmap(int id);

}  // namespace dialogs::flange_pictures
