// The Edit Bend dialog on the bent plate: picking a bend, values in, the
// error line, Store writing exactly what was typed, closing writing nothing,
// Remove and Clear all.

#include "edit_bend_test_support.h"

#include <QComboBox>

#include <cmath>
#include <filesystem>

#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/topology/face.h"
#include "tools/edit_bend_tool.h"
#include "tools/tool_manager.h"

namespace {

using dialogs::CDialogEditBend;

// Follows a bend from the pick to the data stored on its faces. PickFace() puts the bend and its
// values into selection(), typing changes those values, and Store writes them to a bendinfo on
// both faces and empties the selection again. The tests look at these stages separately: the
// widgets, the selection and the bendinfo, with the history for undo. The fixture sets the host
// before it shows the dialog; the last test uses the base fixture instead, because there the tool
// makes the dialog.
class EditBendDialog : public EditBendDialogTest {
protected:
    EditBendDialog()
    {
        dialog.SetHost(&host);
        dialog.ShowDialog(true);
    }
    // Runs before the base fixture is torn down, so the dialog is hidden while its host and the
    // part still exist.
    ~EditBendDialog() override { dialog.ShowDialog(false); }

    CDialogEditBend dialog;
};

TEST_F(EditBendDialog, ShowingFindsTheBendFacesAndColoursThemAsCandidates)
{
    // The plate has a single bend with two bend faces, one on each side, which is why the face
    // counts here are 2 while the bend counts are 1.
    EXPECT_EQ(dialog.bend_faces().bend_faces.size(), 2u);
    EXPECT_EQ(dialog.selection().candidate_faces.size(), 2u);
    EXPECT_TRUE(dialog.selection().bends.empty());
    // Each button depends on a different state: Add all needs candidates, Store needs a selection,
    // and removing needs a selected or stored bend.
    EXPECT_TRUE(child<QPushButton>(dialog, "add_all").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "store").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "remove_mode").isEnabled());
    EXPECT_GT(host.redraws, 0);
}

TEST_F(EditBendDialog, PickingOneSideSelectsTheWholeBendAndShowsItsModelData)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    ASSERT_EQ(dialog.selection().bends.size(), 1u);
    const SelectedBend& bend = dialog.selection().bends.front();
    // The picked face and its partner on the other side make up the two selected faces. Both leave
    // the candidates, which ends up empty.
    EXPECT_EQ(bend.picked_side.size(), 1u);
    EXPECT_EQ(bend.other_side.size(), 1u);
    EXPECT_EQ(dialog.selection().selected_faces.size(), 2u);
    EXPECT_TRUE(dialog.selection().candidate_faces.empty());
    EXPECT_EQ(text(dialog, "model_k_factor"), "1");
    EXPECT_EQ(text(dialog, "model_radius_label"), "Inner radius");
    EXPECT_EQ(text(dialog, "model_radius"), "3");
    // The internal angle of a quarter bend: 180 - 90.
    EXPECT_EQ(text(dialog, "model_angle_label"), "Internal angle");
    EXPECT_EQ(text(dialog, "model_angle"), "90");
    EXPECT_EQ(text(dialog, "thickness"), "2");
    EXPECT_FALSE(child<QLineEdit>(dialog, "thickness").isEnabled());
    // Picking a face that is no bend face does nothing.
    EXPECT_FALSE(dialog.PickFace(face_at(part.body, part.left_skin_probes[0])));
    EXPECT_EQ(dialog.selection().bends.size(), 1u);
}

