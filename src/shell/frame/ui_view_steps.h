#pragma once
// The steps of a --ui-steps file (ui_step_script.h) that act on the active
// 3D view at model points, as a user points at what the view shows there:
// the mouse moved onto a point's picture, a click there, and the checks a
// user makes by looking: is a box of the model drawn, is a point empty.
//
// A point is placed in the view by the view's own projection, so a step
// names the model point and not the pixel, whatever the camera. "Drawn"
// and "empty" compare a pixel with the background at the left end of the
// same row: the background may run as a gradient from top to bottom.

#include <QPointF>
#include <QPointer>

#include <array>
#include <optional>
#include <string>

class QOpenGLWidget;

namespace shell {

using ModelPoint = std::array<double, 3>;

// Moves the mouse onto the point's picture in the view (the pointer too,
// where no other window covers it) and, with click, presses and releases the
// left button there. False, with why, when the view is no
// model view or the point falls outside it.
bool point_at_model_point(QOpenGLWidget& view, const ModelPoint& at, bool click, std::string& why);

// A drag with the left button held across the view from one model point's
// picture to another's, one mouse event at a time: the press, the moves in
// equal parts, the release. The places are taken once, at the start: a drag
// that turns the camera goes on where the user's hand goes.
class ViewDrag {
public:
    // Presses the button at from's picture; false, with why, when either
    // point falls outside the view.
    bool start(QOpenGLWidget& view, const ModelPoint& from, const ModelPoint& to, int moves, std::string& why);
    // Sends the next move, or the release after the last one; true once the
    // release is sent (or the view is gone).
    bool send_next();
    // The press, the moves and the release.
    int events() const { return moves_ + 2; }

private:
    QPointer<QOpenGLWidget> view_;
    QPointF from_, to_;
    int moves_ = 0;
    int moved_ = 0;
};

// The share of probes over the box's face at its high z (a grid of 7 by 7
// from a tenth to nine tenths along x and y) that land on drawn pixels; with
// lit, on drawn pixels that are not black either (a face drawn without
// light is).
double drawn_share_of_box(QOpenGLWidget& view, const ModelPoint& low, const ModelPoint& high, bool lit = false);

// Whether the pixel at the point's picture shows something other than the
// background; none when the point falls outside the view. With reach, any
// pixel within that many pixels of it counts: a line one pixel wide (a
// dimension, a bend line) is found whatever the rounding of its place.
std::optional<bool> draws_point(QOpenGLWidget& view, const ModelPoint& at, int reach = 0);

}  // namespace shell
