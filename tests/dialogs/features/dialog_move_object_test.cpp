// The Move object dialog through its controls: the form switch converts
// the values, the spin arrows step by the Resolution, Apply moves as often
// as it is pressed and Exit ends the tool.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <vector>

#include "dialogs/features/dialog_move_object.h"
#include "qt_test_application.h"
#include "tools/move_object_target.h"

namespace {

using dialogs::CDialogMoveObject;

struct RecordingTarget : MoveObjectTarget {
    std::vector<std::vector<double>> moves;
    int exits = 0;
    void Exit() override { ++exits; }
    void ApplyMove(double dx, double dy) override { moves.push_back({0, dx, dy}); }
    void ApplyPolarMove(double length, double angle) override { moves.push_back({1, length, angle}); }
};

class MoveObjectDialog : public ::testing::Test, public TestApplication {
protected:
    MoveObjectDialog() { dialog.set_target(&target); }
    RecordingTarget target;
    CDialogMoveObject dialog;
};

TEST_F(MoveObjectDialog, ThreeFourBecomesFiveAt53DegreesAndBack)
{
    dialog.first_edit().setText("3");
    dialog.second_edit().setText("4");
    dialog.OnPolar();
    EXPECT_EQ(dialog.mode(), CDialogMoveObject::polar);
    EXPECT_DOUBLE_EQ(dialog.first(), 5.0);
    EXPECT_NEAR(dialog.second(), 53.13, 0.5);  // to the angle precision
    EXPECT_EQ(dialog.first_edit().text().toStdString(), "5");
    dialog.second_edit().setText("53.130102354");
    dialog.OnRectangular();
    EXPECT_DOUBLE_EQ(dialog.first(), 3.0);
    EXPECT_DOUBLE_EQ(dialog.second(), 4.0);
}

TEST_F(MoveObjectDialog, SpinsStepByTheResolutionAndByOneForZeroOrText)
{
    dialog.SetRectangular(2.0, 3.0);
    dialog.resolution().setEditText("0.01");
    dialog.OnSpin(0, -1);
    EXPECT_DOUBLE_EQ(dialog.first(), 2.01);
    EXPECT_EQ(dialog.first_edit().text().toStdString(), "2.01");
    for (const char* unreadable : {"0", "fine"}) {
        dialog.resolution().setEditText(unreadable);
        dialog.OnSpin(1, 1);
    }
    EXPECT_DOUBLE_EQ(dialog.second(), 1.0);
}

TEST_F(MoveObjectDialog, ApplyMovesEachTimeAndExitEndsTheTool)
{
    dialog.SetRectangular(30.0, 0.0);
    dialog.OnApply();
    dialog.OnApply();
    dialog.SetPolar(5.0, 90.0);
    dialog.OnApply();
    ASSERT_EQ(target.moves.size(), 3u);
    EXPECT_EQ(target.moves[0], (std::vector<double>{0, 30.0, 0.0}));
    EXPECT_EQ(target.moves[1], (std::vector<double>{0, 30.0, 0.0}));
    EXPECT_EQ(target.moves[2], (std::vector<double>{1, 5.0, 90.0}));
    // A value that is not a number moves nothing.
    dialog.first_edit().setText("far");
    dialog.OnApply();
    EXPECT_EQ(target.moves.size(), 3u);
    dialog.SetPolarAngle(45.0);
    EXPECT_EQ(dialog.mode(), CDialogMoveObject::polar);
    EXPECT_DOUBLE_EQ(dialog.second(), 45.0);
    dialog.OnExit();
    EXPECT_EQ(target.exits, 1);
}

TEST_F(MoveObjectDialog, ThePanelOutlivesTheMainWindowThatDeletedItsDialog)
{
    auto* main_window = new QWidget;
    {
        dialogs::MoveObjectPanelOfWindows panel([main_window] { return main_window; });
        panel.show(&target);
        EXPECT_EQ(panel.resolution(), "1");
        // The application closes its main window first, with its children;
        // the panel, going after it, must not delete the dialog again.
        delete main_window;
    }
    SUCCEED();
}

}  // namespace
