// The Sketch Plane Definition panel through its widgets on a part placed in
// a coordinate system: what it loads, what Apply and the Flips write, the
// values it refuses and its spins and steps.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "qt_test_application.h"
#include "tool_harness.h"

namespace {

// Drives the panel as a user would: widgets are looked up by name, typed into or clicked, and the
// results are read back from the part, its coordinate system or the fields. The fixture sets a
// known start (size 12, angle 30, gap 3) and loads it into the panel, and the tests take their
// expected numbers from it. Typed text and spins change only the fields until Apply or a Flip
// writes them to the part, while the display checks write to the system at once. TestApplication
// is a base, so it is constructed before the panel member.
class SketchPlaneDefinitionPanel : public ::testing::Test, TestApplication {
protected:
    SketchPlaneDefinitionPanel()
    {
        EXPECT_TRUE(api_qvl_create_smpart(harness.root(), &part, 2.0, 1.0, "").ok());
        EXPECT_TRUE(dimensions::api_qvl_create_coordinate_system3d(part, &system).ok());
        (void)api_run([&] {
            // The system has to be attached before SetPart below, as the size field shows the
            // system's value, not one of the part's.
            part->set_PartCoordinateSystem3D(system);
            part->set_Gap(3.0);
            part->set_Angle(30.0);
            system->set_Size(12.0);
        });
        panel.Create();
        // Stands in for the dialog that asks for a new step. It reads the answer at each call, so
        // a test can change it between clicks; false leaves the step as it was.
        panel.set_step_asker([this](QWidget*, double& step) {
            if (answer <= 0.0 || answer < 1e-8)
                return false;
            step = answer;
            return true;
        });
        panel.SetPart(part);
    }

    // The name must be that of a widget Create has made, because the result is dereferenced
    // unchecked.
    QLineEdit& edit(const char* name) const { return *panel.findChild<QLineEdit*>(name); }
    QPushButton& button(const char* name) const { return *panel.findChild<QPushButton*>(name); }
    QToolButton& arrow(const char* name) const { return *panel.findChild<QToolButton*>(name); }
    QCheckBox& check(const char* name) const { return *panel.findChild<QCheckBox*>(name); }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    dimensions::coordinate_system3d* system = nullptr;
    dialogs::CSketchPlaneDefinitionBar panel;
    double answer = 0.0;
};

TEST_F(SketchPlaneDefinitionPanel, LoadsThePartAndItsSystemAndAppliesTypedValuesOnlyAtApply)
{
    EXPECT_EQ(edit("size").text().toStdString(), "12");
    EXPECT_EQ(edit("angle").text().toStdString(), "30");
    EXPECT_EQ(edit("gap").text().toStdString(), "3");
    EXPECT_FALSE(button("flip_gap").isChecked());

    // The comma is read as a decimal separator, giving 4.5.
    edit("gap").setText("4,5");
    EXPECT_DOUBLE_EQ(part->get_Gap(), 3.0);  // typed values wait for Apply
    button("apply").click();
    EXPECT_DOUBLE_EQ(part->get_Gap(), 4.5);

    // A Flip applies every field, the typed ones included.
    edit("angle").setText("45");
    button("flip_gap").click();
    EXPECT_TRUE(part->get_FlipGap());
    EXPECT_DOUBLE_EQ(part->get_Angle(), 45.0);
}

TEST_F(SketchPlaneDefinitionPanel, ValuesOutOfRangeAreRefusedSilently)
{
    struct Row {
        const char* field;
        const char* text;
        bool taken;
    };
    // The limits carry a small tolerance: an angle 1e-9 above 180 or a gap 1e-9 below 0 is taken,
    // while 180.1 and -0.5 are not.
    const Row rows[] = {
        {"angle", "180.000000001", true}, {"angle", "180.1", false}, {"angle", "-1", false}, {"gap", "-0.5", false},
        {"gap", "-0.000000001", true},    {"size", "0", false},      {"gap", "five", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.text);
        // Reloads every field, so a text refused in the previous row cannot spoil this one.
        panel.SetPart(part);
        const double angle = part->get_Angle();
        const double gap = part->get_Gap();
        edit(row.field).setText(row.text);
        button("flip_angle").click();
        // The flip starts false in each row, so it tells whether the whole set of fields was
        // accepted: one bad field holds back the flip too.
        EXPECT_EQ(part->get_FlipAngle(), row.taken);
        if (!row.taken) {
            EXPECT_DOUBLE_EQ(part->get_Angle(), angle);
            EXPECT_DOUBLE_EQ(part->get_Gap(), gap);
            EXPECT_FALSE(button("flip_angle").isChecked());
        }
        // Back to the start for the next row.
        (void)api_run([&] {
            // Without this, the flip taken in the first row would still be true when the second
            // expects false.
            part->set_FlipAngle(false);
            part->set_Angle(30.0);
            part->set_Gap(3.0);
        });
    }
    EXPECT_TRUE(harness.message_box_texts().empty());
}

TEST_F(SketchPlaneDefinitionPanel, DisplaySwitchesActAtOnce)
{
    check("system").click();
    // Masking tests this bit alone, whatever the other flags hold. No Apply is clicked.
    EXPECT_NE(system->get_DisplayFlags() & dimensions::coordinate_system3d::show_system_bit, 0);
    check("x_axis_widgets").click();
    EXPECT_NE(system->get_DisplayFlags() & dimensions::coordinate_system3d::x_axis_widgets_bit, 0);
    check("system").click();
    EXPECT_EQ(system->get_DisplayFlags() & dimensions::coordinate_system3d::show_system_bit, 0);
}

TEST_F(SketchPlaneDefinitionPanel, SpinsKeepTheirRangesAndStepsRefuseZero)
{
    edit("angle").setText("178");
    arrow("angle_up").click();  // step 5 would leave 0..180
    // 178 + 5 = 183 is refused outright, not clamped to 180.
    EXPECT_EQ(edit("angle").text().toStdString(), "178");
    arrow("angle_down").click();
    EXPECT_EQ(edit("angle").text().toStdString(), "173");
    EXPECT_DOUBLE_EQ(part->get_Angle(), 30.0);  // a spin stores nothing

    answer = 0.0;
    button("angle_label").click();
    // The refused answer keeps the step of 5 that the spins above used.
    EXPECT_DOUBLE_EQ(panel.angle_step(), 5.0);
    answer = 2.0;
    button("angle_label").click();
    EXPECT_DOUBLE_EQ(panel.angle_step(), 2.0);
    arrow("angle_up").click();
    // 173 + 2, so the new step counts from the text in the field.
    EXPECT_EQ(edit("angle").text().toStdString(), "175");

    edit("gap").setText("0.5");
    arrow("gap_down").click();  // below 0: left as it is
    EXPECT_EQ(edit("gap").text().toStdString(), "0.5");
}

TEST_F(SketchPlaneDefinitionPanel, TheResetLetsGoOfThePart)
{
    panel.release_entity();
    EXPECT_EQ(panel.part_shown(), nullptr);
    edit("gap").setText("9");
    button("apply").click();
    // The part still exists and keeps the fixture's gap, as Apply no longer reaches it.
    EXPECT_DOUBLE_EQ(part->get_Gap(), 3.0);
}

}  // namespace
