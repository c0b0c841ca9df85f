#pragma once
// A test-only way to drive the running program from outside: a plain text
// file of user interface steps, named on the command line with --ui-steps,
// run one after the other against the real windows. Nothing in a step is
// ever executed by a shell; a step can only do what a user at the screen
// could (choose a menu item, click, type into a field) and write a picture
// of the 3D view to a file it names.
//
// One step a line; blank lines and lines starting with # are skipped:
//   menu Tools > Create pipe     chooses the item of the main window's menu
//   click OK                     clicks the widget so labelled (button text
//                                without its &, tool tip, accessible or
//                                object name) in the open modal dialog, or
//                                in the shown modeless dialogs and then the
//                                main window when none is open; else
//                                picks the item so labelled from a tool
//                                button's drop-down menu (click Top)
//   type fileNameEdit /x/y.krv   types the text into that field (a line or
//                                a text box), looked for as click looks,
//                                replacing what it held
//   key Escape                   presses and releases the key (as Qt names
//                                it) in the widget that has the keyboard
//                                focus, else in the active 3D view
//   screenshot /x/view.png       saves the 3D view's picture
//   hover 100 60 2               moves the mouse onto the model point's
//                                picture in the active 3D view
//   pick 100 60 2                clicks there (ui_view_steps.h)
//   expect-drawn 0 0 0 100 60 2  checks that the view draws the box's top
//                                face (nine tenths of its probes drawn);
//                                with one point, that it draws that point
//   expect-lit 0 0 0 100 60 0    as expect-drawn with a box, and the probes
//                                not black: the faces are lit
//   expect-empty 100 60 2        checks that the view shows the background
//                                at the point
//   expect-near 50 100 2         checks that something is drawn within
//                                line_reach pixels of the point: a line one
//                                pixel wide (a dimension, a bend line)
//   expect-status Select Origin  checks that the status bar shows the text
//   expect-windows-a-third       checks that every document window is at
//                                least a third of the window area's width
//                                and height (after Window > Cascade)
//   pointer-away                 moves the pointer off the main window, as
//                                a user who leaves the mouse aside
//   expect-idle 5000             waits until the program rests (two seconds
//                                in which nothing at all happens), checks
//                                that every view's picture shows what it
//                                holds and that no view was asked to draw
//                                from inside a frame, then that for 5000 ms
//                                no view draws a frame, nothing paints and
//                                no timer fires (ui_idle_watch.h)
//   expect-idle 5000 10 13       the same, and the views drew 10 to 13 frames
//                                between the step before and coming to rest
//   drag 0 0 2 100 60 2 10       presses the left button on the first model
//                                point's picture in the active 3D view, moves
//                                to the second's in 10 moves and lets go;
//                                checks that the views drew at least one
//                                frame and at most one per mouse event
//   note-window-size             notes the main window's size
//   expect-window-size           checks that the main window has the size
//                                noted last (panels shown in turn must not
//                                make it grow)
// A step waits settle_ms after the one before has been done; one written
// after "at-once" (at-once click Close) is tried as soon as the one before
// is done, as a quick user's next click.
// A check that fails ends the program at once, as a step that cannot be done,
// and leaves the view's picture as ui-steps-line-N.png in the working folder.
// Each step waits for what it acts on (the dialog it clicks in, a menu item
// that is enabled) for up to step_wait; a step that cannot be done ends the
// program with exit code ui_step_failure and says why on standard error.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class UiAction {
    menu,
    click,
    type,
    key,
    screenshot,
    hover,
    pick,
    expect_drawn,
    expect_lit,
    expect_empty,
    expect_near,
    note_window_size,
    expect_window_size,
    expect_status,
    expect_windows_a_third,
    pointer_away,
    expect_idle,
    drag
};

struct UiStep {
    UiAction action = UiAction::click;
    // menu: the menu titles then the item; click: the label; type: the
    // field, then the text; key: the key's name; screenshot: the file;
    // expect-status: the text.
    std::vector<std::string> words;
    // hover, pick, expect-empty, expect-near: one model point; expect-drawn: one point,
    // or the box's low corner, then its high corner; expect-lit: a box;
    // expect-idle: milliseconds, then optionally the least and most frames;
    // drag: two model points and the number of moves.
    std::vector<double> numbers;
    int line = 0;          // in the step file, for messages
    bool at_once = false;  // tried without waiting after the step before
};

struct UiStepScript {
    std::vector<UiStep> steps;
    std::string error;  // the first line that could not be read, with its number
    bool ok() const { return error.empty(); }
};

inline constexpr int ui_step_failure = 3;
inline constexpr int line_reach = 3;
inline constexpr std::chrono::milliseconds step_wait{60000};

UiStepScript parse_ui_steps(std::string_view text);

// Starts running the steps once the event loop runs, each after the one
// before has been done. Call before the application shows its first window,
// so a question asked at start-up can be answered too.
void start_ui_steps(std::vector<UiStep> steps, std::chrono::milliseconds wait = step_wait);
// Reads and starts the steps of the file; false, with the reason on
// standard error, when it cannot be read or holds a line that is no step.
bool start_ui_steps_from_file(const std::string& path);

}  // namespace shell
