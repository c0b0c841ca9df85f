// The view's DXF export of a 100 x 50 plate lying from (10, 5) to (110, 55)
// with one bend line across it: while the Export DXF dialog is open the
// plane overlay tool draws the dialog's aids in the view (the green origin
// marker at the box's low corner, the box, the bend line from side to side),
// and it lets the dialog go when the dialog closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <algorithm>
#include <numbers>

#include "../../model/objects/objects_test_support.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "export/dxf/dxf_settings_holder.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/output/view_export_commands.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"
#include "tools/plane_overlay_tool.h"
#include "tools/tool_manager.h"

namespace {

// The tool's drawing as the view renders it while the dialog is open.
struct OverlaySeen {
    bool dialog_open = false;
    int active_tool = -1;
    std::vector<vm_recorded_primitive> drawn;
};

class DxfDialogOverlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        {
            export_dxf::DxfSettingsHolder holder;
            holder.LoadSettings(false);
        }
        auto document = std::make_unique<CPlakenorDoc>();
        ASSERT_TRUE(document->OnNewDocument("Korvane1"));
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(document->root(), &part, 2.0, 1.0, "Plate").ok());
        auto* plates = new objects_test::plate_feature(part, "Plates");
        flat_object* flat = objects_test::add_flat(plates, true, 10, 5, 110, 55);
        regenerate_part(part);
        bend_line* line = nullptr;
        ASSERT_TRUE(api_qvl_create_bend_line(flat, &line).ok());
        line->set_EndPositions(SPAposition(40, 15, 0), SPAposition(40, 45, 0));
        line->set_Angle(std::numbers::pi / 2);
        line->set_InnerRadius(1.0);
        line->set_KFactor(0.5);
        view_ = std::make_unique<CPlakenorView>(std::move(document));
        view_->resize(400, 300);
        view_->SetDisplayType(shell::view_flat_pattern);
        overlay_ = dynamic_cast<vm_qvl_plane_overlay_tool*>(view_->tool_manager().tool(tool_plane_overlay));
        ASSERT_NE(overlay_, nullptr);
    }

    // Runs the export with the given switches; the dialog is looked at once
    // it is up and then closed.
    OverlaySeen export_and_look(bool dimensions, bool box)
    {
        OverlaySeen seen;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<dialogs::CDialogExportDXF*>(QApplication::activeModalWidget());
            if (dialog == nullptr || seen.dialog_open)
                return;
            seen.dialog_open = true;
            seen.active_tool = view_->tool_manager().get_ActiveToolKind();
            ExportDxfSettings& s = dialog->m_holder.settings;
            s.m_blnDrawOriginMarker = true;
            s.m_dblOriginMarkerSize = 10.0;
            s.m_blnIncludeBendLines = true;
            s.m_blnExtendBendLines = true;
            // The user's clicks on the boxes, as the dialog hears them.
            const auto set = [dialog](dialogs::CDialogExportDXF::IncludeCheck which, bool on) {
                if (dialog->check(which)->isChecked() != on)
                    dialog->check(which)->click();
            };
            set(dialogs::CDialogExportDXF::punch_table, false);
            set(dialogs::CDialogExportDXF::dimensions, dimensions);
            set(dialogs::CDialogExportDXF::bounding_box, box);
            vm_view& view = view_->vis_view();
            vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
            view.Render(recorder);
            for (const vm_recorded_primitive& p : recorder.primitives())
                if (p.object == overlay_->Drawing())
                    seen.drawn.push_back(p);
            dialog->reject();
        });
        look.start(20);
        std::string written;
        EXPECT_FALSE(shell::ExportDxf(*view_, written, 1)) << "closed without a file";
        look.stop();
        return seen;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    std::unique_ptr<CPlakenorView> view_;
    vm_qvl_plane_overlay_tool* overlay_ = nullptr;
};

void expect_at(const vm_vec3& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
}

TEST_F(DxfDialogOverlay, TheMarkerTheBoxAndTheBendLineAreDrawnWhileTheDialogIsOpen)
{
    const OverlaySeen seen = export_and_look(true, true);
    ASSERT_TRUE(seen.dialog_open);
    EXPECT_EQ(seen.active_tool, tool_plane_overlay);
    ASSERT_EQ(seen.drawn.size(), 3u);
    // The green marker square of size 10 at the box's low corner.
    const std::vector<vm_vec3>& marker = seen.drawn[0].points;
    ASSERT_EQ(marker.size(), 8u);
    expect_at(marker[0], 10, 5);
    expect_at(marker[1], 20, 5);
    expect_at(marker[3], 20, 15);
    expect_at(marker[5], 10, 15);
    expect_at(marker[7], 10, 5);
    EXPECT_NEAR(seen.drawn[0].look.color.green, 1.0, 1e-12);
    EXPECT_NEAR(seen.drawn[0].look.color.red, 0.0, 1e-12);
    // The box, side by side and closed.
    const std::vector<vm_vec3>& box = seen.drawn[1].points;
    ASSERT_EQ(box.size(), 8u);
    expect_at(box[0], 10, 5);
    expect_at(box[1], 110, 5);
    expect_at(box[3], 110, 55);
    expect_at(box[5], 10, 55);
    expect_at(box[7], 10, 5);
    // The bend line at x 40 from the lower side to the upper one.
    const std::vector<vm_vec3>& bend = seen.drawn[2].points;
    ASSERT_EQ(bend.size(), 2u);
    EXPECT_NEAR(bend[0].x, 40, 1e-9);
    EXPECT_NEAR(bend[1].x, 40, 1e-9);
    EXPECT_NEAR(std::min(bend[0].y, bend[1].y), 5, 1e-9);
    EXPECT_NEAR(std::max(bend[0].y, bend[1].y), 55, 1e-9);

    // Closed: the tool is off and holds no dialog.
    EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(overlay_->get_ExportDialog(), nullptr);
}

TEST_F(DxfDialogOverlay, WithoutDimensionsOrBoxOnlyTheirAidsGo)
{
    // No dimensions: nothing measures from the origin, so no marker; the box
    // and its bend line stay.
    OverlaySeen seen = export_and_look(false, true);
    ASSERT_TRUE(seen.dialog_open);
    ASSERT_EQ(seen.drawn.size(), 2u);
    EXPECT_EQ(seen.drawn[0].points.size(), 8u);
    EXPECT_EQ(seen.drawn[1].points.size(), 2u);
    // No box: the marker alone.
    seen = export_and_look(true, false);
    ASSERT_EQ(seen.drawn.size(), 1u);
    expect_at(seen.drawn[0].points[0], 10, 5);
    EXPECT_NEAR(seen.drawn[0].look.color.green, 1.0, 1e-12);
}

}  // namespace
