// Under a real display (xvfb-run): the program opens a SAT file given on its
// command line in a titled window that shows the model.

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
#include "shell/application.h"
#include "shell/document_view.h"
#include "shell/main_frame.h"

namespace {

// Lets the event loop run for ms milliseconds or until done() holds.
template <class Done>
void run_events(int ms, Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ShellGl, FileOnTheCommandLineOpensATitledWindowShowingTheModel)
{
    static int argc = 1;
    static char name[] = "shell_gl_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // never destroyed, see shell_window_test.cpp
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    for (const char* file :
         {"Standard.kkf", "materials_metric.txt", "materials_inch.txt", "options_mm.txt", "options_in.txt"})
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / file,
                                   folders.program_folder() / file);
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);

    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 30, 20), block).ok());
    ENTITY_LIST list;
    list.add(block);
    const std::filesystem::path file = folders.user_folder() / "Block.sat";
    ASSERT_TRUE(api_save_entity_list(file.string(), list).ok());
    block->lose();

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    ASSERT_NE(app.active_view(), nullptr);
    EXPECT_EQ(app.active_view()->windowTitle(), "Block");
    EXPECT_TRUE(app.main_frame()->windowTitle().contains("Block"));
    run_events(5000, [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); });
    ASSERT_TRUE(app.main_frame()->windowHandle()->isExposed());
    vm_gl_widget* gl = app.active_view()->gl_widget();
    ASSERT_NE(gl, nullptr);
    run_events(300, [] { return false; });
    const QImage picture = gl->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((std::filesystem::current_path() / "shell_gl_test.png").string()));
    // The model covers part of the view: the middle differs from the corner.
    const QColor corner = picture.pixelColor(2, 2);
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_NE(corner, middle);
    app.ExitInstance();
}

}  // namespace
