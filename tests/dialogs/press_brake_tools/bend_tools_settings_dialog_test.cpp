/*
 * Drives the bend tools settings dialog through its named widgets and compares what it shows, what
 * it writes to catalogue files and what it leaves in the general options. A test first prepares
 * options or files, because the dialog takes them up when it is built and shown, then types, picks
 * and clicks. File choosers are answered from a scripted list and message boxes are read from the
 * fixture's messages_, so no test waits for a user. Punch and die catalogues are changed in memory
 * first and reach the disk only through Save As.
 */
#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"

#include "tools_dialog_fixture.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

using dialogs::CDialogBendToolsSettings;

// Adds scripted file choosing to the shared fixture. The chooser keeps a pointer to the fixture,
// so a dialog given one must not outlive the test body.
class ToolsSettingsDialog : public ToolsDialogTest {
protected:
    // Each answer in turn, then Cancel.
    void answer_files(CDialogBendToolsSettings& dialog, std::vector<std::string> answers)
    {
        // The lambda is mutable because it uses up its own copy of the answers, one per call. An
        // empty string, returned once they run out, is what the dialog takes as Cancel.
        dialog.set_file_chooser(
            [this, answers = std::move(answers)](bool save, const std::string& initial, const std::string&) mutable {
                // The request is recorded before the answer is chosen, so a cancelled request
                // counts in asked_ too.
                asked_.push_back({save, initial});
                if (answers.empty())
                    return std::string();
                std::string next = answers.front();
                answers.erase(answers.begin());
                return next;
            });
    }
    static QComboBox* list(QWidget& dialog, const char* name) { return child<QComboBox>(dialog, name); }
    static bool ok_enabled(QWidget& dialog) { return child<QPushButton>(dialog, "ok")->isEnabled(); }

    // One entry per chooser call, in order: whether it was for saving, and the path offered at
    // first.
    std::vector<std::pair<bool, std::string>> asked_;
};

TEST_F(ToolsSettingsDialog, OpensOnTheDefaultCataloguesAndAPickFillsTheValues)
{
    CDialogBendToolsSettings dialog;
    dialog.show();
    EXPECT_EQ(dialog.punch_file(), (tools_folder() / "Wilson.pun").string());
    EXPECT_EQ(child<QGroupBox>(dialog, "punch_group")->title().toStdString(), "Punch - Wilson");
    EXPECT_EQ(child<QGroupBox>(dialog, "die_group")->title().toStdString(), "Die - Wilson");
    QComboBox* dies = list(dialog, "die_list");
    ASSERT_EQ(dies->count(), 11);
    // Sorted ignoring case, while the file keeps its order.
    EXPECT_EQ(dies->itemText(0).toStdString(), "V10 88");
    // Picking an entry copies its record into the edits: V16 88 gives radius 1.6, width 16 and
    // angle 88, and its header becomes the name.
    dies->setCurrentIndex(dies->findText("V16 88"));
    EXPECT_EQ(child<QLineEdit>(dialog, "die_radius")->text().toStdString(), "1.6");
    EXPECT_EQ(child<QLineEdit>(dialog, "die_width")->text().toStdString(), "16");
    EXPECT_EQ(child<QLineEdit>(dialog, "die_angle")->text().toStdString(), "88");
    EXPECT_EQ(child<QLineEdit>(dialog, "die_name")->text().toStdString(), "V16 88");
    // Values loaded from the options at their defaults: empty radius, no OK.
    EXPECT_FALSE(ok_enabled(dialog));
    // A comma counts as the decimal sign, so 1,5 is a number and OK becomes available; abc takes
    // it away again.
    type(dialog, "punch_radius", "1,5");
    EXPECT_TRUE(ok_enabled(dialog));
    type(dialog, "punch_radius", "abc");
    EXPECT_FALSE(ok_enabled(dialog));
    EXPECT_FALSE(child<QPushButton>(dialog, "delete_tool")->isEnabled());
}

