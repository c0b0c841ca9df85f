/*
 * Turns bursts of matching application events into a single deferred call. The event filter puts
 * each event to calls_for_, and a match goes to run_soon, which queues one zero-delay timer and
 * ignores further requests until it fires.
 */
#include "shell/frame/after_input_watch.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace shell {

bool is_user_input(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool is_in_panel_or_dialog(const QObject& receiver)
{
    // An application-wide filter also sees objects that are not widgets; this check makes the cast
    // below valid.
    if (!receiver.isWidgetType())
        return false;
    const auto& widget = static_cast<const QWidget&>(receiver);
    if (qobject_cast<const QDialog*>(widget.window()) != nullptr)
        return true;
    for (const QWidget* up = &widget; up != nullptr; up = up->parentWidget())
        if (qobject_cast<const QDockWidget*>(up) != nullptr)
            return true;
    return false;
}

AfterInputWatch::AfterInputWatch(QObject* parent, CallsFor calls_for, std::function<void()> run)
    : QObject(parent), calls_for_(std::move(calls_for)), run_(std::move(run))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

AfterInputWatch::~AfterInputWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void AfterInputWatch::run_soon()
{
    if (pending_)
        return;
    pending_ = true;
    // With this as the timer's context, the call is dropped if the watch is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call so that run_ can itself request another run.
        pending_ = false;
        if (run_)
            run_();
    });
}

bool AfterInputWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (calls_for_ && calls_for_(*watched, *event))
        run_soon();
    // The base returns false, so the receiver still gets the event.
    return QObject::eventFilter(watched, event);
}

}  // namespace shell
