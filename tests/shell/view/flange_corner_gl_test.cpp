// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: on the 100 x 60 x 2 plate (inner
// radius 2), the flange tool's clicks make a tray, align "Outside" (set-back
// D = 4) and length 30 throughout: the top flange over its whole edge
// (relief "None"), then the left one stopping 5 short of the top-left
// corner with a rectangular relief of gap 2 and depth 3 typed into the
// dialog ("2 Distances"), then the bottom and the right ones over their
// whole edges (relief "None").
//
// The left relief's slot (3 to 5 below the top edge, 7 deep) leaves the
// plate's top-left corner whole, so the top bend keeps its edge from x = 0
// (to 96, where the right relief takes its corner); the bottom flange is
// built on the edge the left relief left, from (4, 0), and takes the left
// bend's lower end. The flat pattern exported through the flat pattern
// window's Export DXF (File menu, the dialog's Export button, the file
// named) holds one closed outline: the plate
//   (0, 56) (96, 56) (96, 4) (4, 4) (4, 51) (7, 51) (7, 53) (0, 53)
// with each flange's bend zone (as wide as the bend allowance b = (k t / 2
// + r) pi / 2 of the part's k factor) and its flat 26 beyond, unfolded
// outwards along its bend: the top one over x in [0, 96], the left one over
// y in [4, 51], the bottom one over x in [4, 96], the right one over y in
// [4, 56]. The part's volume is the closed form of the same: the plate's
// area times t, and for each flange its bend's length times a quarter
// annulus of radii 2 and 4 and a wall 26 x 2.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "features/flange_bend_feature.h"
#include "flange_dialog_gl.h"
#include "flange_tray_window_gl.h"
#include "flat_export_readback.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "unique_temp_folder.h"

namespace {

using shell_test::features_of;
using namespace shell_test::flange_tray_window;

constexpr int relief_rectangular = 1;
constexpr int relief_none = 2;
constexpr int two_distances = 2;  // the position method's entry "2 Distances"
constexpr double short_of_corner = 5.0;

class FlangeCornerGl : public FlangeTrayWindowGl {
protected:
    // In the open flange dialog: the relief method, its gap 2 and depth 3
    // typed for one with slots, and "2 Distances" with the flange stopping
    // `short_at_top` short of the picked edge's end at the top (y = 56).
    void set_dialog(int relief, double short_at_top)
    {
        dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
        ASSERT_NE(dialog, nullptr);
        auto* relief_method = dialog->findChild<QComboBox*>("combo1867");
        auto* position = dialog->findChild<QComboBox*>("combo1570");
        auto* distance1 = dialog->findChild<QLineEdit*>("edit1002");
        auto* distance2 = dialog->findChild<QLineEdit*>("edit1003");
        ASSERT_NE(relief_method, nullptr);
        ASSERT_NE(position, nullptr);
        ASSERT_NE(distance1, nullptr);
        ASSERT_NE(distance2, nullptr);
        relief_method->setCurrentIndex(relief);
        if (relief != relief_none) {
            for (const char* follows : {"check1874", "check1875"}) {
                auto* box = dialog->findChild<QCheckBox*>(follows);
                ASSERT_NE(box, nullptr);
                if (box->isChecked())
                    test_support::click_widget(*box);
            }
            auto* gap = dialog->findChild<QLineEdit*>("edit1869");
            auto* depth = dialog->findChild<QLineEdit*>("edit1870");
            ASSERT_NE(gap, nullptr);
            ASSERT_NE(depth, nullptr);
            type_into(gap, "2");
            type_into(depth, "3");
        }
        position->setCurrentIndex(two_distances);
        // Distance 1 runs from the picked edge's start.
        const EDGE* edge = dialog->GetEdge();
        ASSERT_NE(edge, nullptr);
        const bool starts_at_top = edge->start()->position().y() > edge->end()->position().y();
        type_into(starts_at_top ? distance1 : distance2, QString::number(short_at_top));
        type_into(starts_at_top ? distance2 : distance1, "0");
    }

