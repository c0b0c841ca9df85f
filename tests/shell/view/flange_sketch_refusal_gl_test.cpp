// Under a real display (xvfb-run): a 100 x 50 plate made through Create
// Sketch gets a 90 degree flange on its back edge whose rectangle is
// measured from the edge's middle. In its window, showing the flat pattern,
// a right click on the bend zone opens the bend's menu; "Edit Dimension" asks for the angle, typed with the
// keyboard. At 180 degrees the flange has no side left for the rectangle:
// the angle is refused with its reason naming the sketch and the bend, and
// the model saves to the same text as before (the save time aside) with its
// history as it was. 120 degrees is taken as one undoable step.
//
// A flange 3.5 long leaves a rectangle 0.5 high on the bend line (the
// inner radius r = 1 and the thickness t = 2 taken off). Its corners are
// measured from the middle of the picked edge's projection onto the plane
// on the flange's outer face, which stands (r + t)·tan(θ/2) − t/sin θ
// behind the bend line: 1 at 90 degrees, further as the bend opens (1.27
// at 95 degrees, 1.54 at 100). The far side, 1.5 from that origin, would
// follow it across the bend line from about 99.2 degrees on; but on its
// bend the rectangle keeps its place in the flat's frame, which the bend
// carries: 95 and 100 are both taken, the rectangle where it was on the
// bend line, its origin where the bend now puts it.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMdiArea>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "event_waits.h"
#include "features/flange_angle_refusal.h"
#include "features/flange_bend_feature.h"
#include "model/history/history_manager.h"
#include "shell/frame/main_frame.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/bend_object.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "back_edge_flange_gl.h"
#include "bend_menu_angle_gl.h"
#include "plate_window_gl.h"
#include "sketch/sketch_feature.h"
#include "tools/flange_creation.h"

namespace {

class FlangeSketchRefusalGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        smpart* part = root_->get_FirstSMPart();
        made_ = shell_test::back_edge_flange(part, 50.0, [this](flange_creation::Request& request) {
            request.flat_length = flat_length_;
            request.length_method = 2;
            request.sketch_origin = 1;
        });
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_TRUE(made_.anchored);
        ASSERT_NE(made_.bend, nullptr);
        ASSERT_NE(made_.bend->get_BendObject(), nullptr);
        test_support::settle_events();
    }

    // The angle typed is refused with the reason: the bend keeps its 90
    // degrees, the sketch stays valid, nothing is recorded and the model
    // saves to the text it saved before.
    void expect_refused(const std::string& degrees, const std::string& reason)
    {
        SCOPED_TRACE(degrees + " degrees typed for the bend");
        history_manager* history = root_->get_HistoryManager();
        services::ScopedMessageRecorder messages;
        const std::string before = model_test::save_text_undated(root_);
        event_qvl* newest = history->get_LastAddedUndoEvent();
        const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *made_.bend, degrees);
        ASSERT_TRUE(seen.menu_seen);
        ASSERT_TRUE(seen.dialog_seen);
        ASSERT_EQ(messages->message_box_count(), 1u);
        EXPECT_EQ(messages->message_boxes().front().text, reason);
        EXPECT_DOUBLE_EQ(made_.bend->get_BendObject()->get_Angle(), 90.0);
        EXPECT_EQ(made_.sketch->get_Invalid(), 0);
        EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
        EXPECT_TRUE(model_test::save_text_undated(root_) == before);
    }

    // The angle typed is taken silently, as one undoable step.
    void expect_taken(const std::string& degrees)
    {
        SCOPED_TRACE(degrees + " degrees typed for the bend");
        history_manager* history = root_->get_HistoryManager();
        services::ScopedMessageRecorder messages;
        event_qvl* newest = history->get_LastAddedUndoEvent();
        ASSERT_TRUE(shell_test::edit_bend_angle_by_menu(*view_, *made_.bend, degrees).dialog_seen);
        EXPECT_EQ(messages->message_box_count(), 0u);
        EXPECT_DOUBLE_EQ(made_.bend->get_BendObject()->get_Angle(), std::stod(degrees));
        EXPECT_EQ(made_.sketch->get_Invalid(), 0);
        EXPECT_NE(history->get_LastAddedUndoEvent(), newest) << "one undoable step";
    }

    // The flange length asked for; the rectangle stands r + t = 3 less
    // above the bend line.
    double flat_length_ = 30.0;
    flange_creation::Result made_;
};

