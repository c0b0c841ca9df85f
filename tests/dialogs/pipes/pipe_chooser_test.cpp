// The pipe chooser: the cell layout's numbers, the seventeen pictures from the
// program data in table order, a missing picture or folder, each picture
// opening its own kind's dialog with the chooser ending as the dialog does,
// the pipe through reference points behind its seam, and the right click.

#include "dialogs/pipes/pipe_chooser_dialog.h"
#include "dialogs/pipes/reference_points_pipe_dialog.h"
#include "qt_test_application.h"

#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pipe_dialogs {
namespace {

// Checks the chooser at two levels: first the pure layout arithmetic with fixed numbers, then
// whole dialogs driven by synthetic mouse and wheel events. Most dialog tests hand the chooser a
// runner that opens nothing, notes the picture's file name in the fixture and returns a chosen
// outcome, so a click can be followed from the button through the table to the chooser's result.
// The reference-points test calls the real runner instead and has to end a modal dialog from
// inside its event loop.
TEST(PipeChooserLayout, CellsOf107GiveBitmapsOf80PlacedEvery111FromTheEdge)
{
    // The step from cell to cell is the 107 of the cell plus a gap of 4, and the first cell also
    // starts 4 from the edge.
    EXPECT_EQ(chooser_bitmap_size(107), 80);
    EXPECT_EQ(chooser_columns(460, 107), 4);
    int rows = 0;
    const std::vector<CellPlace> places = lay_out_chooser_cells(5, 107, 107, 460, 0, 0, rows);
    ASSERT_EQ(places.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(places[std::size_t(i)].x, 4 + 111 * i);
        EXPECT_EQ(places[std::size_t(i)].y, 4);
    }
    // After the fourth cell 16 pixels are left, less than 0.8 × 111.
    EXPECT_EQ(places[4].x, 4);
    // The second row starts one step down, 4 + 111 = 115.
    EXPECT_EQ(places[4].y, 115);
    EXPECT_EQ(rows, 2);
    // Scroll offsets move every cell.
    const std::vector<CellPlace> scrolled = lay_out_chooser_cells(5, 107, 107, 460, -10, -30, rows);
    // The offsets are simply added to the unscrolled place: 4 - 10 = -6 across and 115 - 30 = 85
    // down.
    EXPECT_EQ(scrolled[4].x, -6);
    EXPECT_EQ(scrolled[4].y, 85);
    // A full notch of 120 moves the position by 5 against the sign of the delta. Half a notch
    // counts as none, and -240 is two notches, 20 + 10 = 30.
    EXPECT_EQ(chooser_wheel_position(20, 120), 15);
    EXPECT_EQ(chooser_wheel_position(20, 60), 20);
    EXPECT_EQ(chooser_wheel_position(20, -240), 30);
}

class PipeChooser : public ::testing::Test, public TestApplication {
protected:
    // Answers every picture with the given outcome and records what it opened.
    KindDialogRunner recording(KindDialogOutcome outcome)
    {
        // The lambda keeps a pointer to the fixture, so a chooser holding this runner must not
        // outlive the test.
        return [this, outcome](const ChooserPicture& picture) {
            opened_.push_back(std::string(picture.file));
            return outcome;
        };
    }
    static void click(PipePictureButton& button, Qt::MouseButton which)
    {
        // Only a press is sent, with no release, so these tests rely on the button acting on the
        // press itself. The point (50, 50) lies well inside a cell of 107.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), button.mapToGlobal(QPointF(50, 50)), which, which,
                          Qt::NoModifier);
        // sendEvent delivers the event before it returns, so callers can check the outcome on the
        // next line.
        QApplication::sendEvent(&button, &press);
    }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    std::vector<std::string> opened_;
};

