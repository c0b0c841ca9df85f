// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: a trapezoid sketched point by
// point through Create Sketch's freeform outline, clicked at (0, 0),
// (100, 0), (80, 40), (20, 40) and closed on its first corner (the grid
// takes each click to the whole number it falls on: the closed form is
// worked out from the corners the clicks placed), 2 thick with inner
// radius 2, its bottom corners sharp (tan = 2, about 63 degrees). The
// flange tool's clicks make a flange over the whole bottom edge A B
// (relief "None", align "Outside": set back D = 4, length 30, so its flat
// is 26 beyond the bend), then one over the whole right edge the first
// relief left, from its side's point D above the bottom (B1) to C. Saved,
// closed and opened again through the File menu, the flat pattern exported
// as DXF holds one closed outline:
//   each relief ends along the side edge at both ends, so the bottom bend
//   runs along y = D from the left side (A1) to where the right relief's
//   set-back line meets it (B2), pulled in by what that relief takes of
//   its edge, and the right bend runs along that set-back line from B2 to
//   the top edge (C2); each flange unfolds outwards square to its bend,
//   b + 26 beyond it (b the bend allowance of the part's k factor). The
//   outline: A1, A1 and B2 moved down by b + 26, B2, B2 and C2 moved out
//   by b + 26, C2 and the top-left corner E.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cmath>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "flange_tray_window_gl.h"
#include "flat_export_readback.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/document/document.h"
#include "shell/document/file_open_rules.h"
#include "shell/frame/command_routing.h"
#include "tools/sketch_tool.h"
#include "unique_temp_folder.h"

namespace {

using shell_test::features_of;
using namespace shell_test::flange_tray_window;

const std::vector<SPAposition> trapezoid{{0, 0, 0}, {100, 0, 0}, {80, 40, 0}, {20, 40, 0}};

// Create Sketch answered with a freeform outline of the sheet.
struct FreeformChosen : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = {};
        choices.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
        choices.thickness = sheet;
        choices.inner_radius = radius;
        return CreateSketchAnswer::ok;
    }
};

class FlangeSharpCornerGl : public FlangeTrayWindowGl {
protected:
    // The program started, the trapezoid not yet sketched.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_program()); }

    // Create Sketch, then a click at each corner of the trapezoid and one
    // on the first again, which closes the outline.
    void sketch_trapezoid()
    {
        FreeformChosen dialog;
        ScopedNeighbour<CreateSketchDialog> chosen{&dialog};
        ASSERT_TRUE(view_->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH));
        test_support::settle_events();
        for (const SPAposition& p : trapezoid)
            click(on_screen(p.x(), p.y(), 0.0));
        click(on_screen(trapezoid.front().x(), trapezoid.front().y(), 0.0));
        test_support::settle_events();
        root_ = view_->document().root();
        ASSERT_NE(root_->get_FirstSMPart(), nullptr) << "no part sketched";
    }
};

SPAvector unit(const SPAvector& v) { return v / v.len(); }

// Where the line through p along d meets the line through q along e.
SPAposition meeting(const SPAposition& p, const SPAvector& d, const SPAposition& q, const SPAvector& e)
{
    const double t = ((q - p) * e).z() / (d * e).z();
    return p + t * d;
}

