/*
 * Runs the store, clear-all and add-all commands on a real strip with two bends and checks both
 * the bend data on the faces and the undo history. A scan fills the face set, a face from it is
 * turned into a selected bend, and the command then works on the selection and the set together.
 * Storing and clearing each form one undo group, while a refused command must leave history and
 * selection alone. The scan is a snapshot, so tests that split faces or need the stored faces
 * listed scan again first.
 */
#include "bend_edit/edit_bend_commands.h"
#include "bent_strip.h"

#include "model/framework/active_model_root.h"
#include "model/history/history_manager.h"
#include "platform/services/neighbour_slot.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_info_attribs.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace bend_edit_test;

// A model with its history made active, and the twice bent strip scanned.
class EditBendCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // The slot is given a pointer to this object, so it is static and outlives the single
        // test. It is constructed once for all tests, which is why the lambda captures nothing and
        // reads the static member that each SetUp sets anew.
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active; });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
        active = root;
        history = root->get_HistoryManager();
        strip = twice_bent_strip();
        collect_bend_faces({strip}, set);
        // Two bends with one inner and one outer cylinder face each. The tests below count on this
        // 4.
        ASSERT_EQ(set.bend_faces.size(), 4u);
    }

    void TearDown() override
    {
        // The root is deactivated and the lookup removed before the strip is deleted, so the
        // deletion runs with no active model and the next test starts from an empty slot.
        active = nullptr;
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        api_del_entity(strip);
    }

    // The bend of the face as the dialog selects it.
    SelectedBend select(FACE* face, double wanted_radius)
    {
        // The passed face decides which side becomes the picked side; the faces opposite it end up
        // in other_side.
        CollectedBend found;
        EXPECT_TRUE(collect_bend(face, set, found));
        SelectedBend bend = selected_bend_from(found);
        bend.values.wanted_radius = wanted_radius;
        bend.values.wanted_k_factor = 0.42;
        return bend;
    }

    // A successful store empties the list of selected bends, so a test can call this repeatedly
    // and each call stores just the one bend, as an undo group of its own.
    void store(FACE* face, double wanted_radius)
    {
        selection.bends.push_back(select(face, wanted_radius));
        ASSERT_TRUE(store_selected_bends(selection, set, true));
    }

    static inline entity_qvl* active = nullptr;
    // Records message boxes and answers them from a queue, so an answer has to be queued before
    // the command that asks.
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    history_manager* history = nullptr;
    BODY* strip = nullptr;
    // Holds pointers to faces of the strip as they were at the last scan.
    BendFaceSet set;
    EditBendSelection selection;
};

TEST_F(EditBendCommandsTest, StoreWritesTheChainAndOneUndoTakesItBack)
{
    FACE* inner = set.bend_faces.front();
    SelectedBend bend = select(inner, 5.0);
    // Kept aside because the store empties the selection, and the checks need the face on the far
    // side.
    ENTITY* outer = bend.other_side.front();
    selection.bends.push_back(bend);
    ASSERT_TRUE(store_selected_bends(selection, set, true));

    bendinfo* first = find_bendinfo(inner);
    bendinfo* second = find_bendinfo(outer);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->get_Enable(), 1);
    EXPECT_EQ(first->get_WantedRadius(), 5.0);
    EXPECT_EQ(first->get_WantedKFactor(), 0.42);
    EXPECT_NEAR(first->get_InnerRadius(), strip_inner_radius, 1e-9);
    // Placement tells the picked side (1) from the opposite side (2). It does not mean inner and
    // outer: a bend picked on its outer face has the outer face as 1.
    EXPECT_EQ(first->get_FacePlacement(), 1);
    EXPECT_EQ(second->get_FacePlacement(), 2);
    EXPECT_EQ(first->get_NextBendinfo(), second);
    EXPECT_EQ(second->get_PreviousBendinfo(), first);
    EXPECT_TRUE(selection.bends.empty());
    EXPECT_EQ(selection.current, -1);
    EXPECT_EQ(selection.stored_faces.size(), 2u);

    // The walk starts at the second member and still reports the picked face as side 1, so it
    // finds the start of the chain by itself.
    std::vector<ENTITY*> side1, side2;
    ASSERT_TRUE(collect_bendinfo_chain_faces(second, side1, side2));
    EXPECT_EQ(side1, std::vector<ENTITY*>{inner});
    EXPECT_EQ(side2, std::vector<ENTITY*>{outer});

    // One step has to remove the data from both faces; a separate group for each face would leave
    // one of them behind.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(find_bendinfo(inner), nullptr) << "the face had no bend data before the store";
    EXPECT_EQ(find_bendinfo(outer), nullptr);
    ASSERT_TRUE(history->redo_last_group());
    ASSERT_NE(find_bendinfo(inner), nullptr);
    EXPECT_EQ(find_bendinfo(inner)->get_WantedRadius(), 5.0);
}

