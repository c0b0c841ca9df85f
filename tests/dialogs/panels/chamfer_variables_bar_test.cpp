// The Chamfer Variables panel on a 3 x 3 chamfer of one corner of a
// 100 x 60 plate (thickness 2): typing previews, Apply records one undo step
// from the sizes before the first keystroke, a mode change is a step of its
// own that gives back the old mode with its sizes.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <string>

#include "dialogs/panels/chamfer_variables_bar.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "model/history/history_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "named_child.h"

namespace {

using dialogs::CChamferVariablesBar;

// Drives the chamfer panel as a user would and checks three things after each action: the sizes
// and mode held by the feature, the last event in the undo history, and in places the area of the
// sheet. The constructor makes the plate, adds the chamfer to one corner, regenerates the part and
// then shows the feature in the panel, so the tests start from sizes 3 and 3. Fields and buttons
// are found by object name. Event pointers serve as marks: an unchanged last event means nothing
// was recorded.
class ChamferPanel : public FlangeDialogTest {
protected:
    ChamferPanel()
    {
        use_constant_k_factor(50);
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        plate = flange_test::make_plate(part);
        EXPECT_TRUE(api_qvl_create_chamfer_feature(part, 3.0, 3.0, &chamfer).ok());
        EXPECT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0)), nullptr);
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        panel.Create();
        panel.SetFeature(chamfer);
    }
    QLineEdit& field(int which) { return child<QLineEdit>(panel, which == 1 ? "parameter1" : "parameter2"); }
    QString label(int which) { return child<QLabel>(panel, which == 1 ? "label1" : "label2").text(); }
    void type(int which, const char* text)
    {
        // QLineEdit::setText does not emit textEdited, which Qt keeps for a user's typing, so the
        // signal is sent by hand after the text is in place.
        field(which).setText(text);
        emit field(which).textEdited(text);
    }
    // Area comes from volume over the thickness of 2. The united body is this method's to delete
    // once measured; with no body the result is 0. A chamfer cuts off a triangle of half the
    // product of its distances, so 3 x 3 leaves 6000 - 4.5.
    double sheet_area() const
    {
        BODY* solid = part->unite_Bodies3D();
        double volume = 0.0;
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume / 2.0;
    }
    // Compared by address: the same pointer before and after an action shows that no event was
    // added, and after an undo that the history is back at the earlier step.
    const event_qvl* last_step() { return history().get_LastAddedUndoEvent(); }

    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    chamfer_feature* chamfer = nullptr;
    // As a member of the derived fixture, the panel is destroyed before the base class that
    // supplies root.
    CChamferVariablesBar panel;
};

TEST_F(ChamferPanel, ShowsTheChamfersModeAndSizesUnderTheirNames)
{
    EXPECT_TRUE(child<QRadioButton>(panel, "mode0").isChecked());
    EXPECT_EQ(label(1), "Distance 1");
    EXPECT_EQ(label(2), "Distance 2");
    EXPECT_EQ(field(1).text().toDouble(), 3.0);
    EXPECT_EQ(field(2).text().toDouble(), 3.0);
    EXPECT_NEAR(sheet_area(), 6000.0 - 4.5, 1e-6);
}

TEST_F(ChamferPanel, TypedSizesPreviewAndApplyIsOneUndoStepBackToTheSizesBeforeTyping)
{
    const event_qvl* before = last_step();
    // The intermediate 4 is there to be skipped: undo has to lead to 3, the size before the first
    // key, not to the preview that the second text replaced.
    type(1, "4");
    type(1, "5");
    type(2, "5");
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 5.0) << "previewed at once";
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance2(), 5.0);
    EXPECT_EQ(last_step(), before) << "typing records nothing";

    child<QPushButton>(panel, "apply").click();
    const event_qvl* applied = last_step();
    EXPECT_NE(applied, before);
    // Both distances are 5 now, so the corner lost is 5 x 5 / 2 = 12.5.
    EXPECT_NEAR(sheet_area(), 6000.0 - 12.5, 1e-6);
    // A second Apply with nothing typed records nothing again.
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(last_step(), applied);

    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0) << "not the intermediate 4";
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance2(), 3.0);
    // One undo reaching the earlier event shows that both distances were recorded in a single
    // group.
    EXPECT_EQ(last_step(), before);
    EXPECT_NEAR(sheet_area(), 6000.0 - 4.5, 1e-6);
}

TEST_F(ChamferPanel, ASecondApplyRecordsOnlyItsOwnChange)
{
    type(1, "5");
    child<QPushButton>(panel, "apply").click();
    // The sizes run (3, 3), (5, 3), (5, 4). The second Apply must record from (5, 3); starting
    // from the sizes at load would make its undo take the 5 away as well.
    type(2, "4");
    child<QPushButton>(panel, "apply").click();
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 5.0) << "the first Apply's change stays";
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance2(), 3.0);
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0);
}

