#include "dialogs/export_exchange/views_icons.h"

#include <QPainter>

namespace dialogs {

QPixmap views_icon_picture(int icon)
{
    static const char* const labels[] = {"-X",   "+X",   "Top",  "Bot",  "Frt", "Back",
                                         "Iso1", "Iso2", "Iso3", "Iso4", "ISO", "ANSI"};
    QPixmap picture(views_icon_size, views_icon_size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRect box(1, 1, views_icon_size - 3, views_icon_size - 3);
    if (icon < 0 || icon > 11) {
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawRect(box);
        return picture;
    }
    // Axis views are the green boxes the base view takes; isometric views
    // go to the corners, projection marks to the sides.
    const QColor fill = icon < 6 ? QColor(90, 170, 90) : (icon < 10 ? QColor(90, 120, 200) : QColor(200, 90, 90));
    painter.fillRect(box, fill);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, labels[icon]);
    return picture;
}

}  // namespace dialogs
