// The plane overlay tool with a stand-in for the Export DXF dialog's aids:
// what it draws (the origin marker square, the outline, the connection
// lines only with the outline), and that it takes every click.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tool_harness.h"
#include "tools/plane_overlay_tool.h"

namespace {

// The tests flip these fields between draws, and the next draw must follow them: the tool reads
// the source afresh and keeps no copy of the settings.
struct OverlayAids : PlaneOverlaySource {
    bool aids = true, marker = true, outlined = true, connected = true;
    double size = 10.0;
    bool has_origin = true;
    SPAposition at{5, 5, 0};
    bool show_aids() const override { return aids; }
    bool show_origin_marker() const override { return marker; }
    double origin_marker_size() const override { return size; }
    // With no origin, p is left as the caller set it and the false result is the sole sign of it.
    bool origin(SPAposition& p) const override
    {
        if (has_origin)
            p = at;
        return has_origin;
    }
    bool show_outline() const override { return outlined; }
    std::vector<SPAposition> outline() const override { return {{0, 0, 0}, {80, 0, 0}, {80, 40, 0}, {0, 40, 0}}; }
    bool show_connection_lines() const override { return connected; }
    // Starts and ends pair up by index: the first line runs from (0, 0) to (-10, -10), the second
    // from (80, 40) to (90, 50).
    std::vector<SPAposition> connection_starts() const override { return {{0, 0, 0}, {80, 40, 0}}; }
    std::vector<SPAposition> connection_ends() const override { return {{-10, -10, 0}, {90, 50, 0}}; }
};

class PlaneOverlayTool : public ::testing::Test {
protected:
    PlaneOverlayTool()
    {
        auto made = std::make_unique<vm_qvl_plane_overlay_tool>();
        // The harness takes ownership in add_tool, so the raw pointer is kept before the move.
        tool = made.get();
        harness.tools().add_tool(tool_plane_overlay, std::move(made));
        harness.tools().ActivateTool(tool_plane_overlay, true);
        tool->set_ExportDialog(&aids);
    }
    // Keeps the primitives that belong to the tool's own drawing, in the order drawn, so the tests
    // can index them: marker, then outline, then connection lines.
    std::vector<vm_recorded_primitive> drawn()
    {
        std::vector<vm_recorded_primitive> mine;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.object == tool->Drawing())
                mine.push_back(p);
        return mine;
    }

    tool_harness::ToolHarness harness;
    OverlayAids aids;
    vm_qvl_plane_overlay_tool* tool = nullptr;
};

TEST_F(PlaneOverlayTool, TheMarkerTheOutlineAndTheConnectionLinesAreDrawn)
{
    const std::vector<vm_recorded_primitive> mine = drawn();
    ASSERT_EQ(mine.size(), 3u);
    // The marker: four sides of the square from the origin, in order.
    ASSERT_EQ(mine[0].points.size(), 8u);
    EXPECT_NEAR(mine[0].points[0].x, 5.0, 1e-12);
    // Points come in pairs, one pair a side. With the origin at (5, 5) and size 10, side one is
    // points 0 and 1, ending at x = 15, and side two ends at point 3, y = 15.
    EXPECT_NEAR(mine[0].points[1].x, 15.0, 1e-12);
    EXPECT_NEAR(mine[0].points[3].y, 15.0, 1e-12);
    EXPECT_NEAR(mine[0].look.color.green, 1.0, 1e-12);
    // The outline closes back to its first corner.
    ASSERT_EQ(mine[1].points.size(), 8u);
    // The fourth pair, points 6 and 7, runs from (0, 40) back to (0, 0).
    EXPECT_NEAR(mine[1].points[7].x, 0.0, 1e-12);
    EXPECT_NEAR(mine[1].points[6].y, 40.0, 1e-12);
    EXPECT_NEAR(mine[1].look.line_width, mine[0].look.line_width + 1.0, 1e-12);
    ASSERT_EQ(mine[2].points.size(), 4u);
    EXPECT_NEAR(mine[2].points[3].x, 90.0, 1e-12);
}

TEST_F(PlaneOverlayTool, SwitchedOffAidsDrawNothingAndConnectionsNeedTheOutline)
{
    aids.outlined = false;
    // The connection lines are still switched on here, so a count of one shows that they went with
    // the outline.
    EXPECT_EQ(drawn().size(), 1u);  // the marker only
    aids.has_origin = false;
    ASSERT_EQ(drawn().size(), 1u);
    // Without an origin the marker is still drawn, now starting from x = 0.
    EXPECT_NEAR(drawn()[0].points[0].x, 0.0, 1e-12);
    aids.aids = false;
    EXPECT_TRUE(drawn().empty());
    tool->set_ExportDialog(nullptr);
    // The aids go back on so that the empty drawing can come from the missing dialog alone.
    aids.aids = true;
    EXPECT_TRUE(drawn().empty());
}

TEST_F(PlaneOverlayTool, EveryClickIsTakenAndDeactivationForgetsTheDialog)
{
    EXPECT_TRUE(tool->OnClick(harness.pixel_of(10, 10)));
    // The text starts non-empty so that the check sees the tool clear it.
    std::string text = "x";
    EXPECT_TRUE(tool->GetPrompt({0, 0}, text));
    EXPECT_EQ(text, "");
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(tool->get_ExportDialog(), nullptr);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
