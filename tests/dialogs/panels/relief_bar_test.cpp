// The Relief panel on a relief cut into the 100 edge of a 100 x 60 plate
// (thickness 2, radius 3): distance 1 of 20 (or flush at 0), width 40.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/panels/relief_bar.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "model/neighbours/panels_neighbour.h"
#include "named_child.h"
#include "platform/kernel/bb/api_block.h"

namespace {

using dialogs::CReliefBar;

// Drives the Relief panel through its child widgets and checks the relief, the saved model text
// and the undo history behind it. The fixture builds the part, the plate and the panel; a test
// then makes a relief, hands it over with SetFeature and picks, types or clicks as a user would.
// Picks in the lists reach the relief at once, while typed values wait for Apply.
class ReliefPanel : public FlangeDialogTest {
protected:
    ReliefPanel()
    {
        use_constant_k_factor(50);
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        plate = flange_test::make_plate(part);
        panel.Create();
    }
    // The parameters are set before the relief object is created from (100, 60) to (0, 60), and
    // the part is then regenerated with them. Distance 1 counts from the start at x = 100: 20 with
    // width 40 leaves 40 at the far end, and 0 makes the start flush.
    relief_feature* make_relief(double distance1)
    {
        relief_feature* relief = nullptr;
        EXPECT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
        int taken = 0;
        double taken_value = 0.0;
        relief->set_IntegerParameter(51, 1, taken, 0);
        relief->set_DoubleParameter(relief_profile::distance1_id, distance1, taken_value, 0);
        relief->set_DoubleParameter(relief_profile::width_id, 40.0, taken_value, 0);
        flat_object* flat = plate->get_FlatObject();
        VERTEX_REFERENCE a, b;
        const outcome made = relief->create_ReliefObject(flat, nullptr, flange_test::reference_at(flat, 100, 60),
                                                         flange_test::reference_at(flat, 0, 60), a, b);
        EXPECT_TRUE(made.ok()) << made.message();
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return relief;
    }
    QLineEdit& field(const char* name) { return child<QLineEdit>(panel, name); }
    std::string label(const char* name) { return child<QLabel>(panel, name).text().toStdString(); }
    // QComboBox emits activated for a user's pick but not for setCurrentIndex, so the signal is
    // sent by hand.
    void choose(const char* list, int index)
    {
        auto& combo = child<QComboBox>(panel, list);
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }

    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    CReliefBar panel;
};

TEST_F(ReliefPanel, ShowsTheReliefsModeValuesAndCutOut)
{
    relief_feature* relief = make_relief(20.0);
    panel.SetFeature(relief);
    EXPECT_EQ(panel.GetDimensionMode(), relief->get_DimensionMode());
    EXPECT_EQ(panel.GetAlignment(), relief->get_Align());
    EXPECT_EQ(child<QComboBox>(panel, "dimension_mode").currentIndex(), relief->get_DimensionMode());
    // The label and the parameter id are looked up for whatever mode the relief has, so the checks
    // below hold in any mode.
    const dialogs::DimensionModeFields fields =
        dialogs::dimension_mode_fields(relief->get_DimensionMode(), {39, 40, 41});
    EXPECT_EQ(label("first_label"), fields.first_label);
    EXPECT_EQ(field("first").text().toDouble(), relief->get_DoubleParameter(fields.first_id));
    EXPECT_EQ(field("gap").text().toDouble(), relief->get_DoubleParameter(relief_profile::gap_id));
}

TEST_F(ReliefPanel, TypedValuesWaitForApplyWhichIsOneUndoStep)
{
    relief_feature* relief = make_relief(20.0);
    panel.SetFeature(relief);
    choose("dimension_mode", 0);
    // Taken after the mode pick, so the one undo below has to take back the Apply alone: 15, 30
    // and 2.5 together.
    const std::string before = model_text();
    field("first").setText("15");
    field("second").setText("30");
    // A decimal comma is accepted: this is read as 2.5.
    field("gap").setText("2,5");
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::distance1_id), 20.0);
    child<QPushButton>(panel, "apply").click();
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::distance1_id), 15.0);
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::width_id), 30.0);
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::gap_id), 2.5);
    ASSERT_TRUE(history().undo_last_group());
    // The saved text holds the redo list too, so it must be emptied before the text can equal the
    // one taken earlier.
    history().clear_RedoList();
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::distance1_id), 20.0);
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::width_id), 40.0);
    EXPECT_TRUE(model_text() == before);
}

