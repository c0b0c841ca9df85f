/*
 * Shows a colour in a small frame and replaces it through a chooser. The swatch keeps no colour of
 * its own: it calls colour_ at each paint and before choosing, and hands the result to on_chosen,
 * whose owner must store it for the new colour to appear.
 */
#include "dialogs/options/colour_swatch.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace dialogs {

QColor to_qcolor(options::PackedColor packed)
{
    // Red is in the lowest byte: 0xff8040 gives red 0x40, green 0x80 and blue 0xff. Higher bits
    // are ignored, and from_qcolor drops alpha.
    return QColor(int(packed & 0xff), int((packed >> 8) & 0xff), int((packed >> 16) & 0xff));
}

options::PackedColor from_qcolor(const QColor& colour)
{
    return options::PackedColor(colour.red()) | (options::PackedColor(colour.green()) << 8) |
           (options::PackedColor(colour.blue()) << 16);
}

std::optional<options::PackedColor> choose_colour(options::PackedColor initial)
{
    return NeighbourSlot<ColourChooser>::get().choose(initial);
}

std::optional<options::PackedColor> ColourChooser::choose(options::PackedColor initial)
{
    const QColor chosen = QColorDialog::getColor(to_qcolor(initial));
    if (!chosen.isValid())
        return std::nullopt;
    return from_qcolor(chosen);
}

ColourSwatch::ColourSwatch(std::function<options::PackedColor()> colour, QWidget* parent)
    : QFrame(parent), colour_(std::move(colour))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
}

QRect ColourSwatch::FillRect() const
{
    const QRect area = rect();
    // The corners are inclusive, so the 20 by 20 widget is filled from 2 to 16, 15 pixels each
    // way.
    return QRect(QPoint(area.left() + 2, area.top() + 2), QPoint(area.right() - 3, area.bottom() - 3));
}

void ColourSwatch::Choose()
{
    if (before_choose && !before_choose())
        return;
    if (const auto chosen = choose_colour(colour_())) {
        if (on_chosen)
            on_chosen(*chosen);
        // Comes after on_chosen, so that the repaint reads the stored colour.
        update();
    }
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(FillRect(), isEnabled() ? to_qcolor(colour_()) : palette().color(QPalette::Window));
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A press released outside the swatch does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        Choose();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace dialogs
