#include "platform/vm/gl/gl_widget.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include "platform/vm/com/vm_exception.h"
#include "platform/vm/gl/gl_renderer.h"
#include "platform/vm/gl/qt_input.h"
#include "platform/vm/gl/surface_format.h"
#include "platform/vm/input/cursors.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/frame_signature.h"

namespace {
bool keeping_signatures = false;
}  // namespace

void vm_gl_widget::keep_frame_signatures(bool on) { keeping_signatures = on; }

vm_gl_widget::vm_gl_widget(QWidget* parent) : QOpenGLWidget(parent), view_(vm_make<vm_view>())
{
    setFormat(vm_surface_format());
    setMouseTracking(true);
    view_->set_invalidate_hook([this] { update(); });
    view_->set_redraw_hook([this] { keep_step(); });
    // The next step of an animation once the one before is on the screen.
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (!steps_.empty())
            update();
    });
}

vm_gl_widget::~vm_gl_widget()
{
    view_->set_invalidate_hook({});
    view_->set_redraw_hook({});
    if (renderer_ && context()) {
        makeCurrent();
        renderer_->release_gl();
        doneCurrent();
    }
}

void vm_gl_widget::initializeGL()
{
    if (!context() || !context()->isValid()) {
        failure_ = "OpenGL context cannot be created for this window";
    } else {
        renderer_ = std::make_unique<vm_gl_renderer>(view_->camera(), width(), height());
        if (!renderer_->initialize(&failure_))
            renderer_.reset();
    }
    if (!failure_.empty())
        vm_debug_output(failure_);
}

void vm_gl_widget::resizeGL(int width, int height) { view_->set_Size(width, height); }

void vm_gl_widget::keep_step()
{
    // An animation drawn step by step in one go would show only its end: Qt
    // puts a frame on the screen when the event loop runs. A step equal to
    // the one before ("redraw once more") adds no frame.
    constexpr std::size_t most_steps = 1000;
    const vm_camera_state now = view_->camera().state();
    if ((steps_.empty() || steps_.back() != now) && steps_.size() < most_steps)
        steps_.push_back(now);
    update();
}

void vm_gl_widget::hideEvent(QHideEvent* event)
{
    // A window shown again shows the camera as it is, not an old animation.
    steps_.clear();
    QOpenGLWidget::hideEvent(event);
}

void vm_gl_widget::showEvent(QShowEvent* event)
{
    // What the window held when it went may be a step the hide dropped:
    // shown again, it draws the view as it stands, once.
    QOpenGLWidget::showEvent(event);
    update();
}

void vm_gl_widget::paintGL()
{
    if (!renderer_) {
        steps_.clear();  // nothing of the model is drawn: no animation to show
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(failure_));
        return;
    }
    // Qt draws into a framebuffer of device pixels. The view's size follows
    // the window in resizeGL: a paint changes nothing that asks for another.
    const qreal ratio = devicePixelRatioF();
    const int w = static_cast<int>(width() * ratio), h = static_cast<int>(height() * ratio);
    vm_camera& camera = view_->camera();
    renderer_->set_target(camera, w, h);
    auto draw = [&] {
        view_->Render(*renderer_);
        if (keeping_signatures)
            shown_signature_ = vm_frame_signature(*view_, width(), height());
    };
    if (steps_.empty()) {
        draw();
        return;
    }
    // An animation's next step, with the camera put back to where the move
    // ended; frameSwapped asks for the step after.
    const vm_camera_state end = camera.exchange_state_quietly(steps_.front());
    steps_.pop_front();
    draw();
    camera.exchange_state_quietly(end);
}

void vm_gl_widget::dispatch(int kind, QMouseEvent* event)
{
    const Qt::MouseButtons held = event->buttons();
    const QPoint p = event->position().toPoint();
    auto position =
        vm_make_input_event(view_.get(), p.x(), p.y(), vm_button_of(event->button()),
                            vm_modifier_bits(event->modifiers()), held & Qt::LeftButton, held & Qt::RightButton);
    if (kind == vm_mouse_move)
        position->set_Button(held & Qt::LeftButton    ? vm_button_left
                             : held & Qt::RightButton ? vm_button_right
                                                      : vm_button_none);
    view_->DispatchMouseEvent(kind, position.get());
    update_cursor();
}

void vm_gl_widget::update_cursor() { setCursor(vm_qt_cursor(vm_cursor_shape_of(view_->get_CurrentCursor()))); }

void vm_gl_widget::mousePressEvent(QMouseEvent* event) { dispatch(vm_mouse_press, event); }
void vm_gl_widget::mouseReleaseEvent(QMouseEvent* event) { dispatch(vm_mouse_release, event); }
void vm_gl_widget::mouseDoubleClickEvent(QMouseEvent* event) { dispatch(vm_mouse_double, event); }
void vm_gl_widget::mouseMoveEvent(QMouseEvent* event) { dispatch(vm_mouse_move, event); }

void vm_gl_widget::wheelEvent(QWheelEvent* event)
{
    // One notch (120) zooms by 1.1875 one way and 0.8125 the other.
    const double factor = 1.0 + event->angleDelta().y() * 0.0015625;
    if (factor > 0)
        view_->camera().Zoom(factor);  // the camera asks the view for a paint
}