TEST_F(EditBendCommandsTest, UndoOfAStoreRestoresTheOldWantedRadius)
{
    FACE* inner = set.bend_faces.front();
    store(inner, 4.0);
    // This pointer stays usable after the next store: with a history, storing again puts a new
    // attribute on the face and holds the old one for undo.
    bendinfo* before = find_bendinfo(inner);
    store(inner, 5.0);
    EXPECT_EQ(find_bendinfo(inner)->get_WantedRadius(), 5.0);

    ASSERT_TRUE(history->undo_last_group());
    // Comparing pointers shows that the very same attribute returned, not a copy with the old
    // values.
    ASSERT_EQ(find_bendinfo(inner), before);
    EXPECT_EQ(before->get_WantedRadius(), 4.0);
    EXPECT_EQ(before->get_Enable(), 1);
    ASSERT_NE(before->get_NextBendinfo(), nullptr) << "the old chain comes back whole";
    EXPECT_EQ(before->get_NextBendinfo()->get_WantedRadius(), 4.0);
}

TEST_F(EditBendCommandsTest, AFaceStoredAgainLeavesNoOwnerlessFaceInItsOldChain)
{
    FACE* inner = set.bend_faces.front();
    SelectedBend bend = select(inner, 4.0);
    ENTITY* outer = bend.other_side.front();
    store(inner, 4.0);
    SelectedBend alone = select(inner, 5.0);
    // Without the other side, the second store touches the picked face alone. The outer face keeps
    // its attribute from the first store, still linked to a chain whose first member has left its
    // face.
    alone.other_side.clear();
    selection.bends.push_back(alone);
    ASSERT_TRUE(store_selected_bends(selection, set, true));

    std::vector<ENTITY*> side1, side2;
    // With no face left on side 1 the walk reports failure, yet it still lists the outer face and
    // adds no null entry for the detached member.
    EXPECT_FALSE(collect_bendinfo_chain_faces(find_bendinfo(outer), side1, side2))
        << "the old inner attribute is held for undo, no longer on a face";
    EXPECT_TRUE(side1.empty());
    EXPECT_EQ(side2, std::vector<ENTITY*>{outer});
}

