#include "model/history/change_value_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/tools_neighbour.h"
#include "model/operations/create_operations.h"
#include "platform/services/messages.h"
#include "probe_entity.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

using model_test::active_root;

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe_entity::log().clear();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_NE(history, nullptr);
    }

    // Changes the probe's value as an action would and records it.
    void change(probe_entity* p, double to)
    {
        const double from = p->value();
        double taken = 0;
        p->set_DoubleParameter(PROBE_VALUE, to, taken, 1);
        record_change_double_event(p, PROBE_VALUE, from, to);
    }

    // Two steps of the probe's value, 1 then 2, the second undone.
    void two_steps_the_second_undone(probe_entity* p)
    {
        record_delta_state_event();
        change(p, 1);
        record_delta_state_event();
        change(p, 2);
        ASSERT_TRUE(history->undo_last_group());
    }

    // The events of a list from its newest through the older links.
    static std::vector<event_qvl*> newest_first(event_qvl* newest)
    {
        std::vector<event_qvl*> events;
        for (event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
            events.push_back(e);
        return events;
    }

    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    history_manager* history = nullptr;
    std::unique_ptr<active_root> active;
};

TEST_F(HistoryTest, UndoAndRedoOfMarkerAndTwoEvents)
{
    auto* a = new probe_entity("A");
    auto* b = new probe_entity("B");
    record_delta_state_event();
    event_qvl* m1 = history->get_LastAddedUndoEvent();
    change(a, 1);
    event_qvl* event_a = history->get_LastAddedUndoEvent();
    change(b, 2);
    event_qvl* event_b = history->get_LastAddedUndoEvent();
    probe_entity::log().clear();

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(probe_entity::log(), (std::vector<std::string>{"B=0", "A=0"}));
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(history->get_FirstUndoEvent(), nullptr);
    // The redo list, oldest to newest: B, A, M1 (M1 is redone first).
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()), (std::vector<event_qvl*>{m1, event_a, event_b}));
    EXPECT_EQ(history->get_FirstRedoEvent(), event_b);
    EXPECT_FALSE(m1->is_in_undo_list());

    probe_entity::log().clear();
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(probe_entity::log(), (std::vector<std::string>{"A=1", "B=2"}));
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), (std::vector<event_qvl*>{event_b, event_a, m1}));
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_TRUE(event_a->is_in_undo_list());
}

// A group's marker alone changes nothing, so the redo list stays (a drag
// opens its group before anything is changed and may record nothing); the
// group's first change empties it.
TEST_F(HistoryTest, RecordingAfterUndoEmptiesTheRedoList)
{
    auto* a = new probe_entity("A");
    ASSERT_NO_FATAL_FAILURE(two_steps_the_second_undone(a));
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    event_qvl* const redo_newest = history->get_LastAddedRedoEvent();
    ASSERT_NE(redo_newest, nullptr);

    record_delta_state_event();
    EXPECT_EQ(history->get_LastAddedRedoEvent(), redo_newest) << "a marker alone leaves the redo list";
    change(a, 3);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
    EXPECT_FALSE(history->redo_last_group());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Nothing to redo");
}

TEST_F(HistoryTest, EmptyUndoListSaysNothingToUndo)
{
    auto* a = new probe_entity("A");
    record_delta_state_event();
    change(a, 1);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(history->undo_last_group());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Nothing to undo");
    EXPECT_NE(history->get_LastAddedRedoEvent(), nullptr);
}

TEST_F(HistoryTest, FailingEventRollsTheWholeGroupBack)
{
    auto* a = new probe_entity("A");
    auto* b = new probe_entity("B");
    record_delta_state_event();
    change(a, 1);
    change(b, 2);
    const auto undo_before = newest_first(history->get_LastAddedUndoEvent());
    a->refuse(true);  // B is undone first, then A fails

    EXPECT_FALSE(history->undo_last_group());
    EXPECT_EQ(b->value(), 2.0) << "B's undo must be rolled back with the group";
    EXPECT_EQ(a->value(), 1.0);
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), undo_before);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    for (event_qvl* e : undo_before)
        EXPECT_TRUE(e->is_in_undo_list());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_NE(messages->message_boxes()[0].text.find("Undo failed"), std::string::npos);

    a->refuse(false);
    EXPECT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(b->value(), 0.0);
}

TEST_F(HistoryTest, FailingRedoRollsTheWholeGroupBack)
{
    auto* a = new probe_entity("A");
    auto* b = new probe_entity("B");
    record_delta_state_event();
    change(a, 1);
    change(b, 2);
    ASSERT_TRUE(history->undo_last_group());
    const auto redo_before = newest_first(history->get_LastAddedRedoEvent());
    b->refuse(true);  // A is redone first, then B fails

    EXPECT_FALSE(history->redo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()), redo_before);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_NE(messages->message_boxes().back().text.find("Redo failed"), std::string::npos);
}

TEST_F(HistoryTest, EmptyMarkersAreDroppedAndTheGroupBelowUndone)
{
    auto* a = new probe_entity("A");
    record_delta_state_event();
    change(a, 1);
    record_delta_state_event();  // an action that changed nothing
    record_delta_state_event();
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()).size(), 2u);
}