TEST_F(EditBendDialog, ANewRadiusGoesToTheBendAndRecomputesItsKFactor)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    type(dialog, "new_radius", "2");
    // A reference into the selection, not a copy, so the later checks see what was typed since. It
    // holds only while this bend stays selected.
    const BendValues& v = dialog.selection().bends.front().values;
    EXPECT_DOUBLE_EQ(v.wanted_radius, 2.0);
    // The K-factor computed for radius 2 is again 1, the same as the model's at radius 3.
    EXPECT_DOUBLE_EQ(v.wanted_k_factor, 1.0);
    EXPECT_EQ(text(dialog, "new_k_factor"), "1");
    EXPECT_TRUE(child<QPushButton>(dialog, "store").isEnabled());
    EXPECT_EQ(text(dialog, "error"), "");
    // With the K-factor locked a new radius leaves the K-factor alone.
    type(dialog, "new_k_factor", "0,5");
    // The "0,5" typed above has a decimal comma and is still read as 0.5. Locking also disables
    // the field, so the value can change neither by typing nor through the radius.
    child<QPushButton>(dialog, "k_factor_lock").click();
    type(dialog, "new_radius", "2.5");
    EXPECT_DOUBLE_EQ(v.wanted_radius, 2.5);
    EXPECT_DOUBLE_EQ(v.wanted_k_factor, 0.5);
    EXPECT_FALSE(child<QLineEdit>(dialog, "new_k_factor").isEnabled());
}

TEST_F(EditBendDialog, TheErrorLineNamesTheFieldAndKeepsStoreOff)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    // A radius that is no number empties the K-factor computed from it.
    type(dialog, "new_radius", "abc");
    EXPECT_EQ(text(dialog, "new_k_factor"), "");
    // Although the radius was mistyped, the message names the K-factor, because the unlocked
    // K-factor was emptied along with it.
    EXPECT_EQ(text(dialog, "error"), "K-factor value is invalid.");
    // A valid K-factor is typed and locked so that the next bad radius can no longer empty it.
    // Only then does the error line name the radius.
    type(dialog, "new_k_factor", "1");
    child<QPushButton>(dialog, "k_factor_lock").click();
    type(dialog, "new_radius", "x");
    EXPECT_EQ(text(dialog, "error"), "Inner radius value is invalid.");
    EXPECT_FALSE(child<QPushButton>(dialog, "store").isEnabled());
    // A proper number can be refused too: 40 is over the limit for this bend, and it gets a
    // message of its own.
    type(dialog, "new_radius", "40");
    EXPECT_EQ(text(dialog, "error"), "Inner radius value is too large.");
    EXPECT_FALSE(child<QPushButton>(dialog, "store").isEnabled());
    // The radius is made valid before the K-factor is unlocked, so the errors that follow can come
    // only from the K-factor.
    type(dialog, "new_radius", "2");
    child<QPushButton>(dialog, "k_factor_lock").click();
    type(dialog, "new_k_factor", "-1");
    EXPECT_EQ(text(dialog, "error"), "K-factor value is invalid.");
    // One valid value is enough to clear the line and turn Store back on; nothing has to be picked
    // again.
    type(dialog, "new_k_factor", "0.8");
    EXPECT_EQ(text(dialog, "error"), "");
    EXPECT_TRUE(child<QPushButton>(dialog, "store").isEnabled());
}

TEST_F(EditBendDialog, StoreWritesExactlyWhatWasTypedInOneUndoStep)
{
    history_manager* history = root->get_HistoryManager();
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    // The radius goes in first. With the K-factor unlocked, typing a radius recomputes it, so the
    // opposite order would overwrite the 0.625.
    type(dialog, "new_radius", "2.25");
    type(dialog, "new_k_factor", "0.625");
    child<QPushButton>(dialog, "store").click();

    // The same record is expected on both faces, so a later pick can start from either of them.
    for (FACE* face : {bend_face_left(), bend_face_right()}) {
        const bendinfo* info = find_bendinfo(face);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->get_Enable(), 1);
        EXPECT_DOUBLE_EQ(info->get_WantedRadius(), 2.25);
        EXPECT_DOUBLE_EQ(info->get_WantedKFactor(), 0.625);
        // The model's own measures are stored beside the wanted ones and are not changed by them:
        // the inner radius stays 3 although 2.25 is wanted, and the calculated K-factor stays 1
        // beside the wanted 0.625.
        EXPECT_NEAR(info->get_InnerRadius(), 3.0, 1e-9);
        EXPECT_NEAR(info->get_Thickness(), 2.0, 1e-9);
        // Stored in radians, while the dialog shows the same angle as 90 degrees.
        EXPECT_NEAR(info->get_InternalBendAngle(), std::numbers::pi / 2.0, 1e-9);
        EXPECT_DOUBLE_EQ(info->get_CalculatedKFactor(), 1.0);
    }
    // The placement tells the sides apart: 1 for the side that was picked, 2 for the other.
    EXPECT_EQ(find_bendinfo(bend_face_left())->get_FacePlacement(), 1);
    EXPECT_EQ(find_bendinfo(bend_face_right())->get_FacePlacement(), 2);
    // The selection is gone, the faces show as stored.
    EXPECT_TRUE(dialog.selection().bends.empty());
    EXPECT_EQ(dialog.selection().stored_faces.size(), 2u);
    EXPECT_EQ(text(dialog, "new_radius"), "");
    EXPECT_TRUE(child<QPushButton>(dialog, "remove_mode").isEnabled());

    // One undo has to clear both faces, so the two writes belong to a single group. The bendinfo
    // is gone altogether afterwards, not just switched off.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(find_bendinfo(bend_face_left()), nullptr);
    EXPECT_EQ(find_bendinfo(bend_face_right()), nullptr);
}

