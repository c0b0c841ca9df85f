// Edit Flange on the offset line of a 90 degree flange of a 100 x 60 plate
// (thickness 2, inner radius 3): measured vertically, 10 long, the minimum 3.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/features/dialog_edit_construction_line.h"
#include "dialogs/flange/dialog_edit_offset_line_bend.h"
#include "dialogs/flange_pictures/flange_pictures.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "named_child.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"

namespace {

using dialogs::CDialogEditOffsetLineBend;

// The constructor builds a fresh flanged plate and offset line for every test. The tests drive the
// dialog through its named child widgets and compare what it shows with what the line itself
// holds, so a length that is only typed can be told from one that has been applied.
class EditFlange : public FlangeDialogTest {
protected:
    EditFlange()
    {
        use_constant_k_factor(50);
        register_sketch_classes();
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        EXPECT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        EXPECT_TRUE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, 10.0, offset_line_bend_xy::vertical,
                                                       0, 0, 0, &line)
                        .ok());
        // Measured: the line knows its minimum from now on.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_TRUE(api_run([&] { (void)line->regenerate_end(); }).ok());
        // The later tests lean on this minimum: the label text "Min=3", the refused length 3 and
        // the accepted length 3.1 all follow from it.
        EXPECT_NEAR(line->get_MinimumDistance(), 3.0, 1e-9);
    }
    QLineEdit& length(CDialogEditOffsetLineBend& dialog) { return child<QLineEdit>(dialog, "length"); }
    static bool enabled(QWidget& dialog, const char* name) { return child<QWidget>(dialog, name).isEnabled(); }
    // Setting the index from code does not make Qt emit activated, which is kept for a choice by
    // the user, so the helper emits it by hand. The method's enum value doubles as the list index,
    // so the entries must stay in the order of the enum.
    static void choose_method(CDialogEditOffsetLineBend& dialog, int method)
    {
        auto& list = child<QComboBox>(dialog, "method");
        list.setCurrentIndex(method);
        emit list.activated(method);
    }

    // Declared before the neighbour that takes its address. Members are destroyed in reverse
    // order, so the neighbour is gone before the answers it points to.
    SketchPlaneAnswers answers;
    ScopedNeighbour<SketchesNeighbour> sketches{&answers};
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    flange_test::FlangedPlate made;
    offset_line_bend_xy* line = nullptr;
};

TEST_F(EditFlange, OpensWithTheLinesLengthMethodAndMinimum)
{
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    EXPECT_EQ(length(dialog).text(), "10");
    EXPECT_EQ(child<QComboBox>(dialog, "method").currentText(), "Vertical");
    EXPECT_EQ(dialog.PictureBitmap(), 380);
    // QImage equality takes the pixel format into account, so the label's pixmap is converted
    // before it is compared with the picture.
    EXPECT_EQ(child<QLabel>(dialog, "picture").pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              dialogs::flange_pictures::picture_image(380));
    EXPECT_EQ(child<QLabel>(dialog, "minimum").text(), "Min=3");
    EXPECT_TRUE(enabled(dialog, "done"));
    // Nothing has been edited yet, so there is nothing to apply, while Done is already allowed
    // because 10 lies above the minimum of 3.
    EXPECT_FALSE(enabled(dialog, "apply"));
    EXPECT_FALSE(enabled(dialog, "user_origin")) << "no user-chosen origin to measure from";
    EXPECT_DOUBLE_EQ(dialog.SpinStep(), 1.0);
}

TEST_F(EditFlange, HorizontalDoesNotSuitARightAngledBend)
{
    EXPECT_FALSE(dialogs::flange_method_applies(offset_line_bend_xy::horizontal, 90.0));
    EXPECT_FALSE(dialogs::flange_method_applies(offset_line_bend_xy::vertical, 180.0));
    EXPECT_TRUE(dialogs::flange_method_applies(offset_line_bend_xy::along, 90.0));
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    choose_method(dialog, offset_line_bend_xy::horizontal);
    // The refused choice reaches neither the line nor the list: both are back at vertical. The
    // refusal still shows, since the label reads "Not applicable!" and the side buttons and Done
    // are disabled.
    EXPECT_EQ(dialog.Method(), offset_line_bend_xy::vertical);
    EXPECT_EQ(line->get_DirectionMode(), offset_line_bend_xy::vertical);
    EXPECT_EQ(child<QComboBox>(dialog, "method").currentIndex(), offset_line_bend_xy::vertical);
    EXPECT_EQ(child<QLabel>(dialog, "recommended_minimum").text(), "Not applicable!");
    EXPECT_FALSE(enabled(dialog, "first_side_0"));
    EXPECT_FALSE(enabled(dialog, "second_side_1"));
    EXPECT_FALSE(enabled(dialog, "done"));
}

TEST_F(EditFlange, TypingWaitsForApplyAndCancelPutsTheLengthBack)
{
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    // Changing the text is enough to enable Apply, but the line keeps 10 until Apply is clicked.
    length(dialog).setText("20");
    EXPECT_DOUBLE_EQ(line->get_Distance(), 10.0);
    EXPECT_TRUE(enabled(dialog, "apply"));
    child<QPushButton>(dialog, "apply").click();
    EXPECT_DOUBLE_EQ(line->get_Distance(), 20.0);
    EXPECT_FALSE(enabled(dialog, "apply"));
    // Cancel must undo what Apply has already written to the line, not just drop the typed text:
    // the length goes 10, 20, 10.
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_DOUBLE_EQ(line->get_Distance(), 10.0);
}

