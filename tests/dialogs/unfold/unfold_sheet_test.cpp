/*
 * Drives the unfold sheet through its widgets and public methods and checks page order, part
 * names, thickness entry, the pick filter, the stored position and the messages after a refused
 * run. The fixtures build on one another: one shows the sheet with a recording host, a second
 * gives that host a model root so that part names have something to collide with, and a third
 * opens the Closed page. The faces picked here belong to cubes, so the runs end in a refusal.
 * Steps for a modal dialog are queued before the call that opens it, because that call returns
 * only after the dialog has closed.
 */
#include "unfold_sheet_test_support.h"

#include <QCheckBox>
#include <QTimer>

#include "dialogs/unfold/unfold_progress.h"
#include "dialogs/unfold/unfold_select_page.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/string_table.h"

namespace {

using dialogs::CUnfoldDialogSheet;

class UnfoldSheet : public UnfoldSheetTest {
protected:
    UnfoldSheet()
    {
        // The host is a member of the base fixture, so it is constructed before the sheet and
        // destroyed after it; the pointer handed over stays valid for the sheet's whole life.
        sheet_.SetHost(&host_);
        sheet_.show();
    }

    QWidget& page(int index) { return sheet_.Page(index); }
    void click(int index, const char* button) { child<QPushButton>(page(index), button).click(); }

    // Constructed after the base constructor has loaded the options, which is why a new sheet
    // already shows their values.
    CUnfoldDialogSheet sheet_;
};

TEST_F(UnfoldSheet, FourPagesInTheirOrderUnderTheUnfolderCaption)
{
    auto& tabs = child<QTabWidget>(sheet_, "pages");
    ASSERT_EQ(tabs.count(), 4);
    EXPECT_EQ(tabs.tabText(0), "Select");
    EXPECT_EQ(tabs.tabText(1), "Automatic");
    EXPECT_EQ(tabs.tabText(2), "Closed");
    EXPECT_EQ(tabs.tabText(3), "Manual");
    EXPECT_EQ(sheet_.windowTitle(), "Unfolder");
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(text_of(page(0), "prompt"), "Select start face");
}

TEST_F(UnfoldSheet, SettingsComeFromTheOptionsAndAllButTheThicknessGoBackOnClose)
{
    EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblThickness, 1.0);
    EXPECT_EQ(sheet_.m_settings.m_strPartNameDefault, "Pattern");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 1.0);
    sheet_.m_settings.m_strPartNameDefault = "Blank";
    sheet_.m_settings.m_dblThicknessStep = 0.25;
    // The one changed value that must not be stored: after the close the default thickness still
    // reads 1.0, while the name and the step of 0.25 have been written.
    sheet_.m_settings.m_dblThickness = 7.0;
    sheet_.OnClose();
    EXPECT_FALSE(sheet_.isVisible());
    // The options are loaded again so that the checks see what the close stored and not what the
    // sheet still has in m_settings.
    COptionsHolder::LoadAll(false);
    const COptionsUnfolder& stored = COptionsHolder::GetUnfolder();
    EXPECT_EQ(stored.m_strUnfoldPartNameDefault, "Blank");
    EXPECT_DOUBLE_EQ(stored.m_dblUnfoldThicknessSnap, 0.25);
    EXPECT_DOUBLE_EQ(stored.m_dblUnfoldDefaultThickness, 1.0);
}

struct TitleCase {
    const char* title;
    int counter;
    const char* name;
};

