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

namespace {

bool build_flange_tool_plate(CPlakenorDoc& document)
{
    model_test::active_root active(document.root());
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    return api_qvl_create_smpart(document.root(), &part, 2.0, 2.0, "").ok() &&
           api_qvl_create_flat_feature(part, &plate).ok() && plate->create_FlatObject({}, {}, 0, true, nullptr).ok() &&
           plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 50)).ok() &&
           !regenerate_part(part).status.is_error();
}

EDGE* plate_top_edge(smpart* part)
{
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        auto* plate = dynamic_cast<flat_feature*>(f);
        if (plate == nullptr)
            continue;
        ENTITY_LIST edges;
        (void)api_get_edges(plate->get_FlatObject()->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition m = edge->mid_pos();
            if (std::fabs(m.x() - 50) < 1e-9 && std::fabs(m.y() - 50) < 1e-9 && std::fabs(m.z()) < 1e-9)
                return edge;
        }
    }
    return nullptr;
}

QImage tool_preview_picture(CPlakenorView& view, const char* name)
{
    test_support::settle_events();
    QImage picture = view.gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
    return picture;
}

// Whether anything is drawn within two pixels of the model point.
bool drawn_near(CPlakenorView& view, const QImage& picture, const SPAposition& p)
{
    vm_gl_widget* gl = view.gl_widget();
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const vm_view_point at = gl->view().project_to_view({p.x(), p.y(), p.z()});
    const QPoint centre(int(at.x * scale), int(at.y * scale));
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
        ASSERT_TRUE(build_flange_tool_plate(document));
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
    EDGE* edge = plate_top_edge(app.active_document()->root()->get_FirstSMPart());
    ASSERT_NE(edge, nullptr);
    // Default settings: 90 degrees, "Along" 10: the outline's far side runs
    // at z = 10 over x 0..100, where the plate (z 0..2) leaves the front
    // view empty.
    const SPAposition far_middle(50, 52, 10), far_quarter(25, 52, 10);
    const QImage before = tool_preview_picture(*view, "flange_tool_gl_before.png");
    EXPECT_FALSE(drawn_near(*view, before, far_middle));
    tools.set_PickedEntity(edge);
    ASSERT_TRUE(tool->OnClick(ToolPoint{}));
    const std::optional<flange_preview::Preview> preview = tool->get_Preview();
    ASSERT_TRUE(preview);
    EXPECT_NEAR(preview->outline[2].z(), 10.0, 1e-9);
    const QImage after = tool_preview_picture(*view, "flange_tool_gl_preview.png");
    EXPECT_TRUE(drawn_near(*view, after, far_middle));
    EXPECT_TRUE(drawn_near(*view, after, far_quarter));
    EXPECT_TRUE(drawn_near(*view, after, preview->outline[2]));
    EXPECT_TRUE(drawn_near(*view, after, preview->outline[3]));
    tools.ActivateTool(tool_none, true);
    app.ExitInstance();
}

}  // namespace
