#include "shell/frame/ui_idle_watch.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <ctime>
#include <sstream>
#include <string_view>

#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/frame_signature.h"
#include "platform/vm/view/view.h"

namespace shell {
namespace {

// A paint of the program's: a widget's paint or its request for one. A
// window's own paint and update request answer the window system (an
// expose) and flush what the widgets drew: the program draws nothing there
// that a widget's paint would not show.
bool is_paint(const QObject& receiver, QEvent::Type type)
{
    return receiver.isWidgetType() && (type == QEvent::Paint || type == QEvent::UpdateRequest);
}

// Housekeeping of the toolkit that ends by itself, not the program working:
// Qt's pixmap cache ages what the style drew on a timer of its own, which
// stops once nothing is left to age; the application's own timers are Qt's
// tool tip wake-up and fall-asleep, started by a move of the mouse.
bool is_toolkit_housekeeping(const QObject& receiver, const QEvent& event)
{
    if (std::string_view(receiver.metaObject()->className()) == "QPMCache")
        return true;
    return event.type() == QEvent::Timer && &receiver == QCoreApplication::instance();
}

void describe_count(std::ostringstream& out, int count, const char* one, const char* many)
{
    out << count << ' ' << (count == 1 ? one : many);
}

}  // namespace

std::map<const QObject*, long> frames_of_each_view()
{
    std::map<const QObject*, long> frames;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<vm_gl_widget*>(widget))
            frames[view] = view->view().frames_drawn();
    return frames;
}

long frames_drawn_by_views()
{
    long frames = 0;
    for (const auto& [view, drawn] : frames_of_each_view())
        frames += drawn;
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
            // Now, not whenever the window system's queue is next sent: the
            // windows hear the pointer leave before anything is watched.
            QGuiApplication::sync();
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
    if (watched == this || is_toolkit_housekeeping(*watched, *event))
        return false;
    const bool timer = event->type() == QEvent::Timer;
    const bool paint = is_paint(*watched, event->type());
    if (!timer && !paint)
        return false;
    ++(timer ? activity_.timers : activity_.paints);
    note_receiver(*watched);
    return false;
}

void IdleWatch::note_receiver(const QObject& receiver)
{
    // A window by its title too: which of the top-level windows it is.
    std::string name = receiver.metaObject()->className();
    if (const auto* window = qobject_cast<const QWindow*>(&receiver))
        name += " \"" + window->title().toStdString() + "\"";
    ++activity_.by_receiver[name];
}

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