TEST_F(UnfoldSheet, DefaultPartNameIsTheFrameTitleWithoutExtensionAndWithTheCounter)
{
    // Only the last extension is cut, so "a.b.krv" gives "a.b". A counter of 1 adds nothing; a
    // higher one is joined with an underscore, so 3 gives "bracket_3". A title without a dot is
    // kept whole.
    const TitleCase cases[] = {
        {"bracket.krv", 1, "bracket"}, {"bracket.krv", 3, "bracket_3"}, {"a.b.krv", 1, "a.b"}, {"plain", 2, "plain_2"}};
    for (const TitleCase& c : cases) {
        host_.title = c.title;
        sheet_.m_nPartCounter = c.counter;
        sheet_.UpdateDefaultPartName();
        EXPECT_EQ(sheet_.SelectPage().PartName(), c.name) << c.title;
    }
    // Without an active view nothing changes.
    host_.title.reset();
    sheet_.UpdateDefaultPartName();
    // The name left by the last case of the loop, which an update would have replaced.
    EXPECT_EQ(sheet_.SelectPage().PartName(), "plain_2");
}

class UnfoldSheetWithModel : public UnfoldSheet {
protected:
    UnfoldSheetWithModel()
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        host_.root = root_;
    }
    void add_part(const std::string& name)
    {
        smpart* part = nullptr;
        // A failure here leaves only this helper; the calling test goes on without the part.
        ASSERT_TRUE(api_qvl_create_smpart(root_, &part, 1.0, 1.0, "").ok());
        part->set_Name(name);
    }
    smpart_manager* root_ = nullptr;
};

TEST_F(UnfoldSheetWithModel, SetToDefaultTakesTheLowestFreeNumberAndKeepsTheCounter)
{
    add_part("Pattern 1");
    add_part("pattern 2");  // names compare without regard to case
    click(0, "set_default");
    // Numbers 1 and 2 are taken, so 3 is the first free one. It follows the default name after a
    // space, unlike the underscore used for names made from a frame title.
    EXPECT_EQ(sheet_.SelectPage().PartName(), "Pattern 3");
    EXPECT_EQ(sheet_.m_nPartCounter, 3);
}

TEST_F(UnfoldSheetWithModel, PartNamesAreCheckedAgainstTheModel)
{
    add_part("Bracket");
    const std::pair<const char*, const char*> cases[] = {
        {"", "Error: Invalid part name."}, {"BRACKET", "Error: Part name already exists."}, {"Other", ""}};
    for (const auto& [name, error] : cases) {
        sheet_.WritePartName(name);
        std::string reason;
        // The name must be accepted exactly where the table holds an empty error. The reason
        // string is new in each pass, so for "Other" it must also stay empty.
        EXPECT_EQ(sheet_.ValidatePartName(reason), *error == '\0') << name;
        EXPECT_EQ(reason, error) << name;
    }
}

TEST_F(UnfoldSheet, SnapKindNames)
{
    EXPECT_EQ(dialogs::GetSnapKindName(1), "End");
    EXPECT_EQ(dialogs::GetSnapKindName(8), "On Curve");
    EXPECT_EQ(dialogs::GetSnapKindName(16), "On Face");
    // The kinds above are single bits; 3 sets two bits at once and gets an empty name.
    EXPECT_EQ(dialogs::GetSnapKindName(3), "");
}

TEST_F(UnfoldSheet, CompensationLabelNamesTheCurrentMethodOnTheActivePage)
{
    // The sheet already exists when the name changes, so the label has to be filled when the page
    // is shown, not when it is built.
    COptionsHolder::GetCompensation().m_strMethodName = "DIN 6935";
    sheet_.ShowPage(1);
    EXPECT_EQ(child<QLabel>(page(1), "compensation").text(), "Compensation method : DIN 6935");
}

// A failed run used to leave "Please wait" in the label and show nothing.
TEST_F(UnfoldSheet, AFailedUnfoldShowsItsReasonAndTakesTheWaitTextAway)
{
    // Gives the run the usable name "part". The name dialog stays closed and the run gets as far
    // as the missing start face.
    host_.title = "part.krv";
    sheet_.UpdateDefaultPartName();
    sheet_.ShowPage(1);
    auto& automatic = static_cast<dialogs::CUnfoldPage&>(page(1));
    // Called directly, since the page's Unfold button is disabled without an analysis and a click
    // on it would do nothing.
    automatic.OnUnfold();
    EXPECT_EQ(automatic.Message(), "Error: Can not start unfoldig.");
    EXPECT_EQ(automatic.CompensationText().find("Please wait"), std::string::npos);
    EXPECT_TRUE(host_.built.empty());
    EXPECT_EQ(sheet_.ActivePageIndex(), 1);
}

