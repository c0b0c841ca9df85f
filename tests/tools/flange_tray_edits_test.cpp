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
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "features/fillet_feature.h"
#include "features/flange_bend_placement.h"
#include "flange_tray_fixture.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "redo_tells.h"
#include "text_differences.h"
#include "unfitting_fillet_strip.h"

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
    const Before before = before_edit();
    services::ScopedMessageRecorder messages;

    const RegenerationResult refused = apply(GetParam().edit);
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.status.is_error());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, GetParam().reason);
    expect_left_as_it_was(before);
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

// The top relief's depth typed through its dimension's "Edit Dimension"
// (the value recorded as one step, then the relief rebuilds the part) as
// deep as the plate under it, 56 from the top edge down to where the bottom
// relief set the plate's far side, or deeper: refused in one message naming
// the relief, before the part is rebuilt; the tray saves to the text it
// saved before, with no step and nothing to redo. 50 is taken.
TEST_F(FlangeTray, AReliefDepthTypedThroughEditDimensionThatCutsThePlateAwayIsRefused)
{
    relief_feature* relief = made[top].relief;
    ASSERT_TRUE(relief->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
    ASSERT_EQ(relief->get_Align(), relief_profile::distance);
    const auto edit_dimension = [&](double depth) {
        const double old = relief->get_DoubleParameter(relief_profile::depth_id);
        record_delta_state_event();
        double taken = 0.0;
        relief->set_DoubleParameter(relief_profile::depth_id, depth, taken, 0);
        record_change_double_event(relief, relief_profile::depth_id, old, taken);
        return relief->on_widget_drag(nullptr, nullptr);
    };
    for (const double depth : {56.0, 57.5}) {
        SCOPED_TRACE(depth);
        const Before before = before_edit();
        services::ScopedMessageRecorder messages;
        EXPECT_FALSE(edit_dimension(depth));
        ASSERT_EQ(messages->message_box_count(), 1u);
        EXPECT_EQ(messages->message_boxes().front().text,
                  "The relief \"Relief 1\" of the flange with bend \"Bend 1\", set " +
                      services::ddx_double_to_text(depth) + " deep, would cut the plate away: nothing of it would be left for the flange to stand on.");
        EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::depth_id), first_setback);
        expect_left_as_it_was(before);
    }
    services::ScopedMessageRecorder messages;
    EXPECT_TRUE(edit_dimension(50.0));
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_DOUBLE_EQ(relief->get_DoubleParameter(relief_profile::depth_id), 50.0);
    expect_walls_over_bends("set 50 deep");
}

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

// The top bend's angle typed through "Edit Dimension", then undone and
// redone, twice: each redo tells the user what the edit told (the messages
// its regeneration hands to the dialogs), saves the text the edit saved and
// keeps the volume it left. Below a right angle the top relief is only
// (r + t) tan(a / 2) deep, so each side relief, drawn from the corner the
// relief before it leaves, follows it one regeneration pass after the
// other; an early pass may draw one from a corner still to move (the
// engine refuses such a crossed cut), which a later pass builds anew. The
// tray settles with every cut taken out: there is nothing to tell about it.
// A strip beside the tray that a fillet's radius does not fit is told of on
// every rebuild, by the edit as by its redo.
struct AngleCase {
    const char* name;
    double degrees;
    bool with_unfitting_fillet;
};

// By its name: printed as bytes, the case's padding would be read unset.
void PrintTo(const AngleCase& angle, std::ostream* out) { *out << angle.name; }

class FlangeTrayAngleRedo : public FlangeTray, public ::testing::WithParamInterface<AngleCase> {};

using test_support::unfitting_fillet_text;

