// The unfold sheet's small settings dialogs: values in, Cancel changes
// nothing, OK keeps exactly what was typed.

#include "unfold_sheet_test_support.h"

#include <QCheckBox>
#include <QScrollBar>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/dialog_bend_lines_settings.h"
#include "dialogs/unfold/dialog_start_line.h"

namespace {

using dialogs::CDialogBendLinesSettings;
using dialogs::CDialogStartLine;

// The dialogs read and write the sheet's m_settings directly, so the bend lines tests set values
// there before opening a dialog and look there again afterwards.
class SettingsDialogs : public UnfoldSheetTest {
protected:
    // host_ comes from the base fixture, so it is built before sheet_ and destroyed after it; the
    // pointer given here stays valid for the sheet's whole life.
    SettingsDialogs() { sheet_.SetHost(&host_); }
    dialogs::CUnfoldDialogSheet sheet_;
};

TEST_F(SettingsDialogs, BendLinesShowsTheSheetsValuesAndOkKeepsWhatWasTyped)
{
    sheet_.m_settings.m_blnManualShowBendLines = true;
    sheet_.m_settings.m_nManualNbOfBendLines = 24;
    sheet_.m_settings.m_dblManualBendLinesTol = 0.01;
    CDialogBendLinesSettings dialog(sheet_);
    EXPECT_EQ(child<QLineEdit>(dialog, "number").text(), "24");
    EXPECT_EQ(child<QLineEdit>(dialog, "tolerance").text(), "0.01");
    EXPECT_TRUE(child<QCheckBox>(dialog, "show_bend_lines").isChecked());
    child<QLineEdit>(dialog, "number").setText("7");
    child<QLineEdit>(dialog, "tolerance").setText("0.125");
    child<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(sheet_.m_settings.m_nManualNbOfBendLines, 7);
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblManualBendLinesTol, 0.125);
    EXPECT_GT(host_.redraws, 0);
}

TEST_F(SettingsDialogs, BendLinesCancelPutsBackEveryValue)
{
    sheet_.m_settings.m_blnManualShowBendLines = true;
    sheet_.m_settings.m_nManualNbOfBendLines = 24;
    sheet_.m_settings.m_dblManualBendLinesTol = 0.01;
    CDialogBendLinesSettings dialog(sheet_);
    child<QLineEdit>(dialog, "number").setText("9");
    child<QLineEdit>(dialog, "tolerance").setText("0.5");
    // The click turns the box from on to off and reaches the sheet at once, before OK or Cancel.
    // Cancel therefore has to write the old values back, not merely drop the typed ones.
    child<QCheckBox>(dialog, "show_bend_lines").click();
    EXPECT_FALSE(sheet_.m_settings.m_blnManualShowBendLines);
    EXPECT_FALSE(child<QLineEdit>(dialog, "number").isEnabled());
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_TRUE(sheet_.m_settings.m_blnManualShowBendLines);
    EXPECT_EQ(sheet_.m_settings.m_nManualNbOfBendLines, 24);
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblManualBendLinesTol, 0.01);
}

// A face takes three bend lines or more: the spin stops at 3 (it used to
// offer 2, which no face took) and a typed 2 is not kept.
TEST_F(SettingsDialogs, BendLinesNumberNeverGoesBelowThree)
{
    sheet_.m_settings.m_blnManualShowBendLines = true;
    sheet_.m_settings.m_nManualNbOfBendLines = 4;
    CDialogBendLinesSettings dialog(sheet_);
    auto& spin = child<dialogs::SpinArrows>(dialog, "number_spin");
    spin.StepDown();
    EXPECT_EQ(child<QLineEdit>(dialog, "number").text(), "3");
    spin.StepDown();
    EXPECT_EQ(child<QLineEdit>(dialog, "number").text(), "3");
    EXPECT_EQ(sheet_.m_settings.m_nManualNbOfBendLines, 3);
    child<QLineEdit>(dialog, "number").setText("2");
    EXPECT_EQ(sheet_.m_settings.m_nManualNbOfBendLines, 3);
    // The field still shows the typed 2, and the step counts from there: 2 goes to 3. Counting
    // from the stored 3 would give 4.
    spin.StepUp();
    EXPECT_EQ(child<QLineEdit>(dialog, "number").text(), "3");
}

TEST_F(SettingsDialogs, BendLinesToleranceSpinStopsAtZeroAndTheStepIsStoredAtOnce)
{
    sheet_.m_settings.m_blnManualShowBendLines = true;
    sheet_.m_settings.m_dblManualBendLinesTol = 0.003;
    sheet_.m_settings.m_dblManualBendLinesTolSnap = 0.005;
    CDialogBendLinesSettings dialog(sheet_);
    // The step of 0.005 is larger than the 0.003 left, so stepping down would give -0.002; the
    // field must stop at 0 instead.
    child<dialogs::SpinArrows>(dialog, "tolerance_spin").StepDown();
    EXPECT_EQ(child<QLineEdit>(dialog, "tolerance").text(), "0");
    // The handler is set up before the label is clicked, because the click opens a modal value box
    // and does not return until that box closes.
    when_modal([](QWidget& value) {
        child<QLineEdit>(value, "value").setText("0.02");
        emit child<QLineEdit>(value, "value").returnPressed();
    });
    child<dialogs::ClickableLabel>(dialog, "tolerance_label").on_click();
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblManualBendLinesTolSnap, 0.02);
    // Reading the options again after the entry shows that 0.02 went into the stored options and
    // not just into this sheet; no OK was clicked on the dialog.
    COptionsHolder::LoadAll(false);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetUnfolder().m_dblUnfoldManualBendLinesTolSnap, 0.02);
}

TEST_F(SettingsDialogs, StartLineStartsFromAColourAndOkKeepsWidthAndColour)
{
    {
        // The inner block destroys this dialog before the second one opens, so the second can only
        // get 7 and the new colour from what OK kept.
        CDialogStartLine dialog(sheet_);
        EXPECT_EQ(dialog.Width(), 5);
        EXPECT_EQ(dialog.Colour(), QColor(255, 0, 0));
        dialog.choose_colour = [](const QColor&) { return std::optional<QColor>(QColor(0, 128, 255)); };
        dialog.OnColor();
        when_modal([](QWidget& value) {
            child<QLineEdit>(value, "value").setText("12");
            emit child<QLineEdit>(value, "value").returnPressed();
        });
        dialog.OnWidthLabel();
        EXPECT_EQ(dialog.Width(), 10);  // the bar keeps 1 to 10
        child<QScrollBar>(dialog, "width").setValue(7);
        child<QPushButton>(dialog, "ok").click();
    }
    EXPECT_EQ(sheet_.m_settings.m_nStartLineWidth, 7);
    CDialogStartLine again(sheet_);
    EXPECT_EQ(again.Width(), 7);
    EXPECT_EQ(again.Colour(), QColor(0, 128, 255));
}

TEST_F(SettingsDialogs, StartLineCancelChangesNothing)
{
    CDialogStartLine dialog(sheet_);
    dialog.choose_colour = [](const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); };
    dialog.OnColor();
    child<QScrollBar>(dialog, "width").setValue(2);
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_EQ(sheet_.m_settings.m_nStartLineWidth, 5);
    // Red stands in the high byte of the stored number, so 0xFF0000 is the QColor(255, 0, 0) the
    // dialog starts from, and the chosen (1, 2, 3) has left no trace.
    EXPECT_EQ(sheet_.m_settings.m_rgbStartLineColour, 0xFF0000u);
}

}  // namespace
