// Under a real display (xvfb-run): a part's coordinate system switched on
// draws its red X arrow and green Y arrow where they project, over a plate
// made by "Create Sketch..." (100 x 50, 2 thick); switched off, the plate
// shows there again. The screenshot is kept beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <functional>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "event_waits.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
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
#include "sketch/snap_point_kinds.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

using namespace dimensions;

using PixelTest = std::function<bool(QRgb)>;

// Whether a pixel within reach of (x, y) passes the test.
bool found_near(const QImage& picture, double x, double y, int reach, const PixelTest& test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() && test(picture.pixel(px, py)))
                return true;
        }
    return false;
}

// Shaded, an arrow keeps its colour's channel well above the other two.
bool reddish(QRgb p) { return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60; }
bool greenish(QRgb p) { return qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; }

class SystemGl : public shell_test::PlateWindowGl {};

TEST_F(SystemGl, AShownCoordinateSystemsArrowsAreDrawnWhereTheyProject)
{
    CPlakenorView* view = view_;
    smpart* part = view->document().root()->get_FirstSMPart();
    ASSERT_NE(part, nullptr);

    // A system at (30, 20) on the plate's top (z 2), X along +x, Y along +y,
    // its arrows 40 long.
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] {
                    ASSERT_TRUE(api_qvl_create_coordinate_system3d(nullptr, &system).ok());
                    const auto place = [&](ParameterId id, const SPAposition& p) {
                        system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
                    };
                    place(system_origin, {30, 20, 2});
                    place(system_major_start, {30, 20, 2});
                    place(system_major_end, {31, 20, 2});
                    place(system_minor_start, {30, 20, 2});
                    place(system_minor_end, {30, 21, 2});
                    system->set_Size(40.0);
                }).ok());
    const double scale = [&] {
        test_support::settle_events();
        return double(view->gl_widget()->grabFramebuffer().width()) / view->vis_view().get_Width();
    }();
    const vm_view_point x_shaft = view->vis_view().project_to_view({50.0, 20.0, 2.0});
    const vm_view_point y_shaft = view->vis_view().project_to_view({30.0, 40.0, 2.0});
    auto picture_now = [&] {
        test_support::settle_events();
        return view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    };

    const QImage before = picture_now();
    EXPECT_FALSE(found_near(before, x_shaft.x * scale, x_shaft.y * scale, 2, reddish)) << "only the plate there";

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(true); }).ok());
    const QImage shown = picture_now();
    shown.save(QString::fromStdString((std::filesystem::current_path() / "system_gl_arrows.png").string()));
    EXPECT_TRUE(found_near(shown, x_shaft.x * scale, x_shaft.y * scale, 2, reddish))
        << "X arrow at " << x_shaft.x << ", " << x_shaft.y;
    EXPECT_TRUE(found_near(shown, y_shaft.x * scale, y_shaft.y * scale, 2, greenish))
        << "Y arrow at " << y_shaft.x << ", " << y_shaft.y;
    // The model's own bodies are not among the document's imported bodies.
    EXPECT_TRUE(view->document().imported_bodies().empty());

    ASSERT_TRUE(api_run([&] { system->set_ShowSystem(false); }).ok());
    const QImage hidden = picture_now();
    EXPECT_FALSE(found_near(hidden, x_shaft.x * scale, x_shaft.y * scale, 2, reddish));
    system->lose();
    app_.ExitInstance();
}

}  // namespace
