// Under a real display (xvfb-run), as a new user goes: open a STEP part,
// unfold it, leave with File > Exit. Cancel keeps the program and its
// document; Yes saves the model. Reopened, the model shows the imported part
// and the flat part in their own windows, the flat one seen from above.

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "box_answers.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "event_waits.h"
#include "exchange/export/sat_export.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/frame/application.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_camera.h"
#include "bent_plate_step.h"
#include "window_of_kind.h"
#include "sheet_metal_parts.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"

namespace {

using shell_test::BoxAnswers;

std::string bodies_text(const std::vector<BODY*>& bodies)
{
    ENTITY_LIST list;
    for (BODY* body : bodies)
        list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The header's second line holds the time of writing; the bodies follow it.
    const std::size_t second_line = text.find('\n') + 1;
    text.erase(second_line, text.find('\n', second_line) + 1 - second_line);
    return text;
}

// The window looks straight down on the XY plane, without perspective.
void expect_seen_from_above(CPlakenorView& view)
{
    vm_vec3 direction;
    vm_vec3 up;
    shell::get_view_direction(view.vis_view().camera(), direction, up);
    EXPECT_NEAR(direction.z, 1.0, 1e-9);
    EXPECT_NEAR(up.y, 1.0, 1e-9);
    EXPECT_FALSE(view.vis_view().camera().get_Perspective());
}

// The share of probes inside the flat pattern's box that land on drawn pixels.
double drawn_share(CPlakenorView& view, smpart& part)
{
    vm_gl_widget* gl = view.gl_widget();
    if (gl == nullptr)
        return 0.0;
    test_support::settle_events();
    const QImage picture = gl->grabFramebuffer();
    if (picture.isNull())
        return 0.0;
    ENTITY_LIST bodies;
    for (ENTITY* body : part.get_Bodies2D())
        bodies.add(body);
    SPAposition low, high;
    if (bodies.count() == 0 || !api_get_entity_box(bodies, low, high).ok())
        return 0.0;
    const double low_x = low.x(), low_y = low.y(), high_x = high.x(), high_y = high.y(), z = low.z();
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const QColor background = picture.pixelColor(2, 2);
    int drawn = 0;
    int probes = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const double x = low_x + (0.1 + 0.8 * i / 5.0) * (high_x - low_x);
            const double y = low_y + (0.1 + 0.8 * j / 5.0) * (high_y - low_y);
            const vm_view_point at = gl->view().project_to_view({x, y, z});
            const QPoint pixel(int(at.x * scale), int(at.y * scale));
            ++probes;
            drawn += picture.rect().contains(pixel) && picture.pixelColor(pixel) != background ? 1 : 0;
        }
    return double(drawn) / probes;
}

