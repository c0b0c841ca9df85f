// The real program, started as a process of its own under a real display
// (xvfb-run) and driven by a step file: Tools > Create pipe, a picture, OK,
// File > Save As into a fresh folder, File > Exit. The saved model is read
// back here and its pipe measured against the closed form.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "korvane_process.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"

namespace {

using shell_test::ProgramEnd;
using shell_test::whole_file_of;

class KorvaneProcessGl : public shell_test::KorvaneProcess {
protected:
    std::filesystem::path model_ = root_ / "out" / "pipe.krv";
    // Kept beside the test program, where the other window tests leave theirs.
    std::filesystem::path picture_ =
        std::filesystem::current_path() /
        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");

    // What the test reads of the saved model: its pipes' volumes and the
    // comment its root keeps.
    struct SavedModel {
        std::vector<double> pipe_volumes;
        std::string comment;
    };
    SavedModel saved_model()
    {
        smpart_manager* read = nullptr;
        ENTITY_LIST all;
        const outcome opened = api_open_model_text(whole_file_of(model_), read, &all);
        EXPECT_TRUE(opened.ok()) << opened.message();
        SavedModel saved;
        if (!opened.ok())
            return saved;
        saved.comment = read->get_Comment();
        // A pipe takes its bodies with it, so all are found before any goes.
        std::vector<pipes::pipe*> found;
        for (ENTITY* entity : all)
            if (pipes::is_pipe(entity))
                found.push_back(static_cast<pipes::pipe*>(entity));
        for (pipes::pipe* p : found) {
            double volume = 0.0;
            EXPECT_TRUE(api_body_volume(p->get_Body(), volume).ok());
            saved.pipe_volumes.push_back(volume);
            p->erase();
        }
        read->lose();
        return saved;
    }

    void expect_a_drawn_view()
    {
        const QImage view(QString::fromStdString(picture_.string()));
        ASSERT_FALSE(view.isNull());
        EXPECT_NE(view.pixelColor(2, 2), view.pixelColor(view.width() / 2, view.height() / 2));
    }

    // The steps from the chooser's picture on: OK, the picture of the view,
    // Save As into the fresh folder, the comment Document Properties asks
    // for before a save, Exit.
    std::string steps_after(const std::string& picture_steps) const
    {
        return "# Tools > Create pipe, then the pipe's own dialog.\n"
               "menu Tools > Create pipe\n" +
               picture_steps + "screenshot " + picture_.string() +
               "\n"
               "menu File > Save As...\n"
               "type fileNameEdit " +
               model_.string() +
               "\n"
               "click Save\n"
               "type comment Pipe for the press\n"
               "click OK\n"
               "menu File > Exit\n";
    }
};

TEST_F(KorvaneProcessGl, TheSlantCutPictureAndOkSaveOnePipeOfRingAreaTimesHeight)
{
    const ProgramEnd end = run_korvane(steps_after("click slant_cut.bmp\nclick OK\n"));
    ASSERT_TRUE(end.finished) << end.errors;
    ASSERT_EQ(end.exit_code, 0) << end.errors;
    expect_a_drawn_view();
    // The dialog's first values: D 400 outside, height 400 between the cut
    // centres, t 2.
    const SavedModel saved = saved_model();
    ASSERT_EQ(saved.pipe_volumes.size(), 1u);
    const double expected = std::numbers::pi * (200.0 * 200.0 - 198.0 * 198.0) * 400.0;
    EXPECT_NEAR(saved.pipe_volumes[0], expected, 1e-6 * expected);
    EXPECT_EQ(saved.comment, "Pipe for the press");
}

TEST_F(KorvaneProcessGl, TheReferencePointsPictureAndOkSaveThePipeThroughTheDefaultPoints)
{
    const ProgramEnd end = run_korvane(steps_after("click 3Dpipe.bmp\nclick OK\n"));
    ASSERT_TRUE(end.finished) << end.errors;
    ASSERT_EQ(end.exit_code, 0) << end.errors;
    expect_a_drawn_view();
    // The polyline (0,0,0), (200,200,0), (400,700,0), D 100 outside, t 2;
    // the legs meet in mitres, so the pipe holds the ring area times the
    // polyline's length.
    const std::vector<double> volumes = saved_model().pipe_volumes;
    ASSERT_EQ(volumes.size(), 1u);
    const double length = std::hypot(200.0, 200.0) + std::hypot(200.0, 500.0);
    const double expected = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * length;
    EXPECT_NEAR(volumes[0], expected, 1e-6 * expected);
}

// A step file holding a line that is no step starts nothing: the program
// says which line and ends with an error, before any window shows.
TEST_F(KorvaneProcessGl, AStepFileWithAnUnknownStepIsRefusedByLine)
{
    const ProgramEnd end = run_korvane("menu Tools > Create pipe\nrun rm -rf /\n");
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exit_code, 2);
    EXPECT_NE(end.errors.find("line 2: unknown step \"run\""), std::string::npos) << end.errors;
}

}  // namespace
