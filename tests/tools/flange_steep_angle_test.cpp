// Flanges bent steeply and past a half turn. One flange 30 long (inner
// radius r 2 on a plate t 2 thick, K 0.5, relief "None", align "Outside") on
// the top edge (y 60) of a 100 x 60 plate, made at angles from next to
// nothing to past a half turn, bent up or down; and the same angles set on
// the top flange of the tray through its bend's "Edit Dimension".
//
// Closed form, in the plane across the edge (y, z): the relief sets the
// edge back by D = (r + t) tan(A/2) up to a right angle and by r + t beyond,
// so that the flange's outer face stands on the picked edge; the bend's
// centre stands at C = (60 - D, t + r); the flat beyond the bend is
// F = 30 - D long. The wall leaves the bend along its end radius
// u = (sin A, -cos A) and runs along K = (cos A, sin A): its corners are
// C + r u and C + (r + t) u, and the same moved by F K. Its volume adds to
// the plate's 100 (60 - D) t and the bend's 100 A ((r + t)^2 - r^2) / 2,
// with nothing shared. Bent down, all of it mirrored about the sheet's
// middle (z 1).
//
// Past a half turn the wall heads back down to the plate: at 188 degrees
// this one still clears it, at 189 it would run into it; one only 10 long
// still clears it at 200. From about 270 degrees the wall also curls back
// into its own bend. Such an angle is refused with its reason, the model
// left as it was. Exactly 180 degrees leaves the flange's sketch no side of
// its bend line to stand on and is refused before anything is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "flange_closed_form.h"
#include "flange_tray_fixture.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/messages.h"
#include "session/active_root.h"
#include "text_differences.h"

