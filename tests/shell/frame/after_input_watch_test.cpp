// What runs after input: once, when the event loop gets to it, however
// much input came first; never for a move, a paint or nothing at all. And
// the main window's two uses: toolbar buttons that follow their commands
// without a clock, model windows that draw again after input into a panel.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include "event_waits.h"
#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/after_input_watch.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace {

using shell::AfterInputWatch;

// The key goes through sendEvent, which delivers at once: the receiver and the event filters on
// its way have seen it when this returns. A count read straight after it therefore shows what ran
// during the handling, before the event loop had a turn.
void send_key(QWidget& widget, QEvent::Type type)
{
    QKeyEvent key(type, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&widget, &key);
}

// No button is down in this move, so it stands for the pointer merely passing over the widget, the
// kind of event that must not count as user input.
void send_move(QWidget& widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

struct AfterInput : ::testing::Test {
    void SetUp() override { ensure_test_application(); }
};

}  // namespace

// The counter runs is read at two moments, straight after the events and after settle_events,
// because the watch has to wait for the loop and must not call back from inside the event's own
// handling.
TEST_F(AfterInput, RunsOnceAfterTheInputItIsForAndNeverWithoutIt)
{
    QWidget owner;
    auto* field = new QLineEdit(&owner);
    auto* other = new QLineEdit(&owner);
    int runs = 0;
    // The condition joins two tests, the receiver and the kind of event. Further down, the move to
    // the field fails the second and the key to the other field fails the first, so each half is
    // tried by itself.
    AfterInputWatch watch(
        &owner,
        [field](const QObject& receiver, const QEvent& event) {
            return &receiver == field && shell::is_user_input(event);
        },
        [&runs] { ++runs; });

    test_support::settle_events();
    EXPECT_EQ(runs, 0) << "nothing happened, nothing runs";
    // Three rounds of a press and a release make six accepted events with no turn of the loop
    // between them, so they have to merge into one pending run.
    for (int i = 0; i < 3; ++i) {
        send_key(*field, QEvent::KeyPress);
        send_key(*field, QEvent::KeyRelease);
    }
    EXPECT_EQ(runs, 0) << "after the input's own handling, not during it";
    test_support::settle_events();
    EXPECT_EQ(runs, 1) << "six key events, one run";
    send_move(*field);
    send_key(*other, QEvent::KeyPress);
    test_support::settle_events();
    EXPECT_EQ(runs, 1) << "a move, and a key elsewhere, call for nothing";
    // Direct requests merge in the same way as input does: two calls before the loop turns take
    // the count from 1 to 2, not to 3.
    watch.run_soon();
    watch.run_soon();
    test_support::settle_events();
    EXPECT_EQ(runs, 2);
}

// The dialog and the toolbar are both descendants of the main window, so that ancestor alone must
// not decide the answer. The cases pair a container with a widget inside it, since an event may be
// delivered to either.
TEST_F(AfterInput, PanelsAndDialogsAreWhereInputMayChangeWhatTheWindowsShow)
{
    QMainWindow main;
    auto* dock = new QDockWidget("Panel", &main);
    auto* in_panel = new QLineEdit(dock);
    dock->setWidget(in_panel);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    QToolBar* bar = main.addToolBar("Tools");
    QAction* action = bar->addAction("Zoom");
    auto* central = new QWidget(&main);
    main.setCentralWidget(central);
    QDialog dialog(&main);
    auto* in_dialog = new QLineEdit(&dialog);
    QObject not_a_widget;

    struct Case {
        const char* where;
        const QObject* receiver;
        bool in_panel_or_dialog;
    };
    for (const Case& c : {Case{"a field in a docked panel", in_panel, true}, Case{"the dock itself", dock, true},
                          Case{"a field in a dialog", in_dialog, true}, Case{"the dialog itself", &dialog, true},
                          Case{"a toolbar button", bar->widgetForAction(action), false},
                          Case{"the main window's centre", central, false}, Case{"the main window", &main, false},
                          Case{"an object that is no widget", &not_a_widget, false}}) {
        // The toolbar button comes from widgetForAction, which returns null when the bar made no
        // widget for the action. The check has to come before the next line, which dereferences
        // the pointer.
        ASSERT_NE(c.receiver, nullptr) << c.where;
        EXPECT_EQ(shell::is_in_panel_or_dialog(*c.receiver), c.in_panel_or_dialog) << c.where;
    }
}

// The profile is a member and each frame is a local of a test body, so the frame is destroyed
// while the test profile is still in force.
class FrameAfterInput : public AfterInput {
protected:
    services::ScopedTestProfile profile_;
};

TEST_F(FrameAfterInput, ToolbarButtonsFollowTheirCommandsWithoutAClock)
{
    vm_start_up();
    CMainFrame frame(nullptr);
    frame.show();
    test_support::settle_events();
    // findChildren searches the whole tree below the frame, so a polling timer owned by a toolbar
    // or another nested child would be caught as well. The events are settled first, to let timers
    // that belong to the start-up finish.
    for (const QTimer* timer : frame.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive()) << "a timer of " << timer->interval() << " ms runs while nothing happens";

    QAction* zoom_extents = frame.action(services::ids::ID_ZOOM_EXTENTS);
    ASSERT_NE(zoom_extents, nullptr);
    EXPECT_FALSE(zoom_extents->isEnabled()) << "no window to zoom";
    // The document is set up before it is handed over, because the frame takes ownership with the
    // move and the local pointer is empty afterwards.
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Zoomed"));
    ASSERT_NE(frame.add_document(std::move(document)), nullptr);
    test_support::settle_events();
    EXPECT_TRUE(zoom_extents->isEnabled()) << "the new window's activation brings the button up to date";
}

TEST_F(FrameAfterInput, InputIntoAPanelHasEveryModelWindowDrawAgain)
{
    vm_start_up();
    CMainFrame frame(nullptr);
    frame.show();
    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnNewDocument("Panelled"));
    CPlakenorView* view = frame.add_document(std::move(document));
    ASSERT_NE(view, nullptr);
    auto* dock = new QDockWidget("Panel", &frame);
    auto* field = new QLineEdit(dock);
    dock->setWidget(field);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    QToolBar* bar = frame.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);

    // Settling comes before rendering, so that redraw requests still queued from opening the
    // window are covered by this drawing. Rendering into the recorder is what lowers needs_redraw.
    auto drawn = [view] {
        test_support::settle_events();
        vm_draw_recorder recorder(view->vis_view().camera(), 100, 100);
        view->vis_view().Render(recorder);
        return !view->vis_view().needs_redraw();
    };
    ASSERT_TRUE(drawn());
    // The toolbar key has to come before the panel key. Once needs_redraw is up it stays up until
    // the next rendering, so in the other order this check could not tell which key had raised it.
    send_key(*bar, QEvent::KeyPress);
    test_support::settle_events();
    EXPECT_FALSE(view->vis_view().needs_redraw()) << "a key on a toolbar asks the windows for nothing";
    send_key(*field, QEvent::KeyPress);
    test_support::settle_events();
    EXPECT_TRUE(view->vis_view().needs_redraw()) << "what the panel's field holds may show in the window";
}
