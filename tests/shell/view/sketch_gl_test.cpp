// Under a real display (xvfb-run): "Create Sketch..." in an empty document
// with a 100 x 50 rectangle chosen; the new part's outline shows at the
// pixels its corners project to. The screenshot is kept beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <algorithm>
#include <filesystem>

#include "event_waits.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

struct RectangleChosen : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = {};
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100.0;
        choices.width = 50.0;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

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

TEST(SketchGl, ARectangleFromCreateSketchShowsItsOutlineAtItsProjectedCorners)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CPlakenorView* view = app.active_view();
    if (view == nullptr)
        view = app.new_document();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->gl_widget(), nullptr);
    app.main_frame()->resize(900, 700);
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));
    {
        RectangleChosen dialog;
        ScopedNeighbour<CreateSketchDialog> chosen{&dialog};
        ASSERT_TRUE(view->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH));
    }
    ASSERT_NE(view->document().root()->get_FirstSMPart(), nullptr);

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
    app.ExitInstance();
}

}  // namespace