TEST_P(FlangeTrayAngleRedo, RedoTellsAndBuildsWhatTheEditDid)
{
    const AngleCase& angle = GetParam();
    if (angle.with_unfitting_fillet) {
        ASSERT_NO_FATAL_FAILURE(test_support::add_strip_with_unfitting_fillet(part));
    }
    FlangeAngleTyped typed;
    typed.typed = angle.degrees;
    ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
    const int markers = harness.undo_markers();
    ASSERT_TRUE(made[top].bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    ASSERT_EQ(harness.undo_markers(), markers + 1) << "the angle is one step";
    EXPECT_DOUBLE_EQ(made[top].bend->get_BendObject()->get_Angle(), angle.degrees);
    const std::vector<std::string> edit_told = typed.told;
    EXPECT_EQ(edit_told, angle.with_unfitting_fillet ? std::vector<std::string>{unfitting_fillet_text}
                                                     : std::vector<std::string>{});
    const std::string edited = harness.model_text();
    const double edited_volume = volume();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("redo " + std::to_string(round));
        ASSERT_TRUE(harness.undo());
        typed.told.clear();
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(typed.told, edit_told);
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), edited, 1e-9), "");
        EXPECT_NEAR(volume(), edited_volume, 1e-6);
        EXPECT_EQ(harness.undo_markers(), markers + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(SmallAndUsualAngles, FlangeTrayAngleRedo,
                         ::testing::Values(AngleCase{"TheLeastAngle", 0.001, false}, AngleCase{"OneDegree", 1.0, false},
                                           AngleCase{"TwoDegrees", 2.0, false}, AngleCase{"ThreeDegrees", 3.0, false},
                                           AngleCase{"FortyFiveDegrees", 45.0, false},
                                           AngleCase{"TwoDegreesBesideAnUnfittingFillet", 2.0, true}),
                         [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

// Each road that edits a flange beside a strip whose fillet does not fit
// tells what its rebuild met, as a redo of its step does: the relief's
// and the bend's menus, and a dimension of each typed through its "Edit
// Dimension" (the value recorded, then the feature rebuilds the part).
using Flanges = std::vector<flange_creation::Result>;

struct EditRoad {
    const char* name;
    std::function<void(Flanges&)> edit;
    std::function<void(Flanges&)> before = [](Flanges&) {};  // a step of its own, before the edit
};

void PrintTo(const EditRoad& road, std::ostream* out) { *out << road.name; }

// A dimension typed as Edit Dimension types it.
void edit_dimension(feature* owner, int parameter, double value)
{
    const double old = owner->get_DoubleParameter(parameter);
    record_delta_state_event();
    double taken = 0.0;
    owner->set_DoubleParameter(parameter, value, taken, 0);
    record_change_double_event(owner, parameter, old, taken);
    (void)owner->on_widget_drag(nullptr, nullptr);
}

class FlangeTrayEditRoads : public FlangeTray, public ::testing::WithParamInterface<EditRoad> {};

TEST_P(FlangeTrayEditRoads, TellWhatTheirRebuildMetAsTheirRedoDoes)
{
    ASSERT_NO_FATAL_FAILURE(test_support::add_strip_with_unfitting_fillet(part));
    FlangeAngleTyped told;
    ScopedNeighbour<DialogsNeighbour> dialogs(&told);
    GetParam().before(made);
    told.told.clear();
    services::ScopedMessageRecorder messages;
    const int markers = harness.undo_markers();
    GetParam().edit(made);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(messages->message_box_count(), 0u);
    const std::vector<std::string> edit_told = told.told;
    EXPECT_EQ(edit_told, std::vector<std::string>{unfitting_fillet_text});
    expect_walls_over_bends("edited");
    test_support::expect_each_redo_tells(harness, told.told, edit_told);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FlangeTrayEditRoads,
    ::testing::Values(
        EditRoad{"ReliefAlignMenu",
                 [](Flanges& m) {
                     EXPECT_TRUE(m[top].relief->on_context_menu_command(nullptr, relief_feature::cmd_align_inside));
                 }},
        EditRoad{"BendModeMenu",
                 [](Flanges& m) {
                     EXPECT_TRUE(m[top].bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_width));
                 }},
        EditRoad{"ReliefDepthByEditDimension",
                 [](Flanges& m) { edit_dimension(m[top].relief, relief_profile::depth_id, 6.0); },
                 [](Flanges& m) {
                     EXPECT_TRUE(m[top].relief->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
                 }},
        EditRoad{"BendDistanceByEditDimension",
                 [](Flanges& m) { edit_dimension(m[top].bend, flange_placement::distance1_id, 10.0); }}),
    [](const ::testing::TestParamInfo<EditRoad>& info) { return std::string(info.param.name); });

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
