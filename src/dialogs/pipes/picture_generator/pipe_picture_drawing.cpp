/*
 * Draws the pipe dialogs' pictures from fixed pixel coordinates, with y growing downward, and from
 * the field positions of the picture layout. The public functions make a Sketch of the picture's
 * size, draw through it and take the image from finish(), after which that Sketch can draw no
 * more. draw_shape holds the outlines by kind and serves both the main picture, which lays
 * dimension marks over them, and the chooser picture, which thickens and shrinks them. The current
 * pen is shared state: line, ellipse, arc and text use whatever was set last, while axis_line and
 * mark set their own and leave the outline pen behind.
 */
#include "pipe_picture_drawing.h"

#include "dialogs/pipes/pipe_picture_layout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>

namespace pipe_pictures {
namespace {

using pipe_dialogs::PicturePoint;
using pipe_dialogs::PipeKindId;

const QColor paper(255, 255, 255);
const QColor outline(20, 20, 20);
// Besides the dimension lines this colours the arrowheads, which are filled and so take no colour
// from the pen.
const QColor dimension(30, 70, 160);
const QColor axis(120, 120, 120);
const QColor field_slot(235, 240, 250);

// One picture being drawn: outlines in black, dimensions in blue.
class Sketch {
public:
    // weight thickens every line, for pictures that are shown smaller.
    Sketch(int width, int height, double weight = 1.0) : image_(width, height, QImage::Format_RGB32), weight_(weight)
    {
        // A new QImage of this format has undefined pixels, so the fill must come before any
        // drawing.
        image_.fill(paper);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        // Drawing may start without choosing a pen: the shapes count on this outline pen being set
        // from the beginning.
        pen(outline, 2.0);
    }
    QImage finish()
    {
        // The painter must let go of the image before it is handed out, so this is the last call
        // on a Sketch.
        painter_.end();
        return image_;
    }

    void pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
    {
        // The weight is applied here, so callers pass the width for a normal picture: 2.0 becomes
        // 6.0 at weight 3. Arrowhead and font sizes do not pass through here and keep their size.
        painter_.setPen(QPen(colour, width * weight_, style, Qt::RoundCap, Qt::RoundJoin));
        // Clearing the brush keeps closed shapes hollow. It also undoes the fill that mark sets
        // for its field slot.
        painter_.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) { painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    // An ellipse about (cx, cy), turned by degrees (clockwise on screen).
    void ellipse(double cx, double cy, double rx, double ry, double degrees = 0.0)
    {
        // Moving the origin to the centre first makes the rotation turn the ellipse about itself
        // and not about the picture's corner. The restore keeps the turn from affecting later
        // drawing.
        painter_.save();
        painter_.translate(cx, cy);
        painter_.rotate(degrees);
        painter_.drawEllipse(QPointF(0, 0), rx, ry);
        painter_.restore();
    }
    // The end of an ellipse's major axis: side -1 left, +1 right.
    static QPointF ellipse_end(double cx, double cy, double rx, double degrees, int side)
    {
        // With y pointing down, this cosine and sine turn clockwise like QPainter's rotate, so the
        // point lies on the ellipse drawn with the same degrees. For centre (140, 110), rx 50 and
        // -8 degrees, the left end is about (90.5, 117.0), lower than the centre.
        const double a = degrees * std::numbers::pi / 180.0;
        return {cx + side * rx * std::cos(a), cy + side * rx * std::sin(a)};
    }
    void line(QPointF a, QPointF b) { painter_.drawLine(a, b); }
    void path(const QPainterPath& p) { painter_.drawPath(p); }
    void rounded_plan(double cx, double cy, double w, double h, double r)
    {
        // Callers give the centre and the full width and height: (250, 360) with 300 by 90 covers
        // x 100 to 400 and y 315 to 405.
        painter_.drawRoundedRect(QRectF(cx - w / 2, cy - h / 2, w, h), r, r);
    }
    void axis_line(double x1, double y1, double x2, double y2)
    {
        // This replaces the caller's pen, and the outline pen is set afterwards, not the earlier
        // one. Set a special pen again after calling this.
        pen(axis, 1.0, Qt::DashDotLine);
        line(x1, y1, x2, y2);
        pen(outline, 2.0);
    }
    void arc(double cx, double cy, double r, double start_degrees, double span_degrees)
    {
        // Qt takes arc angles in sixteenths of a degree, counted anticlockwise from three o'clock,
        // which is the opposite sense to ellipse's degrees. Start 180 with span 180 is therefore
        // the lower half of the circle.
        painter_.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), int(start_degrees * 16), int(span_degrees * 16));
    }
    void text(double x, double y, const QString& words, int size = 11)
    {
        QFont font("Sans", size);
        painter_.setFont(font);
        // The words are centred on (x, y) in a box of 120 by 20, in the current pen's colour.
        painter_.drawText(QRectF(x - 60, y - 10, 120, 20), Qt::AlignCenter, words);
    }