    void flange_at(int preset, double zoom, double x, double y, int relief, double short_at_top = 0.0)
    {
        flange_on_edge_at(preset, zoom, x, y, {}, [&] { set_dialog(relief, short_at_top); });
    }
};

TEST_F(FlangeCornerGl, ALeftFlangeShortOfTheCornerLeavesTheTopWholeAndTheTrayUnfoldsToItsClosedForm)
{
    services::ScopedMessageRecorder messages;
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    const double D = setback;
    ASSERT_NO_FATAL_FAILURE(flange_at(back_preset, 2.0, plate_length / 2.0, plate_width, relief_none));
    ASSERT_NO_FATAL_FAILURE(
        flange_at(left_preset, 1.0, 0.0, (plate_width - D) / 2.0, relief_rectangular, short_of_corner));
    ASSERT_NO_FATAL_FAILURE(flange_at(front_preset, 2.0, (plate_length + D) / 2.0, 0.0, relief_none));
    ASSERT_NO_FATAL_FAILURE(flange_at(right_preset, 1.0, plate_length, plate_width / 2.0, relief_none));
    tools.ActivateTool(tool_none, true);
    test_support::settle_events();
    EXPECT_EQ(messages->message_box_count(), 0u);

    // Top, left, bottom, right: where each bend runs along its edge.
    const std::vector<flange_bend_feature*> bends = features_of<flange_bend_feature>(part());
    ASSERT_EQ(bends.size(), 4u);
    const double top_y = plate_width - D;
    const double slot_top = top_y - (short_of_corner - 2.0), slot_bottom = top_y - short_of_corner;
    const std::array<std::pair<double, double>, 4> runs{
        {{0.0, plate_length - D}, {D, slot_bottom}, {D, plate_length - D}, {D, top_y}}};
    for (std::size_t i = 0; i < bends.size(); ++i) {
        SCOPED_TRACE("bend " + std::to_string(i));
        const int along = i % 2 == 0 ? 0 : 1;
        const std::array<SPAposition, 4>& c = bends[i]->get_Corners();
        EXPECT_NEAR(std::min(c[0].coordinate(along), c[3].coordinate(along)), runs[i].first, 1e-9);
        EXPECT_NEAR(std::max(c[0].coordinate(along), c[3].coordinate(along)), runs[i].second, 1e-9);
    }

    // The plate: the rectangle between the reliefs, the top-left corner
    // the slot left, less the slot's piece beyond the left relief's band.
    const double slot_depth = D + 3.0;
    const double plate_area =
        (plate_length - 2 * D) * (top_y - D) + D * (top_y - slot_top) - (slot_depth - D) * (slot_top - slot_bottom);
    const double t = sheet, r = radius;
    const double section = std::numbers::pi / 4.0 * ((r + t) * (r + t) - r * r) + wall_height * t;
    double along_bends = 0.0;
    for (const auto& run : runs)
        along_bends += run.second - run.first;
    EXPECT_NEAR(tray_volume(), plate_area * t + along_bends * section, 1e-6);

    // The flat pattern's outline, unfolded with the part's k factor.
    double k = 0.0;
    ASSERT_TRUE(part()->get_KFactor(90.0, r, k, nullptr));
    const double b = (k * t / 2.0 + r) * std::numbers::pi / 2.0;
    const double out = b + wall_height;  // how far a flange reaches beyond its edge
    const double right = plate_length - D;
    const std::vector<flat_readback::PlanePoint> expected{
        {0.0, top_y + out},     {right, top_y + out},   {right, top_y},
        {right + out, top_y},   {right + out, D},       {right, D},
        {right, D - out},       {D, D - out},           {D, D},
        {D - out, D},           {D - out, slot_bottom}, {slot_depth, slot_bottom},
        {slot_depth, slot_top}, {0.0, slot_top}};
    double perimeter = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const flat_readback::PlanePoint& p = expected[i];
        const flat_readback::PlanePoint& q = expected[(i + 1) % expected.size()];
        perimeter += std::hypot(q.x - p.x, q.y - p.y);
    }

    ASSERT_NO_FATAL_FAILURE(expect_one_outline(exported_dxf(), perimeter, expected));
    app_.ExitInstance();
}

}  // namespace
