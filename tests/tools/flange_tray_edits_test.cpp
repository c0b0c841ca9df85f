// A tray of four flanges on a 100 x 60 x 2 plate (inner radius 2, each
// flange 30 long over its whole edge, relief "None", align "Outside"), then
// edited as the Bend panel and the Relief panel edit it: each edit records
// its changes as one undo step and regenerates the part from the feature.
//
// Each relief sets its edge back by its depth D (r + t for "Outside", the
// typed depth for "Distance"), which also sets back the ends of the two
// bends beside it. So the top and bottom bends run between the side
// reliefs, 100 - D_left - D_right long, and the side bends 60 - D_top -
// D_bottom. Every wall keeps standing over its bend (its box along the
// edge is its bend's, to 1e-9) and keeps the flat height 26 it was made
// with: a flange's rectangle keeps its place in its flat's frame, which
// its bend carries, while its length line alone is measured again. The
// volume is the closed form: the plate left between the reliefs, and for
// each flange its length times a quarter annulus of radii r and r + t plus
// a wall 26 high.
//
// Redo gives back the text the edit saved, and undo the text saved before
// it, to a last-digit round-off (1e-9): the frames the walls stand in are
// moved by the bends' irrational allowances and back; and a planar face of
// a bend's solid may have its parameters run along another direction in
// its plane, depending on the road by which it was rebuilt
// (records_differing_beyond). An edit after which a wall cannot stand over
// its bend is refused with its reason, and the model saves to exactly the
// text it saved before, with no step added.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "flange_tray_fixture.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "platform/services/messages.h"
#include "text_differences.h"

namespace flange_tray_edits {

using namespace flange_tray;
using test_support::extent_along;

// A tray's edits, with the depth of each relief and the radius of each
// bend they leave (top, left, bottom, right).
struct TrayEditCase {
    const char* name;
    std::vector<Edit> edits;
    std::array<double, 4> depth;
    std::array<double, 4> radius;
};

TEST_F(FlangeTray, TheTraysWallsStandOverTheirBends)
{
    ASSERT_EQ(made.size(), 4u);
    expect_walls_over_bends("as made");
    constexpr double D = first_setback;
    EXPECT_NEAR(volume(), closed_form({D, D, D, D}, {2.0, 2.0, 2.0, 2.0}), 1e-6);
}

class FlangeTrayEdits : public FlangeTray, public ::testing::WithParamInterface<TrayEditCase> {};

TEST_P(FlangeTrayEdits, KeepEveryWallOverItsBendAndRedoRepeatsThem)
{
    const TrayEditCase& edit_case = GetParam();
    const std::string tray = harness.model_text();
    const int markers = harness.undo_markers();
    for (const Edit& edit : edit_case.edits) {
        const int steps = harness.undo_markers();
        const RegenerationResult edited = apply(edit);
        ASSERT_FALSE(edited.refused);
        EXPECT_FALSE(edited.status.is_error());
        for (const std::string& message : edited.messages)
            ADD_FAILURE() << message;
        EXPECT_EQ(harness.undo_markers(), steps + 1) << "one undo step";
        expect_walls_over_bends("after the edit");
        const std::string edited_text = harness.model_text();
        // Undone and redone, the step repeats what the edit did.
        ASSERT_TRUE(harness.undo());
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), edited_text, 1e-9), "");
        expect_walls_over_bends("after the redo");
    }
    EXPECT_NEAR(volume(), closed_form(edit_case.depth, edit_case.radius), 1e-6);

    // Every step undone, the tray is back as it was made (its text holds
    // the redo list too, which goes first).
    for (std::size_t i = 0; i < edit_case.edits.size(); ++i)
        ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), tray, 1e-9), "");
    expect_walls_over_bends("every step undone");
}

constexpr double D = first_setback;
constexpr double r = first_radius;

INSTANTIATE_TEST_SUITE_P(
    BendAndReliefEdits, FlangeTrayEdits,
    ::testing::Values(
        TrayEditCase{"LargerRadius", {{Edit::radius, top, 4.0}}, {6.0, D, D, D}, {4.0, r, r, r}},
        TrayEditCase{"SmallerRadius", {{Edit::radius, top, 1.0}}, {3.0, D, D, D}, {1.0, r, r, r}},
        TrayEditCase{"SideRadius", {{Edit::radius, left, 4.0}}, {D, 6.0, D, D}, {r, 4.0, r, r}},
        TrayEditCase{"DeeperRelief", {{Edit::relief_depth, top, 6.0}}, {6.0, D, D, D}, {r, r, r, r}},
        TrayEditCase{"ShallowerRelief", {{Edit::relief_depth, top, 3.0}}, {3.0, D, D, D}, {r, r, r, r}},
        TrayEditCase{"AllFourRadii",
                     {{Edit::radius, top, 6.0}, {Edit::radius, left, 6.0}, {Edit::radius, bottom, 6.0},
                      {Edit::radius, right, 6.0}},
                     {8.0, 8.0, 8.0, 8.0},
                     {6.0, 6.0, 6.0, 6.0}},
        TrayEditCase{"TwoEditsInARow",
                     {{Edit::radius, top, 4.0}, {Edit::relief_depth, right, 3.0}},
                     {6.0, D, D, 3.0},
                     {4.0, r, r, r}}),
    [](const ::testing::TestParamInfo<TrayEditCase>& info) { return std::string(info.param.name); });