    // A dimension line with arrows, its field's slot and its tag; a leader
    // joins a field that does not sit on its line.
    void mark(const pipe_dialogs::DimensionMark& m)
    {
        const double w = pipe_dialogs::picture_field_width;
        const double h = pipe_dialogs::picture_field_height;
        // A negative from.x means the mark has no dimension line; its slot and tag are still
        // drawn.
        if (m.from.x >= 0) {
            pen(dimension, 1.2);
            const QPointF a(m.from.x, m.from.y);
            const QPointF b(m.to.x, m.to.y);
            line(a, b);
            // The first argument is the tip, so the two calls give heads pointing outward at both
            // ends.
            arrow(a, b);
            arrow(b, a);
            const QPointF middle = (a + b) / 2.0;
            const QRectF slot(m.field.x - w / 2, m.field.y - h / 2, w, h);
            // The slot is widened by 4 pixels on each side for this test, so a field sitting on
            // its line, or just beside it, gets no leader. Otherwise a dotted line runs from the
            // line's middle to the closest point of the slot.
            if (!slot.adjusted(-4, -4, 4, 4).contains(middle)) {
                pen(dimension, 0.8, Qt::DotLine);
                line(middle, nearest_on(slot, middle));
            }
        }
        // The slot is filled after the lines so that it covers the part of a dimension line
        // running beneath it.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(field_slot);
        painter_.drawRect(QRectF(m.field.x - w / 2, m.field.y - h / 2, w, h));
        pen(dimension, 1.0);
        QFont font("Sans", 9);
        font.setBold(true);
        painter_.setFont(font);
        // The tag stands left of its field, or right where the edge is near.
        const QString tag = QString::fromUtf8(m.tag.data(), qsizetype(m.tag.size()));
        // The tag needs 30 pixels beside the slot: a box of 27 and a gap of 3. It goes right as
        // soon as the left box would begin at a negative x.
        const bool left = m.field.x - w / 2 - 30 >= 0;
        const QRectF tag_box = left ? QRectF(m.field.x - w / 2 - 30, m.field.y - h / 2, 27, h)
                                    : QRectF(m.field.x + w / 2 + 3, m.field.y - h / 2, 27, h);
        painter_.drawText(tag_box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, tag);
        pen(outline, 2.0);
    }

private:
    void arrow(QPointF tip, QPointF from)
    {
        const QPointF d = tip - from;
        const double length = std::hypot(d.x(), d.y());
        // Equal points give no direction, and dividing by their distance would fail, so no head is
        // drawn.
        if (length < 1e-9)
            return;
        // u points toward the tip and n across it. The head reaches 9 pixels back from the tip and
        // 3.5 to either side.
        const QPointF u = d / length;
        const QPointF n(-u.y(), u.x());
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip - u * 9 + n * 3.5);
        head.lineTo(tip - u * 9 - n * 3.5);
        head.closeSubpath();
        painter_.fillPath(head, dimension);
    }
    static QPointF nearest_on(const QRectF& r, QPointF p)
    {
        // Clamping both coordinates gives the closest point of the rectangle; a point already
        // inside comes back unchanged.
        return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
    }

