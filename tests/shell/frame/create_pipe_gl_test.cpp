// Under a real display (xvfb-run): Tools > Create pipe in the running
// program, the slant-cut picture (or the pipe through reference points)
// clicked and the dialog's OK pressed, leaves one pipe that the 3D window
// shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "dialogs/pipes/pipe_chooser_dialog.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dialogs/pipes/reference_points_pipe_dialog.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/modeling/mass_props.h"
#include "event_waits.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace {

// Runs step on the next modal window of type Window, once it is shown.
template <class Window, class Step>
void when_shown(QObject& context, Step step)
{
    // This has to be called before the window is opened, because a modal window keeps its opener
    // from returning. The check repeats every 10 ms from inside the window's own event loop. The
    // context object bounds it: when that is destroyed, a pending timer no longer fires.
    QTimer::singleShot(10, &context, [&context, step] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        // The active modal window may still be an earlier one, such as the chooser while the next
        // dialog is awaited. The cast then gives null and the wait goes on, with a copy of step
        // handed to the next round.
        if (window == nullptr || !window->isVisible()) {
            when_shown<Window>(context, step);
            return;
        }
        step(*window);
    });
}

// The search covers the items directly in each menu, not those in submenus. The text must match
// exactly, and the first match is returned, or null when there is none.
QAction* menu_action(QMenuBar& menus, const QString& text)
{
    for (QAction* menu : menus.actions()) {
        if (menu->menu() == nullptr)
            continue;
        for (QAction* item : menu->menu()->actions())
            if (item->text() == text)
                return item;
    }
    return nullptr;
}

// The application is a base class because bases are constructed before members, so it exists
// before the profile, the folders and any widget of a test.
class CreatePipeGl : public ::testing::Test, private TestApplication {
protected:
    CreatePipeGl()
    {
        shell_test::use_program_data(folders);
        // The pipe pictures are copied into the test's program folder. Called without options,
        // copy takes the files directly in the folder and leaves out subfolders, and it throws if
        // the source is not there.
        std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Pipe",
                              folders.program_folder() / "Pipe");
    }
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
};

TEST_F(CreatePipeGl, TheSlantCutPictureAndOkShowOnePipeInTheWindow)
{
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // The window handle is null until the native window has been created, so it is tested first.
    // Waiting for exposure matters because the test later reads pixels from a window that has to
    // be on the display.
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));
    test_support::settle_events();
    QAction* create_pipe = menu_action(*app.main_frame()->menuBar(), "Create pipe");
    ASSERT_NE(create_pipe, nullptr);

    // Declared after the application, the context is destroyed before it, so no waiting step can
    // run while the program is being taken down.
    QObject context;
    when_shown<pipe_dialogs::PipeChooserDialog>(context, [&context](pipe_dialogs::PipeChooserDialog& chooser) {
        if (chooser.panel().buttons().empty()) {
            ADD_FAILURE() << "the chooser shows no pictures";
            // The chooser must be closed on this path too. Otherwise it would stay modal, the
            // trigger below would not return, and the test would hang where it should fail.
            chooser.reject();
            return;
        }
        // The step for the second dialog is set up before the picture is pressed, because the
        // press may open that dialog and not return until it is closed.
        when_shown<pipe_dialogs::PipeParameterDialog>(context, [](pipe_dialogs::PipeParameterDialog& dialog) {
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == "OK")
                    button->click();
        });
        // A real press on the first picture, the slant cut.
        pipe_dialogs::PipePictureButton& slant_cut = *chooser.panel().buttons().front();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), slant_cut.mapToGlobal(QPointF(50, 50)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slant_cut, &press);
    });
    // Everything above only waits. This call brings up the chooser, and the steps run from its
    // event loop, so when it returns the dialogs have been answered.
    create_pipe->trigger();
    test_support::settle_events();

    ASSERT_NE(app.active_document(), nullptr);
    EXPECT_EQ(app.active_document()->GetPipeBodies().size(), 1u);
    vm_gl_widget* gl = app.active_view()->gl_widget();
    ASSERT_NE(gl, nullptr);
    const QImage picture = gl->grabFramebuffer();
    // The picture is written to the working directory for a person to look at. The result of the
    // save is not checked, so a folder that cannot be written to does not fail the test.
    picture.save(QString::fromStdString((std::filesystem::current_path() / "create_pipe_gl_test.png").string()));
    ASSERT_FALSE(picture.isNull());
    // A window painted in one flat colour would give the same value at both points, so a
    // difference between the corner and the centre shows that something was drawn.
    EXPECT_NE(picture.pixelColor(2, 2), picture.pixelColor(picture.width() / 2, picture.height() / 2));
    app.ExitInstance();
}

// The pipe through reference points with the values of a fresh profile:
// the polyline (0,0,0), (200,200,0), (400,700,0), D 100 outside, t 2. Its
// legs meet in mitres through the corner, so the pipe holds the ring area
// times the polyline's length.
TEST_F(CreatePipeGl, TheReferencePointsPictureAndOkShowThePipeThroughTheDefaultPoints)
{
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));
    test_support::settle_events();
    QAction* create_pipe = menu_action(*app.main_frame()->menuBar(), "Create pipe");
    ASSERT_NE(create_pipe, nullptr);

    QObject context;
    when_shown<pipe_dialogs::PipeChooserDialog>(context, [&context](pipe_dialogs::PipeChooserDialog& chooser) {
        // This picture is found by its file name and not by its position, so the test does not
        // depend on the order of the buttons in the panel.
        pipe_dialogs::PipePictureButton* through_points = nullptr;
        for (pipe_dialogs::PipePictureButton* button : chooser.panel().buttons())
            if (std::filesystem::path(button->path()).filename() == "3Dpipe.bmp")
                through_points = button;
        if (through_points == nullptr) {
            ADD_FAILURE() << "the chooser shows no picture of the pipe through reference points";
            chooser.reject();
            return;
        }
        // The dialog is accepted without any field being touched, so the pipe is built from the
        // default values that the expected volume below is worked out from.
        when_shown<pipe_dialogs::ReferencePointsPipeDialog>(
            context, [](pipe_dialogs::ReferencePointsPipeDialog& dialog) { dialog.accept(); });
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), through_points->mapToGlobal(QPointF(50, 50)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(through_points, &press);
    });
    create_pipe->trigger();
    test_support::settle_events();

    ASSERT_NE(app.active_document(), nullptr);
    const std::vector<BODY*> bodies = app.active_document()->GetPipeBodies();
    // The count is asserted and not just expected, because the first body is dereferenced next.
    ASSERT_EQ(bodies.size(), 1u);
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(bodies[0], volume).ok());
    // The two legs measure about 282.84 and 538.52, together 821.36. The ring between the radii 50
    // and 48 has an area of 196 times pi, about 615.75, which gives a volume of about 505,754.
    const double length = std::hypot(200.0, 200.0) + std::hypot(200.0, 500.0);
    const double expected = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * length;
    // The tolerance is relative and comes to about half a cubic unit here. A gap or an overlap at
    // the corner of the two legs would be far larger than that.
    EXPECT_NEAR(volume, expected, 1e-6 * expected);
    vm_gl_widget* gl = app.active_view()->gl_widget();
    ASSERT_NE(gl, nullptr);
    const QImage picture = gl->grabFramebuffer();
    picture.save(
        QString::fromStdString((std::filesystem::current_path() / "reference_points_pipe_gl_test.png").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.pixelColor(2, 2), picture.pixelColor(picture.width() / 2, picture.height() / 2));
    app.ExitInstance();
}

}  // namespace
