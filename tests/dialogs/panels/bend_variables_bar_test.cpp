// The Bend panel on a 100 x 60 plate of thickness 1 with a 90 degree flange
// bend of inner radius 1 over its 100 edge, K = 1 from the options.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "dialogs/panels/bend_variables_bar.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "model/objects/bend_info_attribs.h"
#include "named_child.h"

namespace {

using dialogs::CBendVariablesBar;
using dialogs::ToolingValues;
using dialogs::ToolsSettingsAnswer;

// The cases check the bend allowance formula on its own; the tests after them drive the Bend panel
// and compare its fields, the bend's parameters, the undo history and the model text. With R = T =
// K = 1, 90 degrees gives 4 - 1.5 x 1.5708 = 1.644 and 60 degrees gives 2.309 - 1.571 = 0.739, the
// figures the panel later shows as 1.64 and 0.74. The 120 degree case has no tangent factor: 2 (2
// + 2) - 2.5 x 2.094 = 2.764.
struct ReadoutCase {
    double angle, radius, thickness, k, allowance;
};

class BendAllowanceReadout : public ::testing::TestWithParam<ReadoutCase> {};

// 90 degrees: 2 (R + T) - (R + K T / 2) pi / 2; 60 degrees: 2 (R + T) tan 30
// - (R + K T / 2) pi / 3.
INSTANTIATE_TEST_SUITE_P(Angles, BendAllowanceReadout,
                         ::testing::Values(ReadoutCase{90.0, 1.0, 1.0, 1.0, 4.0 - 1.5 * M_PI / 2.0},
                                           ReadoutCase{60.0, 1.0, 1.0, 1.0,
                                                       4.0 * std::tan(M_PI / 6.0) - 1.5 * M_PI / 3.0},
                                           ReadoutCase{120.0, 2.0, 2.0, 0.5, 8.0 - 2.5 * 2.0 * M_PI / 3.0}));

TEST_P(BendAllowanceReadout, IsTheNeutralLengthAgainstTheOuterSetback)
{
    const ReadoutCase c = GetParam();
    EXPECT_NEAR(dialogs::bend_allowance_readout(c.angle, c.radius, c.thickness, c.k), c.allowance, 1e-12);
}

// Each test starts with a new part whose flange bend is already shown in the panel. The panel is
// declared last and so destroyed first, before the pointers to the part and the bend go.
class BendPanel : public FlangeDialogTest {
protected:
    BendPanel()
    {
        // The option is a percentage: 100 appears in the panel as K = 1.00.
        use_constant_k_factor(100);
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        made = flange_test::make_flanged_plate(part, 1.0, 30.0);
        panel.Create();
        panel.SetFeature(made.bend);
    }
    std::string label(const char* name) { return child<QLabel>(panel, name).text().toStdString(); }
    QLineEdit& field(const char* name) { return child<QLineEdit>(panel, name); }
    void apply() { child<QPushButton>(panel, "apply").click(); }

    smpart* part = nullptr;
    flange_test::FlangedPlate made;
    CBendVariablesBar panel;
};

TEST_F(BendPanel, ShowsTheBendWithItsKFactorAndBendAllowance)
{
    EXPECT_EQ(field("angle").text(), "90");
    EXPECT_EQ(field("radius").text(), "1");
    EXPECT_EQ(label("k_factor"), "K   = 1.00");
    EXPECT_EQ(label("bend_allowance"), "BA = 1.64");
    EXPECT_EQ(child<QComboBox>(panel, "width_method").currentText(), "Two Distances");
    EXPECT_EQ(label("first_label"), "Distance 1");
    EXPECT_EQ(label("second_label"), "Distance 2");
}

TEST_F(BendPanel, TheReadOutFollowsTheTypedAngleAndEmptiesForInvalidTexts)
{
    field("angle").setText("60");
    EXPECT_EQ(label("bend_allowance"), "BA = 0.74");
    // The two ends of a full turn, a text that is no number and an empty field are treated alike:
    // both read-outs go blank instead of keeping the last good figures.
    for (const char* angle : {"360", "0", "abc", ""}) {
        field("angle").setText(angle);
        EXPECT_EQ(label("k_factor"), "") << angle;
        EXPECT_EQ(label("bend_allowance"), "") << angle;
    }
    // A valid angle is put back first, so that the empty radius alone accounts for the blank
    // read-out.
    field("angle").setText("90");
    field("radius").setText("");
    EXPECT_EQ(label("bend_allowance"), "");
    // Nothing reached the bend.
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(5), 90.0);
}

