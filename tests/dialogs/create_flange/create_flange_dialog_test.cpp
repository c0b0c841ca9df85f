// The Create Flange Settings dialog through its widgets, beside the flange
// tool in the harness: Apply only for values that build, typed texts that
// are no numbers, Apply building the flange, and Undo taking back only the
// dialog's own last flange.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/flange_pictures/flange_pictures.h"
#include "model/objects/bend_info_attribs.h"
#include "model/operations/create_operations.h"
#include "flange_plate.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/ops/listing.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/services/settings_profile.h"
#include "options/options_holder.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"
#include "tools/flange_tool.h"
#include "tools/tool_manager.h"

namespace {

using dialogs::CDialogCreateFlangeSettings;

template <class W>
W* child(QWidget* dialog, const char* name)
{
    W* found = dialog->findChild<W*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The picture a label shows, as an image to compare with the drawn one.
QImage shown_picture(QWidget* dialog, const char* name)
{
    const QLabel* label = child<QLabel>(dialog, name);
    return label == nullptr ? QImage() : label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class CreateFlangeDialog : public ::testing::Test, private TestApplication {
protected:
    CreateFlangeDialog() : plate(flange_test::make_plate(harness.root()))
    {
        auto made = std::make_unique<vm_qvl_flange_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_flange, std::move(made));
        vm_provide_kernel_mesh();
        shown = vm_make<vm_entity_display_object>(plate.flat()->get_Body3D());
        shown->GenerateRenderingData();
        harness.window().view().host().AddDisplayObject(shown.get());
    }

    // The tool active with the plate's long top edge picked.
    CDialogCreateFlangeSettings* pick_top_edge()
    {
        harness.tools().ActivateTool(tool_flange, true);
        harness.click_model(50, 50);
        return dynamic_cast<CDialogCreateFlangeSettings*>(tool->get_Settings());
    }

    QPushButton* apply(QWidget* d) { return child<QPushButton>(d, "button1576"); }
    QPushButton* undo(QWidget* d) { return child<QPushButton>(d, "button1885"); }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    dialogs::FlangeSettingsDialogsOfWindows maker;
    ScopedNeighbour<FlangeSettingsDialogs> installed{&maker};
    vm_qvl_flange_tool* tool = nullptr;
    InterfacePtr<vm_entity_display_object> shown;
};

TEST_F(CreateFlangeDialog, WithoutAnEdgeApplyIsDisabledAndTheDialogAsksForOne)
{
    harness.tools().ActivateTool(tool_flange, true);
    auto* d = dynamic_cast<CDialogCreateFlangeSettings*>(tool->get_Settings());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(apply(d)->isEnabled());
    EXPECT_FALSE(undo(d)->isEnabled());
    EXPECT_TRUE(child<QLabel>(d, "label1892")->isVisibleTo(d));
    EXPECT_EQ(child<QLabel>(d, "label1812")->text(), "");
}

TEST_F(CreateFlangeDialog, APickedEdgeEnablesApplyAndShowsItsLength)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(apply(d)->isEnabled());
    EXPECT_FALSE(child<QLabel>(d, "label1892")->isVisibleTo(d));
    EXPECT_EQ(child<QLabel>(d, "label1812")->text(), "Edge length = 100");
    EXPECT_EQ(child<QLabel>(d, "label1592")->text(), "Inner radius = 2");
}

// A text that is no number keeps the last value and disables Apply until
// the field holds a number again; a decimal comma counts.
TEST_F(CreateFlangeDialog, ATextThatIsNoNumberDisablesApply)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    QLineEdit* length = child<QLineEdit>(d, "edit1853");
    length->setText("3O");
    EXPECT_FALSE(apply(d)->isEnabled());
    EXPECT_DOUBLE_EQ(d->GetFlatLength(), 10.0);
    length->setText("30,5");
    EXPECT_TRUE(apply(d)->isEnabled());
    EXPECT_DOUBLE_EQ(d->GetFlatLength(), 30.5);
    // "Horizontal" at 90 degrees measures no length: Apply is off.
    child<QComboBox>(d, "combo1851")->setCurrentIndex(0);
    EXPECT_FALSE(apply(d)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d, "edit1853")->isEnabled());
    child<QComboBox>(d, "combo1851")->setCurrentIndex(1);
    EXPECT_TRUE(apply(d)->isEnabled());
}

