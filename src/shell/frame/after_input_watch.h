#pragma once
// Runs something once after input that calls for it, when the event loop
// gets to it (after the input's own handler), however much such input came
// first. The main window keeps two: its toolbar buttons take their
// commands' states anew after a click, a key or another window, and the
// model windows draw once more after input into a panel or a tool's
// settings window, whose previews and handles read what the user typed.
// Never on a clock: a program the user leaves alone does nothing at all.

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

namespace shell {

class AfterInputWatch : public QObject {
public:
    // Whether the event, reaching the receiver, calls for the run.
    using CallsFor = std::function<bool(const QObject& receiver, const QEvent& event)>;

    // Watches the application's events; parent owns the watch.
    AfterInputWatch(QObject* parent, CallsFor calls_for, std::function<void()> run);
    ~AfterInputWatch() override;
    AfterInputWatch(const AfterInputWatch&) = delete;
    AfterInputWatch& operator=(const AfterInputWatch&) = delete;

    // Runs once the event loop runs again, also without input.
    void run_soon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CallsFor calls_for_;
    std::function<void()> run_;
    bool pending_ = false;
};

// A press, release or double click of a mouse button, a key, the wheel:
// what a user does to change something. Moves and paints are not.
bool is_user_input(const QEvent& event);

// Whether the receiver is a widget inside a docked panel or a dialog (a
// tool's settings window, a modal dialog): not the main window's menus,
// toolbars or model windows.
bool is_in_panel_or_dialog(const QObject& receiver);

}  // namespace shell