// A size typed back to the text it showed at load, after another size was
// applied, is the size typed.
TEST_F(ChamferPanel, ASizeTypedBackToItsTextAtLoadAfterAnApplyIsTaken)
{
    // Copied before typing replaces the text. If the panel judged a field untouched by comparing
    // it with its text at load, the second Apply would leave the distance at 5.
    const std::string at_load = field(1).text().toStdString();
    type(1, "5");
    child<QPushButton>(panel, "apply").click();
    // Distance 1 is 5 and distance 2 still 3, so 5 x 3 / 2 = 7.5 is cut off.
    EXPECT_NEAR(sheet_area(), 6000.0 - 7.5, 1e-6);
    type(1, at_load.c_str());
    child<QPushButton>(panel, "apply").click();
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0);
    EXPECT_NEAR(sheet_area(), 6000.0 - 4.5, 1e-6);
}

TEST_F(ChamferPanel, AModeChangeRelabelsShowsTheAngleAndIsOneUndoStep)
{
    const event_qvl* before = last_step();
    child<QRadioButton>(panel, "mode1").click();
    EXPECT_EQ(chamfer->get_ChamferMode(), chamfer_feature::distance1_and_angle);
    EXPECT_EQ(label(1), "Distance 1");
    EXPECT_EQ(label(2), "Angle");
    // The angle is derived from the two sizes: equal distances of 3 and 3 give 45 degrees.
    EXPECT_NEAR(field(2).text().toDouble(), 45.0, 1e-9);
    const event_qvl* changed = last_step();
    EXPECT_NE(changed, before);
    // Clicking the mode already shown records nothing.
    child<QRadioButton>(panel, "mode1").click();
    EXPECT_EQ(last_step(), changed);

    ASSERT_TRUE(history().undo_last_group());
    EXPECT_EQ(chamfer->get_ChamferMode(), chamfer_feature::two_distances);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0);
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance2(), 3.0);
    EXPECT_EQ(last_step(), before);
}

TEST_F(ChamferPanel, ApplyWithNothingTypedKeepsTheFullValueBehindARoundedText)
{
    // Set on the feature directly and loaded again, so the panel has seen no typing. An Apply that
    // parsed the text regardless would write back whatever digits the field shows.
    chamfer->set_ChamferDistance1(3.123456789);
    panel.SetFeature(chamfer);
    const event_qvl* before = last_step();
    child<QPushButton>(panel, "apply").click();
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.123456789);
    EXPECT_EQ(last_step(), before);
}

TEST_F(ChamferPanel, BadTextsChangeNothingAndWithoutAChamferOnlyThePanelChanges)
{
    const event_qvl* before = last_step();
    const double angle = chamfer->get_ChamferAngle();
    for (const char* bad : {"abc", "1e308"}) {
        SCOPED_TRACE(bad);
        // Key by key: "1e3" on the way to "1e308" is previewed until the
        // next key.
        for (std::size_t keys = 1; keys <= std::strlen(bad); ++keys)
            type(1, std::string(bad, keys).c_str());
        // Exact comparison, because the size must be the stored one put back and not a number
        // worked out again from other values.
        EXPECT_EQ(chamfer->get_ChamferDistance1(), 3.0) << "a refused text previews the size before the typing";
        EXPECT_EQ(chamfer->get_ChamferAngle(), angle) << "to the digit";
        child<QPushButton>(panel, "apply").click();
        EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0);
        EXPECT_EQ(last_step(), before);
        // A fragment is enough here, so the wording around it can change without touching this
        // test.
        EXPECT_NE(panel.message().find("must be"), std::string::npos) << panel.message();
    }

    // The chamfer stays in the part while the panel lets go of it, so the checks below can still
    // read it and show that typing, mode and Apply no longer reach it.
    panel.SetFeature(nullptr);
    type(1, "7");
    child<QRadioButton>(panel, "mode2").click();
    child<QPushButton>(panel, "apply").click();
    EXPECT_DOUBLE_EQ(chamfer->get_ChamferDistance1(), 3.0);
    EXPECT_EQ(chamfer->get_ChamferMode(), chamfer_feature::two_distances);
    EXPECT_EQ(last_step(), before);
}

TEST_F(ChamferPanel, TheSpinStepsBySnapAndNeverBelowZero)
{
    field(1).setText("0");
    // setText sends no textEdited, so the panel is told to read its fields before the arrow step,
    // which starts from the size just set.
    panel.UpdateData(true);
    panel.OnSpin(1, 1);  // down
    EXPECT_EQ(field(1).text(), "0");
    // A distance of 0 is refused, so the first field gets a size again
    // before the second one steps.
    field(1).setText("3");
    panel.UpdateData(true);
    // Read from the options rather than written as a number, so the expected size follows the
    // configured step.
    const double snap = COptionsHolder::GetDesigner().m_dblSketchSnap;
    panel.OnSpin(2, -1);  // up
    EXPECT_NEAR(field(2).text().toDouble(), 3.0 + snap, 1e-9);
    // The step reaches the feature without an Apply, like a typed preview.
    EXPECT_NEAR(chamfer->get_ChamferDistance2(), 3.0 + snap, 1e-9);
}

}  // namespace
