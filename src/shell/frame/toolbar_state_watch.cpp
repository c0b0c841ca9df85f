/*
 * Filters the application's events and folds bursts of them into one later refresh. A press and
 * release handled before the event loop reaches the zero timer find pending_ set and add no second
 * call.
 */
#include "shell/frame/toolbar_state_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace shell {

bool may_change_command_states(int event_type)
{
    switch (event_type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

ToolbarStateWatch::ToolbarStateWatch(QObject* parent, std::function<void()> refresh)
    : QObject(parent), refresh_(std::move(refresh))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ToolbarStateWatch::~ToolbarStateWatch()
{
    // The application object may already be gone when the watch is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void ToolbarStateWatch::refresh_soon()
{
    if (pending_)
        return;
    pending_ = true;
    // After the event that asked: its handler changes what the states read.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback, so a request made during refresh_ queues another run
        // instead of being lost.
        pending_ = false;
        if (refresh_)
            refresh_();
    });
}

bool ToolbarStateWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (may_change_command_states(event->type()))
        refresh_soon();
    return QObject::eventFilter(watched, event);
}

}  // namespace shell
