// Under a real display (xvfb-run): the program opens a SAT file given on its
// command line in a titled window that shows the model, and a file opened
// while it runs gets a window of its own that shows its model too.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <filesystem>
#include <fstream>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "event_waits.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "qt_test_application.h"

namespace {

// The model covers part of the window's picture: its middle differs from a corner.
void expect_model_drawn(vm_gl_widget& gl)
{
    const QImage picture = gl.grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.pixelColor(2, 2), picture.pixelColor(picture.width() / 2, picture.height() / 2));
}

// Runs the events until the main window is on the screen and has drawn its windows.
void wait_until_shown(CPlakenorApp& app)
{
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));
    test_support::settle_events();
}

// A profile and folders of the test's own, with the shipped data installed.
// The application comes before anything else of the fixture.
class ShellGl : public ::testing::Test, private TestApplication {
protected:
    ShellGl() { shell_test::use_program_data(folders); }
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
};

TEST_F(ShellGl, FileOnTheCommandLineOpensATitledWindowShowingTheModel)
{
    const std::filesystem::path file = shell_test::save_block(folders, "Block", SPAposition(40, 30, 20));
    ASSERT_FALSE(file.empty());

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    ASSERT_NE(app.active_view(), nullptr);
    EXPECT_EQ(app.active_view()->windowTitle(), "Block");
    EXPECT_TRUE(app.main_frame()->windowTitle().contains("Block"));
    ASSERT_NO_FATAL_FAILURE(wait_until_shown(app));
    vm_gl_widget* gl = app.active_view()->gl_widget();
    ASSERT_NE(gl, nullptr);
    gl->grabFramebuffer().save(
        QString::fromStdString((std::filesystem::current_path() / "shell_gl_test.png").string()));
    expect_model_drawn(*gl);
    app.ExitInstance();
}

TEST_F(ShellGl, AFileOpenedWhileTheWindowIsUpGetsAWindowShowingItsModel)
{
    const std::filesystem::path first = shell_test::save_block(folders, "First", SPAposition(40, 30, 20));
    const std::filesystem::path second = shell_test::save_block(folders, "Second", SPAposition(30, 40, 20));
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(first.string())}));
    ASSERT_NO_FATAL_FAILURE(wait_until_shown(app));

    // The new window's OpenGL view goes into the shown main window once only.
    CPlakenorView* view = app.OpenDocumentFile(second);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Second");
    test_support::settle_events();
    for (CPlakenorView* shown : app.main_frame()->views()) {
        ASSERT_NE(shown->gl_widget(), nullptr);
        expect_model_drawn(*shown->gl_widget());
    }
    EXPECT_EQ(app.main_frame()->views().size(), 2u);
    app.ExitInstance();
}

}  // namespace