TEST_F(ReliefPanel, ModeWidthHasNoSecondValueAndWritesNothingForIt)
{
    relief_feature* relief = make_relief(20.0);
    panel.SetFeature(relief);
    choose("dimension_mode", 1);
    EXPECT_EQ(relief->get_DimensionMode(), 1);
    EXPECT_EQ(label("first_label"), "Width");
    EXPECT_EQ(label("second_label"), "");
    EXPECT_FALSE(child<QWidget>(panel, "second_spin").isEnabled());
    const std::string before = model_text();
    const event_qvl* last = history().get_LastAddedUndoEvent();
    // Code can set the text of a field even while it is disabled, so Apply meets a 7 that belongs
    // to no parameter. The other fields are unchanged, so the newest undo event must stay the same
    // object.
    field("second").setText("7");
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last) << "no undo step for a value with no parameter";
    EXPECT_TRUE(model_text() == before);
}

TEST_F(ReliefPanel, AFlushSideLocksTheModeButNotTheCutOut)
{
    relief_feature* relief = make_relief(0.0);
    ASSERT_TRUE(relief->get_StartFlush());
    panel.SetFeature(relief);
    EXPECT_FALSE(child<QComboBox>(panel, "dimension_mode").isEnabled());
    EXPECT_FALSE(field("first").isEnabled());
    EXPECT_TRUE(field("gap").isEnabled());
    EXPECT_TRUE(field("extra_depth").isEnabled());
}

TEST_F(ReliefPanel, DepthIsEditableOnlyWithDistanceAlignment)
{
    relief_feature* relief = make_relief(20.0);
    panel.SetFeature(relief);
    choose("alignment", relief_profile::distance);
    EXPECT_EQ(relief->get_Align(), relief_profile::distance);
    EXPECT_TRUE(field("depth").isEnabled());
    choose("alignment", relief_profile::inside);
    EXPECT_FALSE(field("depth").isEnabled());
    // Each pick is its own undo step: one undo goes from inside back to distance, not to the
    // alignment before both picks.
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_EQ(relief->get_Align(), relief_profile::distance);
}

// The main frame's seam, reduced to the Relief panel.
struct ReliefPanelOnly : PanelsNeighbour {
    CReliefBar* bar = nullptr;
    void set_panel_feature(int panel, ENTITY* feature) override
    {
        // The cast is unchecked, so panel 4 must be given a relief or null; null stays null and
        // empties the bar.
        if (panel == 4)
            bar->SetFeature(static_cast<relief_feature*>(feature));
    }
};

TEST_F(ReliefPanel, AnErasedReliefLeavesThePanel)
{
    relief_feature* relief = make_relief(20.0);
    ReliefPanelOnly panels;
    panels.bar = &panel;
    ScopedNeighbour<PanelsNeighbour> installed(&panels);
    panel.SetFeature(relief);
    ASSERT_EQ(panel.GetFeature(), relief);
    ASSERT_TRUE(api_run([&] { relief->erase(); }).ok());
    EXPECT_EQ(panel.GetFeature(), nullptr);
    // Taken after the erase, so that only an event added by Apply on the empty panel could change
    // it.
    const event_qvl* last = history().get_LastAddedUndoEvent();
    child<QPushButton>(panel, "apply").click();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
}

}  // namespace
