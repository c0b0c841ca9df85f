// Creating and deleting construction lines through the history: undo and
// redo put them back exactly where they stood in the plane's list.

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/erase_entities.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

namespace {

// Drives the undo history over three parallel construction lines, each recorded as its own group,
// and compares the plane's list after every step. The list reads from oldest to newest, while the
// links between the lines run from the newest back. Undo and redo are expected to return the same
// objects, so plain pointer comparison is enough. Deleting, withdrawing a new line, flipping the
// plane and showing all start from this same state of `a`, `b` and `c`.
class ConstructionHistory : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        // The root is made active before the first line is created, as creating one already
        // records events. Afterwards the newest undo group is the creation of `c`.
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
        a = created_line(0.0);
        b = created_line(10.0);
        c = created_line(20.0);
    }

    // A horizontal line at y, made as a tool makes it: one undo group.
    construction_line* created_line(double y)
    {
        construction_line* line = nullptr;
        EXPECT_TRUE(api_run([&] {
                        // The ends are set between the two events, so the creation is recorded
                        // with the line already in its final place.
                        record_delta_state_event();
                        line = new construction_line(plane, false);
                        line->set_StartPosition({0.0, y, 0.0});
                        line->set_EndPosition({10.0, y, 0.0});
                        record_create_entity_event(line);
                    }).ok());
        return line;
    }

    std::vector<construction_entity*> listed() const { return plane->get_ConstructionEntities(); }

    services::ScopedMessageRecorder messages;
    // Held by pointer because the root it needs exists only after the base has been set up, too
    // late for a member initialiser.
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
    construction_line* a = nullptr;
    construction_line* b = nullptr;
    construction_line* c = nullptr;
};

TEST_F(ConstructionHistory, UndoAndRedoOfACreationTakeTheLineOutAndPutItBackAsTheNewest)
{
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b}));
    EXPECT_EQ(plane->get_ConstructionEntity(), b);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c}));
    EXPECT_EQ(plane->get_ConstructionEntity(), c);
    // The next link points to the older neighbour, so the line put back must again lead to `b`.
    EXPECT_EQ(c->get_NextConstructionEntity(), b);
}

TEST_F(ConstructionHistory, DeletingTheMiddleLineUndoesIntoItsPlaceAndRedoesOut)
{
    ENTITY_LIST doomed;
    doomed.add(b);
    // The deletion forms a group of its own, so a single undo restores the line.
    ASSERT_TRUE(erase_entities(doomed, false));
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, c}));
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c}));
    // Both links are checked, since a line put back in the middle has to be joined to the older
    // `a` and the newer `c`.
    EXPECT_EQ(b->get_NextConstructionEntity(), a);
    EXPECT_EQ(b->get_PreviousConstructionEntity(), c);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, c}));
    // A second round shows that the place in the list survives being taken out by redo and not
    // only by the first deletion.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c}));
}

TEST_F(ConstructionHistory, DeletingTheOldestLineUndoesAsTheOldestAgain)
{
    ENTITY_LIST doomed;
    doomed.add(a);
    ASSERT_TRUE(erase_entities(doomed, false));
    // The oldest line has no older neighbour, so removing it makes `b` the end of the chain.
    EXPECT_EQ(plane->get_FirstConstructionEntity(), b);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c}));
}

TEST_F(ConstructionHistory, TheDeleteCommandTakesTheDependentLinesAlongAndRebuildsTheSnapPoints)
{
    offset_line* follower = nullptr;
    // The offset line is derived from `b` and cannot stay without it; the command is given `b`
    // alone and has to find the follower itself.
    ASSERT_TRUE(api_qvl_create_offset_line(b, 5.0, &follower).ok());
    plane->update_SnapPoints(snap_every_kind, nullptr);
    // The command asks before it deletes, so the answer has to be waiting before it runs.
    messages->queue_answer(services::MessageResult::yes);
    ASSERT_TRUE(b->on_context_menu_command(nullptr, delete_construction_entity_command));
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, c}));
    EXPECT_TRUE(plane->get_SnapPointsActive());
    // Start, middle and end of the two lines left; they are parallel.
    EXPECT_EQ(plane->get_SnapPoints().size(), 6u);
    ASSERT_TRUE(history->undo_last_group());
    // One undo returns both lines, the follower as the newest, so the command had put them into a
    // single group.
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c, follower}));
}

TEST_F(ConstructionHistory, CancellingANewOffsetLineLeavesNoLineAndNothingToRedo)
{
    offset_line* made = nullptr;
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    made = new offset_line(plane, c, 15.0);
                    record_create_entity_event(made);
                }).ok());
    ASSERT_EQ(listed().size(), 4u);
    // Withdrawing goes further than an undo, after which the line could be redone: here the redo
    // list must be empty as well.
    ASSERT_TRUE(withdraw_new_construction_entity());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b, c}));
    EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
    EXPECT_FALSE(history->redo_last_group());
}

}  // namespace

namespace {

TEST_F(ConstructionHistory, FlippingThePlaneTwiceReturnsItToItsSideInTwoUndoSteps)
{
    ASSERT_TRUE(plane->get_FrontSide());
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, services::ids::ID_FLIP_SIDE));
    EXPECT_FALSE(plane->get_FrontSide());
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, services::ids::ID_FLIP_SIDE));
    EXPECT_TRUE(plane->get_FrontSide());
    // The side went from front to back to front. The first undo shows the back again, and the
    // second returns the plane to its starting side.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(plane->get_FrontSide());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_TRUE(plane->get_FrontSide());
    // The next step back is the newest line's creation: each flip was one step.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(listed(), (std::vector<construction_entity*>{a, b}));
}

TEST_F(ConstructionHistory, ShowAllUnhidesThePlaneAndEveryConstructionEntity)
{
    // `a` stays visible, so the command meets a mixture of hidden and shown lines and must leave
    // all three shown.
    b->set_Hidden(true);
    c->set_Hidden(true);
    EXPECT_TRUE(plane->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    for (construction_line* line : {a, b, c})
        EXPECT_FALSE(line->get_Hidden());
    EXPECT_FALSE(plane->get_Hidden());
    EXPECT_FALSE(plane->on_context_menu_command(nullptr, -1)) << "a command of no one";
}

}  // namespace