TEST_F(FlangeSketchRefusalGl, ABendTurnedTo180DegreesUnderItsSketchIsRefusedAndTheModelStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(expect_refused(
        "180", flange_half_turn_refusal(made_.bend->get_FeatureName(), made_.sketch->get_FeatureName())));
    ASSERT_NO_FATAL_FAILURE(expect_taken("120"));
    app_.ExitInstance();
}

// 200 degrees typed the same way, in a saved document showing the Part
// Manager: the angle is refused, and the refusal leaves the document's
// mark, the panels and the windows' places as they were. No panel is
// brought forward by the taking back, so no dock pushes the windows aside.
TEST_F(FlangeSketchRefusalGl, ARefusedAngleLeavesTheMarkThePanelsAndTheWindowsAsTheyWere)
{
    CMainFrame& frame = *app_.main_frame();
    frame.ask_save_path = [this](const CPlakenorDoc&) { return folders().user_folder() / "refused.krv"; };
    ASSERT_TRUE(frame.SaveDocument(view_->document(), false));
    frame.ShowVariablesBar(shell::bar_part_manager);
    test_support::settle_events();
    ASSERT_FALSE(view_->document().is_modified());
    ASSERT_FALSE(view_->windowTitle().endsWith("*"));
    const QRect area = frame.mdi_area()->geometry();
    const QPoint drawing = view_->gl_widget()->mapTo(&frame, QPoint(0, 0));
    history_manager* history = root_->get_HistoryManager();
    const event_qvl* newest = history->get_LastAddedUndoEvent();

    services::ScopedMessageRecorder messages;
    const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *made_.bend, "200");
    ASSERT_TRUE(seen.dialog_seen);
    test_support::settle_events();
    ASSERT_EQ(messages->message_box_count(), 1u) << "the refusal says why";
    EXPECT_DOUBLE_EQ(made_.bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);

    EXPECT_FALSE(view_->document().is_modified());
    EXPECT_FALSE(view_->windowTitle().endsWith("*"));
    EXPECT_EQ(frame.GetVariablesBarIndex(), shell::bar_part_manager);
    EXPECT_FALSE(frame.GetVariablesBar(shell::bar_bend)->isVisible()) << "the Bend panel opened by itself";
    EXPECT_TRUE(frame.GetVariablesBar(shell::bar_part_manager)->isVisible());
    EXPECT_EQ(frame.mdi_area()->geometry(), area);
    EXPECT_EQ(view_->gl_widget()->mapTo(&frame, QPoint(0, 0)), drawing) << "the window moved sideways";
    app_.ExitInstance();
}

class FlangeSketchCrossingGl : public FlangeSketchRefusalGl {
protected:
    FlangeSketchCrossingGl() { flat_length_ = 3.5; }

    // The rectangle's corners in the frame of the bend line: x along it,
    // y into the flange.
    std::vector<SPAposition> corners_on_bend() const
    {
        const SPAtransf to_bend = made_.sketch->get_FlatObject()->get_ReferenceTransf().inverse();
        std::vector<SPAposition> corners;
        for (int i = 0; i < made_.sketch->get_VertexCount(); ++i)
            corners.push_back(made_.sketch->get_VertexPosition(i) * to_bend);
        return corners;
    }
};

TEST_F(FlangeSketchCrossingGl, AnAngleThatCarriesTheAnchorBehindTheRectangleKeepsTheRectangleOnItsBend)
{
    const std::vector<SPAposition> corners = corners_on_bend();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[2].y(), 0.5, 1e-9);
    EXPECT_NEAR(corners[3].y(), 0.5, 1e-9);
    for (const char* degrees : {"95", "100"}) {
        ASSERT_NO_FATAL_FAILURE(expect_taken(degrees));
        // The rectangle keeps its place on the bend line, and its origin
        // stands where the bend now puts it.
        const std::vector<SPAposition> taken = corners_on_bend();
        ASSERT_EQ(taken.size(), corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i)
            EXPECT_NEAR((taken[i] - corners[i]).len(), 0.0, 1e-9) << degrees << " degrees, corner " << i;
        SPAposition origin;
        ASSERT_TRUE(made_.sketch->get_ReferencePosition(origin));
        const double half_turn = std::stod(degrees) * std::numbers::pi / 360.0;
        EXPECT_NEAR(-(origin * made_.sketch->get_FlatObject()->get_ReferenceTransf().inverse()).y(),
                    3.0 * std::tan(half_turn) - 2.0 / std::sin(2.0 * half_turn), 1e-9);
    }
    app_.ExitInstance();
}

}  // namespace