// The angle's spin adds its step of 5 and takes whole turns off (355 up is
// 0, 2 down is 0); the gap's never goes below 0; a field holding no number
// disables its spin. A click on a label asks for its field's step, which
// only a number above nothing replaces; the two distances share theirs.
TEST_F(CreateFlangeDialog, SpinsStepTheFieldsAndTheLabelsSetTheSteps)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    QLineEdit* angle = child<QLineEdit>(d, "edit1000");
    auto* angle_spin = child<dialogs::SpinArrows>(d, "spin1845");
    angle->setText("355");
    angle_spin->StepUp();
    EXPECT_EQ(angle->text(), "0");
    EXPECT_DOUBLE_EQ(d->GetBendAngleDegrees(), 0.0);
    angle->setText("2");
    angle_spin->StepDown();
    EXPECT_EQ(angle->text(), "0");
    angle->setText("90");
    angle_spin->StepDown();
    EXPECT_DOUBLE_EQ(d->GetBendAngleDegrees(), 85.0);
    angle->setText("abc");
    EXPECT_FALSE(angle_spin->isEnabled());
    angle->setText("90");
    EXPECT_TRUE(angle_spin->isEnabled());

    child<QComboBox>(d, "combo1867")->setCurrentIndex(1);  // "Rectangular"
    child<QCheckBox>(d, "check1874")->setChecked(false);
    QLineEdit* gap = child<QLineEdit>(d, "edit1869");
    gap->setText("0,5");
    child<dialogs::SpinArrows>(d, "spin1873")->StepDown();
    EXPECT_EQ(gap->text(), "0");
    EXPECT_DOUBLE_EQ(d->stored().m_dblReliefGap, 0.0);

    std::string offered;
    std::optional<std::string> answer = "2,5";
    d->set_step_asker([&](QWidget*, const std::string& step) {
        offered = step;
        return answer;
    });
    child<QPushButton>(d, "label1844")->click();
    EXPECT_EQ(offered, "5");
    EXPECT_DOUBLE_EQ(d->stored().m_dblBendAngleDegreesSnap, 2.5);
    for (const char* refused : {"0", "-1", "abc", ""}) {
        answer = refused;
        child<QPushButton>(d, "label1844")->click();
        EXPECT_DOUBLE_EQ(d->stored().m_dblBendAngleDegreesSnap, 2.5) << refused;
    }
    answer = std::nullopt;  // cancelled
    child<QPushButton>(d, "label1844")->click();
    EXPECT_DOUBLE_EQ(d->stored().m_dblBendAngleDegreesSnap, 2.5);
    answer = "4";
    child<QPushButton>(d, "label1849")->click();
    EXPECT_DOUBLE_EQ(d->stored().m_dblPositionDist1AndDist2Snap, 4.0);
    QLineEdit* distance1 = child<QLineEdit>(d, "edit1002");
    distance1->setText("10");
    child<dialogs::SpinArrows>(d, "spin1848")->StepUp();
    EXPECT_EQ(distance1->text(), "14");
}

// The pictures follow the methods: "Along" from and to the outside 375,
// "Horizontal" 379; align "Zero" 385; relief "Rectangular" 389.
TEST_F(CreateFlangeDialog, ThePicturesFollowTheMethods)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    EXPECT_EQ(d->flange_picture(), 375);
    EXPECT_EQ(shown_picture(d, "picture1858"), dialogs::flange_pictures::picture_image(375));
    child<QComboBox>(d, "combo1851")->setCurrentIndex(0);
    EXPECT_EQ(d->flange_picture(), 379);
    EXPECT_EQ(shown_picture(d, "picture1858"), dialogs::flange_pictures::picture_image(379));
    EXPECT_EQ(d->align_picture(), 387);
    EXPECT_EQ(shown_picture(d, "picture1866"), dialogs::flange_pictures::picture_image(387));
    child<QComboBox>(d, "combo1863")->setCurrentIndex(3);
    EXPECT_EQ(d->align_picture(), 385);
    EXPECT_EQ(shown_picture(d, "picture1866"), dialogs::flange_pictures::picture_image(385));
    child<QComboBox>(d, "combo1863")->setCurrentIndex(0);
    child<QComboBox>(d, "combo1867")->setCurrentIndex(1);
    EXPECT_EQ(d->relief_picture(), 389);
    EXPECT_EQ(shown_picture(d, "picture1876"), dialogs::flange_pictures::picture_image(389));
    // The sketch's origins and the buttons' pictures are there from the start.
    EXPECT_EQ(shown_picture(d, "picture1934"),
              dialogs::flange_pictures::picture_image(dialogs::flange_pictures::sketch_origins));
    for (const char* button : {"check1104", "check1105", "button1885"})
        EXPECT_FALSE(child<QAbstractButton>(d, button)->icon().isNull()) << button;
}

// With press-brake tooling on the part (die width 12) "Rec. min" shows the
// shortest "Along" length the die can bend: r + t + 6 / cos 45; without
// an edge it is empty.
TEST_F(CreateFlangeDialog, RecMinShowsTheToolingsShortestFlange)
{
    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(plate.part, &tooling).ok());
    tooling->set_DieWidth(12.0);
    tooling->set_DieRadius(1.5);
    tooling->set_DieAngle(std::acos(0.0));
    tooling->set_PunchRadius(0.8);
    harness.tools().ActivateTool(tool_flange, true);
    auto* d = dynamic_cast<CDialogCreateFlangeSettings*>(tool->get_Settings());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(child<QLabel>(d, "label1856")->text(), "");
    harness.click_model(50, 50);
    const double expected = d->GetInnerRadius() + 2.0 + 6.0 * std::sqrt(2.0);
    EXPECT_EQ(child<QLabel>(d, "label1856")->text().toStdString(),
              "Rec. min = " + COptionsHolder::FormatValue(expected, false, true));
}

