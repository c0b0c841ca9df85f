/*
 * Drives the value dialogs with simulated keys and checks what they hand back. CDialogValue keeps
 * text as typed; the ask_ functions open a dialog, interpret that text and change the caller's
 * variable only when they accept it. Change Value works on a number, refuses bad text and stores
 * its window position on OK. For the blocking calls the steps are queued first and run inside the
 * dialog's event loop.
 */
#include <QLineEdit>

#include "dialogs/shell/dialog_change_value.h"
#include "dialogs/shell/dialog_value.h"
#include "modal_driver.h"

namespace {

using dialogs::CDialogValue;

class ValueDialogTest : public ShellDialogTest {};

// Selecting everything first makes the insert replace the old text instead of adding to it.
void type_and_enter(QWidget& dialog, const QString& text)
{
    QLineEdit& edit = line_edit(dialog, "value");
    edit.selectAll();
    edit.insert(text);
    press(edit, Qt::Key_Return);
}

TEST_F(ValueDialogTest, EmptyCaptionKeepsSnapValueAndAGivenCaptionReplacesIt)
{
    CDialogValue plain;
    plain.show();
    EXPECT_EQ(plain.windowTitle(), "Snap Value");
    CDialogValue named;
    named.m_strCaption = "Line Width";
    named.show();
    EXPECT_EQ(named.windowTitle(), "Line Width");
}

TEST_F(ValueDialogTest, ShowsTheOpenersValueWithoutCountingItAsAnEdit)
{
    CDialogValue dialog;
    dialog.m_strValue = "12.5";
    dialog.show();
    EXPECT_EQ(line_edit(dialog, "value").text(), "12.5");
    // The opener's change must survive hiding and showing: neither may copy the field's "12.5"
    // back into the member.
    dialog.m_strValue = "changed by opener";
    dialog.hide();
    dialog.show();  // a second showing does not write the field again
    EXPECT_EQ(dialog.m_strValue, "changed by opener");
}

// The field goes from "5.0" to "5.", "5" and then empty. The empty text is not taken over, so the
// result is "5", the last text that was not empty.
TEST_F(ValueDialogTest, DeletingTheWholeTextKeepsTheLastTextShown)
{
    std::string result;
    when_modal([](QWidget& dialog) {
        QLineEdit& edit = line_edit(dialog, "value");
        // Moves to the end without selecting; with the text selected, one backspace would delete
        // it all and skip the steps between.
        edit.end(false);
        edit.backspace();
        edit.backspace();
        edit.backspace();
        press(edit, Qt::Key_Return);
    });
    CDialogValue dialog;
    dialog.m_strValue = "5.0";
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strValue, "5");
}

