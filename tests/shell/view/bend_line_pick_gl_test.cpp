// Under a real display (xvfb-run), with mouse events sent to the window as
// the user's mouse sends them: a flange is made on the plate's side with
// the flange tool, the window shows the flat pattern (key 2), and a click
// exactly on the drawn bend line picks the bend line as a whole: the tool
// manager's pick is the line's edge, which stands for the `bend_line`
// entity of the flange's bend zone, and the feature picked is the flange.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "flange_dialog_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/view/view.h"
#include "close_look_gl.h"
#include "plate_window_gl.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

class BendLinePickGl : public shell_test::PlateWindowGl {
protected:
    // The flange tool's click on the plate's long side (y = 50), seen from
    // the front and brought close, then Apply.
    void make_flange()
    {
        look_at_the_front_close();
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_flange, true);
        click(on_screen({50.0, 25.0, 1.0}));
        dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
        ASSERT_NE(dialog, nullptr);
        auto* apply = dialog->findChild<QPushButton*>("button1576");
        ASSERT_NE(apply, nullptr);
        apply->click();
        test_support::settle_events();
        tools.ActivateTool(tool_none, true);
        test_support::settle_events();
    }

    bend_line* the_bend_line() const
    {
        for (feature* f = view_->document().root()->get_FirstSMPart()->get_FirstFeature(); f != nullptr;
             f = f->get_NextFeature())
            if (auto* flange = dynamic_cast<flange_bend_feature*>(f))
                if (bend_object* zone = flange->get_BendObject())
                    for (ENTITY* line : zone->get_BendLines())
                        if (auto* bend = dynamic_cast<bend_line*>(line))
                            return bend;
        return nullptr;
    }
};

TEST_F(BendLinePickGl, AClickOnTheDrawnBendLinePicksTheWholeBendLine)
{
    make_flange();
    if (HasFatalFailure())
        return;
    bend_line* line = the_bend_line();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->get_BendLineEdge(), nullptr);

    ASSERT_TRUE(view_->OnViewKey(Qt::Key_2, Qt::NoModifier));
    ASSERT_EQ(view_->GetDisplayType(), 2);
    view_->ApplyPreset(1);  // from the top
    view_->ZoomExtentsImmediate(true);
    test_support::settle_events();

    // A quarter along the line: clear of the handles the plate's sketch
    // shows at its corners and side middles. Brought close, so that the
    // bend zone is many pixels wide.
    SPAposition first, second;
    ASSERT_TRUE(line->get_EdgeEndPositions(first, second));
    const SPAposition quarter = first + (second - first) / 4.0;
    shell_test::look_down_closely_at(*view_, quarter);
    const QPoint at = on_screen(quarter);
    const QPoint zone_edge = on_screen({quarter.x(), 0.0, 0.0});
    ASSERT_GE(std::abs(zone_edge.y() - at.y()), 10) << "the bend zone is too narrow to click inside";
    // The line is drawn there: a dark pixel on the light pattern, with
    // light pattern a few pixels to either side.
    const QImage shot = view_->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    shot.save(QString::fromStdString((std::filesystem::current_path() / "bend_line_pick_flat.png").string()));
    const double scale = double(shot.width()) / std::max(1, view_->gl_widget()->width());
    auto brightness = [&](QPoint p) { return qGray(shot.pixel(int(p.x() * scale), int(p.y() * scale))); };
    EXPECT_LT(brightness(at), 80);
    EXPECT_GT(brightness(at + QPoint(0, 5)), 160);
    EXPECT_GT(brightness(at - QPoint(0, 5)), 160);

    vm_qvl_tool_manager& tools = view_->tool_manager();
    click(at);
    // The pick is the line's edge, the only edge of the line's wire body,
    // and a tool asking for a bend line gets the bend line itself.
    ENTITY* picked = tools.get_PickedEntity();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked, line->get_BendLineEdge());
    EXPECT_EQ(get_entity_type_code(picked), entity_type_codes::bend_line_body);
    EXPECT_EQ(tools.get_PickedEntity(entity_type_codes::bend_line_body), line);
    // The feature it stands for is the flange bend whose zone holds it.
    EXPECT_TRUE(is_flange_bend_feature(tools.get_PickedFeature()));
}

}  // namespace
