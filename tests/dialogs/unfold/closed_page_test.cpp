// The Closed page of the unfold sheet over the real unfold service: a tube
// picked on the Select page turns to the Closed page, Unfold builds its
// part; a lone skin asks for thickness and side; the Snap Points dialog
// changes the closed face's snap points at once.

#include "unfold_sheet_run_support.h"

#include <QCheckBox>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/dialog_snap_points.h"
#include "platform/kernel/ops/listing.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace {

using dialogs::CDialogSnapPoints;
using dialogs::CUnfoldPage;

// Picks a tube on the sheet and follows it through the Closed page. The tube is made by the test
// and belongs to the fixture, which deletes it in its destructor body, while the sheet in the base
// class still exists. A test sets the sheet's settings first, then picks, because the closed
// face's record takes its values from the settings at the pick.
class ClosedPage : public UnfoldSheetOnModel {
protected:
    ClosedPage() : UnfoldSheetOnModel("tube.krv") {}
    ~ClosedPage() override
    {
        if (body_ != nullptr)
            api_delent(body_);
    }
    // The global qualifier is needed: without it the name would find this member again instead of
    // the shared helper. The helper fills body_, which the destructor then deletes. With
    // outer_only the tube has a lone skin, so its thickness cannot be measured.
    FACE* make_tube(bool outer_only) { return ::make_tube(body_, outer_only); }
    CUnfoldPage& closed() { return sheet_.Page(2); }

    BODY* body_ = nullptr;
};

TEST_F(ClosedPage, ATubeTurnsToTheClosedPageAndUnfoldBuildsItsPart)
{
    ASSERT_TRUE(sheet_.OnFacePicked(make_tube(false))) << sheet_.GetMessageText();
    EXPECT_EQ(sheet_.ActivePageIndex(), 2);
    EXPECT_EQ(text_of(closed(), "kind"), "Cylinder Surface");
    EXPECT_NEAR(sheet_.GetThickness(), 2.0, 1e-9);
    EXPECT_EQ(child<QLineEdit>(closed(), "thickness").text().toStdString(),
              COptionsHolder::FormatValue(2.0, false, false));
    // Both skins are there: the thickness is measured, no side to choose.
    EXPECT_FALSE(child<QLineEdit>(closed(), "thickness").isEnabled());
    EXPECT_FALSE(child<QPushButton>(closed(), "flip").isEnabled());
    EXPECT_FALSE(sheet_.CanFlipDirection());
    EXPECT_TRUE(child<QPushButton>(closed(), "unfold").isEnabled());
    EXPECT_TRUE(child<QCheckBox>(closed(), "show_snap_points").isChecked());
    EXPECT_TRUE(child<QPushButton>(closed(), "snap_points").isEnabled());
    EXPECT_EQ(closed().Message(), "");
    EXPECT_EQ(messages_->message_box_count(), 0u);

    // The page's handler is called directly rather than through the button. A successful build
    // hands one part to the host, named after the model title without its extension, and the sheet
    // goes back to the Select page, index 0.
    closed().OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << closed().Message();
    EXPECT_EQ(host_.built.front()->get_SMPartName(), "tube");
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
}

TEST_F(ClosedPage, ALoneSkinAsksForTheThicknessAndFlipsItsSide)
{
    ASSERT_TRUE(sheet_.OnFacePicked(make_tube(true))) << sheet_.GetMessageText();
    EXPECT_EQ(sheet_.ActivePageIndex(), 2);
    // The pick itself succeeds and the sheet still turns to the Closed page; the failed
    // measurement only raises one message box and leaves the thickness field open for typing.
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes().front().text,
              "Korvane could not calculate the thickness.\n Please enter the correct value.");
    QLineEdit& thickness = child<QLineEdit>(closed(), "thickness");
    EXPECT_TRUE(thickness.isEnabled());
    thickness.setText("1.5");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 1.5);
    ASSERT_TRUE(sheet_.CanFlipDirection());
    // The direction is either 1 or 2, so a flip swaps them: 1 becomes 2 and 2 becomes 1. The
    // starting side is read rather than assumed, and the interaction state is kept to show that a
    // flip does not change what the sheet is waiting for.
    const int before = sheet_.Service().GetDirection();
    const int interaction = sheet_.m_nInteraction;
    child<QPushButton>(closed(), "flip").click();
    EXPECT_EQ(sheet_.Service().GetDirection(), before == 1 ? 2 : 1);
    EXPECT_EQ(sheet_.m_nInteraction, interaction);
    closed().OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << closed().Message();
    EXPECT_NEAR(host_.built.front()->get_Thickness(), 1.5, 1e-12);
}

