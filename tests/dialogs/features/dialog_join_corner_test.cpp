// Join Corner Feature: what it enables for the values shown, the values it
// gives back after Done, Cancel giving the values at opening, and an angle
// out of range keeping it open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <vector>

#include "dialogs/features/dialog_join_corner.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

using dialogs::CDialogJoinCorner;

// Gives each test a dialog already filled with the opening values. The profile and the recorder
// are declared before the dialog and so outlive it.
class JoinCornerDialogTest : public ::testing::Test, private TestApplication {
protected:
    // The body runs after all members are initialised, so opening and dialog are ready although
    // they are declared further down.
    JoinCornerDialogTest() { dialog.SetValues(opening, false); }
    void type(const char* name, const char* text) { child<QLineEdit>(dialog, name).setText(text); }

    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    // In order: corner method, gap, angle method, angle, adjust. Angle method 0 leaves the angle
    // field disabled; 2 is the user-defined one that enables it.
    JoinCornerValues opening{1, 0.5, 0, 45.0, false};
    CDialogJoinCorner dialog;
};

TEST_F(JoinCornerDialogTest, ShowsTheValuesAndEnablesTheAngleOnlyWhenUserDefined)
{
    EXPECT_EQ(child<QComboBox>(dialog, "method").currentIndex(), 1);
    EXPECT_DOUBLE_EQ(child<QLineEdit>(dialog, "gap").text().toDouble(), 0.5);
    EXPECT_TRUE(child<QRadioButton>(dialog, "angle_method0").isChecked());
    EXPECT_FALSE(child<QLineEdit>(dialog, "angle").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "apply").isEnabled()) << "nothing changed yet";
    // One click has two effects: method 2 opens the angle field, and the difference from the
    // opening values enables Apply.
    child<QRadioButton>(dialog, "angle_method2").click();
    EXPECT_TRUE(child<QLineEdit>(dialog, "angle").isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "apply").isEnabled());

    CDialogJoinCorner bends;
    // The true flag stands for a corner between two bends.
    bends.SetValues(opening, true);
    EXPECT_FALSE(child<QComboBox>(bends, "method").isEnabled()) << "two bends have no corner method";
}

TEST_F(JoinCornerDialogTest, TypingAGapEnablesApplyAndDoneGivesTheEditedValues)
{
    type("gap", "1.25");
    EXPECT_TRUE(child<QPushButton>(dialog, "apply").isEnabled());
    child<QRadioButton>(dialog, "angle_method2").click();
    type("angle", "30");
    child<QCheckBox>(dialog, "adjust").click();
    child<QPushButton>(dialog, "done").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Method 1 is untouched; gap 0.5 became 1.25, angle method 0 became 2, angle 45 became 30, and
    // adjust was switched on.
    const JoinCornerValues expected{1, 1.25, 2, 30.0, true};
    EXPECT_TRUE(dialog.values() == expected);
}

TEST_F(JoinCornerDialogTest, ApplyAndEachChoiceShowTheValuesOnTheFeatureAndNothingUnchangedIsShown)
{
    std::vector<JoinCornerValues> shown;
    dialog.preview = [&](const JoinCornerValues& values) { shown.push_back(values); };
    // Apply is still disabled, so this click does nothing and the preview is not called.
    child<QPushButton>(dialog, "apply").click();
    EXPECT_TRUE(shown.empty()) << "nothing changed";
    type("gap", "0.75");
    EXPECT_TRUE(shown.empty()) << "typing alone waits for Apply";
    child<QPushButton>(dialog, "apply").click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown.back().gap, 0.75);
    // A choice is previewed at once, while text waits for Apply, as a half-typed number would
    // otherwise reach the feature.
    child<QRadioButton>(dialog, "angle_method1").click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().angle_method, 1);
}

TEST_F(JoinCornerDialogTest, AnAngleOf180IsRefusedAndCancelGivesTheValuesAtOpening)
{
    child<QRadioButton>(dialog, "angle_method2").click();
    type("angle", "180");
    // isVisible is false for a dialog never shown, so without this the check after Done could not
    // show that it stayed open.
    dialog.show();
    child<QPushButton>(dialog, "done").click();
    EXPECT_TRUE(dialog.isVisible()) << "the angle is out of range";
    EXPECT_EQ(messages_->message_boxes().size(), 1u);
    // Cancel does not check the fields: even with -3 and 180 typed it closes and gives back the
    // opening values.
    type("gap", "-3");
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_TRUE(dialog.values() == opening);
}