TEST_F(FlangeSharpCornerGl, FlangesAtASharpCornerSaveOpenAndUnfoldToTheirClosedForm)
{
    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(sketch_trapezoid());
    sketch_feature* sketch = plate_sketch();
    ASSERT_NE(sketch, nullptr);
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    // The corners as the clicks placed them (the grid takes each to a
    // whole number): A and B along the bottom, C and E along the top.
    std::vector<SPAposition> v;
    for (int i = 0; i < 4; ++i)
        v.push_back(sketch->get_VertexPosition(i));
    const SPAposition A = v[0], B = v[1], C = v[2], E = v[3];
    ASSERT_NEAR(A.y(), B.y(), 1e-9);
    ASSERT_NEAR(C.y(), E.y(), 1e-9);
    ASSERT_GT((C - B) % (A - B), (C - B).len() * (A - B).len() * std::cos(80.0 * std::numbers::pi / 180.0))
        << "the corner at B is not sharp";

    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    const double D = setback;
    ASSERT_NO_FATAL_FAILURE(flange_on_edge_at(front_preset, 2.0, (A.x() + B.x()) / 2.0, A.y()));
    // The right edge as the first relief left it: from its side edge's
    // point D above the bottom.
    const SPAvector up_right = unit(C - B), up_left = unit(E - A), along_bottom = unit(B - A);
    const SPAposition B1 = meeting(B, up_right, A + SPAvector(0, D, 0), along_bottom);
    const SPAposition A1 = meeting(A, up_left, A + SPAvector(0, D, 0), along_bottom);
    ASSERT_NO_FATAL_FAILURE(flange_on_edge_at(right_preset, 1.0, (B1.x() + C.x()) / 2.0, (B1.y() + C.y()) / 2.0));
    tools.ActivateTool(tool_none, true);
    test_support::settle_events();
    EXPECT_EQ(messages->message_box_count(), 0u)
        << (messages->message_box_count() > 0 ? messages->message_boxes().front().text : std::string());

    // Saved, closed and opened again through the File menu.
    const std::filesystem::path folder = unique_temp_folder("flange-sharp-corner");
    const std::filesystem::path saved = folder / "trapezoid.krv";
    app_.main_frame()->ask_save_path = [saved](const CPlakenorDoc&) { return saved; };
    QAction* save_as = app_.main_frame()->action(shell::ID_FILE_SAVE_AS);
    ASSERT_NE(save_as, nullptr);
    save_as->trigger();
    test_support::settle_events();
    ASSERT_TRUE(std::filesystem::exists(saved));
    QAction* close = app_.main_frame()->action(shell::ID_FILE_CLOSE);
    ASSERT_NE(close, nullptr);
    close->trigger();
    test_support::settle_events();
    app_.ask_open_choice = [saved](const shell::OpenChoice&) { return shell::OpenChoice{saved, 1}; };
    QAction* open = app_.main_frame()->action(shell::ID_FILE_OPEN);
    ASSERT_NE(open, nullptr);
    open->trigger();
    test_support::settle_events();
    view_ = app_.active_view();
    ASSERT_NE(view_, nullptr);
    root_ = view_->document().root();
    ASSERT_NE(part(), nullptr);
    ASSERT_EQ(features_of<flange_bend_feature>(part()).size(), 2u);

    // The right relief's set-back line, and where it meets the bottom
    // bend's line and the top edge.
    const SPAvector inward(-up_right.y(), up_right.x(), 0.0);  // into the plate from the right edge
    const SPAposition B2 = meeting(B1 + D * inward, up_right, A1, along_bottom);
    const SPAposition C2 = meeting(B1 + D * inward, up_right, E, unit(C - E));
    double k = 0.0;
    ASSERT_TRUE(part()->get_KFactor(90.0, radius, k, nullptr));
    const double b = (k * sheet / 2.0 + radius) * std::numbers::pi / 2.0;
    const double out = b + wall_height;
    const SPAvector down(0.0, -out, 0.0), outward = -out * inward;
    const SPAposition corners[] = {A1, A1 + down, B2 + down, B2, B2 + outward, C2 + outward, C2, E};
    std::vector<flat_readback::PlanePoint> expected;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        expected.push_back({corners[i].x(), corners[i].y()});
        perimeter += (corners[(i + 1) % std::size(corners)] - corners[i]).len();
    }
    ASSERT_NO_FATAL_FAILURE(expect_one_outline(exported_dxf(), perimeter, expected));
    std::filesystem::remove_all(folder);
    app_.ExitInstance();
}

}  // namespace
