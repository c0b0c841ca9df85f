// Under a real display (xvfb-run): a document holding a plate with a relief
// on its 100 edge and a flange bent up from the relief's bottom, as the
// flange tool leaves it, is saved; the program opens the saved file, its 3D
// window shows the flange standing up and its flat-pattern window the
// relief's notch (the slots beside the bend are empty).

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <array>
#include <filesystem>

#include "event_waits.h"
#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "flange_bend_test_support.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "options/options_holder.h"
#include "platform/services/program_files.h"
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

namespace {

constexpr double flanged_thickness = 2.0;
constexpr double flanged_radius = 3.0;
constexpr double flanged_length = 20.0;

// Plate 100 x 60; relief on the edge y = 60 with distance 1 20 and width
// 40 (Inside: depth r, gap and extra depth t), so its slots are x 80..82 and
// 38..40, y 55..60; the flange bend over the relief's bottom (y = 57) and
// a flange of 20 beyond it. False when a step fails.
bool build_flanged_document(CPlakenorDoc& document)
{
    smpart_manager* root = document.root();
    model_test::active_root active(root);
    smpart* part = nullptr;
    if (!api_qvl_create_smpart(root, &part, flanged_thickness, flanged_radius, "").ok())
        return false;
    flat_feature* plate = flange_test::make_plate(part);
    flat_object* flat = plate->get_FlatObject();
    relief_feature* relief = nullptr;
    if (!api_qvl_create_relief_feature(part, &relief).ok())
        return false;
    double taken = 0.0;
    relief->set_DoubleParameter(relief_profile::distance1_id, 20.0, taken, 0);
    relief->set_DoubleParameter(relief_profile::width_id, 40.0, taken, 0);
    VERTEX_REFERENCE a, b;
    if (!relief
             ->create_ReliefObject(flat, nullptr, flange_test::reference_at(flat, 100, 60),
                                   flange_test::reference_at(flat, 0, 60), a, b)
             .ok())
        return false;
    flange_bend_feature* bend = nullptr;
    if (!api_qvl_create_flange_bend_feature(part, &bend).ok())
        return false;
    bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> corners;
    if (!bend->create_on_edge(a.get_FlatObject(), nullptr, flanged_radius, 90.0, false, a, b, corners).ok())
        return false;
    flat_feature* flange = flange_test::hang_flange(part, corners, flanged_length);
    return flange != nullptr && !regenerate_part(part).status.is_error() &&
           flange->get_FlatObject()->get_Body3D() != nullptr;
}

QImage settled_picture(CPlakenorView& view, const char* name)
{
    test_support::settle_events();
    QImage picture = view.gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
    return picture;
}

// Whether the model point is drawn over the background (the corner's colour).
bool drawn_at(CPlakenorView& view, const QImage& picture, double x, double y, double z)
{
    vm_gl_widget* gl = view.gl_widget();
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const vm_view_point at = gl->view().project_to_view({x, y, z});
    const QPoint pixel(int(at.x * scale), int(at.y * scale));
    EXPECT_TRUE(picture.rect().contains(pixel)) << x << " " << y << " " << z;
    return picture.rect().contains(pixel) && picture.pixel(pixel) != picture.pixel(1, 1);
}

TEST(FlangeDocumentGl, TheSavedFlangeStandsUpIn3DAndTheReliefNotchShowsInTheFlatPattern)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    vm_start_up();

    const std::filesystem::path file = folders.user_folder() / "Flanged.krv";
    {
        register_feature_classes();
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
        CPlakenorDoc document;
        ASSERT_TRUE(document.OnNewDocument("Flanged"));
        ASSERT_TRUE(build_flanged_document(document));
        ASSERT_TRUE(document.OnSaveDocument(file));
        COptionsHolder::Destroy();
    }

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    CPlakenorView* view = app.active_view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->gl_widget(), nullptr);
    ASSERT_NE(app.active_document()->root()->get_FirstSMPart(), nullptr);
    app.main_frame()->resize(900, 700);
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));

    // Seen from the front (z up): the flange rises from the relief's bottom
    // over x 40..80 up to z = r + t + L; beside it, over x 0..40, there is
    // nothing above the plate.
    view->ApplyPreset(5);
    view->OnZoomExtents();
    const QImage front = settled_picture(*view, "flange_document_gl_front.png");
    const double top = flanged_radius + flanged_thickness + flanged_length;
    EXPECT_TRUE(drawn_at(*view, front, 60, 61, top - 2));
    EXPECT_TRUE(drawn_at(*view, front, 60, 61, flanged_radius + flanged_thickness + 1));
    EXPECT_FALSE(drawn_at(*view, front, 20, 61, top - 2));
    EXPECT_TRUE(drawn_at(*view, front, 20, 30, flanged_thickness / 2));  // the plate's front edge

    // The flat pattern: the plate's outline in its own plane, with the
    // relief's two slots empty at y = 56 and the plate drawn beside them.
    ASSERT_TRUE(view->OnViewKey(Qt::Key_2, Qt::NoModifier));
    ASSERT_EQ(view->GetDisplayType(), 2);
    view->ApplyPreset(1);  // from the top, onto the pattern's plane
    view->OnZoomExtents();
    const QImage flat = settled_picture(*view, "flange_document_gl_flat.png");
    EXPECT_TRUE(drawn_at(*view, flat, 77, 56, 0));
    EXPECT_FALSE(drawn_at(*view, flat, 81, 56, 0));
    EXPECT_TRUE(drawn_at(*view, flat, 85, 56, 0));
    EXPECT_FALSE(drawn_at(*view, flat, 39, 56, 0));
    EXPECT_TRUE(drawn_at(*view, flat, 35, 56, 0));
    EXPECT_TRUE(drawn_at(*view, flat, 60, 30, 0));
    app.ExitInstance();
}

}  // namespace
