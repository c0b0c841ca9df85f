// Under a real display (xvfb-run): a sketch's corner handle dragged with
// the mouse while the view looks at the sketch plane edge-on (seen from the
// front, every pick ray runs parallel to the plane and meets it nowhere).
// Such a drag has no point to go to: the sketch, the saved text and the
// history stay as they were.

#include <gtest/gtest.h>

#include <string>

#include "display/coordinate_system_display_object.h"
#include "display/sketch_display_object_maker.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/services/settings_profile.h"
#include "plate_window_gl.h"
#include "sketch/sketch_feature.h"
#include "text_differences.h"

namespace {

// The handle drawn in the 3D window (the other of the pair is the flat's).
constexpr int edge_on_model_widget = 1;

class SketchEdgeOnDragGl : public shell_test::PlateWindowGl {
protected:
    SketchEdgeOnDragGl() : PlateWindowGl(60.0) {}

    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        sketch_ = plate_sketch();
        ASSERT_NE(sketch_, nullptr);
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        ASSERT_TRUE(sketch_->edit(1));
        // Without perspective, as the P key switches it: every pick ray
        // then runs along the line of sight, and seen from the front that
        // lies in the sketch plane.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
        QApplication::sendEvent(view_->gl_widget(), &key);
        test_support::settle_events();
        ASSERT_FALSE(view_->GetPerspective());
        view_->ApplyPreset(5);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    sketch_feature* sketch_ = nullptr;
    display::SketchDisplayObjectMaker* maker_ = nullptr;
};

TEST_F(SketchEdgeOnDragGl, AHandleDraggedWhileThePlaneIsSeenEdgeOnChangesNothing)
{
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);
    SPAposition corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = sketch_->get_VertexPosition(i);

    // The corner (100, 60): seen from the front the corner (100, 0) and the
    // mid point (100, 30) of the side between them are at the same pixel,
    // and the press takes one of those three handles.
    EntityDisplayObject* corner = maker_->sketch_handle_of(sketch_, 2, edge_on_model_widget);
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->get_Visible());
    const vm_vec3 at = corner->get_DragOrigin();
    const QPoint press = on_screen(at.x, at.y, at.z);
    hover(press);
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint step : {QPoint(15, -10), QPoint(30, -20), QPoint(45, -30)})
        send(QEvent::MouseMove, press + step, Qt::NoButton, Qt::LeftButton);
    bool a_handle_is_dragged = false;
    for (const int id : {1, 2, ~1})
        if (auto* handle = dynamic_cast<vm_qvl_coordinate_system_display_object*>(
                maker_->sketch_handle_of(sketch_, id, edge_on_model_widget)))
            a_handle_is_dragged = a_handle_is_dragged || handle->is_dragging();
    EXPECT_TRUE(a_handle_is_dragged) << "the press took none of the handles under it";
    send(QEvent::MouseButtonRelease, press + QPoint(45, -30), Qt::LeftButton, Qt::NoButton);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_EQ(sketch_->get_VertexPosition(i).x(), corners[i].x());
        EXPECT_EQ(sketch_->get_VertexPosition(i).y(), corners[i].y());
        EXPECT_EQ(sketch_->get_Radius(i), 0.0) << "the side stays straight";
    }
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "the drag left a step in the history";
    // A vertex the press selected is let go, as a click elsewhere does.
    sketch_->deselect_VertexDimensions();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

}  // namespace
