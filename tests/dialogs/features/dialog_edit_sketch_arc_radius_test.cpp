// Edit Radius driven as a modal dialog: the radius and mode it gives back,
// the mode offered again next time, "Convert to Line", and a text that is
// no number keeping it open.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "dialogs/features/dialog_edit_sketch_arc_radius.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

using dialogs::run_edit_sketch_arc_radius;

// Runs steps on the modal dialog once its event loop has started.
void when_open(std::function<void(QWidget&)> steps)
{
    // The timer fires only once an event loop runs, which here is the loop of the modal dialog.
    // when_open must therefore be called before the dialog is run, since that call blocks until
    // the dialog closes.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Leaves the lambda before a null window is used, with the failure recorded.
        ASSERT_NE(modal, nullptr);
        steps(*modal);
    });
}

// The profile lasts for one test, so a mode remembered in one test does not reach another. The
// recorder collects message boxes for the tests to count.
class EditRadius : public ::testing::Test, private TestApplication {
protected:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
};

TEST_F(EditRadius, OkGivesTheTypedRadiusAndTheModeWhichIsOfferedAgainNextTime)
{
    when_open([](QWidget& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("lock_center")->isChecked()) << "the first time";
        dialog.findChild<QLineEdit*>("radius")->setText("0.005");
        dialog.findChild<QRadioButton*>("move_center")->setChecked(true);
        dialog.findChild<QPushButton*>("ok")->click();
    });
    edit_radius_values values{12.0, false};
    EXPECT_EQ(run_edit_sketch_arc_radius(nullptr, values), edit_radius_answer::confirmed);
    EXPECT_DOUBLE_EQ(values.radius, 0.005);
    EXPECT_TRUE(values.move_centre);

    when_open([](QWidget& dialog) {
        // The values passed in below have move_centre false, yet the dialog opens on move_center:
        // the remembered mode wins over the one passed in.
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("move_center")->isChecked());
        dialog.findChild<QPushButton*>("ok")->click();
    });
    values = {12.3456789, false};
    EXPECT_EQ(run_edit_sketch_arc_radius(nullptr, values), edit_radius_answer::confirmed);
    // The field may show fewer digits than the value has, so reading untouched text back could
    // lose some.
    EXPECT_DOUBLE_EQ(values.radius, 12.3456789) << "a radius left as shown keeps its full value";
    EXPECT_TRUE(values.move_centre);
}

TEST_F(EditRadius, ConvertToLineAndCancelAnswerTheirOwnAndChangeNoValue)
{
    // Converting ends the dialog with an answer of its own, and no radius has to be typed for it.
    when_open([](QWidget& dialog) { dialog.findChild<QPushButton*>("convert_to_line")->click(); });
    edit_radius_values values{12.0, false};
    EXPECT_EQ(run_edit_sketch_arc_radius(nullptr, values), edit_radius_answer::convert_to_line);

    when_open([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>("radius")->setText("7");
        dialog.findChild<QPushButton*>("cancel")->click();
    });
    EXPECT_EQ(run_edit_sketch_arc_radius(nullptr, values), edit_radius_answer::cancelled);
    // The 7 typed before Cancel is thrown away, and the caller's value stays 12.
    EXPECT_DOUBLE_EQ(values.radius, 12.0);
}

TEST_F(EditRadius, ATextThatIsNoNumberKeepsTheDialogOpenWithAMessage)
{
    when_open([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>("radius")->setText("abc");
        // The message is recorded, not shown as a second modal window, so click returns and the
        // steps can go on.
        dialog.findChild<QPushButton*>("ok")->click();
        EXPECT_TRUE(dialog.isVisible());
        // Needed to end the modal loop: the refused OK left it running, and the call below would
        // not return.
        dialog.findChild<QPushButton*>("cancel")->click();
    });
    edit_radius_values values{12.0, false};
    EXPECT_EQ(run_edit_sketch_arc_radius(nullptr, values), edit_radius_answer::cancelled);
    EXPECT_EQ(messages_.recorder().message_boxes().size(), 1u);
}

}  // namespace
