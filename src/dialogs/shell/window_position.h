#pragma once
// Stored dialog positions ("Dlg position" values) and where a window may go
// when they are restored. A stored position is only a wish: the screens may
// have changed since it was written, so a window is always placed where the
// user can reach it.

#include <optional>
#include <string_view>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace dialogs {

// Where a window of size goes for a stored position on a desktop of the
// given available area: nothing when no position is stored, when it is no
// plausible screen coordinate, or when the window would lie wholly left of or
// above the origin; a window that would lie wholly right of or below the
// desktop is pulled back inside it.
std::optional<QPoint> placed_position(int stored_x, int stored_y, QSize size, QRect desktop);

// The available area of all screens together.
QRect available_desktop();

// Moves the dialog to its stored position (values "lng" + name + "X"/"Y").
void restore_window_position(QWidget& dialog, std::string_view position_name);
void store_window_position(const QWidget& dialog, std::string_view position_name);

}  // namespace dialogs
