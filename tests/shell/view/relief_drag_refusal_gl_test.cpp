// Under a real display (xvfb-run), with the mouse on the program's own
// window: a 100 x 60 plate made through Create Sketch gets a flange 60 wide
// in the middle of its back edge, its relief rectangular (gap 2, depth 2),
// the relief set to "Distance" through its menu and the relief's dimensions
// shown; the part is saved. The relief's depth dimension pressed on its
// line (the extra depth's, on the same line, may be the one taken) and
// dragged into the plate until its cut would reach the plate's far side and
// cut the plate away or part it: the one message says why, the relief keeps its align and its
// sizes, and the part saves to the text it saved before, its undo list and
// redo list the very ones they were. The step before the drag (the align)
// stays, undoable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "back_edge_flange_gl.h"
#include "display/dimension_display_object.h"
#include "display/feature_dimension_object_maker.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/services/messages.h"
#include "plate_window_gl.h"

namespace {

constexpr int model_view = 3;

std::vector<const event_qvl*> newest_first(const event_qvl* newest)
{
    std::vector<const event_qvl*> events;
    for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
        events.push_back(e);
    return events;
}

class ReliefDragRefusalGl : public shell_test::PlateWindowGl {
protected:
    ReliefDragRefusalGl() : PlateWindowGl(60.0) {}

    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        made_ = shell_test::back_edge_flange(root_->get_FirstSMPart(), 60.0, shell_test::middle_flange_with_relief);
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_NE(made_.relief, nullptr);
        ASSERT_TRUE(made_.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
        ASSERT_EQ(made_.relief->get_Align(), relief_profile::distance);
        made_.relief->set_ShowDisplayObjects(true);
        CMainFrame& frame = *app_.main_frame();
        frame.ask_save_path = [this](const CPlakenorDoc&) { return folders().user_folder() / "relief.krv"; };
        ASSERT_TRUE(frame.SaveDocument(view_->document(), false));
        view_->OnZoomExtents();
        test_support::settle_events();
        maker_ = dynamic_cast<display::FeatureDimensionObjectMaker*>(&dimensions::feature_dimension_drawing());
        ASSERT_NE(maker_, nullptr);
    }

    QPoint pixel_of(const vm_vec3& p) const { return on_screen(p.x, p.y, p.z); }

    // A real press on the middle of the dimension's line, moves with the
    // left button held, and the release `length` further the way that
    // grows its value; whether the depth or the extra depth (whose
    // dimension lies on the same line, and may be the one the press takes)
    // had grown before the release.
    bool drag_dimension(int parameter, double length)
    {
        InterfacePtr<EntityDisplayObject> object(maker_->object_of(made_.relief, model_view, parameter));
        if (!object || !object->get_Visible()) {
            ADD_FAILURE() << "the dimension is not shown";
            return false;
        }
        const DimensionShape& shape = object.query<IQVLDimension>()->get_Shape();
        const vm_vec3 on_line = shape.t + (shape.u - shape.t) * 0.5;
        const vm_vec3 direction = object->get_DragDirection();
        const QPoint from = pixel_of(on_line);
        const QPoint to = pixel_of(on_line + direction * length);
        const QRect drawing = view_->gl_widget()->rect();
        EXPECT_TRUE(drawing.contains(from) && drawing.contains(to)) << "the drag stays on the window";
        const relief_profile::Sizes start = made_.relief->get_Sizes();
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
        const relief_profile::Sizes dragged = made_.relief->get_Sizes();
        const bool grown = dragged.depth > start.depth || dragged.extra_depth > start.extra_depth;
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return grown;
    }

    flange_creation::Result made_;
    display::FeatureDimensionObjectMaker* maker_ = nullptr;
};

TEST_F(ReliefDragRefusalGl, ADepthDraggedThroughThePlateIsRefusedAndTakesBackNothingBeforeIt)
{
    history_manager* history = root_->get_HistoryManager();
    const std::string saved = model_test::save_text_undated(root_);
    const std::vector<const event_qvl*> undo_before = newest_first(history->get_LastAddedUndoEvent());
    const std::vector<const event_qvl*> redo_before = newest_first(history->get_LastAddedRedoEvent());
    const relief_profile::Sizes sizes = made_.relief->get_Sizes();
    services::ScopedMessageRecorder messages;

    EXPECT_TRUE(drag_dimension(relief_profile::depth_id, 45.0)) << "the press took no dimension of the relief";

    ASSERT_EQ(messages->message_box_count(), 1u) << "one message";
    EXPECT_EQ(messages->message_boxes().front().text.rfind("The relief \"Relief 1\"", 0), 0u)
        << messages->message_boxes().front().text;
    EXPECT_NE(messages->message_boxes().front().text.find("would cut the plate"), std::string::npos)
        << messages->message_boxes().front().text;
    EXPECT_EQ(made_.relief->get_Align(), relief_profile::distance) << "the step before the drag stays";
    EXPECT_DOUBLE_EQ(made_.relief->get_Sizes().depth, sizes.depth);
    EXPECT_DOUBLE_EQ(made_.relief->get_Sizes().extra_depth, sizes.extra_depth);
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), undo_before);
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()), redo_before);
    EXPECT_TRUE(model_test::save_text_undated(root_) == saved) << "the part saves as before the drag";

    // The align is still the newest step: Undo takes it back.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(made_.relief->get_Align(), relief_profile::outside);
    app_.ExitInstance();
}

}  // namespace