// The text comes back unparsed, with its comma and letters. Escape gives no value even though the
// field was changed.
TEST_F(ValueDialogTest, EnterKeepsExactlyWhatWasTypedAndEscapeCancels)
{
    when_modal([](QWidget& dialog) { type_and_enter(dialog, "0,125abc"); });
    EXPECT_EQ(dialogs::ask_value_text(nullptr, "", "1").value_or("none"), "0,125abc");
    when_modal([](QWidget& dialog) {
        line_edit(dialog, "value").setText("7");
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs::ask_value_text(nullptr, "", "1").has_value());
}

// Enter on an untouched empty field counts as no answer: the call returns false and the name stays
// empty.
TEST_F(ValueDialogTest, EmptyStartAndEnterWithoutTypingKeepsTheOldValue)
{
    when_modal([](QWidget& dialog) { press(line_edit(dialog, "value"), Qt::Key_Return); });
    std::string name = "";
    EXPECT_FALSE(dialogs::ask_name(nullptr, name, "Default part name"));
    EXPECT_EQ(name, "");
}

struct StepCase {
    const char* typed;
    double expected;  // the step afterwards, from 0.5
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SpinStepTest : public ValueDialogTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpinStepTest, AcceptsOnlyStepsAbovePositiveResolution)
{
    double step = 0.5;
    when_modal([typed = GetParam().typed](QWidget& dialog) {
        EXPECT_EQ(line_edit(dialog, "value").text(), "0.5");
        type_and_enter(dialog, typed);
    });
    // The return value is not looked at; the step itself shows whether the text was taken, since a
    // refused one leaves 0.5.
    dialogs::ask_spin_step(nullptr, step);
    EXPECT_DOUBLE_EQ(step, GetParam().expected);
}

// The limit lies between the two tiny rows: 0.000000001 is refused and leaves 0.5, while
// 0.00000001 is taken as 1e-8. Zero, negative numbers and text without a number also leave 0.5.
INSTANTIATE_TEST_SUITE_P(Steps, SpinStepTest,
                         ::testing::Values(StepCase{"0.25", 0.25}, StepCase{"10", 10.0}, StepCase{"0", 0.5},
                                           StepCase{"-2", 0.5}, StepCase{"0.000000001", 0.5},
                                           StepCase{"0.00000001", 1e-8}, StepCase{"x", 0.5}));

// Unlike a spin step, an offset may be zero: 1e-9 is accepted but stored as exactly 0.0, hence
// EXPECT_EQ. The refused -1 returns false and leaves that 0.0 in place.
TEST_F(ValueDialogTest, OffsetTakesZeroAndStoresTinyMagnitudesAsExactZero)
{
    double offset = 3.0;
    when_modal([](QWidget& dialog) { type_and_enter(dialog, "0.000000001"); });
    EXPECT_TRUE(dialogs::ask_offset(nullptr, offset, "Offset from line"));
    EXPECT_EQ(offset, 0.0);
    when_modal([](QWidget& dialog) { type_and_enter(dialog, "-1"); });
    EXPECT_FALSE(dialogs::ask_offset(nullptr, offset, "Offset from line"));
    EXPECT_EQ(offset, 0.0);
}

// The fraction is cut off, not rounded: "12.7" gives 12.
TEST_F(ValueDialogTest, IntegerIsShownWithoutDecimalsAndReadLikeAtoi)
{
    int count = 4;
    when_modal([](QWidget& dialog) {
        EXPECT_EQ(line_edit(dialog, "value").text(), "4");
        type_and_enter(dialog, "12.7");
    });
    EXPECT_TRUE(dialogs::ask_integer(nullptr, count));
    EXPECT_EQ(count, 12);
}

// Change Value.

TEST_F(ValueDialogTest, ChangeValueEditsTheMagnitudeAndKeepsTheSign)
{
    // The field shows 12.5 without the sign; the typed 20 gets it back and becomes -20.
    double value = -12.5;
    when_modal([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Dimension");
        EXPECT_EQ(line_edit(dialog, "value").text(), "12.5");
        type_and_enter(dialog, "20");
    });
    EXPECT_TRUE(dialogs::ask_change_value(nullptr, "Edit Dimension", value));
    EXPECT_EQ(value, -20.0);
}

TEST_F(ValueDialogTest, ChangeValueStoresExactlyTheTypedNumber)
{
    double value = 1.0;
    when_modal([](QWidget& dialog) { type_and_enter(dialog, "0.1"); });
    EXPECT_TRUE(dialogs::ask_change_value(nullptr, "Thickness", value));
    // Compares exactly, so any rounding on the way from the text to the double would fail.
    EXPECT_EQ(value, 0.1);
}

TEST_F(ValueDialogTest, ChangeValueCancelChangesNothingAndStoresNoPosition)
{
    double value = 7.25;
    when_modal([](QWidget& dialog) {
        line_edit(dialog, "value").setText("99");
        dialog.close();
    });
    EXPECT_FALSE(dialogs::ask_change_value(nullptr, "Edit Angle", value));
    EXPECT_EQ(value, 7.25);
    // The position is stored on OK only, so closing the window must leave no entry in the fresh
    // profile.
    EXPECT_FALSE(services::load_dialog_position("ChangeValue").stored());
}

TEST_F(ValueDialogTest, ChangeValueOkStoresThePosition)
{
    double value = 1.0;
    when_modal([](QWidget& dialog) { type_and_enter(dialog, "2"); });
    EXPECT_TRUE(dialogs::ask_change_value(nullptr, "Thickness", value));
    EXPECT_TRUE(services::load_dialog_position("ChangeValue").stored());
}

// accept() on "abc" shows one message box, which the recorder catches, and leaves both the window
// and the old value as they were.
TEST_F(ValueDialogTest, ChangeValueRefusesTextThatIsNoNumberAndStaysOpen)
{
    dialogs::CDialogChangeValue dialog;
    dialog.m_dblValue = 3.0;
    dialog.show();
    line_edit(dialog, "value").setText("abc");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.m_dblValue, 3.0);
    EXPECT_EQ(messages_->message_box_count(), 1u);
}

// Three steps down from 2.5 pass 1.5 and 0.5 to -0.5. Zero does not stop them, and accept() stores
// the negative number as shown.
TEST_F(ValueDialogTest, ChangeValueSpinStepsByOneWithoutBoundsAndCanFlipTheSign)
{
    dialogs::CDialogChangeValue dialog;
    dialog.m_dblValue = 1.5;
    dialog.show();
    ASSERT_TRUE(dialog.StepBy(1));
    EXPECT_EQ(line_edit(dialog, "value").text(), "2.5");
    dialog.StepBy(-1);
    dialog.StepBy(-1);
    dialog.StepBy(-1);
    EXPECT_EQ(line_edit(dialog, "value").text(), "-0.5");
    dialog.accept();
    EXPECT_EQ(dialog.m_dblValue, -0.5);
}

}  // namespace
