#pragma once
// How a Qt test waits for something the event loop or another program brings
// about. The tests never claim how long anything takes: they wait for the
// event itself. The one limit here only keeps a broken build from hanging the
// suite, and lies far beyond what the slowest loaded machine needs.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace test_support {

inline constexpr std::chrono::seconds hang_limit{120};

// Runs the event loop until done() holds; answers done(), which is false only
// once the hang limit has passed.
template <class Done>
bool run_events_until(Done done)
{
    const QDeadlineTimer limit(hang_limit);
    while (!done()) {
        if (limit.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Another program's file or the window system's answer comes without
        // an event of ours: give them the processor between looks.
        QThread::msleep(2);
    }
    return true;
}

// Handles every event already posted and the ones they post in turn: the
// resizes, layouts and paints that follow showing or changing a window.
inline void settle_events()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace test_support
