// The tool harness itself: its events reach a tool through the manager's
// dispatch at the pixels of model points, and what the tool shows comes back.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/messages.h"
#include "tool_harness.h"

namespace {

struct EchoTool : vm_qvl_tool {
    std::vector<std::string> log;
    void Activate() override { log.push_back("activate"); }
    void Deactivate() override { log.push_back("deactivate"); }
    bool OnClick(ToolPoint p) override
    {
        log.push_back("click " + std::to_string(p.x) + "," + std::to_string(p.y));
        services::beep();
        return true;
    }
    bool OnMouseMove(ToolPoint) override { return false; }
    bool GetPrompt(ToolPoint, std::string& text) override
    {
        text = "Pick something";
        return true;
    }
    int GetCursor() override { return 193; }
    bool OnCommand(int id) override
    {
        // Any other id is declined, so a true result from the command call in the test below
        // depends on 40000 arriving unchanged.
        if (id != 40000)
            return false;
        services::message_box("Echo");
        return true;
    }
    bool AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu) override
    {
        menu.emplace_back("Done", 32978);
        return true;
    }
};

TEST(ToolHarness, ModelPointsLieAtFixedPixelsOfTheCamera)
{
    tool_harness::ToolHarness harness;  // 200 units across 1000 pixels, centred on (50, 50)
    const ToolPoint centre = harness.pixel_of(50, 50);
    EXPECT_EQ(centre.x, 500);
    EXPECT_EQ(centre.y, 500);
    // The origin lies 50 units left of and below the centre, 250 pixels each way: x = 500 - 250, y
    // = 500 + 250.
    const ToolPoint origin = harness.pixel_of(0, 0);
    EXPECT_EQ(origin.x, 250);  // five pixels per unit
    EXPECT_EQ(origin.y, 750);  // y grows downwards on the screen
}

TEST(ToolHarness, EventsReachTheActiveToolThroughTheManagersDispatch)
{
    tool_harness::ToolHarness harness;
    auto tool = std::make_unique<EchoTool>();
    // Taken before the move into add_tool, which leaves the unique_ptr null; the log is read
    // through this pointer.
    EchoTool* echo = tool.get();
    harness.tools().add_tool(tool_fillet, std::move(tool));
    harness.tools().ActivateTool(tool_fillet);
    harness.click_model(10, 20);
    // (10, 20) is 40 units left of and 30 below the centre: 500 - 200 = 300 and 500 + 150 = 650.
    // Comparing the whole log also rules out a second activation or click.
    EXPECT_EQ(echo->log, (std::vector<std::string>{"activate", "click 300,650"}));
    EXPECT_EQ(harness.beeps(), 1u);
    EXPECT_TRUE(harness.command(40000));
    EXPECT_EQ(harness.message_box_texts(), (std::vector<std::string>{"Echo"}));
    const std::vector<std::string> menu = harness.context_menu_texts(harness.pixel_of(10, 20));
    // Searched for rather than compared as a whole, so other menu entries do not fail the test.
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Done"), menu.end());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(30, 30)), "Pick something");
    harness.tools().ActivateTool(tool_none);
    EXPECT_EQ(echo->log.back(), "deactivate");
}

TEST(ToolHarness, AnEmptyModelDrawsNothingAndHasNoUndoStep)
{
    tool_harness::ToolHarness harness;
    EXPECT_TRUE(harness.draw().empty());
    EXPECT_EQ(harness.undo_markers(), 0);
    EXPECT_FALSE(harness.model_text().empty());
}

}  // namespace