namespace flange_steep_angle {

using test_support::extent_along;

constexpr double plate_length = 100.0;
constexpr double plate_width = 60.0;
constexpr double t = flange_tray::sheet;
constexpr double r = flange_tray::first_radius;
constexpr test_support::FlangeSection section{r, t, t};

double radians(double degrees) { return test_support::degrees_to_radians(degrees); }
double setback(double degrees) { return test_support::outside_setback(section, degrees); }
double bend_section(double degrees) { return test_support::bend_section_area(section, degrees); }

test_support::WallBox wall_box(double edge, double degrees, double depth, double flat, bool down)
{
    return test_support::flange_wall_box(section, edge, degrees, depth, flat, down);
}

// The wall's extent in the plane across the plate's top edge (y, z).
void expect_wall_box(BODY* wall, const test_support::WallBox& expected)
{
    const auto y = extent_along(wall, 1);
    const auto z = extent_along(wall, 2);
    EXPECT_NEAR(y.first, expected.across_low, 1e-9);
    EXPECT_NEAR(y.second, expected.across_high, 1e-9);
    EXPECT_NEAR(z.first, expected.up_low, 1e-9);
    EXPECT_NEAR(z.second, expected.up_high, 1e-9);
}

// The volume two placed solids share.
double shared_volume(BODY* a, BODY* b)
{
    double volume = 0.0;
    const outcome measured = api_shared_volume(a, b, volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

double volume_of(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

using SteepFlange = flange_tray::PlateTopEdge;

struct MadeCase {
    const char* name;
    double angle;
    bool down = false;
    double length = 30.0;
};

class SteepFlangesMade : public SteepFlange, public ::testing::WithParamInterface<MadeCase> {};

// Made at the angle: the wall stands where the closed form puts it, the
// part's volume is the closed form's, the wall shares nothing with its bend
// or the plate, and undo and redo give the texts back.
TEST_P(SteepFlangesMade, StandOnTheirBendsAsTheClosedFormPutsThem)
{
    const MadeCase& c = GetParam();
    request.angle_degrees = c.angle;
    request.flipped = c.down;
    request.flat_length = c.length;
    const std::string plate_text = harness.model_text();
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;

    const double D = setback(c.angle), F = c.length - D;
    EXPECT_NEAR(made.flat_side, F, 1e-9);
    BODY* wall = made.sketch->get_FlatObject()->get_Body3D();
    BODY* bend = made.bend->get_BendObject()->get_Body3D();
    BODY* sheet = plate->get_FlatObject()->get_Body3D();
    expect_wall_box(wall, wall_box(plate_width, c.angle, D, F, c.down));
    EXPECT_NEAR(volume_of(wall), plate_length * F * t, 1e-6);
    EXPECT_NEAR(volume_of(bend), plate_length * bend_section(c.angle), 1e-6);
    EXPECT_NEAR(volume_of(sheet), plate_length * (plate_width - D) * t, 1e-6);
    EXPECT_LT(shared_volume(wall, bend), 1e-6);
    EXPECT_LT(shared_volume(wall, sheet), 1e-6);
    EXPECT_NEAR(test_support::united_solid_volume(part),
                plate_length * ((plate_width - D) * t + bend_section(c.angle) + F * t), 1e-6);

    const std::string flanged = harness.model_text();
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), flanged);
    expect_wall_box(made.sketch->get_FlatObject()->get_Body3D(), wall_box(plate_width, c.angle, D, F, c.down));
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.model_text(), plate_text);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SteepFlangesMade,
    ::testing::Values(MadeCase{"Thousandth", 0.001}, MadeCase{"One", 1.0}, MadeCase{"Right", 90.0},
                      MadeCase{"JustBelow150", 149.9}, MadeCase{"At150", 150.0}, MadeCase{"At160", 160.0},
                      MadeCase{"At170", 170.0}, MadeCase{"At179", 179.0}, MadeCase{"At181", 181.0},
                      MadeCase{"ClearOfThePlateAt188", 188.0}, MadeCase{"ShortClearOfThePlateAt200", 200.0, false, 10.0},
                      MadeCase{"DownAt150", 150.0, true}, MadeCase{"DownAt179", 179.0, true},
                      MadeCase{"DownAt188", 188.0, true}),
    [](const ::testing::TestParamInfo<MadeCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    double angle;
    const char* reason;
};

class SteepFlangesRefused : public SteepFlange, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SteepFlangesRefused, AreRefusedWithTheirReasonAndLeaveThePlateAsItWas)
{
    request.angle_degrees = GetParam().angle;
    const std::string plate_text = harness.model_text();
    const int markers = harness.undo_markers();
    const flange_creation::Result made = flange_creation::apply(request);
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.why, GetParam().reason);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.model_text(), plate_text);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SteepFlangesRefused,
    ::testing::Values(
        RefusedCase{"FoldedFlat", 180.0,
                    "A flange cannot be bent to 180 degrees: folded flat onto its plate, it would leave its sketch no "
                    "side of the bend line to stand on. A flange takes any angle below 180 degrees, and beyond 180 as "
                    "far as its wall clears its bend and the plate (359.999 degrees at most)."},
        RefusedCase{"IntoThePlateAt189", 189.0,
                    "The bend \"Bend 1\", turned to 189 degrees, would run its wall \"Sketch 1\" back through "
                    "\"Contour 1\"."},
        RefusedCase{"IntoThePlateAt200", 200.0,
                    "The bend \"Bend 1\", turned to 200 degrees, would run its wall \"Sketch 1\" back through "
                    "\"Contour 1\"."},
        RefusedCase{"IntoThePlateAt270", 270.0,
                    "The bend \"Bend 1\", turned to 270 degrees, would run its wall \"Sketch 1\" back through "
                    "\"Contour 1\"."},
        RefusedCase{"IntoItsBendAt330", 330.0,
                    "The bend \"Bend 1\", turned to 330 degrees, would run its wall \"Sketch 1\" back through the "
                    "bend itself."},
        RefusedCase{"IntoItsBendAtTheLargest", 359.999,
                    "The bend \"Bend 1\", turned to 359.999 degrees, would run its wall \"Sketch 1\" back through the "
                    "bend itself."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- the tray's top bend turned through "Edit Dimension" -------------------------------------------------

using flange_tray::FlangeTray;

constexpr double tray_setback = flange_tray::first_setback;

struct TurnedCase {
    const char* name;
    double angle;
};

class SteepTrayTurns : public FlangeTray, public ::testing::WithParamInterface<TurnedCase> {};

// The top bend turned: its relief sets the top edge back by D, so the side
// bends run from the bottom relief to 60 - D and their walls with them;
// the top wall keeps the flat height 26 it was made with and leans as the
// closed form puts it. Redo repeats the edit, undo gives the tray back.
TEST_P(SteepTrayTurns, KeepTheTopWallOnItsBendAndRedoRepeatsTheTurn)
{
    const double angle = GetParam().angle;
    const std::string tray = harness.model_text();
    const int markers = harness.undo_markers();
    FlangeAngleTyped typed;
    edit_angle(flange_tray::top, angle, typed);
    for (const std::string& told : typed.told)
        ADD_FAILURE() << told;
    EXPECT_DOUBLE_EQ(made[flange_tray::top].bend->get_BendObject()->get_Angle(), angle);
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    const double D = setback(angle);
    const auto expect_turned = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 4; ++i)
            expect_wall_over_bend(i);
        BODY* top_wall = made[flange_tray::top].sketch->get_FlatObject()->get_Body3D();
        expect_wall_box(top_wall, wall_box(flange_tray::tray_width, angle, D, flange_tray::wall_height, false));
        EXPECT_LT(shared_volume(top_wall, made[flange_tray::top].bend->get_BendObject()->get_Body3D()), 1e-6);
        EXPECT_LT(shared_volume(top_wall, plate->get_FlatObject()->get_Body3D()), 1e-6);
        constexpr double S = tray_setback;
        EXPECT_NEAR(volume(), closed_form({D, S, S, S}, {r, r, r, r}, {radians(angle), radians(90.0), radians(90.0),
                                                                        radians(90.0)}),
                    1e-6);
    };
    expect_turned("turned");

    const std::string turned = harness.model_text();
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(harness.undo());
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), turned, 1e-9), "");
    }
    expect_turned("redone");
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), tray, 1e-9), "");
    for (int i = 0; i < 4; ++i)
        expect_wall_over_bend(i);
}

