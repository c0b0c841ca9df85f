#pragma once
// Tools > Tool Library... as a user walks it to one die: the library opens
// on "Die 01", its Edit opens the die's definition, which the test answers,
// and when that dialog is gone the library is left with its OK. Each window
// is answered by a timer of its own: a timer does not fire again while its
// own answer (a click that opens the next window) runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "dialogs/press_brake_tools/dialog_tool_library.h"
#include "event_waits.h"
#include "widget_clicks.h"

namespace shell_test {

// `open_library` chooses the menu item; `answer_die` answers the die's
// dialog and closes it. Whether the road came to its end.
inline bool walk_tool_library_to_die_01(const std::function<void()>& open_library,
                                        const std::function<void(dialogs::CDialogToolDefinition&)>& answer_die)
{
    bool edited = false;
    bool closed = false;
    QTimer library_answer;
    QObject::connect(&library_answer, &QTimer::timeout, [&] {
        auto* library = dynamic_cast<dialogs::CDialogToolLibrary*>(QApplication::activeModalWidget());
        if (library == nullptr || !library->isVisible())
            return;
        if (!edited) {
            edited = true;
            EXPECT_EQ(library->die_side().tool_name, "Die 01");
            test_support::click_widget(*library->findChild<QPushButton*>("edit_die_tool"));
        } else if (!closed) {
            closed = true;
            library_answer.stop();
            test_support::click_widget(*library->findChild<QPushButton*>("ok"));
        }
    });
    QTimer die_answer;
    QObject::connect(&die_answer, &QTimer::timeout, [&] {
        auto* die = dynamic_cast<dialogs::CDialogToolDefinition*>(QApplication::activeModalWidget());
        if (die == nullptr || !die->isVisible())
            return;
        die_answer.stop();
        answer_die(*die);
    });
    library_answer.start(20);
    die_answer.start(20);
    open_library();
    return test_support::run_events_until([&] { return closed; });
}

}  // namespace shell_test