TEST(UserRoadGl, StepUnfoldExitAskedAndTheReopenedModelShowsBothParts)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);

    const std::filesystem::path step = folders.user_folder() / "bracket_a.step";
    SheetPart plate;
    ASSERT_TRUE(shell_test::write_bent_plate_step(step, KVX_TRANS_PROGRAM, plate));

    const std::filesystem::path model = folders.user_folder() / "bracket_a.krv";
    std::string imported_text;
    {
        CPlakenorApp app;
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(step.string())}));
        CMainFrame& frame = *app.main_frame();
        CPlakenorDoc* document = app.active_document();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->imported_bodies().size(), 1u);
        imported_text = bodies_text(document->imported_bodies());

        // Taken as saved, so that the mark after it is the unfold's own.
        document->set_modified(false);
        ASSERT_TRUE(frame.run_command(services::ids::ID_UNFOLD));
        dialogs::CUnfoldDialogSheet* sheet = document->unfold_sheet_slot().sheet();
        ASSERT_NE(sheet, nullptr);
        auto* tool = dynamic_cast<CUnfoldPickTool*>(app.active_view()->tool_manager().tool(tool_unfold_pick));
        ASSERT_NE(tool, nullptr);
        FACE* first_leg = face_at(document->imported_bodies().front(), plate.left_skin_probes.front());
        ASSERT_NE(first_leg, nullptr);
        ASSERT_TRUE(tool->PickEntity(first_leg)) << sheet->GetMessageText();
        sheet->Page(1).findChild<QPushButton*>("unfold")->click();
        smpart* part = document->root()->get_FirstSMPart();
        ASSERT_NE(part, nullptr) << sheet->Page(1).Message();

        // The flat window opens on the flat pattern seen from above, and drawn.
        CPlakenorView* flat = shell_test::first_window_of_kind(frame, shell::view_flat_pattern);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->GetViewedParts(), std::vector<ENTITY*>{part});
        ASSERT_TRUE(
            test_support::run_events_until([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
        expect_seen_from_above(*flat);
        EXPECT_GE(drawn_share(*flat, *part), 0.9);
        // "AutoTile Views after unfold" is on by default: the window the user
        // unfolded in takes the left two thirds, the flat window the rest.
        CChildFrame* worked_in = child_frame_of(shell_test::first_window_of_kind(frame, shell::view_model));
        ASSERT_NE(worked_in, nullptr);
        const QSize area = frame.mdi_area()->viewport()->size();
        EXPECT_EQ(worked_in->geometry(), QRect(0, 0, int(area.width() * 2.0 / 3.0), area.height()));
        EXPECT_EQ(child_frame_of(flat)->geometry().x(), int(area.width() * 2.0 / 3.0));
        // The unfold marked the document, and every window of it carries the mark.
        EXPECT_TRUE(document->is_modified());
        for (CPlakenorView* view : frame.views())
            EXPECT_TRUE(view->windowTitle().endsWith("*")) << view->windowTitle().toStdString();

        frame.ask_save_path = [&model](const CPlakenorDoc&) { return model; };
        {
            const BoxAnswers answers({QMessageBox::Cancel});
            ASSERT_TRUE(frame.run_command(shell::ID_APP_EXIT));
            ASSERT_EQ(answers.texts().size(), 1u);
            EXPECT_EQ(answers.texts().front(), "Save changes to bracket_a?");
            EXPECT_TRUE(frame.isVisible());
            EXPECT_EQ(app.active_document(), document);
            EXPECT_TRUE(document->is_modified());
            EXPECT_FALSE(std::filesystem::exists(model));
        }
        {
            const BoxAnswers answers({QMessageBox::Yes});
            ASSERT_TRUE(frame.run_command(shell::ID_APP_EXIT));
            ASSERT_EQ(answers.texts().size(), 1u);
            EXPECT_TRUE(std::filesystem::exists(model));
            EXPECT_FALSE(frame.isVisible());
        }
        app.ExitInstance();
    }

    // Reopened: the imported part where it was, the flat part in its own window.
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(model.string())}));
    CMainFrame& frame = *app.main_frame();
    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(bodies_text(document->imported_bodies()), imported_text);
    ASSERT_NE(document->root()->get_FirstSMPart(), nullptr);
    ASSERT_EQ(frame.views().size(), 2u);
    CPlakenorView* shown_model = shell_test::first_window_of_kind(frame, shell::view_model);
    CPlakenorView* flat = shell_test::first_window_of_kind(frame, shell::view_flat_pattern);
    ASSERT_NE(shown_model, nullptr);
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(shown_model->GetShowImportedModel());
    EXPECT_EQ(flat->GetViewedParts(), std::vector<ENTITY*>{document->root()->get_FirstSMPart()});
    ASSERT_TRUE(
        test_support::run_events_until([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
    expect_seen_from_above(*flat);
    frame.mdi_area()->setActiveSubWindow(child_frame_of(flat));
    EXPECT_GE(drawn_share(*flat, *document->root()->get_FirstSMPart()), 0.9);
    EXPECT_FALSE(document->is_modified());
    app.ExitInstance();
}

}  // namespace