INSTANTIATE_TEST_SUITE_P(Angles, SteepTrayTurns,
                         ::testing::Values(TurnedCase{"One", 1.0}, TurnedCase{"JustBelow150", 149.9},
                                           TurnedCase{"At150", 150.0}, TurnedCase{"At160", 160.0},
                                           TurnedCase{"At170", 170.0}, TurnedCase{"At179", 179.0},
                                           TurnedCase{"At181", 181.0}, TurnedCase{"ClearOfThePlateAt188", 188.0}),
                         [](const ::testing::TestParamInfo<TurnedCase>& info) { return std::string(info.param.name); });

struct RefusedTurn {
    const char* name;
    double angle;
    const char* reason;
};

class SteepTrayTurnsRefused : public FlangeTray, public ::testing::WithParamInterface<RefusedTurn> {};

// A turn that would fold the wall back into the plate or its bend is
// refused with one message saying why; the tray saves to exactly the text
// it saved before, with no step added and nothing to redo.
TEST_P(SteepTrayTurnsRefused, AreRefusedWithTheirReasonAndLeaveTheTrayAsItWas)
{
    const Before before = before_edit();
    services::ScopedMessageRecorder messages;
    FlangeAngleTyped typed;
    edit_angle(flange_tray::top, GetParam().angle, typed);
    std::vector<std::string> told = typed.told;
    for (const auto& box : messages->message_boxes())
        told.push_back(box.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), GetParam().reason);
    EXPECT_DOUBLE_EQ(made[flange_tray::top].bend->get_BendObject()->get_Angle(), 90.0);
    expect_left_as_it_was(before);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SteepTrayTurnsRefused,
    ::testing::Values(
        RefusedTurn{"IntoThePlateAt189", 189.0,
                    "The bend \"Bend 1\", turned to 189 degrees, would run its wall \"Sketch 1\" back through "
                    "\"Contour 1\"."},
        RefusedTurn{"IntoThePlateAt200", 200.0,
                    "The bend \"Bend 1\", turned to 200 degrees, would run its wall \"Sketch 1\" back through "
                    "\"Contour 1\"."},
        RefusedTurn{"IntoItsBendAtTheLargest", 359.999,
                    "The bend \"Bend 1\", turned to 359.999 degrees, would run its wall \"Sketch 1\" back through "
                    "the bend itself."}),
    [](const ::testing::TestParamInfo<RefusedTurn>& info) { return std::string(info.param.name); });

// ---- an overlap the part already held -----------------------------------------------------------