    // image_ has to stay declared before painter_: members are destroyed in reverse order, so the
    // painter goes first, while the image it paints on still exists.
    QImage image_;
    double weight_;
    QPainter painter_;
};

// A round end seen from the side and a little above: an ellipse whose left
// and right ends the side lines start from.
struct RoundEnd {
    // The initialisers in draw_shape rely on this order. Leaving out the last number gives a level
    // ellipse.
    double cx, cy, rx, ry, degrees = 0.0;
    QPointF left() const { return Sketch::ellipse_end(cx, cy, rx, degrees, -1); }
    QPointF right() const { return Sketch::ellipse_end(cx, cy, rx, degrees, 1); }
    void draw(Sketch& s) const { s.ellipse(cx, cy, rx, ry, degrees); }
};

// The sides join the ends of the major axes, not true tangents, so tilting an end moves where its
// side lines meet it.
void frustum(Sketch& s, const RoundEnd& bottom, const RoundEnd& top)
{
    bottom.draw(s);
    top.draw(s);
    s.line(bottom.left(), top.left());
    s.line(bottom.right(), top.right());
}

// A branch leaving point j along the axis to its end centre e, with its
// end drawn across the axis.
void branch(Sketch& s, QPointF j, QPointF e, double radius)
{
    const QPointF d = e - j;
    const double length = std::hypot(d.x(), d.y());
    // n stands across the axis and is as long as the radius. The division needs j and e to be
    // different points.
    const QPointF n(-d.y() / length * radius, d.x() / length * radius);
    const double degrees = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
    // The sides begin a quarter of the way along the axis and at 0.6 of the radius, then widen to
    // the full radius at the end. This leaves the joint itself open.
    s.line(j + n * 0.6 + d * 0.25, e + n);
    s.line(j - n * 0.6 + d * 0.25, e - n);
    // After the turn the short radius lies along the axis and the long one across it, so the
    // ellipse passes through e + n and e - n, where the side lines stop.
    s.ellipse(e.x(), e.y(), radius * 0.3, radius, degrees);
    s.axis_line(j.x(), j.y(), e.x(), e.y());
}