// A bend whose outer cylinder was split along a ruling: picking either
// piece stores the values on the whole bend, inner face and both pieces,
// with the angle of the whole bend.
TEST_F(EditBendCommandsTest, StoreOnAPieceOfASplitBendCoversTheWholeBend)
{
    // Selected just to learn which face lies opposite; this is the face that gets split.
    SelectedBend before = select(set.bend_faces.front(), 5.0);
    ASSERT_EQ(before.other_side.size(), 1u);
    ASSERT_TRUE(api_split_face(static_cast<FACE*>(before.other_side.front()), false, true, 0.5).ok());
    // The split adds a face the old scan does not know, so the set is built again: 4 faces become
    // 5.
    collect_bend_faces({strip}, set);
    ASSERT_EQ(set.bend_faces.size(), 5u);
    CollectedBend found;
    FACE* inner = set.bend_faces.front();
    ASSERT_TRUE(collect_bend(inner, set, found));
    ASSERT_EQ(found.other_side.size(), 2u) << "both pieces of the outer cylinder";
    FACE* piece = found.other_side.back();
    // bend_angles runs parallel to bend_faces, so the face's index in the set finds its angle.
    // Split at the middle, each piece covers half of π/2.
    EXPECT_NEAR(set.bend_angles[static_cast<std::size_t>(set.bend_index(piece))], M_PI / 4, 1e-9)
        << "each piece turns through half the bend";

    store(piece, 5.0);
    std::vector<ENTITY*> side1, side2;
    ASSERT_TRUE(collect_bendinfo_chain_faces(find_bendinfo(piece), side1, side2));
    // The pick was on the outer side, so here both outer pieces form side 1 and the inner face is
    // side 2.
    EXPECT_EQ(side1.size(), 2u) << "the picked piece and the other piece";
    EXPECT_EQ(side2, std::vector<ENTITY*>{inner});
    for (ENTITY* face : {static_cast<ENTITY*>(inner), static_cast<ENTITY*>(found.other_side.front()),
                         static_cast<ENTITY*>(piece)}) {
        bendinfo* info = find_bendinfo(face);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->get_Enable(), 1);
        EXPECT_EQ(info->get_WantedRadius(), 5.0);
        // The pieces measure π/4 each, but the stored angle is their sum, π/2, on all three faces.
        EXPECT_NEAR(info->get_InternalBendAngle(), M_PI / 2, 1e-9) << "the whole bend's angle";
        EXPECT_NEAR(info->get_InnerRadius(), strip_inner_radius, 1e-9);
    }
}

TEST_F(EditBendCommandsTest, StoreInRemoveModeOrWithoutSelectionDoesNothing)
{
    selection.bends.push_back(select(set.bend_faces.front(), 5.0));
    // Taken before both refused calls and compared after them, so an undo group added by either
    // one would be noticed.
    event_qvl* last = history->get_LastAddedUndoEvent();
    EXPECT_FALSE(store_selected_bends(selection, set, false));
    EXPECT_EQ(find_bendinfo(set.bend_faces.front()), nullptr);
    // A store refused because of remove mode keeps the selection, unlike a successful one, which
    // empties it.
    EXPECT_EQ(selection.bends.size(), 1u);
    selection.bends.clear();
    EXPECT_FALSE(store_selected_bends(selection, set, true));
    EXPECT_EQ(history->get_LastAddedUndoEvent(), last) << "no empty undo group";
}

// The document's mark follows the history's position: a command that
// changes the model moves it, one that changes nothing leaves it.
TEST_F(EditBendCommandsTest, CommandsThatChangeTheModelMoveTheHistorysPositionThatMarksTheDocument)
{
    std::uint64_t position = history->recorded_position();
    store(set.bend_faces.front(), 5.0);
    EXPECT_NE(history->recorded_position(), position);
    position = history->recorded_position();
    // The store above already emptied the selection, so this call has nothing to work on.
    EXPECT_FALSE(store_selected_bends(selection, set, true)) << "nothing selected: nothing stored";
    EXPECT_EQ(history->recorded_position(), position);
    messages->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(clear_all_bend_data(selection, set));
    EXPECT_EQ(history->recorded_position(), position);
    messages->queue_answer(services::MessageResult::yes);
    EXPECT_TRUE(clear_all_bend_data(selection, set));
    EXPECT_NE(history->recorded_position(), position);
}

TEST_F(EditBendCommandsTest, ClearAllAsksAndNoChangesNothing)
{
    store(set.bend_faces.front(), 5.0);
    // The first scan ran before anything was stored. Scanning again lists the two faces that now
    // carry data, and the next line hands them to the selection.
    collect_bend_faces({strip}, set);
    selection.stored_faces.assign(set.stored_faces.begin(), set.stored_faces.end());
    event_qvl* last = history->get_LastAddedUndoEvent();

    messages->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(clear_all_bend_data(selection, set));
    ASSERT_EQ(messages->message_box_count(), 1u);
    const services::RecordedMessage asked = messages->message_boxes().front();
    EXPECT_EQ(asked.buttons, services::MessageButtons::yes_no);
    EXPECT_EQ(asked.icon, services::MessageIcon::question);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), last);
    EXPECT_EQ(find_bendinfo(set.bend_faces.front())->get_WantedRadius(), 5.0);
    EXPECT_EQ(selection.stored_faces.size(), 2u);
}

