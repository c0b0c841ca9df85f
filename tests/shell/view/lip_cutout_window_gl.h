#pragma once
// The start of the window tests that use the Lip/Cutout tool: the plate's
// window (PlateWindowGl) and the tool driven as the user drives it: the
// command, a click on a side of the plate, and its dialog answered as it
// opens, values typed key by key and OK clicked with the mouse. Nothing is
// switched on or off around it: what the tool leaves shown is what the
// user sees.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "event_waits.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/services/command_ids.h"
#include "plate_window_gl.h"
#include "widget_clicks.h"

namespace shell_test {

// What the user types into Create Lip/Cutout, measured "2 Distances".
struct LipCutoutTyped {
    bool cut = false;
    QString length;
    QString first;   // from the side's start to the lip
    QString second;  // from the lip to the side's end
    bool cancel = false;  // Cancel clicked instead of OK
};

// "Append Lip/Cutout" chosen in the main window, `click_side` clicking on a
// side of the plate, the dialog filled in and OK (or Cancel) clicked. Fails
// when the dialog did not come or its OK was disabled when clicked.
// while_open looks at the windows once the values are typed, before OK.
inline void make_lip_with_the_tool(CMainFrame& frame, const std::function<void()>& click_side,
                                   const LipCutoutTyped& typed, const std::function<void()>& while_open = {})
{
    bool answered = false;
    const auto answering = std::make_unique<QTimer>();
    QObject::connect(answering.get(), &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        auto* length = dialog->findChild<QLineEdit*>("edit1003");
        auto* first = dialog->findChild<QLineEdit*>("edit1000");
        auto* second = dialog->findChild<QLineEdit*>("edit1001");
        auto* cut = dialog->findChild<QCheckBox*>("check1882");
        auto* method = dialog->findChild<QComboBox*>("combo1570");
        auto* ok = dialog->findChild<QPushButton*>(typed.cancel ? "button2" : "button1");
        if (length == nullptr || first == nullptr || second == nullptr || cut == nullptr || method == nullptr ||
            ok == nullptr)
            return;
        answering->stop();
        // "2 Distances" is the list's first entry.
        test_support::press_key(*method, Qt::Key_Home);
        if (cut->isChecked() != typed.cut)
            test_support::press_key(*cut, Qt::Key_Space);
        test_support::type_text(*length, typed.length);
        test_support::type_text(*first, typed.first);
        test_support::type_text(*second, typed.second);
        if (while_open)
            while_open();
        answered = ok->isEnabled();
        test_support::click_widget(*ok);
    });
    answering->start(20);
    ASSERT_TRUE(frame.run_command(services::ids::ID_LIP_CUTOUT));
    click_side();
    answering->stop();
    ASSERT_TRUE(answered) << "the dialog was not answered, or its OK was disabled";
}

class LipCutoutWindowGl : public PlateWindowGl {
protected:
    using PlateWindowGl::PlateWindowGl;

    // The tool's road above, the click at the model point on a side of the
    // plate.
    void make_lip_with_the_tool(const SPAposition& on_side, const LipCutoutTyped& typed,
                                const std::function<void()>& while_open = {})
    {
        shell_test::make_lip_with_the_tool(
            *app_.main_frame(), [&] { click(on_screen(on_side)); }, typed, while_open);
    }
};

}  // namespace shell_test