// Shapes use the coordinates of the main picture, so a changed number here can leave a dimension
// mark pointing beside its edge. A kind without a case draws nothing.
void draw_shape(Sketch& s, PipeKindId kind)
{
    switch (kind) {
    case PipeKindId::No01: {
        const RoundEnd bottom{260, 380, 100, 20};
        const RoundEnd left{140, 110, 50, 13, -8};
        const RoundEnd right{380, 110, 50, 13, 8};
        bottom.draw(s);
        left.draw(s);
        right.draw(s);
        s.line(bottom.left(), left.left());
        s.line(bottom.right(), right.right());
        // The inner sides of both legs meet at one point, the crotch at (260, 255), where the axis
        // line also starts.
        s.line(left.right(), {260, 255});
        s.line(right.left(), {260, 255});
        s.axis_line(260, 255, 260, 400);
        break;
    }
    case PipeKindId::No02:
        // The ends are centred 40 pixels apart, at x 250 and 290. The full axis belongs to the
        // bottom, and a short one marks the top's own centre.
        frustum(s, {250, 370, 140, 28}, {290, 110, 70, 15});
        s.axis_line(250, 90, 250, 390);
        s.axis_line(290, 90, 290, 130);
        break;
    case PipeKindId::No03:
        frustum(s, {200, 380, 110, 24}, {200, 90, 75, 18});
        s.axis_line(200, 70, 200, 400);
        branch(s, {200, 300}, {420, 150}, 45);
        break;
    case PipeKindId::No04:
        frustum(s, {180, 380, 80, 18}, {180, 80, 80, 18});
        s.axis_line(180, 60, 180, 400);
        branch(s, {180, 280}, {420, 150}, 42);
        break;
    case PipeKindId::No05:
        // The ends tilt in opposite directions, so the left side is longer: about 391 to 79 in y,
        // against 349 to 121 on the right.
        frustum(s, {260, 370, 80, 22, -15}, {260, 100, 80, 22, 15});
        s.axis_line(260, 80, 260, 395);
        break;
    case PipeKindId::No06: {
        const RoundEnd bottom{150, 380, 50, 12};
        const RoundEnd top{370, 80, 50, 12};
        bottom.draw(s);
        top.draw(s);
        s.line(100, 380, 100, 300);
        s.line(200, 380, 200, 300);
        // Both walls bend at the same heights as the centre line, 300 and 160, and stay 50 pixels
        // left and right of it.
        s.line(100, 300, 320, 160);
        s.line(200, 300, 420, 160);
        s.line(320, 160, 320, 80);
        s.line(420, 160, 420, 80);
        s.axis_line(150, 395, 150, 300);
        s.axis_line(150, 300, 370, 160);
        s.axis_line(370, 160, 370, 65);
        break;
    }
    case PipeKindId::No07: {
        // The centre line bends about (110, 340) with radius 240; the wall
        // is drawn as five straight segments between 190 and 290.
        const double cx = 110, cy = 340;
        // The loop below divides by segments - 1, so this must be at least 2. With 5 the joints
        // fall at 11.25, 33.75, 56.25 and 78.75 degrees, and the last point at 90.
        const int segments = 5;
        for (double r : {190.0, 290.0}) {
            QPointF previous(cx + r, cy);
            for (int i = 1; i <= segments; ++i) {
                // End segments are half as long as the middle ones.
                const double t = (i == segments) ? 1.0 : (i - 0.5) / (segments - 1);
                const double a = t * std::numbers::pi / 2;
                const QPointF next(cx + r * std::cos(a), cy - r * std::sin(a));
                s.line(previous, next);
                previous = next;
            }
        }
        // The seams use the same angles as the wall joints above, so they connect the corners of
        // the inner and outer wall. Keep both formulas alike.
        for (int i = 1; i < segments; ++i) {
            const double a = (i - 0.5) / (segments - 1) * std::numbers::pi / 2;
            s.line(cx + 190 * std::cos(a), cy - 190 * std::sin(a), cx + 290 * std::cos(a), cy - 290 * std::sin(a));
        }
        // Straight ends continue the bend: radii 190 and 290 about (110, 340) reach x 300 and 400
        // below, and y 150 and 50 at the left.
        s.line(300, 340, 300, 390);
        s.line(400, 340, 400, 390);
        s.ellipse(350, 390, 50, 10);
        s.line(110, 150, 60, 150);
        s.line(110, 50, 60, 50);
        s.ellipse(60, 100, 10, 50);
        s.axis_line(cx, cy, cx + 240, cy);
        s.axis_line(cx, cy, cx, cy - 240);
        s.arc(cx, cy, 40, 0, 90);
        break;
    }
    case PipeKindId::No08:
    case PipeKindId::No10: {
        s.rounded_plan(250, 360, 300, 90, 14);
        // The two kinds differ in the top alone: centred and level, or shifted by 20 and tilted by
        // -12 degrees.
        const RoundEnd top = kind == PipeKindId::No08 ? RoundEnd{250, 110, 80, 20} : RoundEnd{270, 110, 80, 22, -12};
        top.draw(s);
        // Two lines fan out from each end of the top to y 330 and 390, close to where the bottom's
        // 14 pixel corners begin (329 and 391).
        s.line(top.left(), {100, 330});
        s.line(top.left(), {100, 390});
        s.line(top.right(), {400, 330});
        s.line(top.right(), {400, 390});
        s.line(top.cx, top.cy + top.ry, 250, 405);
        s.axis_line(250, 90, 250, 405);
        break;
    }
    case PipeKindId::No09:
    case PipeKindId::RecRec: {
        s.rounded_plan(250, 360, 300, 90, 14);
        const double top_width = kind == PipeKindId::No09 ? 160 : 180;
        // Both tops end at x 340 on the right (260 + 80 and 250 + 90); on the left they start at
        // 180 and 160.
        const double top_x = kind == PipeKindId::No09 ? 260 : 250;
        s.rounded_plan(top_x, 110, top_width, 44, 8);
        for (const auto& [bx, by, tx, ty] : {std::array<double, 4>{100, 330, top_x - top_width / 2, 92},
                                             {100, 390, top_x - top_width / 2, 128},
                                             {400, 330, top_x + top_width / 2, 92},
                                             {400, 390, top_x + top_width / 2, 128}})
            s.line(bx, by, tx, ty);
        s.axis_line(250, 90, 250, 405);
        break;
    }
    case PipeKindId::No11: {
        const RoundEnd bottom{260, 400, 60, 14};
        const RoundEnd left{110, 90, 40, 11, -20};
        const RoundEnd right{410, 90, 40, 11, 20};
        bottom.draw(s);
        left.draw(s);
        right.draw(s);
        // The common stem is 120 wide and ends at y 300, where the outer sides of the legs take
        // over. The inner sides meet higher, at y 250.
        s.line(200, 400, 200, 300);
        s.line(320, 400, 320, 300);
        s.line({200, 300}, left.left());
        s.line({320, 300}, right.right());
        s.line(left.right(), {260, 250});
        s.line(right.left(), {260, 250});
        s.axis_line(260, 420, 260, 250);
        s.axis_line(260, 300, 110, 90);
        s.axis_line(260, 300, 410, 90);
        break;
    }
    case PipeKindId::No12: {
        s.line(40, 300, 480, 300);
        s.line(40, 400, 480, 400);
        s.ellipse(40, 350, 14, 50);
        s.ellipse(480, 350, 14, 50);
        const RoundEnd top{260, 90, 50, 12};
        top.draw(s);
        s.line(top.left(), {180, 300});
        s.line(top.right(), {340, 300});
        // The arc is the lower half of a circle, starting and ending where the branch's sides
        // touch the pipe at x 180 and 340 and dipping to y 380.
        s.arc(260, 300, 80, 180, 180);
        s.axis_line(20, 350, 500, 350);
        s.axis_line(260, 70, 260, 350);
        break;
    }
    case PipeKindId::CirCir:
        frustum(s, {250, 370, 140, 30}, {270, 110, 75, 20, -12});
        s.axis_line(250, 90, 250, 395);
        break;
    case PipeKindId::ConeCylinder:
        frustum(s, {200, 380, 130, 28}, {200, 150, 30, 8});
        s.axis_line(200, 130, 200, 400);
        branch(s, {200, 250}, {380, 100}, 50);
        // This marks the angle between the branch and the vertical axis. The branch rises at about
        // 39.8 degrees, so the arc runs from 40 to 90.
        s.arc(200, 250, 50, 40, 50);
        break;
    case PipeKindId::Spiral: {
        // A flight wound about a vertical axis: the outer and inner edges
        // drawn as sine-like curves that narrow toward the top.
        s.axis_line(260, 60, 260, 410);
        // The first pass draws the outer edge, the second the inner one; comparing with 0.5 turns
        // the number into a choice.
        for (double inner : {0.0, 1.0}) {
            QPainterPath path;
            for (int i = 0; i <= 400; ++i) {
                const double t = i / 400.0;
                const double y = 400 - t * 316;
                const double outer_r = 120 - 20 * t;
                const double inner_r = 50 - 5 * t;
                const double r = inner > 0.5 ? inner_r : outer_r;
                // The edge makes 3.2 turns while y climbs from 400 to 84, with 125 steps to a turn
                // to look smooth. At the top the outer radius is 100, which puts the end at x of
                // about 355.
                const double x = 260 + r * std::sin(t * 2 * std::numbers::pi * 3.2);
                if (i == 0)
                    path.moveTo(x, y);
                else
                    path.lineTo(x, y);
            }
            s.pen(outline, inner > 0.5 ? 1.4 : 2.0);
            s.path(path);
        }
        break;
    }
    }
}

}  // namespace

