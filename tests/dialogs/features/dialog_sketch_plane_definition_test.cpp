// Sketch Plane Definition: the enabling of OK and the angle, the two spins'
// limits, the step questions and what OK and Cancel leave in the Designer
// options.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <limits>

#include "dialogs/features/dialog_sketch_plane_definition.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

// Loads the options before each test and destroys them after it, so values that one test puts into
// the designer options do not reach the next. The dialogs are local to the test bodies and are
// gone by then.
class SketchPlaneDefinition : public ::testing::Test, private TestApplication {
protected:
    SketchPlaneDefinition()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~SketchPlaneDefinition() override { COptionsHolder::Destroy(); }
    static COptionsDesigner& designer() { return COptionsHolder::GetDesigner(); }

    services::ScopedTestProfile profile_;
};

bool ok_enabled(dialogs::CDialogSketchPlaneDefinition& dialog) { return child<QPushButton>(dialog, "ok").isEnabled(); }

TEST_F(SketchPlaneDefinition, GapAndAngleTextsDecideWhetherOkIsEnabled)
{
    // One case: the kind of plane to click, the two texts to enter, and whether OK and the gap's
    // spin buttons should then be enabled.
    struct Row {
        const char* type;
        const char* gap;
        const char* angle;
        bool ok;
        bool gap_spin;
    };
    // Gap and angle allow a small tolerance at their limits, so -0.000000001 and 180.000000001
    // pass while -0.1 and 181 do not. The angle counts only for planar_angular; the last row
    // accepts even x as its text.
    const Row rows[] = {
        {"planar_parallel", "-0.000000001", "0", true, true},  // below zero within the tolerance
        {"planar_parallel", "-0.1", "0", false, true},
        {"planar_parallel", "abc", "0", false, false},  // not a number: the spin goes too
        {"planar_parallel", "2,5", "0", true, true},    // decimal comma
        {"planar_parallel", "5", "181", true, true},    // the angle does not count for parallel
        {"planar_angular", "5", "181", false, true},
        {"planar_angular", "5", "180.000000001", true, true},
        {"planar_angular", "5", "-0.5", false, true},
        {"on_3_vertices", "0", "x", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " gap " + row.gap + " angle " + row.angle);
        // A new dialog for each row, so no text or choice carries over from the row before.
        dialogs::CDialogSketchPlaneDefinition dialog;
        child<QRadioButton>(dialog, row.type).click();
        child<QLineEdit>(dialog, "gap").setText(row.gap);
        child<QLineEdit>(dialog, "angle").setText(row.angle);
        EXPECT_EQ(ok_enabled(dialog), row.ok);
        // The spin depends on the text being a number, not on its range: it stays enabled for
        // -0.1, where OK is disabled, and goes only for abc.
        EXPECT_EQ(child<QToolButton>(dialog, "gap_up").isEnabled(), row.gap_spin);
        const bool angular = std::string(row.type) == "planar_angular";
        EXPECT_EQ(child<QLineEdit>(dialog, "angle").isEnabled(), angular);
    }
}

TEST_F(SketchPlaneDefinition, SpinsStayInsideTheirRanges)
{
    // Set before the dialog is built, which starts on the angular kind; the angle can be edited
    // only there.
    designer().m_intSketchPlaneDefinitionType = 1;
    dialogs::CDialogSketchPlaneDefinition dialog;
    child<QLineEdit>(dialog, "angle").setText("179");
    child<QToolButton>(dialog, "angle_up").click();  // step 5
    // 179 + 5 would be 184, so the step stops at the upper limit of 180.
    EXPECT_EQ(child<QLineEdit>(dialog, "angle").text().toStdString(), "180");
    EXPECT_DOUBLE_EQ(dialog.angle(), 180.0);
    child<QLineEdit>(dialog, "angle").setText("3");
    child<QToolButton>(dialog, "angle_down").click();
    // 3 - 5 would be -2, which stops at 0.
    EXPECT_DOUBLE_EQ(dialog.angle(), 0.0);
    child<QLineEdit>(dialog, "gap").setText("0.5");
    child<QToolButton>(dialog, "gap_down").click();  // step 1
    // 0.5 - 1 would be negative, so the gap becomes exactly 0; the two steps up then count from
    // there to 2.
    EXPECT_EQ(child<QLineEdit>(dialog, "gap").text().toStdString(), "0");
    child<QToolButton>(dialog, "gap_up").click();
    child<QToolButton>(dialog, "gap_up").click();
    EXPECT_DOUBLE_EQ(dialog.gap(), 2.0);
    // A spin on a non-number leaves it.
    child<QLineEdit>(dialog, "gap").setText("two");
    // Called directly, because the spin buttons are disabled for a text that is not a number and a
    // click would not get through.
    dialog.OnSpinGap(1);
    EXPECT_EQ(child<QLineEdit>(dialog, "gap").text().toStdString(), "two");
}