TEST_F(ToolsSettingsDialog, OkIsRefusedWhileACatalogueIsModifiedAndStoresEverythingAfterSaveAs)
{
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    // The dialog has no fields for these user values. They are set here so that the checks after
    // the reload show that OK leaves them as they were.
    general.SetIntBendToolsUser2(7);
    general.SetDblBendToolsUser3(2.5);
    general.SetStrBendToolsUser5("kept");
    CDialogBendToolsSettings dialog;
    const std::string saved = user_path("shop.pun").string();
    answer_files(dialog, {saved});
    dialog.show();
    // This pick supplies the die half of what OK stores later: radius 0.8, width 8, angle 88.
    list(dialog, "die_list")->setCurrentIndex(list(dialog, "die_list")->findText("V8 88"));
    type(dialog, "punch_name", "A1 R1,5");
    type(dialog, "punch_radius", "1,5");
    ASSERT_TRUE(child<QPushButton>(dialog, "punch_add")->isEnabled());
    click(dialog, "punch_add");
    EXPECT_TRUE(dialog.punch_modified());
    // A1 sorts before the P88 entries, so the new punch comes first in the list although the file
    // receives it last.
    EXPECT_EQ(list(dialog, "punch_list")->itemText(0).toStdString(), "A1 R1,5");

    click(dialog, "ok");
    EXPECT_EQ(messages_->message_boxes().back().text, "Not saved data to Punch Settings file.");
    EXPECT_TRUE(dialog.isVisible());
    // QDialog starts with the result Rejected, so this shows that the refused OK never reached
    // accept.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    click(dialog, "punch_save_as");
    // The program's catalogue is offered in the user's Tools folder.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].second, (folders_.user_folder() / "Tools" / "Wilson.pun").string());
    EXPECT_FALSE(dialog.punch_modified());
    // Save As copies the old catalogue byte for byte and appends the new record: the name between
    // $$ marks, then the radius with the comma as typed, each line ended by CR LF.
    EXPECT_EQ(bytes_of(saved), bytes_of(tools_folder() / "Wilson.pun") + "$$A1 R1,5$$\r\n1,5\r\n");
    EXPECT_EQ(child<QGroupBox>(dialog, "punch_group")->title().toStdString(), "Punch - shop");

    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK and Delete tool both close with Accepted; this flag tells the caller which one it was.
    EXPECT_EQ(dialog.m_intDeleteTool, 0);
    EXPECT_DOUBLE_EQ(dialog.m_dblPunchRadius, 1.5);
    EXPECT_EQ(dialog.m_strPunchName, "A1 R1,5");
    EXPECT_DOUBLE_EQ(dialog.m_dblDieRadius, 0.8);
    EXPECT_DOUBLE_EQ(dialog.m_dblDieWidth, 8);
    EXPECT_DOUBLE_EQ(dialog.m_dblDieAngle, 88);
    EXPECT_EQ(dialog.m_strDieName, "V8 88");

    // What OK stored is there after a restart.
    COptionsHolder::Destroy();
    COptionsHolder::Create();
    COptionsHolder::LoadAll(false);
    const COptionsGeneral& again = COptionsHolder::GetGeneral();
    EXPECT_EQ(again.GetBendToolsPunchToolsFile(), saved);
    EXPECT_EQ(again.GetBendToolsDieToolsFile(), (tools_folder() / "Wilson.die").string());
    EXPECT_DOUBLE_EQ(again.m_dblBendToolsPunchRadius, 1.5);
    EXPECT_EQ(again.m_strBendToolsPunchName, "A1 R1,5");
    EXPECT_DOUBLE_EQ(again.m_dblBendToolsDieWidth, 8);
    EXPECT_DOUBLE_EQ(again.m_dblBendToolsDieAngle, 88);
    EXPECT_EQ(again.m_intBendToolsUser2, 7);
    EXPECT_DOUBLE_EQ(again.m_dblBendToolsUser3, 2.5);
    EXPECT_EQ(again.m_strBendToolsUser5, "kept");
}

TEST_F(ToolsSettingsDialog, CancelStoresNothingAndDeleteToolOnlyWhenEnabled)
{
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    general.SetBendToolsPunchRadius(2.0);
    {
        // The inner scope ends the first dialog before the options are checked and a second one
        // opens.
        CDialogBendToolsSettings dialog;
        dialog.show();
        type(dialog, "punch_radius", "4");
        click(dialog, "cancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_DOUBLE_EQ(COptionsHolder::GetGeneral().m_dblBendToolsPunchRadius, 2.0);

    CDialogBendToolsSettings dialog;
    // With loading switched off, the members set before show() fill the edits: the radius 3.0
    // appears as 3 and the untouched die angle as 0.
    dialog.SetLoadFromOptions(false);
    dialog.m_dblPunchRadius = 3.0;
    dialog.SetDeleteToolEnabled(true);
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, "punch_radius")->text().toStdString(), "3");
    EXPECT_EQ(child<QLineEdit>(dialog, "die_angle")->text().toStdString(), "0");
    // Delete tool closes with Accepted as OK does, but stores nothing: the option stays at 2.0
    // although the edit shows 3.
    click(dialog, "delete_tool");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_intDeleteTool, 1);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetGeneral().m_dblBendToolsPunchRadius, 2.0);
}