QImage draw_main_picture(PipeKindId kind)
{
    // The shape goes first, so that the marks and their filled slots lie over the outlines.
    Sketch s(pipe_dialogs::main_picture_width, pipe_dialogs::main_picture_height);
    draw_shape(s, kind);
    for (const pipe_dialogs::DimensionMark& m : pipe_dialogs::main_picture_marks(kind))
        s.mark(m);
    return s.finish();
}

QImage draw_chooser_picture(std::optional<PipeKindId> kind)
{
    // The triple weight makes up for the reduction to 160 pixels, in which normal lines would
    // become too thin.
    Sketch s(pipe_dialogs::main_picture_width, pipe_dialogs::main_picture_height, 3.0);
    if (kind) {
        draw_shape(s, *kind);
    } else {
        // A pipe swept along a polyline through reference points.
        const QPointF points[] = {{60, 380}, {200, 300}, {300, 330}, {440, 110}};
        // Each wall is the polyline moved straight up or down by 30, which matches the end
        // ellipses' vertical radius of 30, so walls and ends meet.
        for (double side : {-30.0, 30.0}) {
            QPainterPath path;
            for (std::size_t i = 0; i < std::size(points); ++i) {
                const QPointF p = points[i] + QPointF(0, side);
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            s.path(path);
        }
        for (const QPointF& p : points) {
            // At triple weight this pen is 18 wide, so a circle of radius 3 becomes a solid dot of
            // radius 12.
            s.pen(QColor(190, 30, 30), 6.0);
            s.ellipse(p.x(), p.y(), 3, 3);
        }
        s.pen(outline, 2.0);
        s.ellipse(60, 380, 10, 30);
        s.ellipse(440, 110, 10, 30);
    }
    // The shape only, made square and thick enough to read at button size.
    const QImage drawn = s.finish();
    QImage square(pipe_dialogs::main_picture_width, pipe_dialogs::main_picture_width, QImage::Format_RGB32);
    square.fill(paper);
    QPainter painter(&square);
    // The picture is centred vertically on a square as wide as itself, so the later scaling to 160
    // by 160 keeps its proportions. This assumes the picture is not higher than wide.
    painter.drawImage(0, (pipe_dialogs::main_picture_width - pipe_dialogs::main_picture_height) / 2, drawn);
    painter.end();
    // A palette keeps the bitmap files small.
    return square.scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Indexed8);
}

