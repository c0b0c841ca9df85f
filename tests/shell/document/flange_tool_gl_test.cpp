// Under a real display (xvfb-run): in a document holding a 100 x 50 x 2
// plate, the Flange command and a pick of the plate's long top edge show
// the flange's preview in the 3D window: its outline stands over the edge at
// the corners the preview projects to, where nothing was drawn before.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <cmath>
#include <filesystem>

#include "event_waits.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/flange_tool.h"
#include "flange_plate_window.h"

namespace {

// Whether anything is drawn within two pixels of the model point.
bool drawn_near(CPlakenorView& view, const QImage& picture, const SPAposition& p)
{
    const QPoint centre = shell_test::pixel_of_model_point(view, picture, p);
    EXPECT_TRUE(picture.rect().contains(centre)) << p.x() << " " << p.y() << " " << p.z();
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint q = centre + QPoint(dx, dy);
            if (picture.rect().contains(q) && picture.pixel(q) != picture.pixel(1, 1))
                return true;
        }
    return false;
}

TEST(FlangeToolGl, APickedEdgeShowsThePreviewOutlineAtItsProjectedCorners)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    vm_start_up();
    const std::filesystem::path file = folders.user_folder() / "Plate.krv";
    {
        register_feature_classes();
        COptionsHolder::Create();
        CPlakenorDoc document;
        ASSERT_TRUE(document.OnNewDocument("Plate"));
        ASSERT_TRUE(shell_test::build_flange_test_plate(document));
        ASSERT_TRUE(document.OnSaveDocument(file));
        COptionsHolder::Destroy();
    }
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    CPlakenorView* view = app.active_view();
    ASSERT_NE(view, nullptr);
    app.main_frame()->resize(900, 700);
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));
    view->ApplyPreset(5);  // from the front, z up
    view->OnZoomExtents();

    vm_qvl_tool_manager& tools = view->tool_manager();
    tools.ActivateTool(tool_flange, true);
    auto* tool = dynamic_cast<vm_qvl_flange_tool*>(tools.tool(tool_flange));
    ASSERT_NE(tool, nullptr);
    EDGE* edge = shell_test::flange_test_plate_long_edge(app.active_document()->root()->get_FirstSMPart());
    ASSERT_NE(edge, nullptr);
    // Default settings: 90 degrees, "Along" 10: the outline's far side runs
    // at z = 10 over x 0..100, where the plate (z 0..2) leaves the front
    // view empty.
    const SPAposition far_middle(50, 52, 10), far_quarter(25, 52, 10);
    const QImage before = shell_test::window_picture(*view, "flange_tool_gl_before.png");
    EXPECT_FALSE(drawn_near(*view, before, far_middle));
    tools.set_PickedEntity(edge);
    ASSERT_TRUE(tool->OnClick(ToolPoint{}));
    const std::optional<flange_preview::Preview> preview = tool->get_Preview();
    ASSERT_TRUE(preview);
    EXPECT_NEAR(preview->outline[2].z(), 10.0, 1e-9);
    const QImage after = shell_test::window_picture(*view, "flange_tool_gl_preview.png");
    EXPECT_TRUE(drawn_near(*view, after, far_middle));
    EXPECT_TRUE(drawn_near(*view, after, far_quarter));
    EXPECT_TRUE(drawn_near(*view, after, preview->outline[2]));
    EXPECT_TRUE(drawn_near(*view, after, preview->outline[3]));
    tools.ActivateTool(tool_none, true);
    app.ExitInstance();
}

}  // namespace