TEST_F(ToolsSettingsDialog, AFailedSaveAsAsksAgainAndShortRecordsNeverShowAHeader)
{
    const auto catalogue = user_path("short.die");
    // The V8 record is one line short: it has a radius and a width but no angle, and the header of
    // V12 follows at once.
    std::ofstream(catalogue, std::ios::binary) << "$$V8$$\r\n0.8\r\n8\r\n$$V12$$\r\n1.2\r\n12\r\n88\r\n";
    COptionsHolder::GetGeneral().SetBendToolsDieToolsFile(catalogue.string());
    CDialogBendToolsSettings dialog;
    // The folder does not exist, so writing fails and the dialog asks again. The second request
    // finds no answer left and is cancelled, which makes two entries in asked_.
    answer_files(dialog, {"/nonexistent-folder/x.die"});
    dialog.show();
    // Typed before the pick, so that V8 has an angle to leave alone. Reading one line too far
    // would put $$V12$$ in the edit in place of 90.
    type(dialog, "die_angle", "90");
    list(dialog, "die_list")->setCurrentIndex(list(dialog, "die_list")->findText("V8"));
    EXPECT_EQ(child<QLineEdit>(dialog, "die_width")->text().toStdString(), "8");
    EXPECT_EQ(child<QLineEdit>(dialog, "die_angle")->text().toStdString(), "90");

    list(dialog, "die_list")->setCurrentIndex(list(dialog, "die_list")->findText("V12"));
    click(dialog, "die_remove");
    EXPECT_EQ(list(dialog, "die_list")->count(), 1);
    click(dialog, "die_save_as");
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_EQ(messages_->message_boxes().back().text, "x.die is currently in use or is read only.");
    // After the failure the catalogue still counts as modified under its old path, and the file on
    // disk still holds V12, because die_remove changed only the list in memory.
    EXPECT_TRUE(dialog.die_modified());
    EXPECT_EQ(dialog.die_file(), catalogue.string());
    EXPECT_EQ(bytes_of(catalogue), "$$V8$$\r\n0.8\r\n8\r\n$$V12$$\r\n1.2\r\n12\r\n88\r\n");
}

TEST_F(ToolsSettingsDialog, OpenAsksAboutUnsavedEntriesAndAddRefusesAPrefixOfAnEntry)
{
    const auto other = user_path("other.pun");
    std::ofstream(other, std::ios::binary) << "$$R10$$\r\n10\r\n";
    const auto saved = user_path("saved.pun");
    CDialogBendToolsSettings dialog;
    // The order matters: the save that follows Yes takes the first answer, and the later Open
    // takes the second.
    answer_files(dialog, {saved.string(), other.string()});
    dialog.show();
    type(dialog, "punch_name", "p88 r");
    // A valid radius is entered so that only the name can be what disables Add.
    type(dialog, "punch_radius", "1");
    EXPECT_FALSE(child<QPushButton>(dialog, "punch_add")->isEnabled()) << "P88 R0.6 begins with it, in any case";
    type(dialog, "punch_name", "Mine");
    click(dialog, "punch_add");
    // Yes saves and does not open the other file.
    messages_->queue_answer(services::MessageResult::yes);
    click(dialog, "punch_open");
    EXPECT_EQ(messages_->message_boxes().back().text,
              "Not saved data to Punch Settings file.\nDo you want to save the changes?");
    EXPECT_EQ(dialog.punch_file(), saved.string());
    EXPECT_FALSE(dialog.punch_modified());
    // Without unsaved entries Open... reads the other file.
    click(dialog, "punch_open");
    EXPECT_EQ(dialog.punch_file(), other.string());
    EXPECT_EQ(list(dialog, "punch_list")->count(), 1);
    // The same prefix rule against the newly read catalogue: r1 begins R10 when case is ignored.
    type(dialog, "punch_name", "r1");
    EXPECT_FALSE(child<QPushButton>(dialog, "punch_add")->isEnabled());
}

}  // namespace
