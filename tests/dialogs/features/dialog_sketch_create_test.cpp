// Create New Sketch: its settings from and into the Designer options, the
// enabling of its fields, the range check of OK and Tools Settings.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/features/dialog_sketch_create.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

class SketchCreate : public ::testing::Test, private TestApplication {
protected:
    // The options must exist and be loaded before a test builds its dialog, which takes its
    // starting values from them.
    SketchCreate()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    // The destructor body runs before the members are destroyed, so the options go while the
    // profile is still in place.
    ~SketchCreate() override { COptionsHolder::Destroy(); }
    static COptionsDesigner& designer() { return COptionsHolder::GetDesigner(); }

    services::ScopedTestProfile profile_;
};

TEST_F(SketchCreate, StartsFromTheMillimetreDefaultsAndStoresTheChoicesAtOk)
{
    dialogs::CDialogSketchCreate dialog;
    EXPECT_TRUE(child<QRadioButton>(dialog, "rectangle").isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "length").text().toStdString(), "100");
    EXPECT_EQ(child<QLineEdit>(dialog, "width").text().toStdString(), "50");
    EXPECT_EQ(child<QLineEdit>(dialog, "thickness").text().toStdString(), "1");
    child<QRadioButton>(dialog, "freeform").click();
    // A freeform outline has sizes only with its offset lines.
    EXPECT_FALSE(child<QLineEdit>(dialog, "length").isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "offset_lines").isEnabled());
    // The decimal comma is accepted and arrives as 2.5 in both the choices and the options.
    child<QLineEdit>(dialog, "thickness").setText("2,5");
    // With this off, OK still reports operation 2 in the choices but leaves the stored operation
    // at 1.
    dialog.set_store_operation(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choices.sketch_type, 1);
    EXPECT_EQ(dialog.choices.thickness, 2.5);
    EXPECT_EQ(dialog.choices.operation, 2);
    EXPECT_EQ(designer().m_intCreateSketchType, 1);
    EXPECT_EQ(designer().m_dblCreateSketchThickness, 2.5);
    EXPECT_EQ(designer().m_intCreateSketchOperation, 1);  // not stored without a current part
}

TEST_F(SketchCreate, ALengthOfZeroKeepsTheDialogOpen)
{
    dialogs::CDialogSketchCreate dialog;
    child<QLineEdit>(dialog, "length").setText("0");
    dialog.accept();
    // A refused OK leaves the result as it was, and the option below keeps its 100 because nothing
    // is stored before the check passes.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(designer().m_dblCreateSketchRectangleLength, 100.0);
}

TEST_F(SketchCreate, ToolsSettingsGivesTheToolsAndACancelStillStoresVersionOne)
{
    dialogs::CDialogSketchCreate dialog;
    // Changed to 3 after the dialog was built, so the 1 expected later can only come from using
    // Tools Settings.
    designer().m_intCreateSketchToolVersion = 3;
    int runs = 0;
    bool answer = false;
    // Fills in the tools before it answers, so the cancelled run shows that the dialog discards
    // what the runner wrote. It holds answer by reference; setting that to true makes the next run
    // a confirmed one.
    dialog.set_tools_runner([&](QWidget*, dialogs::CDialogSketchCreate::Tools& tools) {
        ++runs;
        tools.die_name = "V16";
        tools.die_width = 16.0;
        tools.punch_name = "P1";
        tools.punch_radius = 1.0;
        return answer;
    });
    EXPECT_FALSE(child<QPushButton>(dialog, "tools").isEnabled());
    child<QCheckBox>(dialog, "use_tools").click();
    EXPECT_TRUE(child<QPushButton>(dialog, "tools").isEnabled());
    // With tools in use the inner radius can no longer be typed.
    EXPECT_FALSE(child<QLineEdit>(dialog, "inner_radius").isEnabled());
    child<QPushButton>(dialog, "tools").click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialog.choices.die_name, "");  // cancelled: nothing taken
    EXPECT_EQ(designer().m_intCreateSketchToolVersion, 1);
    answer = true;
    child<QPushButton>(dialog, "tools").click();
    EXPECT_EQ(dialog.choices.die_name, "V16");
    EXPECT_EQ(dialog.choices.punch_radius, 1.0);
    // Turning tools off empties them at OK.
    child<QCheckBox>(dialog, "use_tools").click();
    // The choices still held V16 and a radius of 1 after the confirmed run, so the empty name and
    // the zero checked next are the work of OK.
    dialog.accept();
    EXPECT_EQ(designer().m_strCreateSketchDieName, "");
    EXPECT_EQ(designer().m_dblCreateSketchPunchRadius, 0.0);
}

}  // namespace