// An unusable name opens the Part name dialog; Cancel ends the run with
// the reason and changes nothing.
TEST_F(UnfoldSheet, AnEmptyPartNameAsksForOneAndCancelStopsTheRun)
{
    sheet_.WritePartName("");
    sheet_.ShowPage(1);
    std::string shown;
    // Starts as true so that the check below fails if the dialog never opens.
    bool ok_enabled = true;
    when_modal([&](QWidget& dialog) {
        shown = child<QLabel>(dialog, "message").text().toStdString();
        ok_enabled = child<QPushButton>(dialog, "ok").isEnabled();
        // A name that would be acceptable, so the empty name found at the end shows that Cancel
        // threw the typed text away.
        child<QLineEdit>(dialog, "name").setText("typed but cancelled");
        child<QPushButton>(dialog, "cancel").click();
    });
    static_cast<dialogs::CUnfoldPage&>(page(1)).OnUnfold();
    EXPECT_EQ(shown, "Error: Invalid part name.");
    EXPECT_FALSE(ok_enabled);
    EXPECT_EQ(sheet_.GetMessageText(), "Error: Invalid part name.");
    EXPECT_EQ(sheet_.SelectPage().PartName(), "");
}

TEST_F(UnfoldSheetWithModel, ThePartNameDialogStoresExactlyTheFreeNameTyped)
{
    add_part("Taken");
    // Differs from the existing part only in case, which is enough to make the name unusable and
    // open the dialog.
    sheet_.WritePartName("taken");
    sheet_.ShowPage(1);
    std::vector<std::string> messages;
    when_modal([&](QWidget& dialog) {
        messages.push_back(child<QLabel>(dialog, "message").text().toStdString());
        child<QPushButton>(dialog, "set_default").click();
        EXPECT_EQ(child<QLineEdit>(dialog, "name").text(), "Pattern 1");
        // Goes back from a free name to a taken one: the message must appear again and OK must be
        // disabled while the dialog stays open.
        child<QLineEdit>(dialog, "name").setText("TAKEN");
        messages.push_back(child<QLabel>(dialog, "message").text().toStdString());
        EXPECT_FALSE(child<QPushButton>(dialog, "ok").isEnabled());
        child<QLineEdit>(dialog, "name").setText(" Bracket 7 ");
        EXPECT_TRUE(child<QPushButton>(dialog, "ok").isEnabled());
        child<QPushButton>(dialog, "ok").click();
    });
    static_cast<dialogs::CUnfoldPage&>(page(1)).OnUnfold();
    // The first message was read when the dialog opened, the second after "TAKEN" was typed.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Error: Part name already exists.", "Error: Part name already exists."}));
    // The blanks at both ends are kept; the name is stored as typed.
    EXPECT_EQ(sheet_.SelectPage().PartName(), " Bracket 7 ");
    // The run went on: without a picked face it cannot start.
    EXPECT_EQ(sheet_.GetMessageText(), "Error: Can not start unfoldig.");
}

TEST_F(UnfoldSheet, AutomaticPageWithoutAnAnalysisOffersNothing)
{
    sheet_.ShowPage(1);
    EXPECT_FALSE(child<QPushButton>(page(1), "unfold").isEnabled());
    EXPECT_FALSE(child<QPushButton>(page(1), "ref_edge").isEnabled());
    EXPECT_FALSE(child<QLineEdit>(page(1), "thickness").isEnabled());
    EXPECT_EQ(text_of(page(1), "structure"), "");
}