TEST_F(PipeChooser, ShowsTheSeventeenPicturesInTableOrder)
{
    // The chooser is never shown here, so the buttons must already have their final places when
    // the constructor returns.
    PipeChooserDialog chooser(recording(KindDialogOutcome::cancelled));
    const auto& buttons = chooser.panel().buttons();
    ASSERT_EQ(buttons.size(), 17u);
    // The column count is taken from the panel and only its lower bound is fixed, so the expected
    // places below follow the panel's real width.
    const int columns = chooser.panel().columns();
    ASSERT_GE(columns, 4);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(std::filesystem::path(buttons[i]->path()).filename().string(), chooser_pictures()[i].file);
        EXPECT_EQ(buttons[i]->size(), QSize(107, 107));
        EXPECT_EQ(buttons[i]->bitmap_size(), QSize(80, 80));
        // Pictures fill a row before starting the next. With four columns, picture 5 is in column
        // 1 of row 1, at (115, 115).
        EXPECT_EQ(buttons[i]->pos(),
                  QPoint(4 + 111 * int(i % std::size_t(columns)), 4 + 111 * int(i / std::size_t(columns))));
    }
    EXPECT_GT(chooser.panel().rows(), 1);
}

TEST_F(PipeChooser, ScrollBarsCoverTheRowsBelowAndAWheelNotchScrollsFivePixels) {
    PipeChooserDialog chooser(recording(KindDialogOutcome::cancelled));
    chooser.show();
    PipeChooserPanel& panel = chooser.panel();
    const int rows = panel.rows();
    // Seventeen pictures fill five rows or more only when there are at most four columns.
    ASSERT_GE(rows, 5);
    // The part below the panel, v = rows × 111 + 8 − height, gives a range
    // of (v + 14) × 1.25 and a page of a fifth of that.
    const int below = rows * 111 + 8 - panel.viewport()->height();
    // The cast drops the fraction. With five rows and a viewport 400 high, below is 555 + 8 - 400
    // = 163, which gives 177 × 1.25 = 221.25, so 221, and a page of 44.
    EXPECT_EQ(panel.verticalScrollBar()->maximum(), int(long((below + 14) * 1.25)));
    EXPECT_EQ(panel.verticalScrollBar()->pageStep(), int(long((below + 14) * 0.25)));
    EXPECT_EQ(panel.horizontalScrollBar()->maximum(), 0);

    PipePictureButton& first = *panel.buttons().front();
    const QPoint before = first.pos();
    // A negative angle delta means turning the wheel towards the user, which scrolls down. The
    // event goes to the viewport, where a scroll area receives its wheel events.
    QWheelEvent notch(QPointF(100, 100), panel.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.viewport(), &notch);
    EXPECT_EQ(panel.verticalScrollBar()->value(), 5);
    // One unit of the scroll bar is one pixel, so the buttons move up by exactly the bar's value.
    EXPECT_EQ(first.pos(), before - QPoint(0, 5));
    // Half a notch must leave the bar at 5, not move it by a rounded share of the five pixels.
    QWheelEvent half(QPointF(100, 100), panel.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.viewport(), &half);
    EXPECT_EQ(panel.verticalScrollBar()->value(), 5);
}

TEST_F(PipeChooser, EachPictureOpensItsKindAndTheChooserEndsAsTheDialogDoes)
{
    for (std::size_t i = 0; i < chooser_pictures().size(); ++i) {
        for (const KindDialogOutcome outcome : {KindDialogOutcome::built, KindDialogOutcome::cancelled}) {
            // The record belongs to the fixture and survives the loop, so it is emptied before
            // each of the 34 choosers. A new chooser is needed every time because the previous one
            // has ended.
            opened_.clear();
            PipeChooserDialog chooser(recording(outcome));
            chooser.show();
            click(*chooser.panel().buttons()[i], Qt::LeftButton);
            ASSERT_EQ(opened_.size(), 1u);
            EXPECT_EQ(opened_[0], chooser_pictures()[i].file);
            EXPECT_EQ(chooser.result(), outcome == KindDialogOutcome::built ? QDialog::Accepted : QDialog::Rejected);
            // Rejected is 0, the same as the result of a dialog that has not ended, so for the
            // cancelled outcome it is this check that proves the chooser closed.
            EXPECT_FALSE(chooser.isVisible());
        }
    }
    // Every kind of the table is reached once, the reference-points pipe too.
    std::vector<PipeKindId> kinds;
    int without_kind = 0;
    for (const ChooserPicture& picture : chooser_pictures()) {
        if (picture.kind)
            kinds.push_back(*picture.kind);
        else
            ++without_kind;
    }
    // std::unique only notices equal neighbours, so the kinds must be sorted first. It returns the
    // old end exactly when there was no duplicate.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end());
    EXPECT_EQ(kinds.size(), 16u);
    EXPECT_EQ(without_kind, 1);
}