TEST_F(EditBendDialog, SelectToolsOnAVersionOneBendAppliesThePickedCatalogueTools)
{
    // The tool catalogues must be in the program folder before "select_tools" is clicked, since
    // the settings dialog reads them from there.
    std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "Tools", folders_.program_folder() / "Tools",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    ASSERT_EQ(dialog.selection().bends.front().values.version, 1);
    std::string opened_on;
    // Takes the place of the modal run: it shows the settings dialog, picks a punch and a die,
    // presses OK and reports whether the dialog was accepted. It captures opened_on by reference,
    // so that variable has to outlive the click on "select_tools".
    dialog.set_tools_settings_runner([&](dialogs::CDialogBendToolsSettings& settings) {
        settings.show();
        opened_on = settings.punch_file();
        auto& punches = child<QComboBox>(settings, "punch_list");
        // Picked by name, so the order of the catalogue does not matter. findText() gives -1 for
        // an unknown name, which would leave the list with no choice.
        punches.setCurrentIndex(punches.findText("P88 R2"));
        auto& dies = child<QComboBox>(settings, "die_list");
        dies.setCurrentIndex(dies.findText("V16 88"));
        child<QPushButton>(settings, "ok").click();
        return settings.result() == QDialog::Accepted;
    });
    child<QPushButton>(dialog, "select_tools").click();
    EXPECT_EQ(opened_on, (folders_.program_folder() / "Tools" / "Wilson.pun").string());
    const BendValues& v = dialog.selection().bends.front().values;
    // The bend takes more than the names: the radii, the die width and the die angle of the chosen
    // tools are copied into its values before anything is stored.
    EXPECT_EQ(v.has_tools, 1);
    EXPECT_EQ(v.punch_name, "P88 R2");
    EXPECT_DOUBLE_EQ(v.punch_radius, 2.0);
    EXPECT_EQ(v.die_name, "V16 88");
    EXPECT_DOUBLE_EQ(v.die_radius, 1.6);
    EXPECT_DOUBLE_EQ(v.die_width, 16.0);
    EXPECT_DOUBLE_EQ(v.die_angle, 88.0);
    // The wanted radius now follows from the tools, and only its being positive is checked here.
    EXPECT_GT(v.wanted_radius, 0.0);

    history_manager* history = root->get_HistoryManager();
    child<QPushButton>(dialog, "store").click();
    const bendinfo* info = find_bendinfo(bend_face_left());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->get_DieName(), "V16 88");
    EXPECT_EQ(info->get_PunchName(), "P88 R2");
    EXPECT_DOUBLE_EQ(info->get_DieWidth(), 16.0);
    ASSERT_TRUE(history->undo_last_group());
    // Looked up again because the undo took the bendinfo away; the info pointer from before must
    // not be used any more.
    EXPECT_EQ(find_bendinfo(bend_face_left()), nullptr);

    // The General options hold the picked tools after a restart.
    COptionsHolder::Destroy();
    // The holder is thrown away and built anew, so the names and radii read below must come from
    // storage. They are still there although the bend was undone: the tool choice is not part of
    // the undo step.
    COptionsHolder::Create();
    COptionsHolder::LoadAll(false);
    EXPECT_EQ(COptionsHolder::GetGeneral().m_strBendToolsPunchName, "P88 R2");
    EXPECT_DOUBLE_EQ(COptionsHolder::GetGeneral().m_dblBendToolsDieRadius, 1.6);
}

