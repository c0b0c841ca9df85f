#pragma once

#include <QOpenGLWidget>
#include <memory>
#include <string>

#include "platform/vm/view/view.h"

class vm_gl_renderer;

// A window showing one view: paints it with OpenGL, turns Qt's mouse events
// into input events for the view's handlers, zooms on the wheel and shows the
// cursor of the newest handler. Include only where widgets are made.
class vm_gl_widget : public QOpenGLWidget {
public:
    explicit vm_gl_widget(QWidget* parent = nullptr);
    ~vm_gl_widget() override;

    vm_view& view() { return *view_; }
    // Empty while OpenGL works; the reason otherwise (also painted in the window).
    const std::string& failure() const { return failure_; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void dispatch(int kind, QMouseEvent* event);
    void update_cursor();

    InterfacePtr<vm_view> view_;
    std::unique_ptr<vm_gl_renderer> renderer_;
    std::string failure_;
};