TEST_F(EditFlange, TheCloseBoxPutsAnAppliedLengthBackToo)
{
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    // The dialog has to be visible, because QDialog turns a close into a reject only while it is
    // shown. Without this the rollback would not be exercised.
    dialog.show();
    length(dialog).setText("20");
    child<QPushButton>(dialog, "apply").click();
    // Stops the test if Apply did nothing, as the final check for 10 would then pass without any
    // rollback.
    ASSERT_DOUBLE_EQ(line->get_Distance(), 20.0);
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(line->get_Distance(), 10.0);
}

TEST_F(EditFlange, ALengthNotAboveTheMinimumDisablesApplyAndDone)
{
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    // The limit is strict: 3 equals the minimum and is refused just like 2.5 and -1, while 3.1
    // further down is accepted.
    for (const char* too_short : {"3", "2.5", "-1"}) {
        length(dialog).setText(too_short);
        EXPECT_FALSE(enabled(dialog, "apply")) << too_short;
        EXPECT_FALSE(enabled(dialog, "done")) << too_short;
    }
    // A text that is no number also disables the spin arrows. The valid length typed next must
    // bring Apply and Done back.
    length(dialog).setText("abc");
    EXPECT_FALSE(enabled(dialog, "length_spin"));
    length(dialog).setText("3.1");
    EXPECT_TRUE(enabled(dialog, "apply"));
    EXPECT_TRUE(enabled(dialog, "done"));
}

TEST_F(EditFlange, AlongMovesTheSecondSideWithTheFirst)
{
    CDialogEditOffsetLineBend dialog;
    dialog.SetLine(line);
    choose_method(dialog, offset_line_bend_xy::along);
    EXPECT_EQ(line->get_DirectionMode(), offset_line_bend_xy::along);
    // One click on the first side has to move both: the second side's button becomes checked and
    // both integer parameters of the line read 1.
    child<QRadioButton>(dialog, "first_side_1").click();
    EXPECT_TRUE(child<QRadioButton>(dialog, "second_side_1").isChecked());
    EXPECT_EQ(line->get_IntegerParameter(offset_line_bend_xy::first_side_parameter), 1);
    EXPECT_EQ(line->get_IntegerParameter(offset_line_bend_xy::second_side_parameter), 1);
    EXPECT_EQ(dialog.PictureBitmap(), 375);
    EXPECT_EQ(child<QLabel>(dialog, "picture").pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              dialogs::flange_pictures::picture_image(375));
}

TEST_F(EditFlange, InchesStepByASixteenthAndBadStoredStepsReadAsTheDefault)
{
    // Inches as the inch option set has them: four decimals.
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    // Set before any dialog is made. Four decimals are just enough to write 0.0625 and 10.0625
    // without rounding.
    COptionsHolder::GetGeneral().m_intLengthPrecision = 4;
    // An empty entry skips the write to the profile. The others are stored as they are, and a step
    // that is tiny, not a number or not numeric text must give way to the default of 1/16.
    for (const char* stored : {"", "1e-9", "nan", "abc"}) {
        if (*stored != '\0')
            services::SettingsProfile::current().set_string("DialogEditOffsetLineBendXY", "m_dblFlangeLengthSnap",
                                                            stored);
        CDialogEditOffsetLineBend dialog;
        dialog.SetLine(line);
        EXPECT_DOUBLE_EQ(dialog.SpinStep(), 0.0625) << stored;
        child<dialogs::SpinArrows>(dialog, "length_spin").StepUp();
        // One step up from the line's 10 gives 10 + 0.0625. Nothing is applied, so the next pass
        // starts from 10 again.
        EXPECT_NEAR(dialog.Length(), 10.0625, 1e-12) << stored;
    }
}

TEST_F(EditFlange, DoneThroughTheLinesEditIsOneUndoStep)
{
    // The callback stands in for the user: when the line's edit opens the dialog, it types 40,
    // clicks Done and hands back the dialog's result.
    dialogs::ConstructionLineDialogsOfWindows windows({}, [](QDialog& dialog) {
        child<QLineEdit>(dialog, "length").setText("40");
        child<QPushButton>(dialog, "done").click();
        return dialog.result();
    });
    ScopedNeighbour<ConstructionLineDialogs> installed(&windows);
    // Remembered so that the check after the edit can tell that a new undo event was added.
    const event_qvl* last = history().get_LastAddedUndoEvent();
    EXPECT_TRUE(line->edit(1));
    EXPECT_DOUBLE_EQ(line->get_Distance(), 40.0);
    EXPECT_EQ(messages_->message_box_count(), 0u);
    // Done also stores the spin step, as text with sixteen decimals, under the key from which the
    // inch test feeds its bad steps.
    EXPECT_EQ(
        services::SettingsProfile::current().get_string("DialogEditOffsetLineBendXY", "m_dblFlangeLengthSnap", ""),
        "1.0000000000000000");
    ASSERT_NE(history().get_LastAddedUndoEvent(), last);
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(line->get_Distance(), 10.0);
    ASSERT_TRUE(history().redo_last_group());
    EXPECT_DOUBLE_EQ(line->get_Distance(), 40.0);
}

}  // namespace
