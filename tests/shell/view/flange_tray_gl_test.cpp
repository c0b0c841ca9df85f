// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: a 100 x 60 x 2 plate (inner
// radius 2), the flange tool's clicks on its top (back), left, bottom
// (front) and right edges in turn, each on the plate's side strip under the
// edge seen square on, each followed by Apply in the flange
// dialog (relief "None", align "Outside", length 30 typed in). Each later
// relief sets the end of an earlier flange's edge back by r + t = 4 and so
// shortens that flange's bend; the earlier flange's wall narrows with its
// bend. No wall reaches past its bend's ends, the four walls meet at the
// corners the reliefs leave, and the part's volume is the tray's closed
// form.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "body_extent.h"
#include "flange_dialog_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "plate_window_gl.h"
#include "sketch/sketch_feature.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

constexpr double plate_length = 100.0;
constexpr double plate_width = 60.0;
constexpr double sheet = 2.0;
constexpr double radius = 2.0;
constexpr double setback = radius + sheet;  // align "Outside"
constexpr double flange_length = 30.0;
// The preset views that look square on at each side of the plate.
constexpr int right_preset = 2;
constexpr int left_preset = 4;
constexpr int front_preset = 5;
constexpr int back_preset = 6;

using shell_test::features_of;

using test_support::extent_along;

class FlangeTrayGl : public shell_test::PlateWindowGl {
protected:
    FlangeTrayGl() : PlateWindowGl(plate_width, radius) {}

    // Seen square on from the side the edge faces (a preset view, brought
    // closer by the zoom so that the strip is a few pixels high), the
    // flange tool's click on the plate's side strip under the edge at its
    // middle (x, y), then Apply: the dialog set to relief "None", align
    // "Outside" and length 30 the first time, its values kept after.
    void flange_on_edge_at(int preset, double zoom, double x, double y)
    {
        view_->ApplyPreset(preset);
        view_->ZoomExtentsImmediate(true);
        if (zoom != 1.0) {
            view_->vis_view().camera().Zoom(zoom);
            view_->RefreshCamera();
        }
        test_support::settle_events();
        const std::size_t bends = features_of<flange_bend_feature>(part()).size();
        const std::optional<QPoint> side = pixel_lighting_side(x, y);
        ASSERT_TRUE(side.has_value()) << "the side under " << x << ", " << y << " does not light up";
        click(*side);
        dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
        ASSERT_NE(dialog, nullptr);
        auto* relief = dialog->findChild<QComboBox*>("combo1867");
        auto* align = dialog->findChild<QComboBox*>("combo1863");
        auto* length = dialog->findChild<QLineEdit*>("edit1853");
        auto* apply = dialog->findChild<QPushButton*>("button1576");
        ASSERT_NE(relief, nullptr);
        ASSERT_NE(align, nullptr);
        ASSERT_NE(length, nullptr);
        ASSERT_NE(apply, nullptr);
        if (bends == 0) {
            relief->setCurrentIndex(2);  // "None"
            align->setCurrentIndex(0);   // "Outside"
            type_into(length, "30");
        }
        ASSERT_TRUE(apply->isEnabled()) << "no side picked at " << x << ", " << y;
        apply->click();
        test_support::settle_events();
        ASSERT_EQ(features_of<flange_bend_feature>(part()).size(), bends + 1) << "no flange at " << x << ", " << y;
    }

    smpart* part() const { return view_->document().root()->get_FirstSMPart(); }

    // As the user moves the mouse over the strip until it lights up: the
    // pixel, near where the strip's middle (x, y, t/2) is seen, at which the
    // hover lights the plate's side face through that point.
    std::optional<QPoint> pixel_lighting_side(double x, double y)
    {
        const QPoint seen = on_screen(x, y, sheet / 2.0);
        for (int step = 0; step <= 40; ++step) {
            const QPoint at = seen + QPoint(0, step % 2 == 0 ? step / 2 : -(step + 1) / 2);
            hover(at);
            ENTITY* lit = view_->tool_manager().single_pick().get_PickedEntity();
            if (lit != nullptr && is_FACE(lit) && get_entity_type_code(lit) == entity_type_codes::side_face &&
                face_holds(static_cast<FACE*>(lit), SPAposition(x, y, sheet / 2.0)))
                return at;
        }
        return std::nullopt;
    }

