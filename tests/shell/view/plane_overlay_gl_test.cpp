// Under a real display (xvfb-run): on the sketched 100 x 50 plate seen from
// the top, the plane overlay tool holding an Export DXF dialog's aids draws
// the green origin marker square where it projects, and nothing green away
// from it.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "event_waits.h"
#include "plate_window_gl.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/output/dxf_dialog_overlay_source.h"
#include "shell/view/document_view.h"
#include "tools/plane_overlay_tool.h"
#include "tools/tool_manager.h"

namespace plane_overlay_gl {

// Pixels within reach of (x, y) that are plainly green.
int green_pixels_near(const QImage& picture, double x, double y, int reach)
{
    int green = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            const QColor c = picture.pixelColor(px, py);
            if (c.green() > 150 && c.red() < 100 && c.blue() < 100)
                ++green;
        }
    return green;
}

class PlaneOverlayGl : public shell_test::PlateWindowGl {};

TEST_F(PlaneOverlayGl, TheOriginMarkerIsDrawnGreenWhereItProjects)
{
    CPlakenorView* view = view_;
    view->SetViewDirection({0, 0, 100}, {0, 1, 0}, true);
    view->ZoomExtentsImmediate(true);
    view->tool_manager().ActivateTool(tool_plane_overlay, true);
    auto* overlay = dynamic_cast<vm_qvl_plane_overlay_tool*>(view->tool_manager().tool(tool_plane_overlay));
    ASSERT_NE(overlay, nullptr);
    // A marker of size 20 just above the plate's top face (z 2), at (20, 10).
    const shell::DxfDialogOverlaySource aids([] {
        dialogs::ExportDxfViewAids shown;
        shown.shown = true;
        shown.origin_marker = true;
        shown.origin_marker_size = 20.0;
        shown.has_origin = true;
        shown.origin = SPAposition(20, 10, 2.5);
        return shown;
    });
    overlay->set_ExportDialog(&aids);
    view->vis_view().Invalidate();
    test_support::settle_events();

    const QImage picture = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const double scale = double(picture.width()) / view->vis_view().get_Width();
    const auto at = [&](double x, double y) { return view->vis_view().project_to_view({x, y, 2.5}); };
    // The middle of each side of the square.
    for (const auto& [x, y] : {std::pair{30.0, 10.0}, {40.0, 20.0}, {30.0, 30.0}, {20.0, 20.0}}) {
        const vm_view_point p = at(x, y);
        EXPECT_GT(green_pixels_near(picture, p.x * scale, p.y * scale, 3), 0) << "side at " << x << ", " << y;
    }
    // The square's inside and the plate's far corner stay free of green.
    const vm_view_point inside = at(30, 20);
    EXPECT_EQ(green_pixels_near(picture, inside.x * scale, inside.y * scale, 4), 0);
    const vm_view_point far = at(90, 45);
    EXPECT_EQ(green_pixels_near(picture, far.x * scale, far.y * scale, 4), 0);

    overlay->set_ExportDialog(nullptr);
    view->tool_manager().ActivateTool(tool_none, true);
    app_.ExitInstance();
}

}  // namespace plane_overlay_gl