TEST_F(BendPanel, ApplyIsOneUndoStepAndNothingChangedRecordsNothing)
{
    // The newest undo event serves as a marker: if the pointer is the same after Apply, nothing
    // was recorded.
    const event_qvl* last = history().get_LastAddedUndoEvent();
    apply();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);

    const std::string before = model_text();
    field("first").setText("20");
    field("second").setText("30");
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(45), 0.0) << "typing alone changes nothing";
    apply();
    // Parameters 45 and 46 hold the two distances, typed in the fields "first" and "second".
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(45), 20.0);
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(46), 30.0);
    // Both distances were written by one Apply, so a single undo has to take both back.
    ASSERT_TRUE(history().undo_last_group());
    history().clear_RedoList();
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(45), 0.0);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both model texts in full on a
    // failure.
    EXPECT_TRUE(model_text() == before);
}

// A bend without a sketch hanging from it has nothing to fit to: "Adjust
// to sketch" leaves its reliefs and the history as they were.
TEST_F(BendPanel, AdjustToSketchWithoutASketchChangesNothing)
{
    const event_qvl* last = history().get_LastAddedUndoEvent();
    const std::string before = model_text();
    child<QPushButton>(panel, "adjust_to_sketch").click();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
    EXPECT_TRUE(model_text() == before);
    EXPECT_EQ(panel.GetFeature(), made.bend);
}

TEST_F(BendPanel, WidthMethodDisablesTheSecondFieldAndWritesNothingForIt)
{
    auto& methods = child<QComboBox>(panel, "width_method");
    methods.setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends for a choice by the user, so the
    // test sends it itself.
    emit methods.activated(1);
    // The new mode is on the bend at once, without Apply.
    EXPECT_EQ(made.bend->get_DimensionMode(), 1);
    EXPECT_EQ(label("first_label"), "Width");
    EXPECT_EQ(label("second_label"), "");
    EXPECT_FALSE(field("second").isEnabled());
    EXPECT_FALSE(child<QWidget>(panel, "second_spin").isEnabled());
    // Read after the method was switched, so the comparison below concerns Apply alone.
    const double distance1 = made.bend->get_DoubleParameter(45);
    const double distance2 = made.bend->get_DoubleParameter(46);
    // setText() works on a disabled field too. The 12 stands there when Apply runs and must be
    // ignored, so that no undo step is recorded either.
    field("second").setText("12");
    const event_qvl* last = history().get_LastAddedUndoEvent();
    apply();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(45), distance1);
    EXPECT_DOUBLE_EQ(made.bend->get_DoubleParameter(46), distance2);
}

TEST_F(BendPanel, ToolingChosenForTheBendIsOneUndoStepWithTheValues)
{
    load_shipped_materials();
    // The flange's bend keeps its own radius.
    ASSERT_FALSE(child<QCheckBox>(panel, "use_part_default").isChecked());
    ASSERT_FALSE(made.bend->get_BendObject()->get_UsePartData());
    EXPECT_TRUE(field("radius").isEnabled());
    const std::string before = model_text();
    // Takes the place of the tools dialog and has to be set before the box is clicked. It fills in
    // the values and reports acceptance; has_tooling is false because the bend has no tooling yet.
    panel.set_tools_runner([](QWidget*, ToolingValues& values, bool has_tooling) {
        EXPECT_FALSE(has_tooling);
        values.die_name = "V8";
        values.die_width = 8.0;
        values.die_radius = 1.0;
        values.die_angle_degrees = 90.0;
        values.punch_name = "R1";
        values.punch_radius = 1.0;
        return ToolsSettingsAnswer::accepted;
    });
    child<QCheckBox>(panel, "own_tooling").click();
    const bendinfo_designer* tooling = find_bendinfo_designer(made.bend->get_BendObject());
    ASSERT_NE(tooling, nullptr);
    EXPECT_EQ(tooling->get_DieName(), "V8");
    EXPECT_DOUBLE_EQ(tooling->get_DieWidth(), 8.0);
    // With its own tooling the bend takes its radius from the tools, so the field can no longer be
    // typed in.
    EXPECT_FALSE(field("radius").isEnabled());
    double expected = 0.0;
    // The angle is passed in radians, pi / 2 for the 90 degree bend, and the radius comes back
    // through the last argument. The field must show that radius in the options' own number
    // format.
    ASSERT_TRUE(tooling->get_InnerRadius(M_PI / 2.0, 1.0, part->get_MaterialName(), expected));
    EXPECT_EQ(field("radius").text().toStdString(), COptionsHolder::FormatValue(expected, false, true));

    ASSERT_TRUE(history().undo_last_group());
    history().clear_RedoList();
    EXPECT_EQ(find_bendinfo_designer(made.bend->get_BendObject()), nullptr);
    EXPECT_TRUE(model_text() == before);
}

