/*
 * Drives the dialog that changes a part's inner radius, either typed directly or derived from
 * press tooling, and checks what OK writes to the part. The fixture makes a part of thickness 2
 * and radius 3, to which a test may add tooling before it opens the dialog. Runner callbacks
 * replace the nested tool and material choices, so no second window needs to be operated. Several
 * tests save the model as text beforehand and compare it after a refusal or an undo, which also
 * catches changes that the single checks would miss.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "dialogs/flange/dialog_part_change_inner_radius.h"
#include "flange_dialog_test_support.h"
#include "model/objects/bend_info_attribs.h"
#include "named_child.h"

namespace {

using dialogs::CDialogPartChangeInnerRadius;
using dialogs::ToolingValues;
using dialogs::ToolsSettingsAnswer;

const ToolingValues press_tools{"Die 16", 16.0, 2.0, 88.0, "Punch R1", 1.0, 1, "punches.pun", "dies.die"};

class ChangeInnerRadius : public FlangeDialogTest {
protected:
    ChangeInnerRadius()
    {
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Part 1").ok());
        // The tooling's radius rule takes the current material's coefficients.
        load_shipped_materials();
    }

    // Puts the values of press_tools on the part, so that the dialog's tooling can be compared
    // with that constant as a whole. It returns void because ASSERT_TRUE can be used only in a
    // function without a return value.
    void give_part_tooling()
    {
        bendinfo_designer* tooling = nullptr;
        ASSERT_TRUE(api_qvl_create_bendinfo_designer(part, &tooling).ok());
        tooling->set_DieName(press_tools.die_name);
        tooling->set_DieWidth(press_tools.die_width);
        tooling->set_DieRadius(press_tools.die_radius);
        // The model keeps the die angle in radians while the dialog's values are in degrees, so 88
        // becomes about 1.5359.
        tooling->set_DieAngle(press_tools.die_angle_degrees * 0.017453292519943295);
        tooling->set_PunchName(press_tools.punch_name);
        tooling->set_PunchRadius(press_tools.punch_radius);
        tooling->set_PunchCatalogue(press_tools.punch_catalogue);
        tooling->set_DieCatalogue(press_tools.die_catalogue);
    }
    static void press_ok(CDialogPartChangeInnerRadius& dialog) { child<QPushButton>(dialog, "ok").click(); }
    static QLineEdit& radius_field(CDialogPartChangeInnerRadius& dialog)
    {
        return child<QLineEdit>(dialog, "inner_radius");
    }

    smpart* part = nullptr;
};

TEST_F(ChangeInnerRadius, APartWithToolingOpensWithUseToolsAndTheRadiusFieldDisabled)
{
    give_part_tooling();
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    EXPECT_TRUE(child<QCheckBox>(dialog, "use_tools").isChecked());
    // While tools are in use the radius is not typed by hand, yet the disabled field still shows
    // the part's radius of 3.
    EXPECT_FALSE(radius_field(dialog).isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "tools").isEnabled());
    EXPECT_EQ(radius_field(dialog).text(), "3");
    EXPECT_EQ(dialog.Tooling(), press_tools);
}

TEST_F(ChangeInnerRadius, UncheckingUseToolsRemovesTheToolingAndSetsTheRadiusInOneUndoStep)
{
    give_part_tooling();
    const std::string before = model_text();
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    child<QCheckBox>(dialog, "use_tools").click();
    EXPECT_TRUE(radius_field(dialog).isEnabled());
    // A decimal comma is accepted too: "2,5" must arrive in the part as 2.5.
    radius_field(dialog).setText("2,5");
    press_ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(part->find_BendinfoDesigner(), nullptr);
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 2.5);
    const std::string after = model_text();

    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 3.0);
    ASSERT_NE(part->find_BendinfoDesigner(), nullptr);
    EXPECT_EQ(dialogs::tooling_values(*part->find_BendinfoDesigner()), press_tools);
    // The second undo must find nothing, which shows that removing the tooling and setting the
    // radius share one step and that the set-up left none of its own.
    EXPECT_FALSE(history().undo_last_group()) << "the change was one step";
    ASSERT_TRUE(history().redo_last_group());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole model texts.
    EXPECT_TRUE(model_text() == after);
    ASSERT_TRUE(history().undo_last_group());
    // The undone step would otherwise still wait for a redo. The text saved before the dialog was
    // opened had no such step, so the list is emptied before the two are compared.
    history().clear_RedoList();
    EXPECT_TRUE(model_text() == before);
}

TEST_F(ChangeInnerRadius, ARefusedRadiusKeepsTheDialogOpenAndThePartUnchanged)
{
    give_part_tooling();
    const std::string before = model_text();
    const event_qvl* last = history().get_LastAddedUndoEvent();
    // Zero, a text that is no number and a far too large radius are each tried in a new dialog.
    // Each must raise one message, which makes the three counted below.
    for (const char* refused : {"0", "abc", "1000000"}) {
        CDialogPartChangeInnerRadius dialog;
        dialog.SetPart(part);
        child<QCheckBox>(dialog, "use_tools").click();
        radius_field(dialog).setText(refused);
        press_ok(dialog);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << refused;
    }
    EXPECT_EQ(messages_->message_box_count(), 3u);
    // Unchecking the box in the dialog does not touch the part. The tooling goes only with an
    // accepted OK, and here OK was refused.
    EXPECT_NE(part->find_BendinfoDesigner(), nullptr);
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 3.0);
    EXPECT_TRUE(model_text() == before);
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
}

TEST_F(ChangeInnerRadius, ToolsChosenForAPartWithoutToolingGiveItToolingAndItsRadius)
{
    const std::string before = model_text();
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    // Plays the user's part in the tool choice: it fills in the values by reference and answers
    // accepted, which makes the dialog take them over.
    dialog.set_tools_runner([](QWidget*, ToolingValues& values, bool) {
        values.die_name = "V12";
        values.die_width = 12.0;
        values.die_radius = 1.5;
        values.die_angle_degrees = 90.0;
        values.punch_name = "P08";
        values.punch_radius = 0.8;
        return ToolsSettingsAnswer::accepted;
    });
    child<QCheckBox>(dialog, "use_tools").click();
    // The field is disabled as soon as the box is checked, before any tool has been chosen.
    EXPECT_FALSE(radius_field(dialog).isEnabled());
    child<QPushButton>(dialog, "tools").click();
    press_ok(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const bendinfo_designer* tooling = part->find_BendinfoDesigner();
    ASSERT_NE(tooling, nullptr);
    EXPECT_EQ(tooling->get_DieName(), "V12");
    EXPECT_DOUBLE_EQ(tooling->get_DieWidth(), 12.0);
    EXPECT_NEAR(tooling->get_DieAngle(), M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(tooling->get_PunchRadius(), 0.8);
    double expected = 0.0;
    // The expected radius is asked from the tooling itself, for a 90 degree bend, thickness 2 and
    // the part's material, rather than written here as a number.
    ASSERT_TRUE(tooling->get_InnerRadius(M_PI / 2, 2.0, part->get_MaterialName(), expected));
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), expected);
    // If the rule happened to give 3, the part's old radius, the check above would pass even
    // though OK had changed nothing.
    EXPECT_GT(std::fabs(expected - 3.0), 1e-6);
    // The Designer defaults for new sketches follow the choice.
    EXPECT_TRUE(COptionsHolder::GetDesigner().m_blnCreateSketchHasTools);
    EXPECT_EQ(COptionsHolder::GetDesigner().m_strCreateSketchDieName, "V12");
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblCreateSketchInnerRadius, expected);

    ASSERT_TRUE(history().undo_last_group());
    history().clear_RedoList();
    EXPECT_EQ(part->find_BendinfoDesigner(), nullptr);
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 3.0);
    EXPECT_TRUE(model_text() == before);
}

TEST_F(ChangeInnerRadius, DeleteToolKeepsTheValuesButSetsTheVersion)
{
    give_part_tooling();
    // Starts from version 0 so that the change to 1 can be seen.
    part->find_BendinfoDesigner()->set_Version(0);
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    EXPECT_EQ(dialog.Tooling().version, 0);
    dialog.set_tools_runner([](QWidget*, ToolingValues& values, bool has_tooling) {
        EXPECT_TRUE(has_tooling);
        // With the answer deleted, this edit must be dropped: the dialog keeps the old die name
        // and takes only the new version.
        values.die_name = "thrown away";
        return ToolsSettingsAnswer::deleted;
    });
    child<QPushButton>(dialog, "tools").click();
    EXPECT_EQ(dialog.Tooling().die_name, press_tools.die_name);
    EXPECT_EQ(dialog.Tooling().version, 1);
    EXPECT_EQ(radius_field(dialog).text(), "3");
}

TEST_F(ChangeInnerRadius, OkWithNothingChangedMakesNoUndoStep)
{
    give_part_tooling();
    const event_qvl* last = history().get_LastAddedUndoEvent();
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    press_ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An accepted dialog alone must not add an event, or the user would have an undo step that
    // changes nothing.
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
}

TEST_F(ChangeInnerRadius, TheChosenMaterialIsShownAndUndoneWithTheRadius)
{
    part->set_Material("Mild Steel");
    const std::string before = model_text();
    CDialogPartChangeInnerRadius dialog;
    dialog.SetPart(part);
    EXPECT_EQ(child<QLabel>(dialog, "current").text(), "Current: Mild Steel");
    // The runner is handed the current material and returns true to confirm its replacement. The
    // label follows at once, before OK.
    dialog.set_material_runner([](QWidget*, std::string& material) {
        EXPECT_EQ(material, "Mild Steel");
        material = "Aluminium";
        return true;
    });
    child<QPushButton>(dialog, "material").click();
    EXPECT_EQ(child<QLabel>(dialog, "current").text(), "Current: Aluminium");
    // The part has no tooling here, so the field can be edited without touching the box first.
    radius_field(dialog).setText("4");
    press_ok(dialog);
    EXPECT_EQ(part->get_MaterialName(), "Aluminium");
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 4.0);
    // A single undo must bring back both the material and the radius.
    ASSERT_TRUE(history().undo_last_group());
    history().clear_RedoList();
    EXPECT_EQ(part->get_MaterialName(), "Mild Steel");
    EXPECT_DOUBLE_EQ(part->get_InnerRadius(), 3.0);
    EXPECT_TRUE(model_text() == before);
}

}  // namespace
