#pragma once
// The window tests' plate for flanges: 100 x 60 x 2 (inner radius 2), made
// through Create Sketch in the program's shown window, and what the user
// does to it: the flange tool's click on a side strip under an edge seen
// square on, the flange dialog set (relief "None", align "Outside", length
// 30, the angle typed when asked) and Apply; the four flanges of a tray;
// a bend clicked on in the flat pattern, shown in the Bend panel, and a
// value typed there and applied. And what a tray must look like: every wall
// over its bend, the closed form of its volume.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "flat_export_readback.h"
#include "unique_temp_folder.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "body_extent.h"
#include "flange_dialog_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "model/design/feature.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "close_look_gl.h"
#include "plate_window_gl.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/main_frame.h"
#include "sketch/sketch_feature.h"
#include "text_differences.h"
#include "tray_closed_form.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace shell_test::flange_tray_window {

constexpr double plate_length = 100.0;
constexpr double plate_width = 60.0;
constexpr double sheet = 2.0;
constexpr double radius = 2.0;
constexpr double setback = radius + sheet;  // align "Outside"
constexpr double flange_length = 30.0;
// The flat height of every wall: the flange length less the r + t its bend
// took when it was made.
constexpr double wall_height = flange_length - setback;
// The preset views that look square on at each side of the plate.
constexpr int right_preset = 2;
constexpr int left_preset = 4;
constexpr int front_preset = 5;
constexpr int back_preset = 6;
// The flange dialog's relief methods and its position method "2 Distances".
constexpr int relief_rectangular = 1;
constexpr int relief_none = 2;
constexpr int two_distances = 2;

using shell_test::features_of;
using test_support::extent_along;

// A point of the drawing plane, rounded so that equal points compare equal.
using Key = std::pair<long long, long long>;
inline Key key_of(double x, double y) { return {std::llround(x * 1e5), std::llround(y * 1e5)}; }

// The corners of a closed outline of straight segments: the ends where the
// two segments meeting there do not run on in one line.
inline std::vector<flat_readback::PlanePoint> corners_of(const flat_readback::Contour& contour)
{
    std::map<Key, std::vector<std::pair<double, double>>> directions;
    std::map<Key, flat_readback::PlanePoint> points;
    for (const flat_readback::PlaneSegment& s : contour.segments) {
        const double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
        const double length = std::hypot(dx, dy);
        for (const flat_readback::PlanePoint& p : {s.start, s.end}) {
            directions[key_of(p.x, p.y)].push_back({dx / length, dy / length});
            points[key_of(p.x, p.y)] = p;
        }
    }
    std::vector<flat_readback::PlanePoint> corners;
    for (const auto& [at, meeting] : directions)
        if (meeting.size() != 2 ||
            std::fabs(meeting[0].first * meeting[1].second - meeting[0].second * meeting[1].first) > 1e-9)
            corners.push_back(points[at]);
    return corners;
}