TEST_F(SketchPlaneDefinition, OkStoresTheFiveValuesAndCancelNone)
{
    {
        dialogs::CDialogSketchPlaneDefinition dialog;
        double offered = 0.0;
        // Takes the place of the question for the step: it notes the step it was offered and
        // answers with 2.5.
        dialog.set_step_asker([&](QWidget*, double& step) {
            offered = step;
            step = 2.5;
            return true;
        });
        child<QPushButton>(dialog, "gap_label").click();
        EXPECT_DOUBLE_EQ(offered, 1.0);
        child<QRadioButton>(dialog, "on_3_vertices").click();
        child<QLineEdit>(dialog, "gap").setText("4");
        // Step, kind and gap have all been changed by now, so the checks after this block show
        // that Cancel drops each of them.
        dialog.reject();
    }
    EXPECT_EQ(designer().m_intSketchPlaneDefinitionType, 0);
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionOffsetSnap, 1.0);
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionOffset, 0.0);

    dialogs::CDialogSketchPlaneDefinition dialog;
    dialog.set_step_asker([](QWidget*, double& step) {
        step = 2.5;
        return true;
    });
    child<QPushButton>(dialog, "gap_label").click();
    // Type 1 is the angular plane; its angle of 30 is within range, which OK needs here.
    child<QRadioButton>(dialog, "planar_angular").click();
    child<QLineEdit>(dialog, "gap").setText("4");
    // The spin already uses the step just answered: 4 + 2.5 = 6.5.
    child<QToolButton>(dialog, "gap_up").click();
    child<QLineEdit>(dialog, "angle").setText("30");
    child<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.result_type(), 1);
    EXPECT_EQ(designer().m_intSketchPlaneDefinitionType, 1);
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionOffset, 6.5);
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionOffsetSnap, 2.5);
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionAngleDegrees, 30.0);
    // The angle's step was never asked for, so the default of 5 is stored.
    EXPECT_DOUBLE_EQ(designer().m_dblSketchPlaneDefinitionAngleDegreesSnap, 5.0);
}

TEST_F(SketchPlaneDefinition, StoredValuesOutOfRangeReadAsDefaults)
{
    // Each value breaks its own rule: an unknown kind, a negative gap, an angle above 180, a step
    // of zero and a step that is no number. NaN is worth its own case because every ordered
    // comparison with it is false, so a test such as step <= 0 does not catch it.
    designer().m_intSketchPlaneDefinitionType = 7;
    designer().m_dblSketchPlaneDefinitionOffset = -3.0;
    designer().m_dblSketchPlaneDefinitionAngleDegrees = 200.0;
    designer().m_dblSketchPlaneDefinitionOffsetSnap = 0.0;
    designer().m_dblSketchPlaneDefinitionAngleDegreesSnap = std::numeric_limits<double>::quiet_NaN();
    dialogs::CDialogSketchPlaneDefinition dialog;
    EXPECT_TRUE(child<QRadioButton>(dialog, "planar_parallel").isChecked());
    EXPECT_EQ(dialog.gap(), 0.0);
    EXPECT_EQ(dialog.angle(), 0.0);
    EXPECT_EQ(dialog.gap_step(), 1.0);
    EXPECT_EQ(dialog.angle_step(), 5.0);
    // The replaced values form a valid definition, so OK can be pressed without any edit.
    EXPECT_TRUE(ok_enabled(dialog));
}

TEST_F(SketchPlaneDefinition, TheSeamAnswersTheChoiceOrCancelled)
{
    // The accepting run changes nothing in the dialog, so type 2 and gap 3 must travel from the
    // options through the dialog into the choices.
    designer().m_intSketchPlaneDefinitionType = 2;
    designer().m_dblSketchPlaneDefinitionOffset = 3.0;
    dialogs::SketchPlaneDefinitionDialogOfWindows accepting({}, [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    SketchPlaneChoices choices;
    EXPECT_EQ(accepting.run(choices), CreateSketchAnswer::ok);
    EXPECT_EQ(choices.type, 2);
    EXPECT_DOUBLE_EQ(choices.gap, 3.0);
    dialogs::SketchPlaneDefinitionDialogOfWindows cancelling({}, [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // Starts with no_choice as its type, and a cancelled run must leave it so.
    SketchPlaneChoices untouched;
    EXPECT_EQ(cancelling.run(untouched), CreateSketchAnswer::cancelled);
    EXPECT_EQ(untouched.type, SketchPlaneChoices::no_choice);
}

}  // namespace
