// Under a real display (xvfb-run): the program opens a SAT file given on its
// command line in a titled window that shows the model, and a file opened
// while it runs gets a window of its own that shows its model too.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>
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
#include "program_start.h"
#include "shell/application.h"
#include "shell/document_view.h"
#include "shell/main_frame.h"

namespace {

void ensure_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "shell_gl_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // never destroyed, see shell_window_test.cpp
    }
}

// The model covers part of the window's picture: its middle differs from a corner.
void expect_model_drawn(vm_gl_widget& gl)
{
    const QImage picture = gl.grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.pixelColor(2, 2), picture.pixelColor(picture.width() / 2, picture.height() / 2));
}

TEST(ShellGl, FileOnTheCommandLineOpensATitledWindowShowingTheModel)
{
    ensure_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::install_program_data(folders);

    const std::filesystem::path file = shell_test::save_block(folders, "Block", SPAposition(40, 30, 20));
    ASSERT_FALSE(file.empty());

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    ASSERT_NE(app.active_view(), nullptr);
    EXPECT_EQ(app.active_view()->windowTitle(), "Block");
    EXPECT_TRUE(app.main_frame()->windowTitle().contains("Block"));
    shell_test::run_events(
        5000, [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); });
    ASSERT_TRUE(app.main_frame()->windowHandle()->isExposed());
    vm_gl_widget* gl = app.active_view()->gl_widget();
    ASSERT_NE(gl, nullptr);
    shell_test::run_events(300, [] { return false; });
    const QImage picture = gl->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((std::filesystem::current_path() / "shell_gl_test.png").string()));
    // The model covers part of the view: the middle differs from the corner.
    const QColor corner = picture.pixelColor(2, 2);
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_NE(corner, middle);
    app.ExitInstance();
}

TEST(ShellGl, AFileOpenedWhileTheWindowIsUpGetsAWindowShowingItsModel)
{
    ensure_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::install_program_data(folders);
    const std::filesystem::path first = shell_test::save_block(folders, "First", SPAposition(40, 30, 20));
    const std::filesystem::path second = shell_test::save_block(folders, "Second", SPAposition(30, 40, 20));
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(first.string())}));
    shell_test::run_events(
        5000, [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); });
    shell_test::run_events(300, [] { return false; });

    // The new window's OpenGL view goes into the shown main window once only.
    CPlakenorView* view = app.OpenDocumentFile(second);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Second");
    shell_test::run_events(300, [] { return false; });
    for (CPlakenorView* shown : app.main_frame()->views()) {
        ASSERT_NE(shown->gl_widget(), nullptr);
        expect_model_drawn(*shown->gl_widget());
    }
    EXPECT_EQ(app.main_frame()->views().size(), 2u);
    app.ExitInstance();
}

}  // namespace