TEST_F(JoinCornerDialogTest, TheSpinsStepByTheDesignerStepsAndTheGapNeverGoesBelowZero)
{
    type("gap", "0.05");
    // The sign is turned round: a positive argument steps down, a negative one up. A step that
    // would pass a limit is dropped whole, so the gap stays 0.05 and does not become 0.
    dialog.OnGapSpin(1);  // down by the step would pass zero
    EXPECT_DOUBLE_EQ(child<QLineEdit>(dialog, "gap").text().toDouble(), 0.05);
    dialog.OnGapSpin(-1);  // up
    EXPECT_NEAR(child<QLineEdit>(dialog, "gap").text().toDouble(), 0.05 + dialog.gap_step(), 1e-9);
    child<QRadioButton>(dialog, "angle_method2").click();
    type("angle", "179.5");
    dialog.OnAngleSpin(-1);  // up would pass 179.9999
    EXPECT_DOUBLE_EQ(child<QLineEdit>(dialog, "angle").text().toDouble(), 179.5);
}

// Done stores the two spin steps as Designer options in the profile at
// once, not only when the program ends.
TEST_F(JoinCornerDialogTest, DoneWritesTheSpinStepsToTheProfileAtOnce)
{
    // The options must exist before LoadAll and GetDesigner are used. Destroy comes after the
    // inner block, so the dialog and the designer reference are out of scope by then.
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    {
        CDialogJoinCorner stepping;
        stepping.SetValues(opening, false);
        COptionsDesigner& designer = COptionsHolder::GetDesigner();
        // Read before the next line overwrites the options, so these are the steps the dialog took
        // over when it was set up.
        const double gap_step = stepping.gap_step(), angle_step = stepping.angle_step();
        // With -1 in the options, the profile can hold the right steps only if Done writes the
        // dialog's own ones there.
        designer.m_dblJoinCornerGapSnap = designer.m_dblJoinCornerAngleSnap = -1.0;  // unsaved
        child<QPushButton>(stepping, "done").click();
        const services::SettingsProfile& profile = services::SettingsProfile::current();
        EXPECT_DOUBLE_EQ(profile.get_double(COptionsDesigner::section, "m_dblJoinCornerGapSnap", 0.0), gap_step);
        EXPECT_DOUBLE_EQ(profile.get_double(COptionsDesigner::section, "m_dblJoinCornerAngleSnap", 0.0), angle_step);
    }
    COptionsHolder::Destroy();
}

TEST_F(JoinCornerDialogTest, TheSeamsDialogAnswersOkWithTheValuesOrCancelWithThemUnchanged)
{
    dialogs::JoinCornerDialogOfWindows seam([] { return nullptr; });
    // Queued before edit is called, because edit runs the modal loop and returns only when the
    // dialog has closed.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        child<QLineEdit>(*modal, "gap").setText("2");
        child<QPushButton>(*modal, "done").click();
    });
    JoinCornerValues values = opening;
    EXPECT_EQ(seam.edit(values, false), JoinCornerDialog::Answer::ok);
    EXPECT_DOUBLE_EQ(values.gap, 2.0);

    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        child<QLineEdit>(*modal, "gap").setText("9");
        child<QPushButton>(*modal, "cancel").click();
    });
    // Starts from the 2 left by the first run; the 9 typed here must not reach values.
    EXPECT_EQ(seam.edit(values, false), JoinCornerDialog::Answer::cancel);
    EXPECT_DOUBLE_EQ(values.gap, 2.0);
}

// Done with a typed gap: 0 is taken, below 0 becomes 0 as the feature's
// setter has it, and text that is no finite number is refused with the
// number message, the dialog staying open with the values at opening.
TEST_F(JoinCornerDialogTest, AGapBelowZeroBecomesZeroAndOneThatIsNoNumberIsRefused)
{
    struct Case {
        const char* typed;
        bool refused;
        double gap;
    };
    // The third number is the gap expected afterwards. Refused texts leave the opening 0.5. "nan"
    // and "inf" are refused although they can be read as doubles, and "1e999" because it is beyond
    // the range of a double.
    const Case cases[] = {{"0", false, 0.0},     {"-1", false, 0.0},   {"2.5", false, 2.5},
                          {"abc", true, 0.5},    {"nan", true, 0.5},   {"inf", true, 0.5},
                          {"1e999", true, 0.5},  {"", true, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new recorder and dialog for each case, so the message count starts at zero and no
        // earlier text is left in the field.
        services::ScopedMessageRecorder messages;
        CDialogJoinCorner edited;
        edited.SetValues(opening, false);
        edited.show();
        child<QLineEdit>(edited, "gap").setText(c.typed);
        child<QPushButton>(edited, "done").click();
        // Staying visible is the sign of refusal; an accepted gap closes the dialog.
        EXPECT_EQ(edited.isVisible(), c.refused);
        if (c.refused) {
            ASSERT_EQ(messages->message_boxes().size(), 1u);
            EXPECT_EQ(messages->message_boxes()[0].text, "Please enter a number.");
        } else {
            EXPECT_TRUE(messages->message_boxes().empty());
        }
        EXPECT_DOUBLE_EQ(edited.values().gap, c.gap);
    }
}

}  // namespace
