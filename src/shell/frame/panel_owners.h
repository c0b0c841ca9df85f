#pragma once
// What ties the main frame's docked panels to the part each shows, whose
// document need not be the active window's: the history a panel's reload
// compares, the input that makes a panel the one the model's changes are
// recorded for, and the keyboard focus that a hidden panel hands back to the
// active window instead of to the next window in the focus chain.

#include <QObject>

#include <cstddef>

class CMainFrame;
class QDockWidget;
class QWidget;
class smpart_manager;

namespace shell {

// Where a model's history stands: the manager, its newest undo and redo
// events and how many each list holds. Any recorded change, undo, redo or
// change taken back moves it; a regeneration that only reads does not.
struct HistoryStamp {
    const void* history = nullptr;
    const void* newest_undo = nullptr;
    const void* newest_redo = nullptr;
    std::size_t undo_count = 0;
    std::size_t redo_count = 0;
    bool operator==(const HistoryStamp&) const = default;
};
// The stamp of the root's history now; the empty stamp without one.
HistoryStamp history_stamp_of(const smpart_manager* root);

// Watches what the application hands out (an event filter on the
// application) for the frame's panel docks:
// - a click or key that reaches a widget inside one of them makes that dock
//   the acting one, input to any other widget of the main window ends it.
//   Dialogs and message boxes a panel's Apply opens are windows of their
//   own and leave it as it is, so the whole Apply, its taking back
//   included, acts in the panel's document;
// - when one of them hides while the keyboard focus is inside it (a panel
//   gives its place to another, its Close), the focus goes to the active
//   document window first, so that Qt does not hand it to the next widget
//   in the chain, which may be another document's window and would become
//   the active one. The dock hears of its hiding before Qt moves the focus.
class PanelWatch : public QObject {
public:
    explicit PanelWatch(CMainFrame& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void note_input(const QWidget& widget);
    void keep_focus_off(const QWidget& hidden_dock);

    CMainFrame& frame_;
};

}  // namespace shell
