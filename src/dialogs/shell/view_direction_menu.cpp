/*
 * Builds the view direction menu from the fixed item table, passes the chosen command id to the
 * caller's callback, and works out item places and widths in pixels.
 */
#include "dialogs/shell/view_direction_menu.h"

#include <cstring>

#include <QAction>
#include <QFile>
#include <QIcon>

namespace dialogs {

namespace {

constexpr int item_height = 20;

// The pictures ship as "bitmaps/<id>.png" among the program's resources;
// without one the item shows its name alone.
QIcon picture(int bitmap_id)
{
    const QString path = QString(":/bitmaps/%1.png").arg(bitmap_id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace

int view_direction_picture_at(int top)
{
    if (top == 0)
        return 0;
    // The limits lie halfway between item tops, so a slightly shifted top still finds its item: 20
    // is below 30 and gives 1, 180 is below 190 and gives 9.
    for (int position = 1; position <= 9; ++position)
        if (top < 10 + item_height * position)
            return position;
    return -1;
}

int view_direction_item_width(const char* text) { return 8 * static_cast<int>(std::strlen(text)); }

CBitmapMenu::CBitmapMenu(std::function<void(int)> on_command, QWidget* parent) : QMenu(parent)
{
    setObjectName("view_directions");
    for (const ViewDirectionItem& item : view_direction_items) {
        QAction* action = addAction(picture(item.bitmap_id), item.text);
        action->setData(item.command_id);
        // Each action holds its own copy of the callback; calling an empty one would throw.
        connect(action, &QAction::triggered, this, [on_command, id = item.command_id] {
            if (on_command)
                on_command(id);
        });
    }
}

}  // namespace dialogs
