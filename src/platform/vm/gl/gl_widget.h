#pragma once

#include <QOpenGLWidget>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/vm/view/view.h"

class vm_gl_renderer;

// A window showing one view: paints it with OpenGL, turns Qt's mouse events
// into input events for the view's handlers, zooms on the wheel and shows the
// cursor of the newest handler. Include only where widgets are made.
//
// It paints when the view asks (Invalidate: once, however often asked before
// the paint) and never asks from a paint. An animated camera move (the view's
// Redraw after each step) runs to its end at once, as its callers expect;
// the window then shows the steps one frame each, the next when the frame
// before is on the screen, and stops at the last.
class vm_gl_widget : public QOpenGLWidget {
public:
    explicit vm_gl_widget(QWidget* parent = nullptr);
    ~vm_gl_widget() override;

    vm_view& view() { return *view_; }
    // Empty while OpenGL works; the reason otherwise (also painted in the window).
    const std::string& failure() const { return failure_; }
    // Camera steps of an animation still to be shown.
    std::size_t steps_to_show() const { return steps_.size(); }

    // For tests of the running program: every window keeps the signature of
    // the frame it last drew (vm_frame_signature, at the cost of drawing each
    // frame twice), so that a test finds a window whose picture is older
    // than what it shows. Off unless a test turns it on.
    static void keep_frame_signatures(bool on);
    // The signature of the last frame drawn; none before the first, or while
    // signatures are not kept.
    std::optional<std::uint64_t> shown_signature() const { return shown_signature_; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void dispatch(int kind, QMouseEvent* event);
    void update_cursor();
    // The camera as it stands now becomes a frame of its own (Redraw).
    void keep_step();

    InterfacePtr<vm_view> view_;
    std::unique_ptr<vm_gl_renderer> renderer_;
    std::string failure_;
    std::deque<vm_camera_state> steps_;
    std::optional<std::uint64_t> shown_signature_;
};