TEST_F(ClosedPage, TheSnapPointsDialogShowsTheSettingsAndOkKeepsWhatWasTyped)
{
    // The mode is a sum of bits, one for each kind of snap point: 21 = 16 + 4 + 1 stands for on
    // face, quadrant and end. Mid is 2 and on curve is 8, both off here, so their boxes open
    // unticked and the on-curve count is disabled.
    sheet_.m_settings.m_nClosedCurOsnapMode = 21;
    sheet_.m_settings.m_nClosedNbOsnapPointsQua = 4;
    sheet_.m_settings.m_nClosedNbOsnapPointsOnCurve = 2;
    sheet_.m_settings.m_nClosedNbOsnapPointsOnFace = 24;
    sheet_.m_settings.m_blnClosedShowBendLines = true;
    sheet_.m_settings.m_dblManualBendLinesTol = 0.01;
    ASSERT_TRUE(sheet_.OnFacePicked(make_tube(false))) << sheet_.GetMessageText();
    const unfold_workflow::GeUnfoldFace* record = sheet_.Service().GetClosedFace();
    ASSERT_NE(record, nullptr);
    // The on-face count doubles as the number of bend lines of the closed face, hence 24 for both.
    EXPECT_EQ(record->GetBendLineCount(), 24);

    CDialogSnapPoints dialog(sheet_);
    EXPECT_TRUE(child<QCheckBox>(dialog, "end").isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "mid").isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "quadrant").isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "on_curve").isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "on_face").isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "quadrant_count").text(), "4");
    EXPECT_FALSE(child<QLineEdit>(dialog, "on_curve_count").isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "on_face_count").text(), "24");
    EXPECT_EQ(child<QLineEdit>(dialog, "tolerance").text(), "0.01");

    // Ticking mid adds its bit at once, before OK: 21 + 2 = 23.
    child<QCheckBox>(dialog, "mid").click();
    EXPECT_EQ(sheet_.m_settings.m_nClosedCurOsnapMode, 23);
    child<QLineEdit>(dialog, "quadrant_count").setText("6");  // not a multiple of 4
    EXPECT_EQ(sheet_.m_settings.m_nClosedNbOsnapPointsQua, 4);
    // 8 is a multiple of 4 and is taken, unlike the 6 before it, which left the setting at 4.
    child<QLineEdit>(dialog, "quadrant_count").setText("8");
    child<QLineEdit>(dialog, "on_face_count").setText("12");
    child<QLineEdit>(dialog, "tolerance").setText("-0.5");  // refused here
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblManualBendLinesTol, 0.01);
    child<QLineEdit>(dialog, "tolerance").setText("0.02");
    // The closed face follows at once: 12 bend lines, 24 on-face points.
    EXPECT_EQ(record->GetBendLineCount(), 12);
    std::vector<int> kinds;
    record->GetSnapPoints(kinds);
    // Each of the 12 bend lines offers both of its ends, so 12 x 2 = 24. Only the on-face kind is
    // counted, since mode 23 asks for other kinds as well.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), static_cast<int>(unfold_workflow::snap_on_face)), 24);
    EXPECT_EQ(record->GetSnapTypes(), 23);
    EXPECT_GT(host_.redraws, 0);
    // The settings were already written while typing, so OK has only to leave them as they are.
    child<QPushButton>(dialog, "ok").click();
    EXPECT_EQ(sheet_.m_settings.m_nClosedCurOsnapMode, 23);
    EXPECT_EQ(sheet_.m_settings.m_nClosedNbOsnapPointsQua, 8);
    EXPECT_EQ(sheet_.m_settings.m_nClosedNbOsnapPointsOnFace, 12);
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblManualBendLinesTol, 0.02);
}