// Picking a face the workflow cannot unfold (here a cube, which is no sheet
// metal: every pair of its faces could be the skins) shows the workflow's own reason on the Select page and
// leaves no half-filled page behind.
TEST_F(UnfoldSheet, AFaceThatCannotBeUnfoldedShowsTheReasonAndStaysOnSelect)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {10, 10, 10}, block).ok());
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    ASSERT_GT(faces.count(), 0);
    // A second service is asked about the same face to get the expected text, so the test does not
    // depend on its wording. The reason must not be empty, or the comparison with the sheet would
    // prove nothing.
    unfold_workflow::UnfoldService reference;
    const std::string reason = reference.PickFace(static_cast<FACE*>(faces[0])).message;
    ASSERT_FALSE(reason.empty());

    EXPECT_FALSE(sheet_.OnFacePicked(faces[0]));
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(sheet_.GetMessageText(), reason);
    // The refused face is not kept as input and the views still ask for faces, so another pick can
    // follow at once.
    EXPECT_FALSE(sheet_.HasInput());
    EXPECT_TRUE(sheet_.GetPickFilter());
}

TEST_F(UnfoldSheet, PicksAreIgnoredWhileHiddenOrOnTheRunPages)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {10, 10, 10}, block).ok());
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    sheet_.ShowPage(1);
    EXPECT_FALSE(sheet_.OnFacePicked(faces[0]));
    // No message: the pick was ignored, not refused.
    EXPECT_EQ(sheet_.GetMessageText(), "");
    sheet_.ShowPage(0);
    // On the visible Select page a wrong entity is answered with a message, in contrast to the
    // ignored picks before and after it.
    EXPECT_FALSE(sheet_.OnFacePicked(block));  // not a face
    EXPECT_EQ(sheet_.GetMessageText(), "Error: Unsupported surface type.");
    sheet_.hide();
    EXPECT_FALSE(sheet_.OnFacePicked(faces[0]));
    // The error from the pick before is gone as well.
    EXPECT_EQ(sheet_.GetMessageText(), "");
}

class ClosedThickness : public UnfoldSheet {
protected:
    ClosedThickness()
    {
        sheet_.ShowPage(2);
        // The page owns the field, so the pointer is good as long as the sheet exists.
        field_ = &child<QLineEdit>(page(2), "thickness");
    }
    // The arrows' step (the arrows themselves are enabled only for an
    // analysed start face that needs its thickness typed).
    void step(int direction) { static_cast<dialogs::CUnfoldPage&>(page(2)).StepThickness(direction); }
    QLineEdit* field_;
};

TEST_F(ClosedThickness, SpinStepsTheFieldAndNeverGoesBelowZero)
{
    sheet_.m_settings.m_dblThicknessStep = 1.0;
    field_->setText("0.5");
    // A full step down from 0.5 would give -0.5; the field stops at 0. The two steps up then count
    // from 0 and reach 2, not 1.5.
    step(-1);
    EXPECT_EQ(field_->text(), "0");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 0.0);
    step(+1);
    step(+1);
    EXPECT_EQ(field_->text(), "2");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 2.0);
    // An empty field gives no number to step from, so it is left empty instead of being treated as
    // 0.
    field_->setText("");
    step(+1);
    EXPECT_EQ(field_->text(), "");
}

TEST_F(ClosedThickness, TypedNumbersBecomeTheThicknessOtherTextDoesNot)
{
    field_->setText("2.5");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 2.5);
    // Text that is no number leaves the last valid thickness, 2.5, in force.
    field_->setText("abc");
    EXPECT_DOUBLE_EQ(sheet_.GetThickness(), 2.5);
}

