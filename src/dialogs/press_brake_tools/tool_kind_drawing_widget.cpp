/*
 * Paints a tool's outline and its dimensions, scaled to whatever size the widget has. Both setters
 * replace the stored drawing and request a repaint; paintEvent then works from that drawing alone.
 * It first collects the bounds of the outline and the dimension lines in drawing units, derives
 * one scale and a y-up mapping from them, and draws through that mapping. Arrow heads, labels and
 * angle arcs are sized in widget units, so they do not grow with the tool.
 */
#include "dialogs/press_brake_tools/tool_kind_drawing_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace dialogs {

namespace {

using DrawnStyle = press_brake_tools::ToolDrawingDimension::Style;

const QColor drawing_outline_colour(40, 40, 40);
const QColor drawing_fill_colour(205, 215, 228);
const QColor drawing_dimension_colour(20, 70, 170);

QPointF drawing_qpoint(const press_brake_tools::OutlinePoint& p) { return {p.x, p.y}; }

// Every point a dimension draws through, so the fitted view holds them all.
std::vector<QPointF> dimension_reach(const press_brake_tools::ToolDrawingDimension& d)
{
    switch (d.style) {
    case DrawnStyle::horizontal:
        return {{d.a.x, d.at}, {d.b.x, d.at}};
    case DrawnStyle::vertical:
        return {{d.at, d.a.y}, {d.at, d.b.y}};
    case DrawnStyle::aligned: {
        const QPointF along(d.b.x - d.a.x, d.b.y - d.a.y);
        const double length = std::hypot(along.x(), along.y());
        // Shifts the line by d.at to the left of the direction from a to b. With a (0,0), b (10,0)
        // and at 5, the line runs from (0,5) to (10,5); a negative value puts it on the other
        // side. Coinciding points have no direction and get no shift, which avoids a division by
        // zero.
        const QPointF left = length > 0 ? QPointF(-along.y(), along.x()) / length * d.at : QPointF();
        return {drawing_qpoint(d.a) + left, drawing_qpoint(d.b) + left};
    }
    default:
        return {drawing_qpoint(d.a), drawing_qpoint(d.b)};
    }
}

// Draws a filled triangle pointing from "from" to tip, using the painter's current brush. With tip
// (10,0), from (0,0) and size 7, the two rear corners lie at x 3 and y plus or minus 2.33. Points
// closer than 1e-9 give no direction, so nothing is drawn.
void draw_arrow_head(QPainter& painter, QPointF tip, QPointF from, double size)
{
    const QPointF direction = tip - from;
    const double length = std::hypot(direction.x(), direction.y());
    if (length < 1e-9)
        return;
    const QPointF unit = direction / length;
    const QPointF side(-unit.y(), unit.x());
    painter.drawPolygon(QPolygonF({tip, tip - unit * size + side * size / 3, tip - unit * size - side * size / 3}));
}

// Each head takes the other end as its origin, so both point outwards.
void draw_dimension_line(QPainter& painter, QPointF a, QPointF b, double arrow)
{
    painter.drawLine(a, b);
    draw_arrow_head(painter, a, b, arrow);
    draw_arrow_head(painter, b, a, arrow);
}

}  // namespace

ToolKindDrawingWidget::ToolKindDrawingWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("drawing");
    setMinimumSize(220, 280);
}

void ToolKindDrawingWidget::set_values(const press_brake_tools::ToolValues& values, bool inches)
{
    drawing_ = press_brake_tools::tool_kind_drawing(values, inches);
    update();
}

void ToolKindDrawingWidget::set_drawing(press_brake_tools::ToolDrawing drawing)
{
    drawing_ = std::move(drawing);
    update();
}

void ToolKindDrawingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const std::vector<press_brake_tools::OutlinePoint> polygon = press_brake_tools::outline_polygon(drawing_.outline);
    // Without an outline the widget stays a white area, and dimensions are not drawn either.
    if (polygon.empty())
        return;
    // Fit outline and dimensions into the widget, y up, with room for labels.
    QPolygonF outline;
    for (const auto& p : polygon)
        outline << drawing_qpoint(p);
    // (QRectF::united ignores empty rectangles, so single points are taken
    // into the bounds by hand.)
    QRectF bounds = outline.boundingRect();
    // QRectF calls its smallest y the top. In the drawing y grows upwards, so that value is the
    // low edge here.
    double left = bounds.left(), right = bounds.right(), low = bounds.top(), high = bounds.bottom();
    for (const auto& d : drawing_.dimensions)
        for (const QPointF& p : dimension_reach(d)) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    bounds = QRectF(QPointF(left, low), QPointF(right, high));
    const double margin = 18.0;
    // The tighter direction sets the scale for both, which keeps the proportions. In a 260 by 340
    // widget, bounds of 100 by 50 allow 224 / 100 = 2.24 and 304 / 50 = 6.08, so 2.24 is used. The
    // 1e-9 floor keeps flat bounds from dividing by zero.
    const double scale = std::min((width() - 2 * margin) / std::max(bounds.width(), 1e-9),
                                  (height() - 2 * margin) / std::max(bounds.height(), 1e-9));
    // Flips y and centres the drawing in the space left over. In the example above, 304 - 112 =
    // 192 remain in height, so 96 go above and 96 below: the lowest point lands at y 226 and the
    // highest at 114.
    const auto to_widget = [&](QPointF p) {
        return QPointF(margin + (p.x() - bounds.left()) * scale + (width() - 2 * margin - bounds.width() * scale) / 2,
                       height() - margin - (p.y() - bounds.top()) * scale -
                           (height() - 2 * margin - bounds.height() * scale) / 2);
    };
    QPolygonF shown;
    for (const QPointF& p : outline)
        shown << to_widget(p);
    painter.setPen(QPen(drawing_outline_colour, 1.5));
    painter.setBrush(drawing_fill_colour);
    painter.drawPolygon(shown);

    painter.setPen(QPen(drawing_dimension_colour, 1.0));
    painter.setBrush(drawing_dimension_colour);
    const double arrow = 7.0;
    const QFontMetricsF metrics(painter.font());
    // Must be called after the line is drawn, since the white box blanks the piece of line behind
    // the text.
    const auto label = [&](QPointF at, std::string_view symbol) {
        const QString text = QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size()));
        QRectF box = metrics.boundingRect(text);
        box.moveCenter(at);
        box.adjust(-2, -1, 2, 1);
        painter.fillRect(box, Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    for (const auto& d : drawing_.dimensions) {
        const QPointF a = to_widget(drawing_qpoint(d.a)), b = to_widget(drawing_qpoint(d.b));
        switch (d.style) {
        case DrawnStyle::horizontal:
        case DrawnStyle::vertical:
        case DrawnStyle::aligned: {
            const std::vector<QPointF> reach = dimension_reach(d);
            const QPointF la = to_widget(reach[0]), lb = to_widget(reach[1]);
            // These two lines lead from the measured points to the ends of the shifted dimension
            // line.
            painter.drawLine(a, la);
            painter.drawLine(b, lb);
            draw_dimension_line(painter, la, lb, arrow);
            label((la + lb) / 2, d.symbol);
            break;
        }
        case DrawnStyle::radius: {
            painter.drawLine(a, b);
            draw_arrow_head(painter, b, a, arrow);
            label((a + b) / 2, d.symbol);
            break;
        }
        case DrawnStyle::angle: {
            const QPointF c = to_widget(drawing_qpoint(d.c));
            // Widget y grows downwards, so it is negated to get angles counted counterclockwise,
            // as drawArc expects them.
            const double first = std::atan2(-(b - a).y(), (b - a).x()) * 180.0 / std::numbers::pi;
            const double second = std::atan2(-(c - a).y(), (c - a).x()) * 180.0 / std::numbers::pi;
            double sweep = second - first;
            // Brings the sweep into -180 to 180, so the arc takes the short way round. From 170 to
            // -170 degrees the difference is -340, which becomes 20.
            while (sweep > 180.0)
                sweep -= 360.0;
            while (sweep < -180.0)
                sweep += 360.0;
            const double radius = 26.0;
            painter.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, so 90 degrees are passed as 1440.
            painter.drawArc(QRectF(a.x() - radius, a.y() - radius, 2 * radius, 2 * radius),
                            static_cast<int>(first * 16), static_cast<int>(sweep * 16));
            // The brush is put back because arrow heads of later dimensions are filled with it.
            painter.setBrush(drawing_dimension_colour);
            // The label sits on the bisector, 9 units outside the arc. With first 170 and sweep 20
            // the middle is 180 degrees, which places it 35 units to the left of the corner.
            const double middle = (first + sweep / 2) * std::numbers::pi / 180.0;
            label(a + QPointF(std::cos(middle), -std::sin(middle)) * (radius + 9), d.symbol);
            break;
        }
        }
    }
}

}  // namespace dialogs
