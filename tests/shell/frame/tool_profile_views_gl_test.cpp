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
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_library.h"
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

// A tool picture as the tools view writes it: a grey 8-bit bitmap holding
// the tool's drawn content fitted into the 200 x 300 box (within it, and
// filling it in at least one direction to a few pixels), not blank.
void expect_tool_picture(const std::filesystem::path& path)
{
    const std::string bytes = tool_picture_bytes(path);
    ASSERT_GE(bytes.size(), 1078u) << path;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
    const int width = tool_picture_field(bytes, 18);
    const int height = std::abs(tool_picture_field(bytes, 22));
    EXPECT_GT(width, 0) << path;
    EXPECT_GT(height, 0) << path;
    EXPECT_LE(width, press_brake_tools::tool_picture_width) << path;
    EXPECT_LE(height, press_brake_tools::tool_picture_height) << path;
    EXPECT_TRUE(width >= press_brake_tools::tool_picture_width - 10 ||
                height >= press_brake_tools::tool_picture_height - 10)
        << path << ": " << width << " x " << height;
    EXPECT_EQ(tool_picture_field(bytes, 28) & 0xFFFF, 8) << path;
    const auto pixels_at = std::size_t(tool_picture_field(bytes, 10));
    ASSERT_LE(pixels_at, bytes.size()) << path;
    const std::set<char> colours(bytes.begin() + std::ptrdiff_t(pixels_at), bytes.end());
    EXPECT_GE(colours.size(), 2u) << path;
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
    expect_tool_picture(folders.user_folder() / "Die01.bmp");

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

// The standard set a new library folder is seeded with: every profile with
// its picture, drawn by the running application. KORVANE_WRITE_STANDARD_SET=1
// writes it into the source tree's data folder; otherwise it is written into
// a temporary folder, and the shipped set is checked to hold every picture.
TEST_F(ToolProfileViewsGl, TheStandardSetIsWrittenWithItsPictures)
{
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.main_frame();
    ASSERT_TRUE(
        test_support::run_events_until([&] { return frame->windowHandle() && frame->windowHandle()->isExposed(); }));
    test_support::settle_events();
    const std::filesystem::path shipped(KORVANE_SOURCE_DATA_DIR);
    const bool regenerate = std::getenv("KORVANE_WRITE_STANDARD_SET") != nullptr;
    const std::filesystem::path written = regenerate ? shipped : folders.user_folder() / "standard";
    for (const bool inches : {false, true})
        ASSERT_TRUE(press_brake_tools::write_standard_tool_set(written, inches).ok());
    for (const std::filesystem::path& root : {written, shipped})
        for (const bool inches : {false, true})
            for (const bool punches : {false, true}) {
                const std::filesystem::path library =
                    root / std::string(press_brake_tools::tool_library_name(punches, inches));
                const auto names =
                    press_brake_tools::scan_tool_names(library, press_brake_tools::tool_side_extension(punches));
                EXPECT_EQ(names.size(), 6u) << library;
                for (const std::string& name : names)
                    expect_tool_picture(library / (name + ".bmp"));
            }
    app.ExitInstance();
}

}  // namespace
