#pragma once
// What the program does by itself while the user rests, as the --ui-steps
// file (ui_step_script.h) checks it: the frames every model window has drawn
// (each view counts its own, vm_view::frames_drawn), and, while a watch
// lives, every timer that fires and every paint in the program, by the
// class of the object that gets it, with the processor time spent.
//
// A program that rests draws no frame, paints nothing and runs no timer.
// The toolkit's own housekeeping that stops by itself is not counted: its
// pixmap cache's aging, its tool tip timers after a move of the mouse. The
// steps turn the text caret's blinking off (ui_step_script.cpp): it is the
// desktop's, not the program's doing.

#include <QObject>

class QWidget;

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace shell {

// The frames drawn so far by the model windows of the program (the 3D and
// flat-pattern views of every document), summed.
long frames_drawn_by_views();

// The model windows whose picture is older than what they show now (each
// window's last frame against a frame drawn now, vm_gl_widget's frame
// signatures): a change that did not ask its window to draw. Their titles,
// quoted and joined; empty when every window is up to date.
std::string windows_showing_old_pictures();

// The model windows whose view was asked for a paint from inside a frame
// (vm_view::asks_while_drawing): a paint must never ask for the next. Their
// titles, quoted and joined; empty when none was.
std::string windows_asked_from_a_frame();

// The frames each model window has drawn so far, by window.
std::map<const QObject*, long> frames_of_each_view();

// The processor time the process has used so far, in seconds.
double processor_seconds();

// Moves the pointer to a corner of the screen outside the window, as a user
// who leaves the mouse aside; false, with why, when the window covers every
// corner.
bool move_pointer_off_window(const QWidget& window, std::string& why);

struct IdleActivity {
    long frames = 0;  // drawn by the model windows
    int timers = 0;   // timer events, the watch's own left out
    int paints = 0;   // paint events and paint requests of any widget
    double processor_seconds = 0.0;
    // Timers and paints by the class of the object that got them.
    std::map<std::string, int> by_receiver;

    bool rests() const { return frames == 0 && timers == 0 && paints == 0; }
    // "3 frames, 2 timers, 1 paint (QLabel 1, QTimer 2), 0.01 s of processor time".
    std::string describe() const;
};

// Counts what happens from its making until the time given has passed,
// then calls done with what it counted. It installs itself as an event
// filter on the application; its own timer is not counted.
class IdleWatch : public QObject {
public:
    IdleWatch(std::chrono::milliseconds length, std::function<void(const IdleActivity&)> done);
    ~IdleWatch() override;
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void note_receiver(const QObject& receiver);

    std::function<void(const IdleActivity&)> done_;
    IdleActivity activity_;
    long frames_at_start_ = 0;
    double processor_at_start_ = 0.0;
    int timer_id_ = 0;
};

}  // namespace shell