// A change refused before it recorded anything finds its own group empty
// (a drag's marker, its value not yet recorded): taking the group back
// drops that marker alone. The step before it, and what there was to redo,
// stay; no undo runs, so nothing is said.
TEST_F(HistoryTest, TakingBackAnEmptyGroupDropsItsMarkerOnly)
{
    auto* a = new probe_entity("A");
    ASSERT_NO_FATAL_FAILURE(two_steps_the_second_undone(a));
    const std::vector<event_qvl*> undo_before = newest_first(history->get_LastAddedUndoEvent());
    const std::vector<event_qvl*> redo_before = newest_first(history->get_LastAddedRedoEvent());
    probe_entity::log().clear();

    record_delta_state_event();  // the refused change's own group
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(a->value(), 1.0);
    EXPECT_TRUE(probe_entity::log().empty());
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), undo_before);
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()), redo_before);
    EXPECT_EQ(messages->message_box_count(), 0u);

    // A tool taking back everything since its start, when nothing came
    // after its start's marker (a sketch left before its first point).
    record_delta_state_event();
    ASSERT_TRUE(history->take_back_through(history->get_LastAddedUndoEvent()));
    EXPECT_EQ(a->value(), 1.0);
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), undo_before);
    EXPECT_EQ(newest_first(history->get_LastAddedRedoEvent()), redo_before);

    // Through a marker: the changes after it go, and the empty groups
    // after them; nothing before it.
    record_delta_state_event();
    event_qvl* start = history->get_LastAddedUndoEvent();
    change(a, 5);
    record_delta_state_event();
    ASSERT_TRUE(history->take_back_through(start));
    EXPECT_EQ(a->value(), 1.0);
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()), undo_before);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr) << "the change emptied the redo list, and left nothing";
}

// The tool manager as the history sees it: how often the history ended the
// running tool.
struct ToolsEnded : ToolsNeighbour {
    int ended = 0;
    void activate_pick_tool() override { ++ended; }
};

TEST_F(HistoryTest, ATakeBackLeavesTheRunningToolAndTheUsersUndoAndRedoEndIt)
{
    ToolsEnded tools;
    const ScopedNeighbour<ToolsNeighbour> installed(&tools);
    auto* a = new probe_entity("A");
    ASSERT_NO_FATAL_FAILURE(two_steps_the_second_undone(a));
    ASSERT_EQ(tools.ended, 1) << "the user's Undo ends the tool";

    // A tool's step refused or cancelled while the tool is at work: the
    // tool goes on, both with one group and through a marker.
    record_delta_state_event();
    change(a, 7);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(a->value(), 1.0);
    record_delta_state_event();
    event_qvl* start = history->get_LastAddedUndoEvent();
    change(a, 8);
    record_delta_state_event();
    change(a, 9);
    ASSERT_TRUE(history->take_back_through(start));
    EXPECT_EQ(a->value(), 1.0);
    EXPECT_EQ(tools.ended, 1) << "a take-back ended the tool at work";

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(tools.ended, 2);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(tools.ended, 3);
}

TEST_F(HistoryTest, TakingBackWithNothingRecordedSaysNothing)
{
    EXPECT_FALSE(history->take_back_last_group());
    EXPECT_EQ(messages->message_box_count(), 0u);
}

TEST_F(HistoryTest, MarkersOnlyUndoSucceedsSilently)
{
    record_delta_state_event();
    record_delta_state_event();
    EXPECT_TRUE(history->undo_last_group());
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(messages->message_box_count(), 0u);
}

TEST_F(HistoryTest, OldestGroupWithoutMarkerIsDestroyedOnRedo)
{
    auto* a = new probe_entity("A");
    change(a, 1);  // no marker below
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->value(), 0.0);
    probe_entity::log().clear();
    EXPECT_TRUE(history->redo_last_group());
    EXPECT_TRUE(probe_entity::log().empty());
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
}

TEST_F(HistoryTest, RedoDestroysUnmarkedEventsThenRepeatsTheGroupBelow)
{
    auto* x = new probe_entity("X");
    auto* y = new probe_entity("Y");
    change(x, 1);  // no marker below
    record_delta_state_event();
    change(y, 2);
    ASSERT_TRUE(history->undo_last_group());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(x->value(), 0.0);
    EXPECT_EQ(y->value(), 0.0);

    probe_entity::log().clear();
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(probe_entity::log(), std::vector<std::string>{"Y=2"});
    EXPECT_EQ(x->value(), 0.0);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(newest_first(history->get_LastAddedUndoEvent()).size(), 2u);
}

TEST_F(HistoryTest, LastDeltaStateSkipsNewerChanges)
{
    auto* a = new probe_entity("A");
    EXPECT_EQ(history->get_LastDeltaState(), nullptr);
    change(a, 1);
    EXPECT_EQ(history->get_LastDeltaState(), nullptr);
    record_delta_state_event();
    event_qvl* marker = history->get_LastAddedUndoEvent();
    change(a, 2);
    change(a, 3);
    EXPECT_EQ(history->get_LastDeltaState(), marker);
}

TEST_F(HistoryTest, EventWithoutManagerIsInNoList)
{
    auto* loose = new delta_state_event(nullptr);
    EXPECT_EQ(loose->get_HistoryManager(), nullptr);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    loose->erase();
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
}

TEST_F(HistoryTest, RemoveAndEraseKeepTheListEnds)
{
    auto* a = new probe_entity("A");
    change(a, 1);
    event_qvl* first = history->get_LastAddedUndoEvent();
    change(a, 2);
    event_qvl* middle = history->get_LastAddedUndoEvent();
    change(a, 3);
    event_qvl* last = history->get_LastAddedUndoEvent();

    history->remove_UndoEvent(middle);
    EXPECT_EQ(first->get_NewerEvent(), last);
    EXPECT_EQ(last->get_OlderEvent(), first);
    EXPECT_EQ(middle->get_HistoryManager(), nullptr);
    middle->erase();

    history->erase_UndoEvent(last);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), first);
    EXPECT_EQ(first->get_NewerEvent(), nullptr);
    history->erase_UndoEvent(first);
    EXPECT_EQ(history->get_FirstUndoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
}

}  // namespace
