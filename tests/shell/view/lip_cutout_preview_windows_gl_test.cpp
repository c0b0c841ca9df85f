// Under a real display (xvfb-run): two windows on the plate's document, the
// second opened through the Window menu's New Window with the mouse and
// turned to the flat pattern with its toolbar button. While the Create
// Lip/Cutout dialog is open on the bottom side, both windows draw the
// tool's preview and its dimensions: the model window the new outline on
// both faces of the sheet (two outlines and the six segments joining them),
// the flat-pattern window the outline alone, in the sketch's plane (z 0).
// What each window draws is read from its own view rendered into a
// recorder; whether it holds the preview, from its own display list.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "display/dimension_display_object.h"
#include "lip_cutout_window_gl.h"
#include "platform/vm/draw/recorder.h"
#include "shell/view/view_document_display.h"
#include "tools/lip_cutout_tool.h"
#include "tools/tool_manager.h"

namespace {

// What one window draws of the tool's preview.
struct DrawnPreview {
    bool held = false;                           // the preview is in the window's display list
    std::vector<std::vector<vm_vec3>> outlines;  // the preview's polylines
    std::set<const IVMDisplayObject*> drawn;     // every object the window drew
};

class LipCutoutPreviewWindowsGl : public shell_test::LipCutoutWindowGl {
protected:
    static DrawnPreview drawn_preview(CPlakenorView& window, const vm_qvl_lip_cutout_tool& tool)
    {
        DrawnPreview seen;
        vm_view& view = window.vis_view();
        seen.held = view.host().HasDisplayObject(const_cast<IVMDisplayObject*>(tool.get_Drawing()));
        vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
        view.Render(recorder);
        for (const vm_recorded_primitive& p : recorder.primitives())
            if (p.object == tool.get_Drawing() && p.kind == vm_primitive_kind::polyline)
                seen.outlines.emplace_back(p.points.begin(), p.points.end());
        const std::vector<IVMDisplayObject*> drawn = recorder.drawn_objects();
        seen.drawn = {drawn.begin(), drawn.end()};
        return seen;
    }
};

// The bottom side (0, 0)-(100, 0) with a lip of 10 at 20 and 30: its new
// outline runs (0, 0), (20, 0), (20, -10), (70, -10), (70, 0), (100, 0).
TEST_F(LipCutoutPreviewWindowsGl, BothWindowsOfTheDocumentDrawThePreviewEachInItsKind)
{
    CPlakenorView* model_window = view_;
    view_->ApplyPreset(1);
    view_->OnZoomExtents();
    CPlakenorView* pattern_window = open_new_window();
    ASSERT_NE(pattern_window, nullptr);
    ASSERT_NE(pattern_window, model_window);
    ASSERT_NO_FATAL_FAILURE(click_toolbar_button(services::ids::ID_FLAT_PATTERN));
    ASSERT_TRUE(
        test_support::run_events_until([&] { return pattern_window->GetDisplayType() == display_flat_pattern; }));
    ASSERT_NE(model_window->GetDisplayType(), display_flat_pattern);
    pattern_window->OnZoomExtents();
    test_support::settle_events();

    auto* tool = dynamic_cast<vm_qvl_lip_cutout_tool*>(model_window->tool_manager().tool(tool_lip_cutout));
    ASSERT_NE(tool, nullptr);
    const double expected[6][2] = {{0, 0}, {20, 0}, {20, -10}, {70, -10}, {70, 0}, {100, 0}};
    const auto expect_outline = [&](const std::vector<vm_vec3>& points, bool in_the_sketch) {
        ASSERT_EQ(points.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(points[i].x, expected[i][0], 1e-9) << i;
            EXPECT_NEAR(points[i].y, expected[i][1], 1e-9) << i;
            if (in_the_sketch) {
                EXPECT_NEAR(points[i].z, 0.0, 1e-9) << i;
            }
        }
    };
    bool looked = false;
    view_ = model_window;
    ASSERT_NO_FATAL_FAILURE(make_lip_with_the_tool({35.0, 0.0, 2.0}, {false, "10", "20", "30"}, [&] {
        looked = true;
        ASSERT_TRUE(tool->is_PreviewOn());
        {
            SCOPED_TRACE("the model window");
            const DrawnPreview seen = drawn_preview(*model_window, *tool);
            EXPECT_TRUE(seen.held);
            ASSERT_EQ(seen.outlines.size(), 8u) << "two outlines and six joining segments";
            expect_outline(seen.outlines[0], false);
            for (int i : {0, 1})
                EXPECT_EQ(seen.drawn.count(tool->get_Dimension(i, false)), 1u) << "dimension " << i;
        }
        {
            SCOPED_TRACE("the flat-pattern window");
            const DrawnPreview seen = drawn_preview(*pattern_window, *tool);
            EXPECT_TRUE(seen.held);
            ASSERT_EQ(seen.outlines.size(), 1u) << "the outline in the sketch's plane";
            expect_outline(seen.outlines[0], true);
            for (int i : {0, 1}) {
                EXPECT_EQ(seen.drawn.count(tool->get_Dimension(i, true)), 1u) << "dimension " << i;
                EXPECT_EQ(seen.drawn.count(tool->get_Dimension(i, false)), 0u) << "the model's dimension " << i;
            }
        }
    }));
    EXPECT_TRUE(looked);
    // OK built the lip and the preview left both windows.
    EXPECT_EQ(plate_sketch()->get_VertexCount(), 8);
    for (CPlakenorView* window : {model_window, pattern_window}) {
        const DrawnPreview after = drawn_preview(*window, *tool);
        EXPECT_FALSE(after.held);
        EXPECT_TRUE(after.outlines.empty());
    }
    app_.ExitInstance();
}

}  // namespace
