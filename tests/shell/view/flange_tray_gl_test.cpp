// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: a 100 x 60 x 2 plate (inner
// radius 2), the flange tool's clicks on its top (back), left, bottom
// (front) and right edges in turn, each on the plate's side strip under the
// edge seen square on, each followed by Apply in the flange
// dialog (relief "None", align "Outside", length 30 typed in). Each later
// relief sets the end of an earlier flange's edge back by r + t = 4 and so
// shortens that flange's bend; the earlier flange's wall narrows with its
// bend. No wall reaches past its bend's ends, the four walls meet at the
// corners the reliefs leave, and the part's volume is the tray's closed
// form.
//
// Then the top bend is clicked on in the flat pattern, which shows it in the
// Bend panel, and a radius is typed there and applied. Radius 4: the top
// relief sets the top edge back by r + t = 6, so the side bends end at
// y = 54 and their walls end with them; every wall keeps the flat height
// 26 it was made with, the top one risen with its bend. The volume is the
// closed form of that tray, and one Undo (its toolbar button) gives back the
// text the tray saved before, to a last-digit round-off. Radius 54 sets the
// top edge back onto the bottom relief: the side bends would be left no
// length, and the radius is refused with that reason, the model saving to
// exactly the text it saved before and no undo step added.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flange_tray_window_gl.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "text_differences.h"

namespace {

using shell_test::features_of;
using namespace shell_test::flange_tray_window;

class FlangeTrayGl : public FlangeTrayWindowGl {};

TEST_F(FlangeTrayGl, FourFlangesClickedOnThePlatesEdgesMakeATrayWhoseWallsStandOverTheirBends)
{
    make_tray();
    if (HasFatalFailure())
        return;
    expect_walls_over_bends({radius, radius, radius, radius}, "as made");
    EXPECT_NEAR(tray_volume(), closed_form({radius, radius, radius, radius}), 1e-6);
}

TEST_F(FlangeTrayGl, ARadiusTypedInTheBendPanelKeepsEveryWallOverItsBendAndOneUndoGivesTheTrayBack)
{
    const MadeTray tray = made_tray();
    if (HasFatalFailure() || tray.history == nullptr)
        return;
    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(apply_radius_to_top_bend("4"));
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_NE(tray.history->get_LastAddedUndoEvent(), tray.newest) << "one undo step";
    expect_walls_over_bends({4.0, radius, radius, radius}, "radius 4");
    // 92 x 50 x 2 of plate, a top bend 92 long of section 5 pi, the others
    // of 3 pi; the side bends and walls 50 long: 27222.689989...
    EXPECT_NEAR(tray_volume(), closed_form({4.0, radius, radius, radius}), 1e-6);

    click_toolbar_button(services::ids::ID_UNDO);
    EXPECT_EQ(tray.history->get_LastAddedUndoEvent(), tray.newest);
    expect_walls_over_bends({radius, radius, radius, radius}, "undone");
    // The saved text holds the redo list too, which the tray had none of.
    tray.history->clear_RedoList();
    const std::string undone = model_test::save_text_undated(root_);
    EXPECT_EQ(test_support::records_differing_beyond(undone, tray.text, 1e-9), "");
    app_.ExitInstance();
}

TEST_F(FlangeTrayGl, ARadiusThatLeavesTheSideBendsNoLengthIsRefusedWithItsReason)
{
    const MadeTray tray = made_tray();
    if (HasFatalFailure() || tray.history == nullptr)
        return;
    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(apply_radius_to_top_bend("54"));
    ASSERT_EQ(messages->message_box_count(), 1u);
    const std::vector<sketch_feature*> sketches = features_of<sketch_feature>(part());
    const std::vector<flange_bend_feature*> bends = features_of<flange_bend_feature>(part());
    ASSERT_EQ(sketches.size(), 5u);
    EXPECT_EQ(messages->message_boxes().front().text,
              "The wall \"" + sketches[2]->get_FeatureName() + "\" can no longer stand over its bend \"" +
                  bends[1]->get_FeatureName() + "\": the change leaves the bend no length.");
    EXPECT_EQ(tray.history->get_LastAddedUndoEvent(), tray.newest) << "no undo step left behind";
    EXPECT_EQ(tray.history->get_FirstRedoEvent(), nullptr);
    const std::string after = model_test::save_text_undated(root_);
    EXPECT_TRUE(after == tray.text) << test_support::differing_lines(after, tray.text);
    expect_walls_over_bends({radius, radius, radius, radius}, "refused");
    app_.ExitInstance();
}

}  // namespace
