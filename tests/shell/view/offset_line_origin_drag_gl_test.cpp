// Under a real display (xvfb-run): a 100 x 50 plate made through Create
// Sketch gets a 90 degree flange on its back edge whose length is measured
// from an origin the user picked, the plate's front-left top corner. In the
// 3D window the length line's origin marker, dragged with the mouse and let
// go over the plate's front-right top corner, takes that corner as the
// origin: the window's own pick answers the vertex under the cursor.

#include <gtest/gtest.h>

#include <cmath>

#include "display/sketch_display_object_maker.h"
#include "event_waits.h"
#include "model/objects/part_regeneration.h"
#include "model/root/smpart_manager.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "plate_entities_at.h"
#include "plate_window_gl.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/snap_point.h"
#include "tools/flange_creation.h"

namespace {

class OffsetLineOriginDragGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        smpart* part = view_->document().root()->get_FirstSMPart();
        flange_creation::Request request;
        ASSERT_TRUE(flange_creation::request_edge(shell_test::plate_edge_at(part, {50, 50, 2}), request));
        request.flat_length = 30.0;
        request.origin_kind = flange_creation::user_origin_kind;
        request.origin = shell_test::plate_vertex_at(part, {0, 0, 2});
        ASSERT_NE(request.origin, nullptr);
        request.origin_position = SPAposition(0, 0, 2);
        made_ = flange_creation::apply(request);
        ASSERT_TRUE(made_.ok) << made_.why;
        ASSERT_NE(made_.length_line, nullptr);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        view_->OnZoomExtents();
        made_.length_line->update_display();
        test_support::settle_events();
    }

    flange_creation::Result made_;
};

TEST_F(OffsetLineOriginDragGl, TheOriginMarkerLetGoOverAPlateCornerTakesThatCorner)
{
    offset_line_bend_xy* line = made_.length_line;
    auto* maker = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
    ASSERT_NE(maker, nullptr);
    EntityDisplayObject* marker = maker->origin_marker_of(line);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->get_Visible());
    const snap_point* before = line->get_SourceReference();
    ASSERT_NE(before, nullptr);

    const SPAposition target(100, 0, 2);
    const QPoint press = on_screen(line->get_OriginPosition());
    const QPoint release = on_screen(target);
    view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
    for (double t : {0.25, 0.5, 0.75, 1.0}) {
        const QPoint on_way = press + (release - press) * t;
        view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
    }
    view_->OnMouse(vm_mouse_release, vm_button_left, release.x(), release.y(), 0);
    test_support::settle_events();

    const snap_point* after = line->get_SourceReference();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "a new origin was taken";
    SPAposition at;
    ASSERT_TRUE(after->get_ModelPosition(at));
    EXPECT_NEAR((at - target).len(), 0.0, 1e-9);
    app_.ExitInstance();
}

}  // namespace
