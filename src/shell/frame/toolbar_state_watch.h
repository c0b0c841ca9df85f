#pragma once
// When the main window's toolbar buttons take their commands' states anew:
// after whatever can change what a command may do (a click, a key, the wheel,
// another window activated, a command run), once the event loop gets to it,
// however many such things came first. Never on a clock: a program the user
// leaves alone does nothing at all, so it costs no processor time and wakes
// nobody.

#include <QObject>

#include <functional>

namespace shell {

class ToolbarStateWatch : public QObject {
public:
    // Watches the application's events for refresh, which it runs later;
    // parent owns the watch.
    ToolbarStateWatch(QObject* parent, std::function<void()> refresh);
    ~ToolbarStateWatch() override;
    ToolbarStateWatch(const ToolbarStateWatch&) = delete;
    ToolbarStateWatch& operator=(const ToolbarStateWatch&) = delete;

    // Something changed what commands may do: refresh once the event loop
    // runs again.
    void refresh_soon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> refresh_;
    bool pending_ = false;
};

// Whether an event of this type is one after which commands' states may
// differ: a press, release or double click, a key, the wheel, a window
// activated. Moves and paints are not.
bool may_change_command_states(int event_type);

}  // namespace shell