TEST_F(EditBendDialog, ClosingWithoutStoreChangesNothing)
{
    history_manager* history = root->get_HistoryManager();
    // Remembered before the pick and compared by address at the end, so even an undo event with no
    // effect would be noticed.
    const event_qvl* last = history->get_LastAddedUndoEvent();
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    type(dialog, "new_radius", "2.25");
    type(dialog, "new_k_factor", "0.625");
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(find_bendinfo(bend_face_left()), nullptr);
    EXPECT_EQ(find_bendinfo(bend_face_right()), nullptr);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), last);
    EXPECT_TRUE(dialog.selection().bends.empty());
    // Showing again starts afresh.
    dialog.ShowDialog(true);
    EXPECT_EQ(text(dialog, "new_radius"), "");
    EXPECT_TRUE(dialog.selection().bends.empty());
}

TEST_F(EditBendDialog, PickingAStoredBendTakesItsStoredValues)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    type(dialog, "new_radius", "2.25");
    type(dialog, "new_k_factor", "0.625");
    child<QPushButton>(dialog, "store").click();
    // Store emptied the selection, so this is a fresh pick, made on purpose on the face stored as
    // the other side.
    ASSERT_TRUE(dialog.PickFace(bend_face_right()));
    ASSERT_EQ(dialog.selection().bends.size(), 1u);
    const SelectedBend& bend = dialog.selection().bends.front();
    // The chain gives the picked side back as stored, whichever face is picked.
    EXPECT_EQ(bend.picked_side.front(), bend_face_left());
    // The stored 2.25 wins over the model's radius of 3, which an unstored bend would start from.
    EXPECT_DOUBLE_EQ(bend.values.wanted_radius, 2.25);
    EXPECT_EQ(text(dialog, "new_radius"), "2.25");
}

TEST_F(EditBendDialog, RemoveModeClearsAStoredBendThatIsNotSelected)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    type(dialog, "new_radius", "2");
    child<QPushButton>(dialog, "store").click();
    // From here on PickFace() removes instead of selecting, so the same call as before now clears
    // stored data.
    child<QPushButton>(dialog, "remove_mode").click();
    EXPECT_FALSE(child<QPushButton>(dialog, "store").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "add_all").isEnabled() && !dialog.selection().bends.empty());
    ASSERT_TRUE(dialog.PickFace(bend_face_right()));
    // Picking the right face clears the left one too. Removing keeps the bendinfo and sets Enable
    // to 0, so the lookup still finds it; code that asks whether a bend is stored must check
    // Enable and not just for null.
    EXPECT_EQ(find_bendinfo(bend_face_left())->get_Enable(), 0);
    EXPECT_EQ(find_bendinfo(bend_face_right())->get_Enable(), 0);
    EXPECT_TRUE(dialog.selection().stored_faces.empty());
    EXPECT_EQ(dialog.selection().candidate_faces.size(), 2u);
    // Nothing stored or selected is left: the dialog is back in Add mode.
    EXPECT_TRUE(child<QPushButton>(dialog, "add_mode").isChecked());
}

TEST_F(EditBendDialog, ClearAllAsksAndNoKeepsTheStoredData)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    type(dialog, "new_radius", "2");
    child<QPushButton>(dialog, "store").click();
    // The answer is queued before the click because the question is asked, and answered, inside
    // it.
    messages_->queue_answer(services::MessageResult::no);
    child<QPushButton>(dialog, "clear_all").click();
    EXPECT_EQ(find_bendinfo(bend_face_left())->get_Enable(), 1);
    messages_->queue_answer(services::MessageResult::yes);
    child<QPushButton>(dialog, "clear_all").click();
    // Clear all switches the records off in the same way as a single removal, and both faces
    // become candidates again.
    EXPECT_EQ(find_bendinfo(bend_face_left())->get_Enable(), 0);
    EXPECT_EQ(find_bendinfo(bend_face_right())->get_Enable(), 0);
    EXPECT_EQ(dialog.selection().candidate_faces.size(), 2u);
}

