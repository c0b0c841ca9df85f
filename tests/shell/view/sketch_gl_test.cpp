// Under a real display (xvfb-run): "Create Sketch..." in an empty document
// with a 100 x 50 rectangle chosen; the new part's outline shows at the
// pixels its corners project to. Then the coordinate system tool's preview
// of a plane through three of the plate's corners shows in blue at its
// computed corners. The screenshots are kept beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "event_waits.h"
#include "model/part/smpart.h"
#include "sketch/sketch_feature.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "plate_window_gl.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/coordinate_system_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

// Whether a pixel within reach of (x, y) differs from the background.
bool drawn_near(const QImage& picture, QRgb background, double x, double y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() &&
                picture.pixel(px, py) != background)
                return true;
        }
    return false;
}

// Whether a clearly blue pixel lies within reach of (x, y).
bool blue_near(const QImage& picture, double x, double y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            const QRgb c = picture.pixel(px, py);
            if (qBlue(c) > 200 && qRed(c) < 90 && qGreen(c) < 90)
                return true;
        }
    return false;
}

// Whether a clearly red pixel lies within reach of (x, y).
bool red_near(const QImage& picture, double x, double y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            const QRgb c = picture.pixel(px, py);
            if (qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90)
                return true;
        }
    return false;
}

// How many clearly red pixels lie within reach of (x, y).
int red_count(const QImage& picture, double x, double y, int reach)
{
    int count = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            count += red_near(picture, x + dx, y + dy, 0) ? 1 : 0;
    return count;
}

class SketchGl : public shell_test::PlateWindowGl {};

