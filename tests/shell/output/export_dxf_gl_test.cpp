// Under a real display (xvfb-run), as a new user would: the program opens the
// STEP file of a bent plate, the Unfold tool builds the part, and the flat
// pattern window's Export DXF writes the file named in the file dialog. The
// file read back holds the closed outline of the flat, its three holes, and
// one bend line with its text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "event_waits.h"
#include "flat_export_readback.h"
#include "exchange/export/sat_export.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "bent_plate_step.h"
#include "window_of_kind.h"
#include "sheet_metal_parts.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"

namespace {

struct DxfEntity {
    std::string type, layer, text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
};

// The entities of the ENTITIES section, read from the group code / value pairs.
std::vector<DxfEntity> read_entities(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<DxfEntity> entities;
    bool in_entities = false;
    DxfEntity* current = nullptr;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (value == "ENTITIES") {
            in_entities = true;
            ++i;
            continue;
        }
        if (value == "ENDSEC")
            in_entities = false;
        if (!in_entities)
            continue;
        // Records begin with their type name on a line of its own.
        if (code == "LINE" || code == "TEXT" || code == "CIRCLE" || code == "ARC" || code == "DIMENSION") {
            entities.push_back({code, {}, {}});
            current = &entities.back();
            continue;
        }
        if (current == nullptr)
            continue;
        const auto number = [&] { return std::stod(value); };
        if (code == "  8")
            current->layer = value;
        else if (code == "  1")
            current->text = value;
        else if (code == " 10")
            current->x1 = number();
        else if (code == " 20")
            current->y1 = number();
        else if (code == " 11")
            current->x2 = number();
        else if (code == " 21")
            current->y2 = number();
        else if (code == " 40")
            current->radius = number();
        else
            continue;
        ++i;
    }
    return entities;
}

TEST(ExportDxfGl, AnUnfoldedStepPartIsWrittenThroughTheExportDxfDialog)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);

    const std::filesystem::path step = folders.user_folder() / "bent_plate.step";
    SheetPart plate;
    ASSERT_TRUE(shell_test::write_bent_plate_step(step, KVX_TRANS_PROGRAM, plate));

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(step.string())}));
    CMainFrame& frame = *app.main_frame();
    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    const std::filesystem::path file = folders.user_folder() / "bent_plate.dxf";
    {
        services::ScopedMessageRecorder messages;
        ASSERT_TRUE(frame.run_command(services::ids::ID_UNFOLD));
        dialogs::CUnfoldDialogSheet* sheet = document->unfold_sheet_slot().sheet();
        ASSERT_NE(sheet, nullptr);
        auto* tool = dynamic_cast<CUnfoldPickTool*>(app.active_view()->tool_manager().tool(tool_unfold_pick));
        ASSERT_NE(tool, nullptr);
        FACE* first_leg = face_at(document->imported_bodies().front(), plate.left_skin_probes.front());
        ASSERT_NE(first_leg, nullptr);
        ASSERT_TRUE(tool->PickEntity(first_leg)) << sheet->GetMessageText();
        sheet->Page(1).findChild<QPushButton*>("unfold")->click();
        ASSERT_NE(document->root()->get_FirstSMPart(), nullptr) << sheet->Page(1).Message();
        CPlakenorView* flat = shell_test::first_window_of_kind(frame, shell::view_flat_pattern);
        ASSERT_NE(flat, nullptr);
        ASSERT_TRUE(test_support::run_events_until(
            [&] { return frame.windowHandle() != nullptr && frame.windowHandle()->isExposed(); }));

        // The user presses Export... and names the file. The test answers the
        // file question in the dialog's own place for it: a file dialog painted
        // over the software-rendered windows of a loaded test machine can take
        // minutes to show.
        bool export_pressed = false;
        std::string proposal;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<dialogs::CDialogExportDXF*>(QApplication::activeModalWidget());
            if (dialog == nullptr || export_pressed)
                return;
            export_pressed = true;
            dialog->set_file_chooser([&](QWidget*, const std::string& proposed) -> std::optional<std::string> {
                proposal = proposed;
                return file.string();
            });
            dialog->export_button()->click();
        });
        answer.start(50);
        EXPECT_TRUE(flat->on_command(services::ids::ID_EXPORT_DXF));
        answer.stop();
        EXPECT_TRUE(export_pressed);
        EXPECT_EQ(std::filesystem::path(proposal).extension(), ".dxf") << proposal;
        ASSERT_GE(messages->message_box_count(), 1u);
        EXPECT_EQ(messages->message_boxes().back().text, "DXF file exported successfully.");
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::vector<DxfEntity> entities = read_entities(file);

    // The outline: contour lines whose ends all meet in pairs (closed), around
    // the flat's box of legs 50 and 30 with the bend developed, and width 40.
    std::map<std::pair<long long, long long>, int> ends;
    const auto key = [](double x, double y) { return std::make_pair(std::llround(x * 1e4), std::llround(y * 1e4)); };
    double low_x = 1e9, high_x = -1e9, low_y = 1e9, high_y = -1e9;
    int circles = 0, bend_lines = 0, bend_texts = 0;
    for (const DxfEntity& e : entities) {
        if (e.type == "LINE" && e.layer == "KV_CONTOUR") {
            ++ends[key(e.x1, e.y1)];
            ++ends[key(e.x2, e.y2)];
            low_x = std::min({low_x, e.x1, e.x2});
            high_x = std::max({high_x, e.x1, e.x2});
            low_y = std::min({low_y, e.y1, e.y2});
            high_y = std::max({high_y, e.y1, e.y2});
        }
        circles += e.type == "CIRCLE" && e.layer == "KV_CONTOUR" ? 1 : 0;
        bend_lines += e.type == "LINE" && (e.layer == "KV_BEND_LINES_UP" || e.layer == "KV_BEND_LINES_DOWN") ? 1 : 0;
        bend_texts += e.type == "TEXT" && e.layer == "KV_BEND_ANGLES" ? 1 : 0;
    }
    ASSERT_FALSE(ends.empty());
    for (const auto& [at, count] : ends)
        EXPECT_EQ(count % 2, 0) << "an open end at " << at.first * 1e-4 << " " << at.second * 1e-4;
    const double length = std::max(high_x - low_x, high_y - low_y);
    const double width = std::min(high_x - low_x, high_y - low_y);
    EXPECT_NEAR(width, 40.0, 1e-6);
    EXPECT_GT(length, 80.0 + 3.0 * 1.5707963267948966);
    EXPECT_LT(length, 80.0 + 5.0 * 1.5707963267948966);
    EXPECT_EQ(circles, 3) << "the holes";

    // As a cutting machine reads the contour layer: one closed outline, the
    // flat's rectangle, and the three holes; no segment cut twice.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<flat_readback::PlaneSegment> contour_segments =
        flat_readback::dxf_segments_on_layer(text, "KV_CONTOUR");
    EXPECT_EQ(flat_readback::repeated_segments(contour_segments), 0);
    const std::vector<flat_readback::Contour> contours = flat_readback::chain_contours(contour_segments, 1e-6);
    ASSERT_EQ(contours.size(), 4u) << "one outline and three holes";
    for (const flat_readback::Contour& contour : contours)
        EXPECT_TRUE(contour.closed);
    EXPECT_NEAR(contours.front().length, 2.0 * (length + width), 1e-6) << "the outline is the flat's perimeter";
    EXPECT_EQ(bend_lines, 1);
    EXPECT_EQ(bend_texts, 1);
    app.ExitInstance();
}

}  // namespace
