/*
 * Saves where a dialog stands and brings it back only to a place the present screens allow.
 * restore_window_position loads the stored point, has placed_position judge it against the
 * dialog's current size and the joined screen area, and moves the dialog only when a point comes
 * back.
 */
#include "dialogs/shell/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

// Beyond this no screen arrangement reaches; such values are damaged.
constexpr int plausible_coordinate = 100000;

}  // namespace

std::optional<QPoint> placed_position(int stored_x, int stored_y, QSize size, QRect desktop)
{
    if (stored_x == services::DialogPosition::none || stored_y == services::DialogPosition::none)
        return std::nullopt;
    if (std::abs(stored_x) >= plausible_coordinate || std::abs(stored_y) >= plausible_coordinate)
        return std::nullopt;
    // At x -200 a window 150 wide ends at -50 and is dropped; one 300 wide reaches 100 and stays.
    if (stored_x < 0 && stored_x + size.width() < 0)
        return std::nullopt;
    if (stored_y < 0 && stored_y + size.height() < 0)
        return std::nullopt;
    QPoint place(stored_x, stored_y);
    if (desktop.isValid()) {
        // QRect::right is the last pixel inside: on a desktop from 0 to 1919, a window 400 wide
        // stored at 2500 goes to 1520. One wider than the desktop starts at its left edge.
        if (place.x() > desktop.right())
            place.setX(std::max(desktop.left(), desktop.right() + 1 - size.width()));
        if (place.y() > desktop.bottom())
            place.setY(std::max(desktop.top(), desktop.bottom() + 1 - size.height()));
    }
    return place;
}

QRect available_desktop()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->availableGeometry());
    return desktop;
}

void restore_window_position(QWidget& dialog, std::string_view position_name)
{
    const services::DialogPosition stored = services::load_dialog_position(position_name);
    if (const auto place = placed_position(stored.x, stored.y, dialog.size(), available_desktop()))
        dialog.move(*place);
}

void store_window_position(const QWidget& dialog, std::string_view position_name)
{
    services::save_dialog_position(position_name, {dialog.x(), dialog.y()});
}

}  // namespace dialogs