TEST_F(EditBendDialog, AddAllWithoutASelectionTakesEveryBend)
{
    child<QPushButton>(dialog, "add_all").click();
    // Two faces but one bend: the faces are grouped, so the second is not added as a bend of its
    // own.
    ASSERT_EQ(dialog.selection().bends.size(), 1u);
    EXPECT_EQ(dialog.selection().selected_faces.size(), 2u);
    EXPECT_EQ(text(dialog, "model_radius"), "3");
    // A second Add all finds nothing new: each bend is added once.
    child<QPushButton>(dialog, "add_all").click();
    EXPECT_EQ(dialog.selection().bends.size(), 1u);
}

TEST_F(EditBendDialog, TheFilterOptionsAreSavedWhenTheDialogHides)
{
    ASSERT_TRUE(dialog.PickFace(bend_face_left()));
    child<QCheckBox>(dialog, "angle_filter").click();
    EXPECT_EQ(dialog.filter_mode(), 1);
    type(dialog, "radius_tolerance", "0.25");
    // Hiding is what saves. The values must reach both the options in memory and the profile, and
    // the profile's fallback of 0 differs from the expected 1.
    dialog.ShowDialog(false);
    const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    EXPECT_EQ(options.m_intEditBendFilterMode, 1);
    EXPECT_DOUBLE_EQ(options.m_dblEditBendFilterRadiusTolerance, 0.25);
    EXPECT_EQ(services::SettingsProfile::current().get_int("OptionsUnfolder", "m_intEditBendFilterMode", 0), 1);
}

// The tool shows the dialog, hands it the clicked faces and restricts the
// pick to bend faces while it is up.
TEST_F(EditBendDialogTest, TheToolShowsTheDialogAndHandsItFaces)
{
    vm_qvl_tool_manager manager;
    // Set by the maker below, which notes the address before it gives the dialog away. The tool
    // owns the dialog, so this pointer is good only as long as the manager lives.
    CDialogEditBend* made = nullptr;
    manager.add_tool(tool_edit_bend, std::make_unique<CEditBendTool>([&] {
                         auto dialog = std::make_unique<CDialogEditBend>();
                         dialog->SetHost(&host);
                         made = dialog.get();
                         return std::unique_ptr<EditBendDialogForTool>(std::move(dialog));
                     }));
    manager.ActivateTool(tool_edit_bend);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isVisible());
    // Activation limits the pick to the two bend faces, the same two the dialog offers as
    // candidates.
    EXPECT_EQ(manager.single_pick().lists().inclusion.size(), 2u);
    auto* tool = static_cast<CEditBendTool*>(manager.tool(tool_edit_bend));
    EXPECT_TRUE(tool->PickEntity(bend_face_left()));
    EXPECT_EQ(made->selection().bends.size(), 1u);
    // The close box ends the tool, which hides the dialog and frees the pick.
    made->close();
    EXPECT_FALSE(manager.IsToolActive(tool_edit_bend));
    EXPECT_FALSE(made->isVisible());
    EXPECT_TRUE(manager.single_pick().lists().inclusion.empty());
    // An inactive tool refuses the face that it accepted above.
    EXPECT_FALSE(tool->PickEntity(bend_face_left()));
    // The dialog is made once.
    CDialogEditBend* first = made;
    manager.ActivateTool(tool_edit_bend);
    // A second run of the maker would have put a new address into made, so equality shows that the
    // hidden dialog was shown again.
    EXPECT_EQ(made, first);
    EXPECT_TRUE(made->isVisible());
    // Ends the tool while the manager and the host are still alive, so the dialog is not left open
    // when they are destroyed.
    manager.ActivateTool(tool_none);
}

}  // namespace