// An edit after which a wall can no longer stand over its bend.
struct RefusedCase {
    const char* name;
    Edit edit;
    const char* reason;
};

class FlangeTrayRefusals : public FlangeTray, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FlangeTrayRefusals, AreRefusedWithTheirReasonAndLeaveThePartAsItWas)
{
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
    services::ScopedMessageRecorder messages;

    const RegenerationResult refused = apply(GetParam().edit);
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.status.is_error());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, GetParam().reason);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
    const std::string after = harness.model_text();
    EXPECT_TRUE(after == before) << test_support::differing_lines(after, before);
    expect_walls_over_bends("after the refusal");
}

constexpr const char* side_bend_eaten =
    "The wall \"Sketch 2\" can no longer stand over its bend \"Bend 2\": the change leaves the bend no length.";

INSTANTIATE_TEST_SUITE_P(
    WallsThatCannotStand, FlangeTrayRefusals,
    ::testing::Values(
        // The top relief set back to the bottom relief's depth: the side
        // bends between them are left no length, or less than none.
        RefusedCase{"ReliefEatsTheSideBends", {Edit::relief_depth, top, 56.0}, side_bend_eaten},
        RefusedCase{"ReliefPastTheSideBends", {Edit::relief_depth, top, 58.0}, side_bend_eaten},
        // A radius whose relief (r + t deep) does the same.
        RefusedCase{"RadiusEatsTheSideBends", {Edit::radius, top, 54.0}, side_bend_eaten},
        // r + t above the flange's length of 30: nothing straight is left
        // of the flange beyond its bend.
        RefusedCase{"RadiusTakesTheWholeFlange",
                    {Edit::radius, top, 29.0},
                    "The flange on the bend \"Bend 1\" would keep no straight wall: its length 30 would not reach "
                    "beyond the bend."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The top bend turned to 60 degrees through its menu's "Edit Dimension":
// below a right angle its relief is only (r + t) tan(30 degrees) deep, so
// the side bends grow at their top ends, and their walls with them, in the
// angle's own undo step.
TEST_F(FlangeTray, AnAngleTypedForABendKeepsTheWallsBesideItOverTheirBendsInItsStep)
{
    FlangeAngleTyped typed;
    const int markers = harness.undo_markers();
    edit_angle(top, 60.0, typed);
    EXPECT_TRUE(typed.told.empty());
    EXPECT_DOUBLE_EQ(made[top].bend->get_BendObject()->get_Angle(), 60.0);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const double top_depth = first_setback * std::tan(std::numbers::pi / 6.0);
    for (const Flange side : {left, right}) {
        SCOPED_TRACE("side flange " + std::to_string(side));
        const auto bend = extent_along(made[side].bend->get_BendObject()->get_Body3D(), 1);
        EXPECT_NEAR(bend.first, first_setback, 1e-9);
        EXPECT_NEAR(bend.second, tray_width - top_depth, 1e-9);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("after the angle, flange " + std::to_string(i));
        expect_wall_over_bend(i);
    }
    const std::string turned = harness.model_text();
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), turned, 1e-9), "");
}

// Only an edit fits the walls: a bend changed without a recorded step (as a
// model saved before opens with its walls as they were saved) leaves them
// where they stand.
TEST_F(FlangeTray, ARegenerationThatFollowsNoEditLeavesTheWallsAsTheyStand)
{
    double taken = 0.0;
    ASSERT_TRUE(made[top].bend->set_DoubleParameter(bend_radius_id, 4.0, taken, 0));
    EXPECT_FALSE(regenerate_part(part, made[top].bend).status.is_error());
    const auto wall = extent_along(made[left].sketch->get_FlatObject()->get_Body3D(), 1);
    const auto bend = extent_along(made[left].bend->get_BendObject()->get_Body3D(), 1);
    EXPECT_NEAR(bend.second, tray_width - 6.0, 1e-9);
    EXPECT_NEAR(wall.second, tray_width - first_setback, 1e-9);
}

}  // namespace flange_tray_edits