// "Snap Value" with 0: the Automatic page takes it as the step, the Closed
// page keeps the step it had.
TEST_F(UnfoldSheet, ThicknessStepOfZeroIsTakenOnlyOnTheAutomaticPage)
{
    const std::pair<int, double> cases[] = {{1, 0.0}, {2, 0.5}};
    for (const auto& [index, expected] : cases) {
        // Set again in each pass, because the first case leaves the step at 0.
        sheet_.m_settings.m_dblThicknessStep = 0.5;
        sheet_.ShowPage(index);
        auto& label = child<dialogs::ClickableLabel>(page(index), "thickness_label");
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            auto* edit = modal->findChild<QLineEdit*>("value");
            edit->setText("0");
            // Setting the text does not press Enter, so the signal is sent by hand to finish the
            // entry.
            emit edit->returnPressed();
        });
        // No face has been analysed, so the label is enabled by hand before its click handler is
        // called.
        label.setEnabled(true);
        label.on_click();
        EXPECT_DOUBLE_EQ(sheet_.m_settings.m_dblThicknessStep, expected) << index;
    }
}

TEST_F(UnfoldSheet, HelpOpensThePagesTopic)
{
    for (int index = 0; index < 4; ++index) {
        sheet_.ShowPage(index);
        click(index, "help");
    }
    // One context number for each click, in page order: 131225 plus the page index.
    EXPECT_EQ(host_.help, (std::vector<int>{131225, 131226, 131227, 131228}));
}

TEST_F(UnfoldSheet, TheManualPageWithoutAWalkOffersOnlyAdd)
{
    sheet_.ShowPage(3);
    EXPECT_EQ(sheet_.m_nMode, 3);
    // findChild gives null when the page has no such label, and that is the result wanted here.
    EXPECT_EQ(page(3).findChild<QLabel*>("not_available"), nullptr);
    EXPECT_TRUE(child<QPushButton>(page(3), "add").isEnabled());
    for (const char* name : {"remove", "flip", "unfold", "bend_lines", "ref_edge"})
        EXPECT_FALSE(child<QPushButton>(page(3), name).isEnabled()) << name;
    EXPECT_EQ(text_of(page(3), "kind"), "");
}

TEST_F(UnfoldSheet, ResetAnyNumberOfTimesAndSelectRestoresThePickFilter)
{
    sheet_.ClearPickFilter();
    sheet_.ResetUnfold();
    // The second reset finds nothing left to undo and must still succeed.
    sheet_.ResetUnfold();
    EXPECT_TRUE(sheet_.GetPickFilter());
    // Cleared once more so that the next check can pass only if showing the Select page brings the
    // filter back by itself.
    sheet_.ClearPickFilter();
    sheet_.ShowPage(0);
    EXPECT_TRUE(sheet_.GetPickFilter());
    EXPECT_EQ(sheet_.m_nInteraction, dialogs::interaction_select);
}

TEST_F(UnfoldSheet, StoredPositionWhollyLeftOfTheScreenDoesNotMoveTheSheet)
{
    // A known starting place, so that a sheet that was not moved can be told from one that was.
    sheet_.move(50, 60);
    services::save_dialog_position("UnfoldDialogSheet", {-5000, 10});
    sheet_.RestorePosition();
    EXPECT_EQ(sheet_.pos(), QPoint(50, 60));
    services::save_dialog_position("UnfoldDialogSheet", {120, 80});
    sheet_.RestorePosition();
    EXPECT_EQ(sheet_.pos(), QPoint(120, 80));
    // With true the stored position is dropped: x reads back as none although the sheet stands at
    // 120, 80.
    sheet_.SavePosition(true);
    EXPECT_EQ(services::load_dialog_position("UnfoldDialogSheet").x, services::DialogPosition::none);
}

TEST_F(UnfoldSheet, ProgressStepsUntilTheUserCancels)
{
    dialogs::UnfoldProgressWindow progress(&sheet_);
    // Taken once, before the cancel. The same callback must answer true at step 1 and false at
    // step 2, so it has to look at the window's current state on each call.
    const auto callback = progress.Callback();
    EXPECT_TRUE(callback({"Flat pattern", 1, 10}));
    progress.Cancel();
    EXPECT_FALSE(callback({"Flat pattern", 2, 10}));
    EXPECT_TRUE(progress.WasCancelled());
}

}  // namespace
