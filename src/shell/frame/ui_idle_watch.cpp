#include "shell/frame/ui_idle_watch.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWidget>

#include <ctime>
#include <sstream>

#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"

namespace shell {
namespace {

bool is_paint(QEvent::Type type) { return type == QEvent::Paint || type == QEvent::UpdateRequest; }

// Whether the object is, or belongs to, the text field holding the focus:
// its caret blinks on a timer of the desktop's own.
bool is_focused_text_field(const QObject& receiver)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    const bool text_field =
        qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QAbstractSpinBox*>(focus) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(focus) != nullptr || qobject_cast<const QTextEdit*>(focus) != nullptr;
    if (!text_field)
        return false;
    for (const QObject* object = &receiver; object != nullptr; object = object->parent())
        if (object == focus)
            return true;
    return false;
}

void describe_count(std::ostringstream& out, int count, const char* one, const char* many)
{
    out << count << ' ' << (count == 1 ? one : many);
}

}  // namespace

long frames_drawn_by_views()
{
    long frames = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<vm_gl_widget*>(widget))
            frames += view->view().frames_drawn();
    return frames;
}

bool move_pointer_off_window(const QWidget& window, std::string& why)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        why = "the window is on no screen";
        return false;
    }
    const QRect whole = screen->geometry();
    const QRect covered = window.frameGeometry();
    for (const QPoint corner : {whole.bottomRight(), whole.bottomLeft(), whole.topRight(), whole.topLeft()})
        if (!covered.contains(corner)) {
            QCursor::setPos(corner);
            return true;
        }
    why = "the window covers the whole screen";
    return false;
}

double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::string IdleActivity::describe() const
{
    std::ostringstream out;
    describe_count(out, static_cast<int>(frames), "frame", "frames");
    out << ", ";
    describe_count(out, timers, "timer", "timers");
    out << ", ";
    describe_count(out, paints, "paint", "paints");
    if (caret_blinks > 0)
        out << ", " << caret_blinks << " of the caret";
    if (!by_receiver.empty()) {
        out << " (";
        bool first = true;
        for (const auto& [name, count] : by_receiver) {
            out << (first ? "" : ", ") << name << ' ' << count;
            first = false;
        }
        out << ')';
    }
    out << ", " << processor_seconds << " s of processor time";
    return out.str();
}

IdleWatch::IdleWatch(std::chrono::milliseconds length, std::function<void(const IdleActivity&)> done)
    : done_(std::move(done)), frames_at_start_(frames_drawn_by_views()), processor_at_start_(processor_seconds())
{
    QApplication::instance()->installEventFilter(this);
    timer_id_ = startTimer(length);
}

IdleWatch::~IdleWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool IdleWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this)
        return false;
    if (event->type() == QEvent::Timer) {
        if (is_focused_text_field(*watched)) {
            ++activity_.caret_blinks;
        } else {
            ++activity_.timers;
            note_receiver(*watched);
        }
    } else if (is_paint(event->type())) {
        ++activity_.paints;
        note_receiver(*watched);
    }
    return false;
}

void IdleWatch::note_receiver(const QObject& receiver) { ++activity_.by_receiver[receiver.metaObject()->className()]; }

void IdleWatch::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_id_)
        return;
    killTimer(timer_id_);
    QApplication::instance()->removeEventFilter(this);
    activity_.frames = frames_drawn_by_views() - frames_at_start_;
    activity_.processor_seconds = processor_seconds() - processor_at_start_;
    if (done_)
        done_(activity_);
}

}  // namespace shell
