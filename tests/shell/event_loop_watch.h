#pragma once
// What the tests of long translator runs watch: the event loop ticking while
// the run works, and the progress window, whose Cancel they may press.

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace shell_test {

inline QProgressDialog* progress_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Ticks every 10 ms while it lives, noting the longest pause between ticks
// and whether the progress window was up; may press its Cancel button.
class EventLoopWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventLoopWatch(bool press_cancel)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, press_cancel] {
            const Clock::time_point now = Clock::now();
            if (ticks_ > 0)
                longest_gap_ = std::max(longest_gap_, now - last_);
            last_ = now;
            ++ticks_;
            if (QProgressDialog* dialog = progress_window()) {
                saw_progress_ = true;
                if (press_cancel)
                    dialog->findChild<QPushButton*>()->click();
            }
        });
        timer_.start();
    }
    long longest_gap_ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap_).count(); }
    int ticks() const { return ticks_; }
    bool saw_progress() const { return saw_progress_; }

private:
    QTimer timer_;
    int ticks_ = 0;
    Clock::time_point last_;
    Clock::duration longest_gap_{};
    bool saw_progress_ = false;
};

}  // namespace shell_test
