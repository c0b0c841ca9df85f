/*
 * Builds small technical drawings as plain geometry and then paints them with QPainter. The
 * flange_ functions and sketch_origin_points fill a Drawing in model units with y up, the edge-on
 * ones from a section computed by bent_section and measured by add_dimension. paint then finds the
 * drawing's bounds, derives one scale and offset from them, and draws the layers back to front.
 * The three button pictures skip the Drawing and place their strokes as fractions of the image
 * size, sharing only arrow_head with the rest.
 */
#include "dialogs/flange_pictures/flange_picture_shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dialogs::flange_pictures {

namespace {

// Proportions of the drawn sheet, in the drawings' own units.
constexpr double sheet_thickness = 5.0;
// With the sheet thickness of 5 this puts the outer face of the bend at radius 10.
constexpr double inner_radius = 5.0;
constexpr double flat_start = 0.0;
// Chords per arc, for both faces of a bend and for round slot ends: a 60 degree bend gets steps of
// 5 degrees, a half circle steps of 15.
constexpr int arc_steps = 12;
// Clear space between the drawing and a dimension line.
constexpr double dimension_clearance = 8.0;

double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

// The sheet's section: a flat ending at bend_start, bent by angle about a
// centre above it, then a flange of the given length.
struct Section {
    QPolygonF outline;
    QPointF inner_sharp, outer_sharp;  // where the faces' straight lines meet
    QPointF inner_end, outer_end;      // the flange's far end on each face
    QPointF direction;                 // along the flange
};

QPointF on_arc(const QPointF& centre, double radius, double angle)
{
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

// Where the line through p along u meets the horizontal line at height y.
QPointF at_height(const QPointF& p, const QPointF& u, double y) { return p + u * ((y - p.y()) / u.y()); }

// The sine of angle must not be zero, because at_height divides by the flange direction's y. For
// bend_start 40, 60 degrees and length 40, the inner face leaves the bend at about (44.33, 2.5)
// and ends at (64.33, 37.14). Running it back to y = 0 gives the inner sharp at x = 42.89, and the
// outer face run back to y = -5 gives the outer sharp at x = 45.77.
Section bent_section(double bend_start, double angle, double flange_length)
{
    const double r = inner_radius, t = sheet_thickness;
    const QPointF centre(bend_start, r);
    const QPointF u(std::cos(angle), std::sin(angle));
    // Minus 90 degrees is the point straight below the centre, so both arcs begin exactly where
    // the flat ends and continue it without a kink.
    const double start = -std::numbers::pi / 2;
    Section s;
    s.direction = u;
    QPolygonF inner, outer;
    inner << QPointF(flat_start, 0.0);
    outer << QPointF(flat_start, -t);
    for (int i = 0; i <= arc_steps; ++i) {
        const double a = start + angle * i / arc_steps;
        inner << on_arc(centre, r, a);
        outer << on_arc(centre, r + t, a);
    }
    // The last arc points are where the straight flange begins; they must be read before the far
    // ends are appended.
    const QPointF inner_tangent = inner.back(), outer_tangent = outer.back();
    s.inner_end = inner_tangent + u * flange_length;
    s.outer_end = outer_tangent + u * flange_length;
    inner << s.inner_end;
    outer << s.outer_end;
    s.outline = inner;
    // The outer face is appended backwards, so the outline runs out along the inner face and
    // returns along the outer one without crossing itself.
    for (auto it = outer.rbegin(); it != outer.rend(); ++it)
        s.outline << *it;
    s.inner_sharp = at_height(inner_tangent, u, 0.0);
    s.outer_sharp = at_height(outer_tangent, u, -t);
    return s;
}

// A dimension measured along `along` between two points, its line on the
// side `side` points to, clear of every point given.
void add_dimension(Drawing& d, const QPointF& from, const QPointF& to, const QPointF& along, const QPointF& side,
                   const QPolygonF& clear_of)
{
    // Projections on side tell how far the shape extends that way. This and the rebuilding of a
    // and b below need along and side to be perpendicular unit vectors. For the horizontal measure
    // from the inner sharp to the inner end, the highest point is y = 37.14, so the line lies at
    // 45.14 and runs from x = 42.89 to 64.33.
    double reach = std::max(dot(from, side), dot(to, side));
    for (const QPointF& p : clear_of)
        reach = std::max(reach, dot(p, side));
    reach += dimension_clearance;
    const QPointF a = along * dot(from, along) + side * reach;
    const QPointF b = along * dot(to, along) + side * reach;
    // The extension lines run 2 units past the dimension line.
    d.extensions.emplace_back(from, a + side * 2.0);
    d.extensions.emplace_back(to, b + side * 2.0);
    d.dimensions.emplace_back(a, b);
}

QRectF bounds_of(const Drawing& d)
{
    QRectF box;
    const auto take = [&box](const QPointF& p) {
        // QRectF::united ignores a null rectangle, and one with zero width and height is null, so
        // each point is given a tiny size to be counted.
        box = box.isNull() ? QRectF(p, QSizeF(1e-9, 1e-9)) : box.united(QRectF(p, QSizeF(1e-9, 1e-9)));
    };
    for (const QPolygonF& polygon : d.sheets)
        for (const QPointF& p : polygon)
            take(p);
    for (const auto* lines : {&d.references, &d.extensions, &d.dimensions})
        for (const QLineF& line : *lines) {
            take(line.p1());
            take(line.p2());
        }
    for (const auto* points : {&d.origins, &d.targets})
        for (const QPointF& p : *points)
            take(p);
    return box;
}

// The point from only gives the direction; the head is size long and 0.8 times size wide, in the
// painter's present pen and brush. Coinciding points have no direction and draw nothing, which
// also avoids a division by zero.
void arrow_head(QPainter& painter, const QPointF& tip, const QPointF& from, double size)
{
    const QLineF back(tip, from);
    if (back.length() <= 0.0)
        return;
    const QPointF u = (from - tip) / back.length();
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip + u * size + n * (size * 0.4) << tip + u * size - n * (size * 0.4);
    painter.drawPolygon(head);
}

}  // namespace

Drawing flange_length(int method, bool from_outside, bool to_outside)
{
    // A flange steeper than flat and shallower than upright, so that each
    // method's measure is told apart from the others'.
    const Section s = bent_section(40.0, std::numbers::pi / 3, 40.0);
    Drawing d;
    d.sheets.push_back(s.outline);
    // The sharp chosen here matters even along the flange: the measure is about 42.89 from the
    // inner sharp and 45.77 from the outer one.
    const QPointF origin = from_outside ? s.outer_sharp : s.inner_sharp;
    // Along the flange both faces end at the same length.
    const QPointF target = method == 2 ? s.inner_end : (to_outside ? s.outer_end : s.inner_end);
    d.references.emplace_back(QPointF(flat_start, from_outside ? -sheet_thickness : 0.0), origin);
    d.references.emplace_back(origin, from_outside ? s.outer_end : s.inner_end);
    d.origins.push_back(origin);
    d.targets.push_back(target);
    // The side vector decides where the dimension goes: above the flange for method 0, to its
    // right for method 1, and otherwise off the inner face, the flange direction turned a quarter
    // turn to the left.
    if (method == 0)
        add_dimension(d, origin, target, QPointF(1, 0), QPointF(0, 1), s.outline);
    else if (method == 1)
        add_dimension(d, origin, target, QPointF(0, 1), QPointF(1, 0), s.outline);
    else
        add_dimension(d, origin, target, s.direction, QPointF(-s.direction.y(), s.direction.x()), s.outline);
    return d;
}

Drawing flange_align(int method)
{
    constexpr double edge = 50.0, set_back = 8.0, flange = 30.0;
    const double r = inner_radius, t = sheet_thickness;
    // In a quarter turn the inner face stands r beyond bend_start and the outer face r + t beyond
    // it. With the edge at 50, method 0 starts the bend at 40, method 1 at 45, method 2 at 32 so
    // that the outer face stands at 42, and method 3 at 50.
    double bend_start = edge - r - t;  // the flange's outer face on the edge
    if (method == 1)
        bend_start = edge - r;
    else if (method == 2)
        bend_start = edge - set_back - r - t;
    else if (method == 3)
        bend_start = edge;
    const Section s = bent_section(bend_start, std::numbers::pi / 2, flange);
    Drawing d;
    d.sheets.push_back(s.outline);
    d.references.emplace_back(QPointF(edge, -t - 6.0), QPointF(edge, r + flange + 6.0));
    // Only this method has a gap to measure, the 8 units from the outer face at 42 to the edge at
    // 50, taken at the height of the flange's end.
    if (method == 2) {
        const QPointF face(edge - set_back, r + flange), on_edge(edge, r + flange);
        add_dimension(d, face, on_edge, QPointF(1, 0), QPointF(0, 1), s.outline);
    }
    return d;
}

// The outline is a single polygon walked from the lower left corner along the bottom, up the right
// side and back along the top from right to left. The slots and the tab must therefore be appended
// in that order, or the outline would cross itself.
Drawing flange_relief(int method)
{
    constexpr double width = 100.0, depth = 50.0, tab_from = 30.0, tab_to = 70.0, tab = 20.0;
    constexpr double gap = 4.0, slot = 8.0;
    QPolygonF plate;
    plate << QPointF(0, 0) << QPointF(width, 0) << QPointF(width, depth);
    // near_x is the side reached first on the walk, so here it is the larger x: 74 to 70 for the
    // first slot and 30 to 26 for the second.
    const auto slot_at = [&](double near_x, double far_x) {
        // From the plate's edge down into the plate and back up beside the tab.
        const double bottom = depth - slot;
        if (method == 1) {
            plate << QPointF(near_x, depth) << QPointF(near_x, bottom) << QPointF(far_x, bottom)
                  << QPointF(far_x, depth);
        } else {
            const double centre_x = (near_x + far_x) / 2, radius = std::abs(far_x - near_x) / 2;
            plate << QPointF(near_x, depth) << QPointF(near_x, bottom);
            // The two ends of the half circle are added as corners outside the loop, so i runs
            // from 1 to 11. For the first slot the centre is x = 72 and the radius 2; at i = 6 the
            // arc reaches its lowest point, y = 40, 2 below the straight sides.
            for (int i = 1; i < arc_steps; ++i) {
                const double a = std::numbers::pi * i / arc_steps;
                const double x = centre_x + (near_x < far_x ? -1.0 : 1.0) * radius * std::cos(a);
                plate << QPointF(x, bottom - radius * std::sin(a));
            }
            plate << QPointF(far_x, bottom) << QPointF(far_x, depth);
        }
    };
    if (method == 0 || method == 1)
        slot_at(tab_to + gap, tab_to);
    plate << QPointF(tab_to, depth) << QPointF(tab_to, depth + tab) << QPointF(tab_from, depth + tab)
          << QPointF(tab_from, depth);
    if (method == 0 || method == 1)
        slot_at(tab_from, tab_from - gap);
    plate << QPointF(0, depth);
    Drawing d;
    d.sheets.push_back(plate);
    d.references.emplace_back(QPointF(tab_from, depth), QPointF(tab_to, depth));
    return d;
}

Drawing sketch_origin_points()
{
    constexpr double width = 60.0, height = 30.0;
    QPolygonF sketch;
    sketch << QPointF(0, 0) << QPointF(width, 0) << QPointF(width, height) << QPointF(0, height);
    Drawing d;
    d.sheets.push_back(sketch);
    d.references.emplace_back(QPointF(-8, 0), QPointF(width + 8, 0));
    for (const double x : {0.0, width / 2, width})
        d.origins.emplace_back(x, 0.0);
    return d;
}

void paint(const Drawing& d, QImage& image)
{
    // In pixels, and wide enough for the dots of radius 3 and the arrow heads, whose extent
    // bounds_of does not count.
    constexpr double margin = 6.0;
    const QRectF box = bounds_of(d);
    if (box.isNull() || image.isNull())
        return;
    // The smaller ratio wins, so the drawing fits both ways undistorted; the lower limits prevent
    // division by zero for a drawing that is a straight line.
    const double scale = std::min((image.width() - 2 * margin) / std::max(box.width(), 1e-9),
                                  (image.height() - 2 * margin) / std::max(box.height(), 1e-9));
    // y up: the drawing's top at the image's top, centred both ways.
    const double left = (image.width() - box.width() * scale) / 2 - box.left() * scale;
    // In a QRectF bottom() is the largest y, which is the top of a y-up drawing. The sketch
    // picture spans 76 by 30 units; in 120 by 80 pixels its scale is 108 / 76 = 1.42, top is 61.3,
    // and y = 30 lands at 18.7 while y = 0 lands at 61.3.
    const double top = (image.height() - box.height() * scale) / 2 + box.bottom() * scale;
    const QTransform to_image(scale, 0, 0, -scale, left, top);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.0));
    painter.setBrush(QColor(176, 190, 205));
    // Points are mapped before drawing instead of setting the transform on the painter, so pen
    // widths, arrow heads and dots keep their pixel sizes at any scale. The filled sheets come
    // first because they would cover the lines.
    for (const QPolygonF& sheet : d.sheets)
        painter.drawPolygon(to_image.map(sheet));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(90, 90, 90), 1.0, Qt::DashLine));
    for (const QLineF& line : d.references)
        painter.drawLine(to_image.map(line));
    painter.setPen(QPen(QColor(0, 70, 200), 1.0));
    for (const QLineF& line : d.extensions)
        painter.drawLine(to_image.map(line));
    painter.setBrush(QColor(0, 70, 200));
    for (const QLineF& line : d.dimensions) {
        const QLineF drawn = to_image.map(line);
        painter.drawLine(drawn);
        arrow_head(painter, drawn.p1(), drawn.p2(), 6.0);
        arrow_head(painter, drawn.p2(), drawn.p1(), 6.0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    for (const QPointF& p : d.origins)
        painter.drawEllipse(to_image.map(p), 3.0, 3.0);
    painter.setBrush(QColor(20, 150, 40));
    for (const QPointF& p : d.targets)
        painter.drawEllipse(to_image.map(p), 3.0, 3.0);
}

// Two opposed arrows, the upper to the right and the lower to the left. Each shaft stops inside
// its head: at width 20 the upper tip is at 18, the head's base at 12 and the shaft's end at 16,
// so the blunt end does not show beside the tip.
void paint_flip_position(QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = image.width(), h = image.height();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::black);
    painter.drawLine(QPointF(0.15 * w, 0.32 * h), QPointF(0.8 * w, 0.32 * h));
    arrow_head(painter, QPointF(0.9 * w, 0.32 * h), QPointF(0.15 * w, 0.32 * h), 0.3 * w);
    painter.drawLine(QPointF(0.2 * w, 0.68 * h), QPointF(0.85 * w, 0.68 * h));
    arrow_head(painter, QPointF(0.1 * w, 0.68 * h), QPointF(0.85 * w, 0.68 * h), 0.3 * w);
}