// The points moved so that their box starts at the origin, in one order.
inline std::vector<Key> placed_at_origin(const std::vector<flat_readback::PlanePoint>& points)
{
    double low_x = HUGE_VAL, low_y = HUGE_VAL;
    for (const flat_readback::PlanePoint& p : points) {
        low_x = std::min(low_x, p.x);
        low_y = std::min(low_y, p.y);
    }
    std::vector<Key> keys;
    for (const flat_readback::PlanePoint& p : points)
        keys.push_back(key_of(p.x - low_x, p.y - low_y));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The DXF's contour layer read back as a cutting machine reads it: one
// closed outline of straight lines as long as the perimeter given, with
// the corners expected (wherever the export placed it).
inline void expect_one_outline(const std::string& dxf, double perimeter,
                               const std::vector<flat_readback::PlanePoint>& expected)
{
    ASSERT_FALSE(dxf.empty()) << "no DXF file written";
    const std::vector<flat_readback::Contour> contours =
        flat_readback::chain_contours(flat_readback::dxf_segments_on_layer(dxf, "KV_CONTOUR"), 1e-6);
    ASSERT_EQ(contours.size(), 1u) << "one outline, no inner contour";
    EXPECT_TRUE(contours.front().closed);
    for (const flat_readback::PlaneSegment& s : contours.front().segments)
        EXPECT_EQ(s.kind, "LINE");
    EXPECT_NEAR(contours.front().length, perimeter, 1e-6);
    EXPECT_EQ(placed_at_origin(corners_of(contours.front())), placed_at_origin(expected));
}

class FlangeTrayWindowGl : public PlateWindowGl {
protected:
    FlangeTrayWindowGl() : PlateWindowGl(plate_width, radius) {}

    // Seen square on from the side the edge faces (a preset view, brought
    // closer by the zoom so that the strip is a few pixels high), the
    // flange tool's click on the plate's side strip under the edge at its
    // middle (x, y), and the dialog set: relief "None", align "Outside" and
    // length 30 the first time, its values kept after; the angle typed when
    // one is given. Its Apply button is handed out, enabled.
    void open_flange_dialog_at(int preset, double zoom, double x, double y, const QString& angle, QPushButton*& apply)
    {
        apply = nullptr;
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
        auto* button = dialog->findChild<QPushButton*>("button1576");
        ASSERT_NE(relief, nullptr);
        ASSERT_NE(align, nullptr);
        ASSERT_NE(length, nullptr);
        ASSERT_NE(button, nullptr);
        if (bends == 0) {
            relief->setCurrentIndex(2);  // "None"
            align->setCurrentIndex(0);   // "Outside"
            type_into(length, "30");
        }
        if (!angle.isEmpty()) {
            auto* angle_field = dialog->findChild<QLineEdit*>("edit1000");
            ASSERT_NE(angle_field, nullptr);
            type_into(angle_field, angle);
        }
        ASSERT_TRUE(button->isEnabled()) << "no side picked at " << x << ", " << y;
        apply = button;
    }

    // The same, then Apply, which makes the flange. Before Apply,
    // `before_apply` sees the dialog as the user would.
    void flange_on_edge_at(int preset, double zoom, double x, double y, const QString& angle = {},
                           const std::function<void()>& before_apply = {})
    {
        const std::size_t bends = features_of<flange_bend_feature>(part()).size();
        QPushButton* apply = nullptr;
        ASSERT_NO_FATAL_FAILURE(open_flange_dialog_at(preset, zoom, x, y, angle, apply));
        if (before_apply)
            before_apply();
        apply->click();
        test_support::settle_events();
        ASSERT_EQ(features_of<flange_bend_feature>(part()).size(), bends + 1) << "no flange at " << x << ", " << y;
    }

    // In the open flange dialog: the relief method, its gap 2 and extra
    // depth 3 typed for one with slots, and "2 Distances" with the flange
    // stopping `short_at_top` short of the picked edge's end at the top.
    void set_flange_dialog(int relief, double short_at_top)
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

    // The flange tool's click on the edge at (x, y), the dialog set as
    // above, and Apply.
    void flange_with_relief_at(int preset, double zoom, double x, double y, int relief, double short_at_top = 0.0)
    {
        flange_on_edge_at(preset, zoom, x, y, {}, [&] { set_flange_dialog(relief, short_at_top); });
    }

    // The tray of slotted_tray_closed_form.h by the flange tool's clicks:
    // the top flange whole, the left one `short_of_corner` short of the
    // top-left corner with a rectangular relief, the bottom and right ones
    // whole; then the tool put away.
    void make_slotted_tray(double short_of_corner)
    {
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_flange, true);
        const double D = setback;
        ASSERT_NO_FATAL_FAILURE(flange_with_relief_at(back_preset, 2.0, plate_length / 2.0, plate_width, relief_none));
        ASSERT_NO_FATAL_FAILURE(
            flange_with_relief_at(left_preset, 1.0, 0.0, (plate_width - D) / 2.0, relief_rectangular, short_of_corner));
        ASSERT_NO_FATAL_FAILURE(flange_with_relief_at(front_preset, 2.0, (plate_length + D) / 2.0, 0.0, relief_none));
        ASSERT_NO_FATAL_FAILURE(flange_with_relief_at(right_preset, 1.0, plate_length, plate_width / 2.0, relief_none));
        tools.ActivateTool(tool_none, true);
        test_support::settle_events();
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

    // The flange tool's four clicks, each on the edge as the reliefs before
    // it left the plate, then the tool put away.
    void make_tray()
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
    }

    // Each wall lies within its bend's ends along its edge (to 1e-9) and
    // spans it; its base stands r + t above the underside, its top the
    // wall's flat height above that. Top, left, bottom, right.
    void expect_walls_over_bends(const std::array<double, 4>& radii, const char* when)
    {
        const std::vector<flange_bend_feature*> bends = features_of<flange_bend_feature>(part());
        const std::vector<sketch_feature*> sketches = features_of<sketch_feature>(part());
        ASSERT_EQ(bends.size(), 4u);
        ASSERT_EQ(sketches.size(), 5u);  // the plate and the four walls
        for (std::size_t i = 0; i < bends.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ", wall " + std::to_string(i));
            const int along = i % 2 == 0 ? 0 : 1;
            const auto wall = extent_along(sketches[i + 1]->get_FlatObject()->get_Body3D(), along);
            const auto bend = extent_along(bends[i]->get_BendObject()->get_Body3D(), along);
            EXPECT_GE(wall.first, bend.first - 1e-9) << "before its bend's start";
            EXPECT_LE(wall.second, bend.second + 1e-9) << "past its bend's end";
            EXPECT_NEAR(wall.second - wall.first, bend.second - bend.first, 1e-9);
            const auto up = extent_along(sketches[i + 1]->get_FlatObject()->get_Body3D(), 2);
            EXPECT_NEAR(up.first, radii[i] + sheet, 1e-9);
            EXPECT_NEAR(up.second, radii[i] + sheet + wall_height, 1e-9);
        }
    }

    // Top, left, bottom, right: each bend runs along its edge (x for the
    // top and bottom ones, y for the sides) over the run given (to 1e-9).
    void expect_bend_runs(const std::array<std::pair<double, double>, 4>& runs)
    {
        const std::vector<flange_bend_feature*> bends = features_of<flange_bend_feature>(part());
        ASSERT_EQ(bends.size(), 4u);
        for (std::size_t i = 0; i < bends.size(); ++i) {
            SCOPED_TRACE("bend " + std::to_string(i));
            const int along = i % 2 == 0 ? 0 : 1;
            const std::array<SPAposition, 4>& c = bends[i]->get_Corners();
            EXPECT_NEAR(std::min(c[0].coordinate(along), c[3].coordinate(along)), runs[i].first, 1e-9);
            EXPECT_NEAR(std::max(c[0].coordinate(along), c[3].coordinate(along)), runs[i].second, 1e-9);
        }
    }

    // The tray's volume with every relief r + t deep ("Outside").
    static double closed_form(const std::array<double, 4>& r)
    {
        std::array<double, 4> depth{};
        for (std::size_t i = 0; i < r.size(); ++i)
            depth[i] = r[i] + sheet;
        return test_support::tray_closed_form({plate_length, plate_width, sheet, wall_height}, depth, r);
    }

    double tray_volume() const { return test_support::united_solid_volume(part()); }

    // The flat pattern window's Export DXF, from the File menu, answered
    // in its dialog with the file and the Export button; the file's text.
    std::string exported_dxf()
    {
        click_toolbar_button(services::ids::ID_FLAT_PATTERN);
        const std::filesystem::path file = unique_temp_folder("flange-corner") / "tray.dxf";
        bool pressed = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<dialogs::CDialogExportDXF*>(QApplication::activeModalWidget());
            if (dialog == nullptr || pressed)
                return;
            pressed = true;
            dialog->set_file_chooser(
                [&](QWidget*, const std::string&) -> std::optional<std::string> { return file.string(); });
            test_support::click_widget(*dialog->export_button());
            // The dialog stays open for another export: closed as the user
            // closes it.
            dialog->reject();
        });
        answer.start(50);
        QAction* export_dxf = app_.main_frame()->action(services::ids::ID_EXPORT_DXF);
        EXPECT_NE(export_dxf, nullptr);
        if (export_dxf == nullptr)
            return {};
        EXPECT_TRUE(test_support::run_events_until([export_dxf] { return export_dxf->isEnabled(); }));
        export_dxf->trigger();
        answer.stop();
        EXPECT_TRUE(pressed) << "the Export DXF dialog did not open";
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        std::filesystem::remove_all(file.parent_path());
        return text.str();
    }

    // The tray made as the first test makes it, its saved text and newest
    // undo event noted before an edit.
    struct MadeTray {
        std::string text;
        history_manager* history = nullptr;
        event_qvl* newest = nullptr;
    };
    MadeTray made_tray()
    {
        MadeTray tray;
        make_tray();
        if (HasFatalFailure())
            return tray;
        tray.text = model_test::save_text_undated(root_);
        tray.history = root_->get_HistoryManager();
        EXPECT_NE(tray.history, nullptr);
        if (tray.history != nullptr)
            tray.newest = tray.history->get_LastAddedUndoEvent();
        return tray;
    }

    // The flat pattern (its toolbar button), seen from the top close over a
    // point a quarter along the first bend's line (the top one of a tray),
    // and a click there: the bend shows itself in the Bend panel, which is
    // returned.
    dialogs::CBendVariablesBar* bend_panel_of_top_bend()
    {
        click_toolbar_button(services::ids::ID_FLAT_PATTERN);
        EXPECT_EQ(view_->GetDisplayType(), 2);
        flange_bend_feature* top = features_of<flange_bend_feature>(part()).front();
        const bend_line* line = top->get_BendObject()->get_FirstBendLine();
        SPAposition first, second;
        if (line == nullptr || !line->get_EdgeEndPositions(first, second)) {
            ADD_FAILURE() << "the top bend has no line to click";
            return nullptr;
        }
        const SPAposition quarter = first + (second - first) / 4.0;
        look_down_closely_at(*view_, quarter);
        click(on_screen(quarter));
        auto* panel = dynamic_cast<dialogs::CBendVariablesBar*>(app_.main_frame()->GetVariablesPanel(shell::bar_bend));
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr) {
            EXPECT_EQ(panel->GetFeature(), top) << "the Bend panel shows another bend";
        }
        return panel;
    }

    // The top bend shown in the Bend panel by a click on it, a value typed
    // into the panel's field ("radius", "angle"), then its Apply clicked.
    void apply_to_top_bend(const char* field_name, const QString& value)
    {
        dialogs::CBendVariablesBar* panel = bend_panel_of_top_bend();
        ASSERT_NE(panel, nullptr);
        auto* field = panel->findChild<QLineEdit*>(field_name);
        auto* apply = panel->findChild<QPushButton*>("apply");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(apply, nullptr);
        ASSERT_TRUE(field->isEnabled());
        type_into(field, value);
        test_support::click_widget(*apply);
    }
    void apply_radius_to_top_bend(const QString& radius) { apply_to_top_bend("radius", radius); }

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

}  // namespace shell_test::flange_tray_window
