// Under a real display (xvfb-run): building a press-brake tool profile in
// the running application shows the tool in its own tools view, writes the
// tool's picture beside the profile file and puts everything away again.

#include <gtest/gtest.h>

#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "event_waits.h"
#include "platform/services/program_files.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/services/settings_profile.h"
#include "press_brake_tools/tool_outlines.h"
#include "press_brake_tools/tool_profile_builder.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace {

std::string tool_picture_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t tool_picture_field(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return std::int32_t(value);
}

class ToolProfileViewsGl : public ::testing::Test, private TestApplication {
protected:
    ToolProfileViewsGl() { shell_test::use_program_data(folders); }
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
};

TEST_F(ToolProfileViewsGl, ADieProfileGetsItsPictureAndLeavesTheDocumentAsItWas)
{
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.main_frame();
    ASSERT_TRUE(
        test_support::run_events_until([&] { return frame->windowHandle() && frame->windowHandle()->isExposed(); }));
    test_support::settle_events();
    CPlakenorView* user_view = app.active_view();
    ASSERT_NE(user_view, nullptr);
    CPlakenorDoc& document = user_view->document();
    const std::size_t windows = frame->views().size();
    const std::size_t bodies = document.imported_bodies().size();
    const std::size_t objects = document.display().model_objects().get_Count();

    press_brake_tools::ToolProfileRequest request;
    request.values = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::die_single_v, false);
    request.path = folders.user_folder() / "Die01.lower";
    const press_brake_tools::ToolProfileOutcome outcome = press_brake_tools::create_tool_profile(request);
    ASSERT_TRUE(outcome.result.ok()) << outcome.result.message();
    EXPECT_TRUE(std::filesystem::exists(request.path));
    EXPECT_TRUE(outcome.picture_written);

    // A grey 8-bit bitmap beside the profile.
    const std::string bytes = tool_picture_bytes(folders.user_folder() / "Die01.bmp");
    ASSERT_GE(bytes.size(), 1078u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    const int width = tool_picture_field(bytes, 18);
    const int height = std::abs(tool_picture_field(bytes, 22));
    // The picture is the tool's drawn content fitted into the 200 x 300 box:
    // within it, and filling it in at least one direction to a few pixels.
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_LE(width, press_brake_tools::tool_picture_width);
    EXPECT_LE(height, press_brake_tools::tool_picture_height);
    EXPECT_TRUE(width >= press_brake_tools::tool_picture_width - 10 ||
                height >= press_brake_tools::tool_picture_height - 10)
        << width << " x " << height;
    EXPECT_EQ(tool_picture_field(bytes, 28) & 0xFFFF, 8);
    // Not blank: the tool's pixels differ from the background's.
    const auto pixels_at = std::size_t(tool_picture_field(bytes, 10));
    ASSERT_LE(pixels_at, bytes.size());
    const std::set<char> colours(bytes.begin() + std::ptrdiff_t(pixels_at), bytes.end());
    EXPECT_GE(colours.size(), 2u);

    // The tools view is gone and the user's window is active again; the
    // document holds no tool body and draws none.
    test_support::settle_events();
    EXPECT_EQ(frame->views().size(), windows);
    EXPECT_EQ(app.active_view(), user_view);
    EXPECT_EQ(document.imported_bodies().size(), bodies);
    EXPECT_EQ(document.display().model_objects().get_Count(), objects);
    EXPECT_FALSE(document.is_modified());
    app.ExitInstance();
}

}  // namespace
