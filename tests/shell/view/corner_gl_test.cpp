// Under a real display (xvfb-run): the fillet tool hovering the corner of a
// 100 x 50 plate made with "Create Sketch..." draws the preview arc of the
// corner, where the picture before the hover showed none. The screenshots
// are kept beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <cmath>
#include <filesystem>

#include "event_waits.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "plate_window_gl.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/corner_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

// How many pixels within reach of (x, y) differ between the two pictures.
int changed_near(const QImage& before, const QImage& after, double x, double y, int reach)
{
    int changed = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < before.width() && py < before.height() &&
                before.pixel(px, py) != after.pixel(px, py))
                ++changed;
        }
    return changed;
}

class CornerGl : public shell_test::PlateWindowGl {};

TEST_F(CornerGl, HoveringAPlateCornerWithTheFilletToolDrawsThePreviewArc)
{
    CPlakenorView* view = view_;
    // A radius large enough to be seen apart from the plate's own corner.
    COptionsHolder::GetDesigner().m_dblFilletRadius = 15.0;
    view->tool_manager().ActivateTool(tool_fillet, true);
    ASSERT_TRUE(view->tool_manager().IsToolActive(tool_fillet));
    test_support::settle_events();
    const QImage before = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    // On the side y = 0 near the corner (0, 0), on the sheet's top face.
    const double top = 2.0;
    const vm_view_point hover = view->vis_view().project_to_view({4.0, 0.0, top});
    view->OnMouse(vm_mouse_move, vm_button_none, static_cast<int>(std::lround(hover.x)),
                  static_cast<int>(std::lround(hover.y)), 0);
    test_support::settle_events();
    auto* tool = dynamic_cast<vm_qvl_corner_tool*>(view->tool_manager().tool(tool_fillet));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->hover_valid()) << "the corner under the cursor is accepted";
    const QImage after = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    before.save(QString::fromStdString((std::filesystem::current_path() / "corner_gl_before.png").string()));
    after.save(QString::fromStdString((std::filesystem::current_path() / "corner_gl_hover.png").string()));

    const double scale = double(after.width()) / view->vis_view().get_Width();
    // The arc's middle lies r(1 - cos 45°) in from both sides of the corner.
    const double in = 15.0 * (1.0 - std::cos(std::numbers::pi / 4.0));
    const vm_view_point arc = view->vis_view().project_to_view({in, in, top});
    EXPECT_GT(changed_near(before, after, arc.x * scale, arc.y * scale, 3), 0) << "at " << arc.x << ", " << arc.y;
    // The far corner of the plate is not previewed.
    const vm_view_point far = view->vis_view().project_to_view({100.0 - in, 50.0 - in, top});
    EXPECT_EQ(changed_near(before, after, far.x * scale, far.y * scale, 3), 0);
    app_.ExitInstance();
}

}  // namespace
