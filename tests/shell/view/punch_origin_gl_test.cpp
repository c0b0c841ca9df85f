// Under a real display (xvfb-run), with mouse events sent to the 3D window
// as the user's mouse sends them: the punch tool's origin is taken by a
// click on the snap marker at a plate corner a few pixels off its centre,
// still on the drawn marker, from the top as from the ISO views, where the
// plate is foreshortened and a few pixels span more than the plane's
// snapping reach in millimetres.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

#include "event_waits.h"
#include "model/root/smpart_manager.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"

namespace {

class PunchOriginGl : public shell_test::PlateWindowGl {
protected:
    // Where the plane's snap marker nearest a model point is drawn.
    SPAposition marker_near(sketch_plane& plane, const SPAposition& in_model) const
    {
        snap_point* found = nullptr;
        (void)plane.find_nearest_SnapPoint(in_model * plane.get_ModelToSketchTransform(), found, 0xffff);
        SPAposition local(0, 0, 0);
        EXPECT_NE(found, nullptr);
        if (found != nullptr) {
            EXPECT_TRUE(found->get_LocalPosition(local));
        }
        return local * plane.get_SketchToModelTransform();
    }
};

TEST_F(PunchOriginGl, AClickOnTheHighlightedCornerMarkerTakesTheOriginInEveryView)
{
    struct Case {
        int preset;
        const char* name;
    };
    for (const Case c : {Case{1, "Top"}, Case{8, "ISO Right"}, Case{7, "ISO Left"}}) {
        SCOPED_TRACE(c.name);
        view_->ApplyPreset(c.preset);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_punch, true);
        auto* punch = dynamic_cast<vm_qvl_punch_tool*>(tools.tool(tool_punch));
        ASSERT_NE(punch, nullptr);

        click(on_screen({50.0, 25.0, 2.0}));  // the plate's top face
        sketch_plane* plane = punch->get_SketchPlane();
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(punch->origin_checked());
        hover(on_screen({60.0, 30.0, 2.0}));  // the snap markers are made
        const SPAposition corner = marker_near(*plane, {100.0, 50.0, 2.0});
        EXPECT_NEAR(corner.x(), 100.0, 1e-9);
        EXPECT_NEAR(corner.y(), 50.0, 1e-9);

        click(on_screen(corner) + QPoint(3, 3));
        EXPECT_TRUE(punch->is_Placing());
        EXPECT_FALSE(punch->origin_checked());
        tools.ActivateTool(tool_none, true);
    }
}

}  // namespace