// A part that holds a wall folded back into its plate: the flange turned to
// 192 degrees by a road that asks nothing (no step recorded, as a file
// saved before the rule holds it), saved and opened again. Past 188 degrees
// the wall's far end dips into the plate, the deeper the further it turns.
// An edit elsewhere is judged on what it changes: a fillet of radius 5 on
// the plate's corner (0, 0) is built and takes its corner square less the
// quarter circle; the bend turned back to 190 degrees, which runs the wall
// less deep into the plate, is taken. Turned on to 193 degrees, deeper than
// the part held, it is refused with its reason in one message, the model
// saving to the text it saved before, no step added and nothing to redo.
TEST_F(SteepFlange, AnOverlapThePartHeldRefusesOnlyAnEditThatRunsItDeeper)
{
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    made.bend->get_BendObject()->set_Angle(192.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const double held = shared_volume(made.sketch->get_FlatObject()->get_Body3D(), plate->get_FlatObject()->get_Body3D());
    ASSERT_GT(held, 1.0) << "the wall runs into the plate";

    smpart_manager* opened = nullptr;
    const outcome read = api_open_model_text(model_test::save_text(harness.root()), opened);
    ASSERT_TRUE(read.ok()) << read.message();
    const session::ActiveModelRoot active(opened);
    smpart* part_read = opened->get_FirstSMPart();
    ASSERT_NE(part_read, nullptr);
    ASSERT_TRUE(is_flat_feature(part_read->get_FirstFeature()));
    flat_object* plate_read = static_cast<flat_feature*>(part_read->get_FirstFeature())->get_FlatObject();
    flange_bend_feature* bend_read = nullptr;
    sketch_feature* wall_read = nullptr;
    for (feature* f = part_read->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (is_flange_bend_feature(f))
            bend_read = static_cast<flange_bend_feature*>(f);
        if (is_sketch_feature(f))
            wall_read = static_cast<sketch_feature*>(f);
    }
    ASSERT_NE(bend_read, nullptr);
    ASSERT_NE(wall_read, nullptr);
    const auto overlap = [&] {
        return shared_volume(wall_read->get_FlatObject()->get_Body3D(), plate_read->get_Body3D());
    };
    ASSERT_NEAR(overlap(), held, 1e-6);
    services::ScopedMessageRecorder messages;

    // The fillet, recorded as the fillet tool records it.
    const double plate_before = volume_of(plate_read->get_Body3D());
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part_read, 5.0, &fillet).ok());
    VERTEX_REFERENCE corner;
    ASSERT_TRUE(find_vertex_reference_at(plate_read, SPAposition(0.0, 0.0, 0.0), corner));
    ATTRIB* corner_data = fillet->add_Corner(corner);
    ASSERT_NE(corner_data, nullptr);
    record_delta_state_event();
    record_create_entity_event(fillet);
    record_create_attrib_event(corner_data, fillet);
    const RegenerationResult filleted = regenerate_part(part_read);
    EXPECT_FALSE(filleted.refused);
    EXPECT_FALSE(filleted.status.is_error());
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_EQ(fillet->get_Invalid(), 0);
    EXPECT_NEAR(plate_before - volume_of(plate_read->get_Body3D()), 25.0 * (1.0 - std::numbers::pi / 4.0) * t, 1e-6);

    FlangeAngleTyped typed;
    typed.typed = 190.0;
    {
        ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
        ASSERT_TRUE(bend_read->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    }
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_TRUE(typed.told.empty());
    EXPECT_DOUBLE_EQ(bend_read->get_BendObject()->get_Angle(), 190.0);
    EXPECT_LT(overlap(), held);

    history_manager* history = opened->get_HistoryManager();
    const std::string before = model_test::save_text_undated(opened);
    const event_qvl* newest = history->get_LastAddedUndoEvent();
    typed.typed = 193.0;
    {
        ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
        ASSERT_TRUE(bend_read->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    }
    std::vector<std::string> told = typed.told;
    for (const auto& box : messages->message_boxes())
        told.push_back(box.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(),
              "The bend \"Bend 1\", turned to 193 degrees, would run its wall \"Sketch 1\" back through \"Contour 1\".");
    EXPECT_DOUBLE_EQ(bend_read->get_BendObject()->get_Angle(), 190.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(model_test::save_text_undated(opened) == before);
}

}  // namespace flange_steep_angle
