// Edit Angular Line and Edit Offset Line behind the sketch's seam, on lines
// of a real plate's sketch plane drawn with the construction line tool: the
// user's answers are given through the dialogs' own widgets.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <numbers>

#include "dialogs/features/dialog_edit_construction_line.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "qt_test_application.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/construction_line_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

// The dialogs take degrees and the lines keep radians: 60 * degrees is about 1.0472.
constexpr double degrees = std::numbers::pi / 180.0;

// Answers the Create Sketch dialog at once with a 40 x 20 rectangle, 2 thick. This gives the plate
// the corner (40, 20) that new_angular_line clicks.
struct PlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 40;
        choices.width = 20;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// A missing field ends just this helper; the calling function goes on, with the failure recorded.
// setText sends textChanged but not textEdited, so a dialog sees the new text through the former.
void type_into(QDialog& dialog, const char* field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(text);
}

// click does nothing on a disabled button, so without the isEnabled check a refused press would go
// unnoticed.
void press(QDialog& dialog, const char* button)
{
    auto* pushed = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(pushed, nullptr) << button;
    ASSERT_TRUE(pushed->isEnabled()) << button;
    pushed->click();
}

// Sets up a plate with a sketch plane, the construction line tool, and a seam that hands each
// dialog to answer. The members are initialised before the constructor body runs, so
// plate_installed is in place when the body sends the create command.
class ConstructionLineDialogs : public ::testing::Test, TestApplication {
protected:
    ConstructionLineDialogs()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        // The harness's tools own the tool; the plain pointer kept here is for setting its mode
        // and plane, and is good while the harness lives.
        auto made = std::make_unique<vm_qvl_construction_line_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_construction_line, std::move(made));
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        smpart* part = harness.root()->get_FirstSMPart();
        // A missing part gives an empty walk. If no sketch feature has a sketch_plane, plane stays
        // null and newest answers null, which the tests catch with their ASSERTs.
        for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                plane = dynamic_cast<sketch_plane*>(f->get_SketchPlane());
    }

    template <class Line>
    Line* newest() const
    {
        // Relies on the plane handing out the line made last; null if that line is of another kind
        // than Line.
        return plane == nullptr ? nullptr : dynamic_cast<Line*>(plane->get_ConstructionEntity());
    }

    // An angular line through the plate's corner (40, 20), its dialog
    // answered with angle.
    angular_line* new_angular_line(const QString& angle)
    {
        // Has to be set before the click below, which opens the dialog while the line is being
        // made. The angle is captured by value because answer outlives this call.
        answer = [angle](QDialog& dialog) {
            type_into(dialog, "angle", angle);
            press(dialog, "ok");
            return dialog.result();
        };
        harness.tools().ActivateTool(tool_construction_line, true);
        tool->set_line_mode(line_kind_angular);
        tool->set_current_plane(plane);
        harness.click_model(40, 20);
        return newest<angular_line>();
    }

    tool_harness::ToolHarness harness;
    PlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    std::function<int(QDialog&)> answer;
    // The second function looks up answer when a dialog opens, not when the fixture is built, so a
    // test can change its answers between two edits. An empty answer would throw, so it must be
    // set before a dialog is opened through the seam.
    dialogs::ConstructionLineDialogsOfWindows windows{[] { return nullptr; },
                                                      [this](QDialog& dialog) { return answer(dialog); }};
    // The leading :: names the seam in the global namespace; without it the name would mean this
    // fixture.
    ScopedNeighbour<::ConstructionLineDialogs> installed{&windows};
    vm_qvl_construction_line_tool* tool = nullptr;
    sketch_plane* plane = nullptr;
};

TEST_F(ConstructionLineDialogs, ANewAngularLineTakesTheTypedAngleInItsOneCreationStep)
{
    ASSERT_NE(plane, nullptr);
    const int markers = harness.undo_markers();
    angular_line* line = new_angular_line("60");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->get_Angle(), 60 * degrees, 1e-9);
    // One marker for both the creation and the typed angle: the dialog of a new line must not open
    // a step of its own.
    EXPECT_EQ(harness.undo_markers(), markers + 1);
}

