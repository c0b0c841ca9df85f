/*
 * Fills a combo box with colour names, each with a small painted swatch as icon and the colour
 * itself as item data. The position in the list matters: the punch table dialog stores the index
 * plus 1, so entries must not be reordered, and white comes last so that it shifts none of the
 * others.
 */
#include "dialogs/export_common/export_color_combo_box.h"

#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

#include <QPainter>
#include <QPixmap>

namespace dialogs {

namespace {

// The screen colours of the seven entries, in list order.
const QColor list_colours[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                               {0, 0, 255}, {255, 0, 255}, {0, 0, 0}};

QIcon swatch(QColor colour)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // drawRect with a one pixel pen covers one pixel more to the right and below than its
    // rectangle, so 23 x 13 fills the 24 x 14 pixmap exactly.
    painter.fillRect(pixmap.rect().adjusted(0, 0, -1, -1), colour);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

CExportColorComboBox::CExportColorComboBox(bool offer_white, QWidget* parent)
    : QComboBox(parent), offer_white_(offer_white)
{
    FillColors();
}

void CExportColorComboBox::FillColors()
{
    clear();
    // The string ids of the seven names must be consecutive from IDS_COLOUR_RED, in the order of
    // list_colours.
    for (int i = 0; i < 7; ++i)
        AddColor(QString::fromStdString(services::load_string(services::ids::IDS_COLOUR_RED + i)), list_colours[i]);
    if (offer_white_)
        AddColor(QString::fromStdString(services::load_string(services::ids::IDS_COLOUR_WHITE)), QColor(255, 255, 255));
}

bool CExportColorComboBox::AddColor(const QString& name, QColor colour)
{
    const int before = count();
    addItem(swatch(colour), name, colour);
    return count() == before + 1;
}

}  // namespace dialogs