TEST_F(PipeChooser, APathOfNoPictureOrANotAvailableDialogLeavesTheChooserOpen)
{
    PipeChooserDialog chooser(recording(KindDialogOutcome::not_available));
    chooser.show();
    // The slot is called directly because no button carries such a path. A name that matches no
    // table entry must not reach the runner.
    chooser.picture_clicked("/somewhere/Pipe/unknown.bmp");
    chooser.picture_clicked("/somewhere/Pipe/CURVED.bmp");  // names are compared exactly
    EXPECT_TRUE(opened_.empty());
    click(*chooser.panel().buttons()[10], Qt::LeftButton);
    EXPECT_EQ(opened_, std::vector<std::string>{"3Dpipe.bmp"});
    // A result of 0 would also fit a rejected chooser, so visibility is what shows that it is
    // still open for another choice.
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), 0);
}

TEST_F(PipeChooser, ThePipeThroughReferencePointsOpensItsOwnDialog)
{
    const ChooserPicture& points = chooser_pictures()[10];
    ASSERT_FALSE(points.kind.has_value());
    bool shown = false;
    // run_kind_dialog blocks in a modal loop, so the timer is queued beforehand and fires inside
    // that loop. Capturing shown by reference is fine because the loop ends before the test does.
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = dynamic_cast<ReferencePointsPipeDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            // Rejecting the dialog ends the modal loop and lets run_kind_dialog return cancelled.
            dialog->reject();
        }
    });
    EXPECT_EQ(run_kind_dialog(points), KindDialogOutcome::cancelled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(PipeChooser, ARightClickShowsThePathAndOpensNothing)
{
    // The runner would answer built, so a right click wrongly treated as a choice would also close
    // the chooser.
    PipeChooserDialog chooser(recording(KindDialogOutcome::built));
    chooser.show();
    PipePictureButton& button = *chooser.panel().buttons()[8];
    click(button, Qt::RightButton);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, button.path());
    // The clicked path is remembered for a right click too, although nothing is opened.
    EXPECT_EQ(chooser.clicked_path(), button.path());
    EXPECT_TRUE(chooser.isVisible());
}

TEST_F(PipeChooser, MissingPicturesLeaveNoButtonAndTheOthersCloseUp)
{
    services::ScopedTestFolders folders;
    {
        PipeChooserDialog chooser(recording(KindDialogOutcome::built));
        EXPECT_TRUE(chooser.panel().buttons().empty());
    }
    const std::filesystem::path source = std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Pipe";
    // copy_file does not create folders, so the target must exist first.
    std::filesystem::create_directories(folders.program_folder() / "Pipe");
    for (const char* kept : {"slant_cut.bmp", "circle_circle.bmp", "T_cylind.bmp"})
        std::filesystem::copy_file(source / kept, folders.program_folder() / "Pipe" / kept);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the chooser reads the folder. A file that cannot be read as a picture gets no button, and
    // the count stays at three.
    std::ofstream(folders.program_folder() / "Pipe" / "cone.bmp") << "not a picture";
    PipeChooserDialog chooser(recording(KindDialogOutcome::built));
    const auto& buttons = chooser.panel().buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(std::filesystem::path(buttons[1]->path()).filename(), "circle_circle.bmp");
    // Places are counted over the buttons that exist, not over table rows: 4 + 111 = 115 and 4 +
    // 222 = 226, with no gaps for absent pictures.
    EXPECT_EQ(buttons[1]->pos(), QPoint(115, 4));
    EXPECT_EQ(buttons[2]->pos(), QPoint(226, 4));
}

}  // namespace
}  // namespace pipe_dialogs
