#pragma once
// What the tests of long translator runs watch: the event loop handling a
// timer of theirs while the run works, and the progress window. Once the
// window has been up for a few ticks the watch acts once: it presses Cancel,
// or lets the stand-in translator finish. The run can then only end through
// events handled while it worked, so the tests need no clock.

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "progress_window.h"

namespace shell_test {

inline QProgressDialog* progress_window() { return test_support::shown_progress_window(); }

// What the watch does once the progress window has been up for a while.
inline std::function<void()> press_cancel()
{
    return [] { progress_window()->findChild<QPushButton*>()->click(); };
}
inline std::function<void()> release(const std::filesystem::path& release_file)
{
    return [release_file] { std::ofstream(release_file) << "go\n"; };
}

class EventLoopWatch {
public:
    // The ticks the progress window stays up before the watch acts.
    static constexpr int ticks_before_acting = 3;

    explicit EventLoopWatch(std::function<void()> act_on_progress) : act_(std::move(act_on_progress))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (progress_window() == nullptr)
                return;
            ++ticks_with_progress_;
            if (ticks_with_progress_ == ticks_before_acting && act_)
                act_();
        });
        timer_.start();
    }
    // The progress window was up through a few ticks of the event loop, and
    // the watch acted.
    bool acted() const { return ticks_with_progress_ >= ticks_before_acting; }

private:
    std::function<void()> act_;
    QTimer timer_;
    int ticks_with_progress_ = 0;
};

}  // namespace shell_test