QImage draw_wall_section()
{
    using pipe_dialogs::measure_button_point;
    Sketch s(pipe_dialogs::wall_section_width, pipe_dialogs::wall_section_height);
    // A piece of the wall ring: outer radius 60, inner 48, its thickness
    // dimensioned at the top.
    const double cx = 90, cy = 150;
    // Both arcs run from 20 to 160 degrees, evenly about the top, using the outline pen a new
    // Sketch starts with.
    s.arc(cx, cy, 60, 20, 140);
    s.arc(cx, cy, 48, 20, 140);
    s.pen(dimension, 1.2);
    s.line(cx, cy - 60, cx, cy - 48);
    s.line(cx + 30, 20, cx + 30 - 18, 20);
    s.text(cx + 6, 20, "t", 10);
    // Inside (top line), mid-line and outside (bottom line) diameters, each
    // ending at its button.
    const char* names[] = {"outside", "mid-line", "inside"};
    // The index is the measuring choice that measure_button_point takes, so names and radii must
    // keep the same order. 54 is halfway between 60 and 48.
    const double radii[] = {60, 54, 48};
    for (int choice = 2; choice >= 0; --choice) {
        const PicturePoint button = measure_button_point(choice);
        s.pen(dimension, 1.2);
        // The line starts at the chosen radius left of the centre and stops 12 pixels before the
        // button's point. The next line adds a short tick at its start.
        s.line(cx - radii[choice], button.y, button.x - 12, button.y);
        s.line(cx - radii[choice], button.y - 4, cx - radii[choice], button.y + 4);
        s.text(button.x - 56, button.y - 9, names[choice], 8);
    }
    return s.finish();
}