    // Whether the point lies within the face's box (to 1e-6).
    static bool face_holds(FACE* face, const SPAposition& p)
    {
        ENTITY_LIST vertices;
        if (!api_get_vertices(face, vertices).ok())
            return false;
        SPAposition low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
        for (ENTITY* e : vertices) {
            const SPAposition q = static_cast<VERTEX*>(e)->position() * get_owner_body_transf(e);
            for (int i = 0; i < 3; ++i) {
                low.set_coordinate(i, std::min(low.coordinate(i), q.coordinate(i)));
                high.set_coordinate(i, std::max(high.coordinate(i), q.coordinate(i)));
            }
        }
        for (int i = 0; i < 3; ++i)
            if (p.coordinate(i) < low.coordinate(i) - 1e-6 || p.coordinate(i) > high.coordinate(i) + 1e-6)
                return false;
        return true;
    }
};

TEST_F(FlangeTrayGl, FourFlangesClickedOnThePlatesEdgesMakeATrayWhoseWallsStandOverTheirBends)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);

    // Each edge's middle as the plate has it when clicked: every relief
    // before it took a strip D wide off the plate.
    const double D = setback;
    flange_on_edge_at(back_preset, 2.0, plate_length / 2.0, plate_width);
    flange_on_edge_at(left_preset, 1.0, 0.0, (plate_width - D) / 2.0);
    flange_on_edge_at(front_preset, 2.0, (plate_length + D) / 2.0, 0.0);
    flange_on_edge_at(right_preset, 1.0, plate_length, plate_width / 2.0);
    tools.ActivateTool(tool_none, true);
    test_support::settle_events();
    if (HasFatalFailure())
        return;

    smpart* tray = part();
    const std::vector<flange_bend_feature*> bends = features_of<flange_bend_feature>(tray);
    const std::vector<sketch_feature*> sketches = features_of<sketch_feature>(tray);
    ASSERT_EQ(bends.size(), 4u);
    ASSERT_EQ(sketches.size(), 5u);  // the plate and the four walls

    // Each wall spans its bend along the edge: the top and bottom ones x
    // D .. 100 - D, the sides y D .. 60 - D.
    const double wall_height = flange_length - setback;
    double walls_length = 0.0;
    for (std::size_t i = 0; i < bends.size(); ++i) {
        const int along = i % 2 == 0 ? 0 : 1;
        const double edge = along == 0 ? plate_length : plate_width;
        const auto wall = extent_along(sketches[i + 1]->get_FlatObject()->get_Body3D(), along);
        const auto bend = extent_along(bends[i]->get_BendObject()->get_Body3D(), along);
        EXPECT_GE(wall.first, bend.first - 1e-9) << "wall " << i << " before its bend's start";
        EXPECT_LE(wall.second, bend.second + 1e-9) << "wall " << i << " past its bend's end";
        EXPECT_NEAR(bend.first, D, 1e-9) << "bend " << i;
        EXPECT_NEAR(bend.second, edge - D, 1e-9) << "bend " << i;
        EXPECT_NEAR(wall.second - wall.first, edge - 2.0 * D, 1e-9) << "wall " << i;
        // Up from the bend, z from r + t to the flange's length.
        const auto up = extent_along(sketches[i + 1]->get_FlatObject()->get_Body3D(), 2);
        EXPECT_NEAR(up.first, setback, 1e-9) << "wall " << i;
        EXPECT_NEAR(up.second, flange_length, 1e-9) << "wall " << i;
        walls_length += edge - 2.0 * D;
    }

    // The plate less a strip D wide at each edge, four quarter-round bends
    // and four walls, each as long as the plate's edge less 2D.
    const double plate = (plate_length - 2.0 * D) * (plate_width - 2.0 * D) * sheet;
    const double bend_section = std::numbers::pi / 4.0 * ((radius + sheet) * (radius + sheet) - radius * radius);
    const double expected = plate + walls_length * (bend_section + wall_height * sheet);
    BODY* solid = tray->unite_Bodies3D();
    ASSERT_NE(solid, nullptr);
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(solid, volume).ok());
    api_delent(solid);
    EXPECT_NEAR(volume, expected, 1e-6);
}

}  // namespace