TEST_F(ClosedPage, TheSnapPointsDialogsCancelPutsBackEveryValue)
{
    sheet_.m_settings.m_nClosedCurOsnapMode = 21;
    sheet_.m_settings.m_nClosedNbOsnapPointsOnFace = 24;
    sheet_.m_settings.m_blnClosedShowBendLines = true;
    ASSERT_TRUE(sheet_.OnFacePicked(make_tube(false))) << sheet_.GetMessageText();
    const unfold_workflow::GeUnfoldFace* record = sheet_.Service().GetClosedFace();
    ASSERT_NE(record, nullptr);
    CDialogSnapPoints dialog(sheet_);
    // Clearing on face takes its bit out, 21 - 16 = 5, and switches off the controls that depend
    // on it: the count, the bend line box and the tolerance.
    child<QCheckBox>(dialog, "on_face").click();
    EXPECT_EQ(sheet_.m_settings.m_nClosedCurOsnapMode, 5);
    EXPECT_FALSE(child<QLineEdit>(dialog, "on_face_count").isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dialog, "show_bend_lines").isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "tolerance").isEnabled());
    // The second click restores the bit and with it the dependent controls, which the next two
    // edits need. Hiding the bend lines then disables the tolerance again, this time with on face
    // still ticked.
    child<QCheckBox>(dialog, "on_face").click();
    child<QLineEdit>(dialog, "on_face_count").setText("10");
    child<QCheckBox>(dialog, "show_bend_lines").click();
    EXPECT_FALSE(sheet_.m_settings.m_blnClosedShowBendLines);
    EXPECT_FALSE(child<QLineEdit>(dialog, "tolerance").isEnabled());
    child<QPushButton>(dialog, "cancel").click();
    EXPECT_EQ(sheet_.m_settings.m_nClosedCurOsnapMode, 21);
    EXPECT_EQ(sheet_.m_settings.m_nClosedNbOsnapPointsOnFace, 24);
    EXPECT_TRUE(sheet_.m_settings.m_blnClosedShowBendLines);
    // Cancel has to reach the record too, not just the settings, because each edit was applied to
    // the closed face as it was made.
    EXPECT_EQ(record->GetBendLineCount(), 24);
    EXPECT_EQ(record->GetSnapTypes(), 21);
    EXPECT_TRUE(record->GetShowBendLines());
}

// The count spins: Qua by fours (never below 4), On Curve from 2, On Face from 3.
TEST_F(ClosedPage, TheSnapPointsSpinsKeepTheirLimits)
{
    // 31 = 16 + 8 + 4 + 2 + 1 turns on all five kinds, so each of the three counts is in use. No
    // face is picked: the dialog works on the sheet's settings alone.
    sheet_.m_settings.m_nClosedCurOsnapMode = 31;
    CDialogSnapPoints dialog(sheet_);
    QLineEdit& quadrant = child<QLineEdit>(dialog, "quadrant_count");
    quadrant.setText("6");
    // A step from a value between two multiples of 4 goes to the nearest one in that direction:
    // from 6, up gives 8 and down gives 4.
    dialog.StepQuadrant(+1);
    EXPECT_EQ(quadrant.text(), "8");
    quadrant.setText("6");
    dialog.StepQuadrant(-1);
    EXPECT_EQ(quadrant.text(), "4");
    child<QLineEdit>(dialog, "on_curve_count").setText("2");
    dialog.StepOnCurve(-1);
    EXPECT_EQ(child<QLineEdit>(dialog, "on_curve_count").text(), "2");
    child<QLineEdit>(dialog, "on_face_count").setText("3");
    dialog.StepOnFace(-1);
    EXPECT_EQ(child<QLineEdit>(dialog, "on_face_count").text(), "3");
    dialog.StepOnFace(+1);
    EXPECT_EQ(sheet_.m_settings.m_nClosedNbOsnapPointsOnFace, 4);
}

}  // namespace
