#include "dialogs/compensation/dialog_position.h"

#include <QWidget>

#include "platform/services/settings_profile.h"

namespace dialogs {

void restore_dialog_position(QWidget& dialog, std::string_view position_name)
{
    const services::DialogPosition position = services::load_dialog_position(position_name);
    if (!position.stored())
        return;
    if (position.x + dialog.width() < 0 || position.y + dialog.height() < 0)
        return;
    dialog.move(position.x, position.y);
}

void save_dialog_position(const QWidget& dialog, std::string_view position_name)
{
    services::save_dialog_position(position_name, {dialog.x(), dialog.y()});
}

}  // namespace dialogs
