/*
 * Plays mouse input into a 3D view at the places where model points are projected, and reads the
 * view's picture back to tell whether something is drawn at such points. Input and checks share
 * one projection from model point to widget coordinates; the checks then scale the result to image
 * pixels. Each check grabs one picture and tests its probes against that, so they all judge the
 * same frame. A drag is spread over several calls: start presses the button, and send_next is then
 * called until it returns true.
 */
#include "shell/frame/ui_view_steps.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"

namespace shell {
namespace {

// Where the point's picture falls in the widget, in its own coordinates;
// none outside it or for a view that is no model view.
std::optional<QPointF> place_of(QOpenGLWidget& view, const ModelPoint& at)
{
    auto* model_view = dynamic_cast<vm_gl_widget*>(&view);
    if (model_view == nullptr)
        return std::nullopt;
    const vm_view_point place = model_view->view().project_to_view({at[0], at[1], at[2]});
    const QPointF point(place.x, place.y);
    if (!QRectF(view.rect()).contains(point))
        return std::nullopt;
    return point;
}

void send_mouse(QWidget& target, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // sendEvent delivers before it returns, so the view's handlers have run by then and may even
    // have destroyed the target.
    QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// A few levels of grey apart count as the same colour: the drawing is smoothed.
bool same_colour(QRgb a, QRgb b)
{
    constexpr int tolerance = 6;
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct Picture {
    QImage image;
    double scale = 1.0;  // device pixels per widget unit
};

Picture picture_of(QOpenGLWidget& view)
{
    Picture picture;
    picture.image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // On a high-density screen the picture has more pixels than the widget has units; a 400 unit
    // wide view with an 800 pixel picture gives 2.0. The max keeps a view of zero width from
    // dividing by zero.
    picture.scale = picture.image.width() / double(std::max(1, view.width()));
    return picture;
}

// The pixel where the point's picture falls; none outside the picture.
std::optional<QPoint> pixel_of(QOpenGLWidget& view, const Picture& picture, const ModelPoint& at)
{
    const std::optional<QPointF> place = place_of(view, at);
    if (!place)
        return std::nullopt;
    const QPoint pixel(int(place->x() * picture.scale), int(place->y() * picture.scale));
    // QRectF counts its far edge as inside, so a point at x = 400 of a 400 unit wide view gets
    // this far, yet at scale 2 it lands on column 800 of columns 0 to 799.
    if (!picture.image.rect().contains(pixel))
        return std::nullopt;
    return pixel;
}

// Looks at a square of pixels around the point, 7 by 7 for a reach of 3, and is true at the first
// that differs from the background. None means the point has no pixel, which is not the same as
// false.
std::optional<bool> drawn_at(QOpenGLWidget& view, const Picture& picture, const ModelPoint& at, int reach = 0)
{
    const std::optional<QPoint> pixel = pixel_of(view, picture, at);
    if (!pixel)
        return std::nullopt;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint near = *pixel + QPoint(dx, dy);
            if (!picture.image.rect().contains(near))
                continue;
            // The background is sampled in the same row, so one that shades from top to bottom
            // still matches; this relies on column 2 being free of drawing.
            const QRgb background = picture.image.pixel(2, near.y());
            if (!same_colour(picture.image.pixel(near), background))
                return true;
        }
    return false;
}

bool black_at(QOpenGLWidget& view, const Picture& picture, const ModelPoint& at)
{
    const std::optional<QPoint> pixel = pixel_of(view, picture, at);
    return pixel && same_colour(picture.image.pixel(*pixel), qRgb(0, 0, 0));
}

}  // namespace

bool point_at_model_point(QOpenGLWidget& view, const ModelPoint& at, bool click, std::string& why)
{
    const std::optional<QPointF> place = place_of(view, at);
    if (!place) {
        why = "the point falls outside the 3D view";
        return false;
    }
    // The handler of one event may delete the view, so the guard is asked before each following
    // event.
    QPointer<QOpenGLWidget> target(&view);
    // The pointer goes there too, unless another window (a tool's settings
    // beside the view) covers the point: it would rest on that window, whose
    // answers to it are no part of what the view was shown.
    const QPoint global = view.mapToGlobal(place->toPoint());
    if (QApplication::topLevelAt(global) == view.window())
        QCursor::setPos(global);
    send_mouse(view, QEvent::MouseMove, *place, Qt::NoButton, Qt::NoButton);
    if (!click)
        return true;
    if (!target.isNull())
        send_mouse(view, QEvent::MouseButtonPress, *place, Qt::LeftButton, Qt::LeftButton);
    if (!target.isNull())
        send_mouse(view, QEvent::MouseButtonRelease, *place, Qt::LeftButton, Qt::NoButton);
    return true;
}

// Both ends are projected before anything is sent, so a failed start sends no event and leaves the
// fields as they were. The path is kept in widget coordinates and stays put even if the drag turns
// the view.
bool ViewDrag::start(QOpenGLWidget& view, const ModelPoint& from, const ModelPoint& to, int moves, std::string& why)
{
    const std::optional<QPointF> start = place_of(view, from);
    const std::optional<QPointF> end = place_of(view, to);
    if (!start || !end) {
        why = "a point of the drag falls outside the 3D view";
        return false;
    }
    view_ = &view;
    from_ = *start;
    to_ = *end;
    // At least one move, since send_next divides by this count.
    moves_ = std::max(moves, 1);
    moved_ = 0;
    send_mouse(view, QEvent::MouseMove, from_, Qt::NoButton, Qt::NoButton);
    if (!view_.isNull())
        send_mouse(view, QEvent::MouseButtonPress, from_, Qt::LeftButton, Qt::LeftButton);
    return true;
}

// With 10 moves, calls 1 to 10 each send a move and return false, and call 11 releases the button
// and returns true. From x = 100 to 200 the third call moves to 130. A view destroyed midway also
// ends the drag.
bool ViewDrag::send_next()
{
    if (view_.isNull())
        return true;
    if (moved_ == moves_) {
        send_mouse(*view_, QEvent::MouseButtonRelease, to_, Qt::LeftButton, Qt::NoButton);
        return true;
    }
    ++moved_;
    const QPointF at = from_ + (to_ - from_) * (double(moved_) / moves_);
    send_mouse(*view_, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    return false;
}

double drawn_share_of_box(QOpenGLWidget& view, const ModelPoint& low, const ModelPoint& high, bool lit)
{
    const Picture picture = picture_of(view);
    if (picture.image.isNull())
        return 0.0;
    constexpr int steps = 7;
    int drawn = 0;
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            // Probes run from 0.1 to 0.9 of each side, keeping off the edges; i = 3 gives 0.5, the
            // middle.
            const double u = 0.1 + 0.8 * i / (steps - 1);
            const double v = 0.1 + 0.8 * j / (steps - 1);
            const ModelPoint probe = {low[0] + u * (high[0] - low[0]), low[1] + v * (high[1] - low[1]), high[2]};
            // A probe outside the view counts as not drawn and lowers the share: 45 of the 49
            // shown gives about 0.92.
            const bool shown =
                drawn_at(view, picture, probe).value_or(false) && (!lit || !black_at(view, picture, probe));
            drawn += shown ? 1 : 0;
        }
    return double(drawn) / (steps * steps);
}

// None when no picture could be grabbed or the point is outside it; false means only background
// was found within reach.
std::optional<bool> draws_point(QOpenGLWidget& view, const ModelPoint& at, int reach)
{
    const Picture picture = picture_of(view);
    return picture.image.isNull() ? std::nullopt : drawn_at(view, picture, at, reach);
}

}  // namespace shell
