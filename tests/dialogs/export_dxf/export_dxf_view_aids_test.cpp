// The placement aids the Export DXF dialog offers the view while it is open,
// for a 100 x 50 plate lying from (10, 5) to (110, 55) with one bend line
// across it: the origin marker where the export measures from, the box
// corners, the bend line extended from side to side, and each aid following
// its switch.

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"
#include "bent_plate_part.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <algorithm>
#include <numbers>

namespace {

using namespace dialogs;
using Check = CDialogExportDXF::IncludeCheck;

class CountingPreview : public ExportDxfPreviewHost {
public:
    void begin() override {}
    void show(const ExportDxfPreviewLines&) override {}
    void end(bool) override {}
    void redraw() override { ++redraws; }
    int redraws = 0;
};

class ExportDxfViewAids : public ::testing::Test, private TestApplication {
protected:
    ExportDxfViewAids()
    {
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        active_ = std::make_unique<model_test::active_root>(root_);
        part_ = export_dxf_test::bent_plate_part(root_, "Plate", {10, 5, 110, 55}, SPAposition(40, 15, 0),
                                                 SPAposition(40, 45, 0));
        dialog_ = export_dxf_test::dialog_on(part_);
        dialog_->set_preview_host(&preview_);
        dialog_->LoadSettings(false);
        ExportDxfSettings& s = dialog_->m_holder.settings;
        s.m_blnIncludeBendLines = true;
        s.m_blnIncludeDimensions = true;
        s.m_blnIncludePunchTable = false;
        s.m_blnIncludeBoundingBox = true;
        s.m_blnExtendBendLines = true;
        s.m_blnDrawOriginMarker = true;
        s.m_dblOriginMarkerSize = 10.0;
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root_ = nullptr;
    std::unique_ptr<model_test::active_root> active_;
    smpart* part_ = nullptr;
    CountingPreview preview_;
    std::unique_ptr<CDialogExportDXF> dialog_;
};

void expect_at(const SPAposition& p, double x, double y)
{
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
    EXPECT_NEAR(p.z(), 0.0, 1e-9);
}

TEST_F(ExportDxfViewAids, NothingBeforeTheDialogOpensOrAfterItCloses)
{
    EXPECT_FALSE(dialog_->ViewAids().shown);
    dialog_->OnInitDialog();
    EXPECT_TRUE(dialog_->ViewAids().shown);
    dialog_->reject();
    EXPECT_FALSE(dialog_->ViewAids().shown);
}

TEST_F(ExportDxfViewAids, TheMarkerTheBoxAndTheBendLineOfAHundredByFiftyPlate)
{
    dialog_->OnInitDialog();
    const dialogs::ExportDxfViewAids aids = dialog_->ViewAids();
    ASSERT_TRUE(aids.shown);
    // Without a picked origin the export measures from the box's low corner.
    EXPECT_TRUE(aids.origin_marker);
    EXPECT_DOUBLE_EQ(aids.origin_marker_size, 10.0);
    ASSERT_TRUE(aids.has_origin);
    expect_at(aids.origin, 10, 5);
    EXPECT_TRUE(aids.outline);
    ASSERT_EQ(aids.outline_corners.size(), 4u);
    expect_at(aids.outline_corners[0], 10, 5);
    expect_at(aids.outline_corners[1], 110, 5);
    expect_at(aids.outline_corners[2], 110, 55);
    expect_at(aids.outline_corners[3], 10, 55);
    // The bend line from y 15 to 45 reaches both long sides.
    EXPECT_TRUE(aids.connection_lines);
    ASSERT_EQ(aids.connection_starts.size(), 1u);
    ASSERT_EQ(aids.connection_ends.size(), 1u);
    const SPAposition& a = aids.connection_starts[0];
    const SPAposition& b = aids.connection_ends[0];
    EXPECT_NEAR(a.x(), 40, 1e-9);
    EXPECT_NEAR(b.x(), 40, 1e-9);
    EXPECT_NEAR(std::min(a.y(), b.y()), 5, 1e-9);
    EXPECT_NEAR(std::max(a.y(), b.y()), 55, 1e-9);
}

TEST_F(ExportDxfViewAids, APickedOriginMovesTheMarker)
{
    dialog_->SetPickedOrigin(SPAposition(60, 30, 0));
    dialog_->OnInitDialog();
    const dialogs::ExportDxfViewAids aids = dialog_->ViewAids();
    ASSERT_TRUE(aids.has_origin);
    expect_at(aids.origin, 60, 30);
}

TEST_F(ExportDxfViewAids, EachAidFollowsItsSwitchAndTheViewIsDrawnAgain)
{
    dialog_->OnInitDialog();
    const int redraws = preview_.redraws;
    // The marker needs something that measures from the origin.
    dialog_->check(Check::dimensions)->click();
    EXPECT_GT(preview_.redraws, redraws);
    EXPECT_FALSE(dialog_->ViewAids().origin_marker);
    dialog_->check(Check::punch_table)->click();
    EXPECT_TRUE(dialog_->ViewAids().origin_marker);
    dialog_->m_holder.settings.m_blnDrawOriginMarker = false;
    EXPECT_FALSE(dialog_->ViewAids().origin_marker);

    // Without the box there is no outline; the bend line keeps its length
    // and joins nothing.
    dialog_->check(Check::bounding_box)->click();
    dialogs::ExportDxfViewAids aids = dialog_->ViewAids();
    EXPECT_FALSE(aids.outline);
    ASSERT_EQ(aids.connection_starts.size(), 1u);
    EXPECT_NEAR(std::fabs(aids.connection_ends[0].y() - aids.connection_starts[0].y()), 30, 1e-9);
    dialog_->check(Check::bounding_box)->click();
    EXPECT_TRUE(dialog_->ViewAids().outline);
    dialog_->check(Check::bend_lines)->click();
    aids = dialog_->ViewAids();
    EXPECT_FALSE(aids.connection_lines);
    EXPECT_TRUE(aids.connection_starts.empty());
}

}  // namespace
