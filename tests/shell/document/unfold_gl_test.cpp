// Under a real display (xvfb-run): the program opens the STEP file of a bent
// plate given on its command line, the user picks the first leg with the
// Unfold tool and presses Unfold, and a 2D window shows the flat pattern;
// the program's own GEO command then writes that flat pattern as one piece.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "dialogs/export_geo/dialog_export_geo.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "exchange/export/sat_export.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "bent_plate_step.h"
#include "window_of_kind.h"
#include "sheet_metal_parts.h"
#include "event_waits.h"
#include "flat_export_readback.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "qt_test_application.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"

namespace {

TEST(UnfoldGl, AStepFilesBentPlateUnfoldsIntoA2DWindowShowingTheFlatPattern)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    // The flat window keeps its own size, so the margins around the flat
    // pattern probed below lie inside its picture.
    services::SettingsProfile::current().set_int("OptionsUnfolder", "m_blnAutoTile", 0);

    const std::filesystem::path step = folders.user_folder() / "bent_plate.step";
    SheetPart plate;
    ASSERT_TRUE(shell_test::write_bent_plate_step(step, KVX_TRANS_PROGRAM, plate));

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(step.string())}));
    CMainFrame& frame = *app.main_frame();
    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->imported_bodies().size(), 1u);
    ASSERT_NE(document->root(), nullptr);

    // Unfold: the sheet on its Select page; the first leg picked.
    ASSERT_TRUE(frame.run_command(services::ids::ID_UNFOLD));
    dialogs::CUnfoldDialogSheet* sheet = document->unfold_sheet_slot().sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsSheetVisible());
    auto* tool = dynamic_cast<CUnfoldPickTool*>(app.active_view()->tool_manager().tool(tool_unfold_pick));
    ASSERT_NE(tool, nullptr);
    FACE* first_leg = face_at(document->imported_bodies().front(), plate.left_skin_probes.front());
    ASSERT_NE(first_leg, nullptr);
    ASSERT_TRUE(tool->PickEntity(first_leg)) << sheet->GetMessageText();
    ASSERT_EQ(sheet->ActivePageIndex(), 1);

    sheet->Page(1).findChild<QPushButton*>("unfold")->click();
    smpart* part = document->root()->get_FirstSMPart();
    ASSERT_NE(part, nullptr) << sheet->Page(1).Message();
    EXPECT_EQ(sheet->ActivePageIndex(), 0);

    // The 2D window opened for the new part.
    CPlakenorView* flat = shell_test::first_window_of_kind(frame, shell::view_flat_pattern);
    ASSERT_NE(flat, nullptr);
    ASSERT_TRUE(
        test_support::run_events_until([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
    vm_gl_widget* gl = flat->gl_widget();
    ASSERT_NE(gl, nullptr);
    test_support::settle_events();
    const QImage picture = gl->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((std::filesystem::current_path() / "shell_unfold_gl_test.png").string()));

    // The flat pattern lies in the XY plane: every point of its outline's
    // box (but the few on the holes) projects onto drawn pixels, and points
    // just outside it onto the background.
    ENTITY_LIST vertices;
    for (ENTITY* body : part->get_Bodies2D())
        api_get_vertices(body, vertices);
    ASSERT_GT(vertices.count(), 0);
    SPAposition low(1e9, 1e9, 1e9), high(-1e9, -1e9, -1e9);
    for (ENTITY* e : vertices) {
        const SPAposition p = static_cast<VERTEX*>(e)->position();
        low = SPAposition(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = SPAposition(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    EXPECT_LT(high.z() - low.z(), 1e-6);
    // Legs 50 and 30 and a bend of inner radius 3 and thickness 2 developed
    // with a K-factor between 0 and 2.
    const double length = std::max(high.x() - low.x(), high.y() - low.y());
    EXPECT_GT(length, 80.0 + 3.0 * 1.5707963267948966);
    EXPECT_LT(length, 80.0 + 5.0 * 1.5707963267948966);
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const QColor background = picture.pixelColor(2, 2);
    const auto drawn_at = [&](double x, double y) {
        const vm_view_point at = gl->view().project_to_view({x, y, low.z()});
        const QPoint pixel(int(at.x * scale), int(at.y * scale));
        EXPECT_TRUE(picture.rect().contains(pixel)) << x << " " << y;
        return picture.rect().contains(pixel) && picture.pixelColor(pixel) != background;
    };
    int drawn = 0;
    int probes = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const double u = 0.05 + 0.9 * i / 7.0;
            const double v = 0.05 + 0.9 * j / 7.0;
            ++probes;
            drawn += drawn_at(low.x() + u * (high.x() - low.x()), low.y() + v * (high.y() - low.y())) ? 1 : 0;
        }
    EXPECT_GE(drawn, probes * 9 / 10) << drawn << " of " << probes;
    const double mid_x = (low.x() + high.x()) / 2;
    const double mid_y = (low.y() + high.y()) / 2;
    EXPECT_FALSE(drawn_at(low.x() - 8, mid_y));
    EXPECT_FALSE(drawn_at(high.x() + 8, mid_y));
    EXPECT_FALSE(drawn_at(mid_x, low.y() - 8));
    EXPECT_FALSE(drawn_at(mid_x, high.y() + 8));

    // Export GEO from the flat-pattern window: the dialog's file name chosen,
    // OK pressed. The file holds the outline of the flat's box as one closed
    // contour and the three holes as circles.
    const std::filesystem::path geo = folders.user_folder() / "bent_plate.geo";
    const services::ScopedMessageRecorder messages;
    QTimer::singleShot(0, [&geo] {
        auto* dialog = dynamic_cast<dialogs::CDialogExportGeo*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->set_file_chooser(
            [&geo](QWidget*, const std::string&) -> std::optional<std::string> { return geo.string(); });
        dialog->accept();
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(flat->on_command(services::ids::ID_EXPORT_GEO));
    ASSERT_TRUE(std::filesystem::exists(geo));
    std::ostringstream geo_text;
    geo_text << std::ifstream(geo, std::ios::binary).rdbuf();
    const auto records = flat_readback::geo_contour_records(geo_text.str());
    ASSERT_EQ(records.size(), 4u);
    const std::vector<flat_readback::Contour> outline = flat_readback::chain_contours(records.front());
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_TRUE(outline.front().closed);
    EXPECT_NEAR(outline.front().length, 2 * ((high.x() - low.x()) + (high.y() - low.y())), 1e-6);
    for (std::size_t i = 1; i < records.size(); ++i) {
        ASSERT_EQ(records[i].size(), 1u) << i;
        EXPECT_EQ(records[i].front().kind, "CIRCLE") << i;
    }
    app.ExitInstance();
}

}  // namespace