// "Width" 60, "Along" 30, relief "Rectangular": Apply builds one undo step
// and stores the settings; Undo takes that flange back.
TEST_F(CreateFlangeDialog, ApplyBuildsAndUndoTakesBackTheDialogsOwnFlange)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    child<QComboBox>(d, "combo1570")->setCurrentIndex(1);
    child<QLineEdit>(d, "edit1002")->setText("60");
    child<QLineEdit>(d, "edit1853")->setText("30");
    child<QComboBox>(d, "combo1867")->setCurrentIndex(1);
    ASSERT_TRUE(apply(d)->isEnabled());
    const int markers = harness.undo_markers();
    apply(d)->click();
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(d->applied_count(), 1);
    EXPECT_EQ(d->GetEdge(), nullptr);
    EXPECT_FALSE(apply(d)->isEnabled());
    EXPECT_EQ(services::SettingsProfile::current().get_int(CDialogCreateFlangeSettings::section, "m_intReliefMethod", 9),
              1);
    ASSERT_TRUE(undo(d)->isEnabled());
    undo(d)->click();
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
    EXPECT_FALSE(undo(d)->isEnabled());
}

// Two flanges from the dialog, on the long top and bottom sides: Undo takes
// back the second, keeps the dialog and the flange tool going, and then
// takes back the first.
TEST_F(CreateFlangeDialog, UndoTakesBackTheDialogsFlangesOneAfterAnother)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    const int markers = harness.undo_markers();
    ASSERT_TRUE(apply(d)->isEnabled());
    apply(d)->click();
    // The view still shows the plate's solid from before the flange: the
    // bottom side of the rebuilt solid is handed over as the manager's pick.
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(plate.flat()->get_Body3D(), edges).ok());
    EDGE* bottom = nullptr;
    for (ENTITY* e : edges)
        if (const SPAposition m = static_cast<EDGE*>(e)->mid_pos();
            std::fabs(m.x() - 50.0) < 1e-9 && std::fabs(m.y()) < 1e-9 && bottom == nullptr)
            bottom = static_cast<EDGE*>(e);
    ASSERT_NE(bottom, nullptr);
    harness.tools().set_PickedEntity(bottom);
    ASSERT_TRUE(tool->OnClick(ToolPoint{}));
    ASSERT_EQ(d->GetEdge(), bottom);
    ASSERT_TRUE(apply(d)->isEnabled());
    apply(d)->click();
    ASSERT_EQ(harness.undo_markers(), markers + 2);
    ASSERT_EQ(d->applied_count(), 2);
    undo(d)->click();
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(d->applied_count(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_flange);
    ASSERT_TRUE(undo(d)->isEnabled());
    undo(d)->click();
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
    EXPECT_FALSE(undo(d)->isEnabled());
}

// After an unrelated step the dialog's Undo would take that step back:
// it is disabled, and the history keeps both.
TEST_F(CreateFlangeDialog, UndoIsDisabledWhenTheLastStepIsAnotherOne)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    apply(d)->click();
    ASSERT_TRUE(undo(d)->isEnabled());
    flange_creation::Request other;
    other.flat = plate.flat();
    other.start = flange_test::corner(plate, 0, 0);
    other.end = flange_test::corner(plate, 100, 0);
    ASSERT_TRUE(flange_creation::apply(other).ok);
    d->update_controls();
    EXPECT_FALSE(undo(d)->isEnabled());
    const int markers = harness.undo_markers();
    d->OnUndo();
    EXPECT_EQ(harness.undo_markers(), markers);
}

TEST_F(CreateFlangeDialog, CollapsingHidesTheReliefAndSketchColumnUntilTheNextApplyStoresIt)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    QPushButton* expand = child<QPushButton>(d, "button1033");
    EXPECT_EQ(expand->text(), "<<");
    expand->click();
    EXPECT_EQ(expand->text(), ">>");
    EXPECT_FALSE(child<QComboBox>(d, "combo1867")->isVisibleTo(d));
    apply(d)->click();
    EXPECT_EQ(services::SettingsProfile::current().get_int(CDialogCreateFlangeSettings::section, "m_blnIsExpanded", 1),
              0);
}

TEST_F(CreateFlangeDialog, DoneHidesTheDialogForgetsTheEdgeAndEndsTheTool)
{
    CDialogCreateFlangeSettings* d = pick_top_edge();
    child<QPushButton>(d, "button1891")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->GetEdge(), nullptr);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none);
    EXPECT_FALSE(tool->is_PreviewShown());
}

}  // namespace