TEST_F(EditBendCommandsTest, ClearAllOnYesClearsEveryBendAndUndoRestores)
{
    FACE* inner = set.bend_faces.front();
    store(inner, 5.0);
    // Set by hand to a recognisable value, so that the check after clearing can tell a kept
    // version from a reset one.
    find_bendinfo(inner)->set_Version(2);
    bendinfo* stored = find_bendinfo(inner);

    messages->queue_answer(services::MessageResult::yes);
    ASSERT_TRUE(clear_all_bend_data(selection, set));
    // Looked up again and not taken from the earlier pointer: the old attribute keeps its values
    // for undo, and the cleared state must be read from what the face carries now.
    bendinfo* cleared = find_bendinfo(inner);
    ASSERT_NE(cleared, nullptr) << "a cleared attribute stays on its face";
    EXPECT_EQ(cleared->get_Enable(), 0);
    EXPECT_EQ(cleared->get_WantedRadius(), 0.0);
    EXPECT_EQ(cleared->get_NextBendinfo(), nullptr);
    EXPECT_EQ(cleared->get_Version(), 2) << "the version is kept";
    EXPECT_TRUE(selection.stored_faces.empty());
    // With no stored data left, all four bend faces are offered as candidates again.
    EXPECT_EQ(selection.candidate_faces.size(), 4u);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(find_bendinfo(inner), stored);
    EXPECT_EQ(stored->get_Enable(), 1);
    EXPECT_EQ(stored->get_WantedRadius(), 5.0);
}

TEST_F(EditBendCommandsTest, AddAllAddsEachBendOnce)
{
    selection.bends.push_back(select(set.bend_faces.front(), 0.0));
    selection.bends.back().values.die_name = "V16";
    selection.bends.back().values.has_tools = 1;
    // Both sides of the preselected bend go into the selected faces, 2 of the 4. Adding the other
    // bend must contribute exactly the remaining 2.
    for (const auto* side : {&selection.bends.back().picked_side, &selection.bends.back().other_side})
        selection.selected_faces.insert(selection.selected_faces.end(), side->begin(), side->end());

    EXPECT_EQ(add_all_bends(selection, set, AddAllFilter{}), 1) << "only the bend not yet selected";
    ASSERT_EQ(selection.bends.size(), 2u);
    EXPECT_EQ(selection.current, 1);
    EXPECT_EQ(selection.bends[1].values.die_name, "V16") << "tooling of the last selected bend";
    std::vector<ENTITY*> faces = selection.selected_faces;
    // std::unique finds equal neighbours only, so the faces are sorted first; a face selected
    // twice would then move the returned end.
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(std::unique(faces.begin(), faces.end()), faces.end()) << "every face selected once";
    EXPECT_TRUE(selection.candidate_faces.empty());

    EXPECT_EQ(add_all_bends(selection, set, AddAllFilter{}), 0) << "a second run adds nothing";
    EXPECT_EQ(selection.bends.size(), 2u);
}

TEST_F(EditBendCommandsTest, AddAllFiltersByRadiusWithinTolerance)
{
    struct Case {
        double radius;
        double tol;
        int added;
    };
    // Both bends have inner radius 3. A filter of 3.05 is 0.05 away and takes both, 3.1 is 0.1
    // away and takes none. A tolerance as large as the radius itself is rejected with -1.
    for (const Case c : {Case{3.0, 0.05, 2}, Case{3.05, 0.05, 2}, Case{3.1, 0.05, 0}, Case{3.0, 3.0, -1}}) {
        // A new selection for each case, because bends already selected are not added again and
        // would lower the next count.
        EditBendSelection fresh;
        AddAllFilter filter;
        filter.by_radius = true;
        filter.radius = c.radius;
        filter.radius_tol = c.tol;
        EXPECT_EQ(add_all_bends(fresh, set, filter), c.added) << c.radius << " +- " << c.tol;
        // The rejected case returns -1, which is raised to 0 before the cast to an unsigned size;
        // nothing may have been added then.
        EXPECT_EQ(fresh.bends.size(), static_cast<std::size_t>(std::max(c.added, 0)));
    }
}

}  // namespace