TEST_F(ConstructionLineDialogs, OkOnAnExistingAngularLineIsOneUndoStepAndCancelChangesNothing)
{
    angular_line* line = new_angular_line("60");
    ASSERT_NE(line, nullptr);
    const double length = line->get_Length();
    const int markers = harness.undo_markers();

    // Cancel after "Update": the line showed 10 degrees, and is back at 60.
    double shown = 0.0;
    answer = [&](QDialog& dialog) {
        type_into(dialog, "angle", "10");
        press(dialog, "update");
        // Read while the dialog is still open, to show that Update reaches the line before OK or
        // Cancel.
        shown = line->get_Angle();
        press(dialog, "cancel");
        return dialog.result();
    };
    // As with the duplicate, edit is true after a cancel too; the angle and the marker count show
    // that nothing remained.
    EXPECT_TRUE(line->edit(1));
    EXPECT_NEAR(shown, 10 * degrees, 1e-9);
    EXPECT_NEAR(line->get_Angle(), 60 * degrees, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers);

    answer = [](QDialog& dialog) {
        type_into(dialog, "angle", "75");
        type_into(dialog, "length", "12.5");
        press(dialog, "ok");
        return dialog.result();
    };
    EXPECT_TRUE(line->edit(1));
    EXPECT_NEAR(line->get_Angle(), 75 * degrees, 1e-9);
    EXPECT_NEAR(line->get_Length(), 12.5, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    // Angle and length were changed in one dialog, so a single undo has to bring back both.
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(line->get_Angle(), 60 * degrees, 1e-9);
    EXPECT_NEAR(line->get_Length(), length, 1e-9);
}

TEST_F(ConstructionLineDialogs, ThePresetOnTheRightSetsZeroAndSpinningStopsAtAFullTurn)
{
    angular_line* line = new_angular_line("60");
    ASSERT_NE(line, nullptr);
    dialogs::CDialogEditAngularLine dialog;
    dialog.SetLine(line, true);
    press(dialog, "preset_0");
    EXPECT_NEAR(line->get_Angle(), 0.0, 1e-12);  // applied at once
    type_into(dialog, "angle", "359.5");
    dialog.OnSpinAngle(1);
    // A full turn is allowed and is not wrapped to 0: the field ends at exactly 360.
    EXPECT_DOUBLE_EQ(dialog.angle(), 360.0);
    dialog.reject();
    EXPECT_NEAR(line->get_Angle(), 60 * degrees, 1e-9);  // cancel puts it back
}

TEST_F(ConstructionLineDialogs, AnOffsetLineFlipsSidesAndOkIsOneUndoStep)
{
    angular_line* source = new_angular_line("60");
    ASSERT_NE(source, nullptr);
    answer = [](QDialog& dialog) {
        type_into(dialog, "offset", "5");
        press(dialog, "flip");
        press(dialog, "ok");
        return dialog.result();
    };
    const SPAposition a = source->get_VisibleStart();
    const SPAposition b = source->get_VisibleEnd();
    // The tool is still active and keeps the plane given in new_angular_line, so just its mode
    // changes.
    tool->set_line_mode(line_kind_offset);
    // The middle of the visible part is a point sure to lie on the source line, which the offset
    // tool has to pick.
    harness.click_model((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    offset_line* line = newest<offset_line>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->get_SourceLine(), source);
    const double made = line->get_Distance();
    // The sign of the distance tells the side of the source line, so only its size is known here.
    EXPECT_NEAR(std::fabs(made), 5.0, 1e-9);
    const int markers = harness.undo_markers();

    // Opened on the flipped side: 5 in the field, and Flip goes back.
    double flipped = 0.0;
    answer = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("offset")->text().toDouble(), 5.0);
        press(dialog, "flip");
        flipped = line->get_Distance();
        press(dialog, "cancel");
        return dialog.result();
    };
    EXPECT_TRUE(line->edit(1));
    EXPECT_NEAR(flipped, -made, 1e-9);
    EXPECT_NEAR(line->get_Distance(), made, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers);

    answer = [](QDialog& dialog) {
        type_into(dialog, "offset", "8");
        press(dialog, "ok");
        return dialog.result();
    };
    EXPECT_TRUE(line->edit(1));
    EXPECT_NEAR(std::fabs(line->get_Distance()), 8.0, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_TRUE(harness.undo());
    // Compared with its sign: undo brings back the side as well as the 5.
    EXPECT_NEAR(line->get_Distance(), made, 1e-9);
}

}  // namespace
