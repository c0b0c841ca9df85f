#include "shell/frame/ui_idle_watch.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWidget>

#include <ctime>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/frame_signature.h"
#include "platform/vm/view/view.h"

namespace shell {
namespace {

bool is_paint(QEvent::Type type) { return type == QEvent::Paint || type == QEvent::UpdateRequest; }

bool is_text_field(const QWidget& widget)
{
    return qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QTextEdit*>(&widget) != nullptr;
}

// The text fields whose caret may blink: in each shown window, the field
// that window gives the keys to (whether or not the window is the active
// one: a tool's settings window holds its field's focus beside the main
// window).
std::vector<const QWidget*> fields_with_caret()
{
    std::vector<const QWidget*> fields;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (const QWidget* focus = top->isVisible() ? top->focusWidget() : nullptr; focus && is_text_field(*focus))
            fields.push_back(focus);
    return fields;
}

// Whether the event of the receiver is the blinking of a caret: the field's
// own timer (of its line control or of the field itself) and the paints it
// causes in the field and in the widgets beneath it.
bool is_caret_blink(const QObject& receiver, bool paint)
{
    for (const QWidget* field : fields_with_caret()) {
        if (paint) {
            if (receiver.isWidgetType() &&
                (&receiver == field || static_cast<const QWidget&>(receiver).isAncestorOf(field)))
                return true;
            continue;
        }
        for (const QObject* object = &receiver; object != nullptr; object = object->parent())
            if (object == field)
                return true;
    }
    return false;
}

// Qt's pixmap cache ages what the style drew on a timer of its own, which
// stops once nothing is left to age: housekeeping of the toolkit that ends
// by itself, not the program working.
bool is_toolkit_housekeeping(const QObject& receiver)
{
    return std::string_view(receiver.metaObject()->className()) == "QPMCache";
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

namespace {

// The title a user reads on the model window: its frame's in the window area.
std::string title_of(const vm_gl_widget& view)
{
    for (const QWidget* up = view.parentWidget(); up != nullptr; up = up->parentWidget())
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(up))
            return frame->windowTitle().toStdString();
    return view.window()->windowTitle().toStdString();
}

// The quoted titles of the shown model windows for which the test holds.
template <class Test>
std::string titles_of_windows_where(Test test)
{
    std::string titles;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<vm_gl_widget*>(widget); view != nullptr && view->isVisible() && test(*view))
            titles += (titles.empty() ? "\"" : ", \"") + title_of(*view) + "\"";
    return titles;
}

}  // namespace

std::string windows_showing_old_pictures()
{
    return titles_of_windows_where([](vm_gl_widget& view) {
        return view.shown_signature() &&
               *view.shown_signature() != vm_frame_signature(view.view(), view.width(), view.height());
    });
}

std::string windows_asked_from_a_frame()
{
    return titles_of_windows_where([](vm_gl_widget& view) { return view.view().asks_while_drawing() > 0; });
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
    if (watched == this || is_toolkit_housekeeping(*watched))
        return false;
    const bool timer = event->type() == QEvent::Timer;
    const bool paint = is_paint(event->type());
    if (!timer && !paint)
        return false;
    if (is_caret_blink(*watched, paint)) {
        ++activity_.caret_blinks;
        return false;
    }
    ++(timer ? activity_.timers : activity_.paints);
    note_receiver(*watched);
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