TEST_F(SketchGl, ARectangleFromCreateSketchShowsItsOutlineAtItsProjectedCorners)
{
    CPlakenorView* view = view_;

    test_support::settle_events();
    const QImage picture = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / "sketch_gl_rectangle.png").string()));
    const QRgb background = picture.pixel(1, 1);
    // The framebuffer may be larger than the widget on a scaled screen.
    const double scale = double(picture.width()) / view->vis_view().get_Width();
    // The outline is drawn on the sheet's top face, a thickness (2) above
    // the sketch plane.
    const double top = 2.0;
    const double corners[4][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (const auto& corner : corners) {
        const vm_view_point at = view->vis_view().project_to_view({corner[0], corner[1], top});
        EXPECT_TRUE(drawn_near(picture, background, at.x * scale, at.y * scale, 4))
            << "corner " << corner[0] << ", " << corner[1] << " at " << at.x << ", " << at.y;
    }
    // The sides run between them: the middle of each is drawn too, while the
    // window's corner stays background.
    const double middles[4][2] = {{50, 0}, {100, 25}, {50, 50}, {0, 25}};
    for (const auto& middle : middles) {
        const vm_view_point at = view->vis_view().project_to_view({middle[0], middle[1], top});
        EXPECT_TRUE(drawn_near(picture, background, at.x * scale, at.y * scale, 3))
            << "side middle " << middle[0] << ", " << middle[1];
    }
    EXPECT_FALSE(drawn_near(picture, background, 20, 20, 10));
    // The sheet itself is shaded between its sides.
    const vm_view_point middle = view->vis_view().project_to_view({50.0, 25.0, top});
    EXPECT_TRUE(drawn_near(picture, background, middle.x * scale, middle.y * scale, 0));

    // The coordinate system tool on three corners of the plate's top face:
    // each hovered beside the corner along an edge, then clicked; the third
    // only hovered, so the preview shows.
    vm_qvl_tool_manager& tools = view->tool_manager();
    auto* placer = dynamic_cast<vm_qvl_coordinate_system_tool*>(tools.tool(tool_coordinate_system));
    ASSERT_NE(placer, nullptr);
    tools.ActivateTool(tool_coordinate_system, true);
    placer->set_Mode(vm_qvl_coordinate_system_tool::mode_three_vertices);
    const auto pixel = [&](double x, double y) {
        const vm_view_point at = view->vis_view().project_to_view({x, y, top});
        return ToolPoint{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    };
    const auto hover = [&](double x, double y) { tools.ProcessMouseEvent(0, ToolMouse{.point = pixel(x, y)}); };
    const auto click = [&](double x, double y) {
        hover(x, y);
        tools.set_ButtonState(1);
        tools.ProcessMouseEvent(1, ToolMouse{.point = pixel(x, y), .left = true});
        tools.ProcessMouseEvent(2, ToolMouse{.point = pixel(x, y), .left = true});
        tools.set_ButtonState(0);
    };
    click(4, 0);
    click(96, 0);
    hover(0, 46);
    ASSERT_TRUE(placer->preview_valid());
    ASSERT_EQ(placer->preview_outline().size(), 6u);
    test_support::settle_events();
    const QImage preview = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    preview.save(QString::fromStdString((std::filesystem::current_path() / "sketch_gl_plane_preview.png").string()));
    // The plate's corner markers are drawn over the outline where a corner
    // of the grown triangle comes next to one: all but one corner must show.
    int shown = 0;
    for (const SPAposition& corner : placer->preview_outline()) {
        const vm_view_point at = view->vis_view().project_to_view({corner.x(), corner.y(), corner.z()});
        shown += blue_near(preview, at.x * scale, at.y * scale, 3) ? 1 : 0;
    }
    EXPECT_GE(shown, 5);
    // Well away from the preview the view shows no blue.
    EXPECT_FALSE(blue_near(preview, 20, 20, 10));
    tools.ActivateTool(tool_none, true);
    app_.ExitInstance();
}

// The sketch tool's origin pick on the plate's sketch: hovered beside the
// crossing of its two offset lines, the snap point there is lit in the
// highlight colour (red) where nothing red was before.
TEST_F(SketchGl, TheOriginPickLightsTheSnapPointUnderTheCursor)
{
    CPlakenorView* view = view_;
    vm_qvl_tool_manager& tools = view->tool_manager();
    sketch_feature* sketch = nullptr;
    for (feature* f = view->document().root()->get_FirstSMPart()->get_FirstFeature(); f != nullptr;
         f = f->get_NextFeature())
        if (is_sketch_feature(f))
            sketch = static_cast<sketch_feature*>(f);
    ASSERT_NE(sketch, nullptr);
    auto* tool = dynamic_cast<vm_qvl_sketch_tool*>(tools.tool(tool_sketch));
    ASSERT_NE(tool, nullptr);
    tools.ActivateTool(tool_sketch, true);
    ASSERT_TRUE(tool->BeginPickOrigin(sketch, 0));

    const double top = 2.0;
    const vm_view_point corner = view->vis_view().project_to_view({100.0, 50.0, top});
    test_support::settle_events();
    const QImage before = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const double scale = double(before.width()) / view->vis_view().get_Width();
    EXPECT_FALSE(red_near(before, corner.x * scale, corner.y * scale, 3));

    // Two pixels beside the crossing.
    tools.ProcessMouseEvent(0, ToolMouse{.point = ToolPoint{static_cast<int>(std::lround(corner.x)) - 2,
                                                           static_cast<int>(std::lround(corner.y)) + 2}});
    ASSERT_TRUE(tool->hover_valid());
    test_support::settle_events();
    const QImage lit = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    lit.save(QString::fromStdString((std::filesystem::current_path() / "sketch_gl_origin_pick.png").string()));
    const int with_point = red_count(lit, corner.x * scale, corner.y * scale, 5);
    // The cursor moved where no snap point is: the light goes out, the
    // plane's own drawing (shown since the first hover) stays.
    const vm_view_point away = view->vis_view().project_to_view({50.0, 25.0, top});
    tools.ProcessMouseEvent(0, ToolMouse{.point = ToolPoint{static_cast<int>(std::lround(away.x)),
                                                           static_cast<int>(std::lround(away.y))}});
    ASSERT_FALSE(tool->hover_valid());
    test_support::settle_events();
    const QImage out = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const int without_point = red_count(out, corner.x * scale, corner.y * scale, 5);
    // A point of the General size + 2 more (partly under the green snap
    // point drawn there too).
    EXPECT_GE(with_point - without_point, 9) << with_point << " red pixels lit, " << without_point << " after";
    tools.ActivateTool(tool_none, true);
    app_.ExitInstance();
}

}  // namespace