QImage draw_apply_count()
{
    const double w = pipe_dialogs::apply_count_picture_width;
    const double h = pipe_dialogs::apply_count_picture_height;
    Sketch s(static_cast<int>(w), static_cast<int>(h));
    // Down from the top right, then left into the arrow's head: the key
    // that takes the number over.
    s.pen(dimension, 2.0);
    s.line(w - 4, 3, w - 4, h - 6);
    s.line(w - 4, h - 6, 6, h - 6);
    // Both barbs leave the tip at (5, h - 6), going 5 pixels back and 5 up or down.
    s.line(5, h - 6, 10, h - 11);
    s.line(5, h - 6, 10, h - 1);
    return s.finish();
}

QImage draw_split_picture(int bitmap_id)
{
    using pipe_dialogs::SplitMark;
    Sketch s(pipe_dialogs::split_picture_width, pipe_dialogs::split_picture_height);
    // An id other than the ring's gives the rounded rectangle; both shapes are 112 by 96 about
    // (100, 80).
    const bool ring = bitmap_id == pipe_dialogs::split_ring_bitmap;
    if (ring) {
        s.ellipse(100, 80, 56, 48);
    } else {
        s.rounded_plan(100, 80, 112, 96, 16);
    }
    s.axis_line(20, 80, 180, 80);
    s.axis_line(100, 8, 100, 152);
    const SplitMark ring_marks[] = {SplitMark::right, SplitMark::top, SplitMark::left, SplitMark::bottom};
    const SplitMark rectangle_marks[] = {SplitMark::right,    SplitMark::top,          SplitMark::left,
                                         SplitMark::bottom,   SplitMark::bottom_right, SplitMark::top_right,
                                         SplitMark::top_left, SplitMark::bottom_left};
    // A red dot marks the split position, and a dotted line leads to its button. Both points come
    // from the layout, so moving a button there moves the line too.
    const auto draw_mark = [&s](SplitMark mark) {
        const PicturePoint at = pipe_dialogs::split_mark_point(mark);
        const PicturePoint button = pipe_dialogs::split_button_point(mark);
        s.pen(QColor(190, 30, 30), 3.0);
        s.ellipse(at.x, at.y, 3, 3);
        s.pen(QColor(190, 30, 30), 1.0, Qt::DotLine);
        s.line(at.x, at.y, button.x, button.y);
        s.pen(outline, 2.0);
    };
    if (ring) {
        for (SplitMark mark : ring_marks)
            draw_mark(mark);
    } else {
        for (SplitMark mark : rectangle_marks)
            draw_mark(mark);
    }
    return s.finish();
}

QImage draw_link_form(int link_form)
{
    Sketch s(pipe_dialogs::link_form_preview_width, pipe_dialogs::link_form_preview_height);
    // The main pipe in section, the branch coming down onto it: ending on
    // its wall, reaching its centre line, or passing through it.
    s.ellipse(60, 62, 34, 24);
    s.axis_line(10, 62, 110, 62);
    // The ellipse covers y 38 to 86. At the branch's sides, 12 pixels from the centre, its upper
    // wall lies near 39.5, so 40 ends on the wall, 62 on the centre line and 86 level with the
    // bottom. Values other than 0 and 1 draw the last form.
    const double foot = link_form == 0 ? 40 : link_form == 1 ? 62 : 86;
    s.pen(QColor(30, 70, 160), 2.0);
    s.line(48, 4, 48, foot);
    s.line(72, 4, 72, foot);
    if (link_form != 0)
        s.line(48, foot, 72, foot);
    s.pen(outline, 2.0);
    return s.finish();
}

}  // namespace pipe_pictures