// A sheet line in the left half beside a vertical double arrow. The heads are 0.3 of the height
// long, so they end at 0.38 and 0.62 and leave a piece of shaft visible between them.
void paint_flip_bend(QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = image.width(), h = image.height();
    painter.setPen(QPen(QColor(40, 40, 40), 2.0));
    painter.drawLine(QPointF(0.05 * w, 0.5 * h), QPointF(0.5 * w, 0.5 * h));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::black);
    painter.drawLine(QPointF(0.7 * w, 0.2 * h), QPointF(0.7 * w, 0.8 * h));
    arrow_head(painter, QPointF(0.7 * w, 0.08 * h), QPointF(0.7 * w, 0.5 * h), 0.3 * h);
    arrow_head(painter, QPointF(0.7 * w, 0.92 * h), QPointF(0.7 * w, 0.5 * h), 0.3 * h);
}

void paint_undo(QImage& image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = image.width(), h = image.height();
    painter.setPen(QPen(Qt::black, 1.5));
    QPainterPath turn;
    turn.moveTo(0.3 * w, 0.35 * h);
    turn.cubicTo(QPointF(0.95 * w, 0.3 * h), QPointF(0.95 * w, 0.85 * h), QPointF(0.45 * w, 0.85 * h));
    // Drawn while the brush is still unset, because drawPath would otherwise fill the area
    // enclosed by the open curve.
    painter.drawPath(turn);
    painter.setBrush(Qt::black);
    // The head's base lies at 0.38 of the width, so it covers the curve's start at 0.3.
    arrow_head(painter, QPointF(0.08 * w, 0.35 * h), QPointF(0.5 * w, 0.35 * h), 0.3 * w);
}

}  // namespace dialogs::flange_pictures
