// Under a real display (xvfb-run), with mouse events sent to the 3D window
// as the user's mouse sends them: the flange tool's hover over the plate's
// side (its thickness strip, seen from the front) lights that side in the
// highlight colour, a click there opens the flange on its edge and Apply
// builds it; the lip and cutout tool's hover finds the same side; a pick
// over empty space picks nothing and leaves nothing lit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <filesystem>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "flange_dialog_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "tools/flange_tool.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

bool highlight_red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

int highlight_red_pixels(const QImage& picture, QPoint centre, int reach)
{
    int count = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = centre + QPoint(dx, dy);
            count += picture.rect().contains(q) && highlight_red(picture.pixel(q)) ? 1 : 0;
        }
    return count;
}

// The plate seen from the front and brought close, so that its 2 thick
// side shows as a strip many pixels high.
class PickGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        look_at_the_front_close();
        side_middle_ = on_screen({50.0, 25.0, 1.0});
        const QPoint top = on_screen({50.0, 25.0, 2.0}), bottom = on_screen({50.0, 25.0, 0.0});
        ASSERT_GE(std::abs(bottom.y() - top.y()), 24) << "the side's strip is too thin to hover over";
    }

    QImage picture(const char* name)
    {
        test_support::settle_events();
        QImage shot = view_->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        shot.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
        return shot;
    }
    QPoint pixel(const QImage& shot, QPoint at) const
    {
        const double scale = double(shot.width()) / std::max(1, view_->gl_widget()->width());
        return {static_cast<int>(at.x() * scale), static_cast<int>(at.y() * scale)};
    }

    ENTITY* lit() { return view_->tool_manager().single_pick().get_HighlightedEntity(); }

    int flange_bends() const
    {
        int n = 0;
        for (feature* f = view_->document().root()->get_FirstSMPart()->get_FirstFeature(); f != nullptr;
             f = f->get_NextFeature())
            n += is_flange_bend_feature(f) ? 1 : 0;
        return n;
    }

    QPoint side_middle_;
};

TEST_F(PickGl, TheFlangeToolsHoverLightsThePlatesSideAndAClickBuildsTheFlangeThere)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    const QImage before = picture("pick_gl_before.png");
    EXPECT_LT(highlight_red_pixels(before, pixel(before, side_middle_), 3), 5);

    hover(side_middle_);
    ENTITY* side = lit();
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(is_FACE(side));
    EXPECT_EQ(get_entity_type_code(side), entity_type_codes::side_face);
    const QImage hovered = picture("pick_gl_flange_hover.png");
    // The strip is lit along its length, not only under the cursor.
    for (const double x : {40.0, 50.0, 60.0}) {
        const QPoint at = pixel(hovered, on_screen({x, 25.0, 1.0}));
        EXPECT_GE(highlight_red_pixels(hovered, at, 2), 20) << "at x = " << x;
    }

    click(side_middle_);
    auto* tool = dynamic_cast<vm_qvl_flange_tool*>(tools.tool(tool_flange));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->get_Preview());
    dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* apply = dialog->findChild<QPushButton*>("button1576");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(apply->isEnabled());
    const int bends = flange_bends();
    apply->click();
    test_support::settle_events();
    EXPECT_EQ(flange_bends(), bends + 1);
    tools.ActivateTool(tool_none, true);
}

TEST_F(PickGl, TheLipAndCutoutToolsHoverFindsTheSameSide)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    hover(side_middle_);
    ENTITY* under_flange_tool = lit();
    ASSERT_NE(under_flange_tool, nullptr);
    tools.ActivateTool(tool_lip_cutout, true);
    hover(on_screen({60.0, 25.0, 1.0}));
    hover(side_middle_);
    EXPECT_EQ(lit(), under_flange_tool);
    tools.ActivateTool(tool_none, true);
}

// A pick ray that meets nothing: nothing is picked or lit, the side lit
// before goes dark, and the model is as it was.
TEST_F(PickGl, AHoverOverEmptySpacePicksNothing)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    hover(side_middle_);
    ASSERT_NE(lit(), nullptr);
    const QPoint empty(5, 5);
    hover(empty);
    EXPECT_EQ(lit(), nullptr);
    EXPECT_EQ(tools.single_pick().get_PickedEntity(), nullptr);
    EXPECT_EQ(tools.single_pick().PickEntityAt({empty.x(), empty.y()}), nullptr);
    EXPECT_EQ(tools.single_pick().PickFaceAt({empty.x(), empty.y()}), nullptr);
    EXPECT_EQ(tools.single_pick().PickEdgeAt({empty.x(), empty.y()}), nullptr);
    const QImage dark = picture("pick_gl_empty.png");
    EXPECT_LT(highlight_red_pixels(dark, pixel(dark, side_middle_), 3), 5);
    EXPECT_EQ(flange_bends(), 0);
    tools.ActivateTool(tool_none, true);
}

}  // namespace