// Starts where the previous test ends: the base constructor has shown the bend, and this one gives
// it tooling through the same click. The model text and radius recorded here are the state that
// one undo must bring back after the tooling is removed.
class BendPanelWithOwnTooling : public BendPanel {
protected:
    BendPanelWithOwnTooling()
    {
        load_shipped_materials();
        panel.set_tools_runner([](QWidget*, ToolingValues& values, bool) {
            values = {"V8", 8.0, 1.0, 90.0, "R1", 1.0, 1, "", ""};
            return ToolsSettingsAnswer::accepted;
        });
        child<QCheckBox>(panel, "own_tooling").click();
        EXPECT_NE(find_bendinfo_designer(made.bend->get_BendObject()), nullptr);
        with_tooling = model_text();
        radius_with_tooling = made.bend->get_BendObject()->get_InnerRadius();
    }
    // Called after a test has removed the tooling. It undoes exactly one group, so a removal
    // recorded as several steps would leave part of the state wrong and fail one of the checks. A
    // failed ASSERT leaves this helper, not the calling test.
    void expect_one_step_gives_the_tooling_back()
    {
        ASSERT_TRUE(history().undo_last_group());
        history().clear_RedoList();
        EXPECT_NE(find_bendinfo_designer(made.bend->get_BendObject()), nullptr);
        EXPECT_FALSE(made.bend->get_BendObject()->get_UsePartData());
        EXPECT_DOUBLE_EQ(made.bend->get_BendObject()->get_InnerRadius(), radius_with_tooling);
        EXPECT_TRUE(model_text() == with_tooling);
    }
    std::string with_tooling;
    double radius_with_tooling = 0.0;
};

TEST_F(BendPanelWithOwnTooling, UncheckingOwnToolingRemovesItUndoably)
{
    // The constructor's click ticked the box, so this one clears it.
    child<QCheckBox>(panel, "own_tooling").click();
    EXPECT_EQ(find_bendinfo_designer(made.bend->get_BendObject()), nullptr);
    EXPECT_TRUE(field("radius").isEnabled());
    expect_one_step_gives_the_tooling_back();
}

TEST_F(BendPanelWithOwnTooling, UsePartDefaultTakesTheBendsOwnToolingAwayUndoably)
{
    // The box is disabled while the own-tooling box is checked; the handler
    // still meets a bend with tooling when the two disagree.
    child<QCheckBox>(panel, "use_part_default").setChecked(true);
    // click() does nothing on a disabled box, and setChecked() does not emit clicked(), so the
    // handler is called directly.
    panel.OnUsePartDefault();
    EXPECT_EQ(find_bendinfo_designer(made.bend->get_BendObject()), nullptr);
    EXPECT_TRUE(made.bend->get_BendObject()->get_UsePartData());
    EXPECT_FALSE(field("radius").isEnabled());
    // The other box has to follow, since the bend no longer has tooling of its own.
    EXPECT_FALSE(child<QCheckBox>(panel, "own_tooling").isChecked());
    expect_one_step_gives_the_tooling_back();
}

TEST_F(BendPanel, LettingGoOfTheBendLeavesItsHandlersIdle)
{
    panel.release_entity();
    EXPECT_EQ(panel.GetFeature(), nullptr);
    EXPECT_EQ(label("k_factor"), "");
    const event_qvl* last = history().get_LastAddedUndoEvent();
    // Gives Apply something it would write if the panel still held the bend; an unchanged field
    // would record nothing in either case.
    field("first").setText("20");
    apply();
    EXPECT_EQ(history().get_LastAddedUndoEvent(), last);
}

}  // namespace
