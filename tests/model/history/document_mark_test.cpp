// The history's position, from which the document holding a model reads its
// modified mark (history_manager::recorded_position): a recorded change
// moves it to a serial no change ever had, a marker alone leaves it, an
// undo takes it back to the change before and a redo forward again; a
// change taken back (refused by the model, or cancelled) leaves it where it
// was, with nothing to redo and the shown panel held in place. A
// regeneration neither moves it nor tells anyone. Whenever it may have
// moved the document holding the model is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "../root/model_test_support.h"
#include "model/history/change_value_events.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "probe_entity.h"

namespace {

// The documents of the shell as the model reaches them: how often the
// history of each root told that it moved.
struct HistoryListeners : ShellNeighbour {
    std::vector<const smpart_manager*> told;
    void history_changed(const smpart_manager* root) override { told.push_back(root); }
    std::size_t times_told(const smpart_manager* root) const
    {
        return static_cast<std::size_t>(std::count(told.begin(), told.end(), root));
    }
};

// How deep the panels are held, and what was brought forward meanwhile.
struct HeldPanels : PanelsNeighbour {
    int depth = 0;
    int shown_while_held = 0;
    int shown = 0;
    void hold_shown_panel(bool held) override { depth += held ? 1 : -1; }
    void show_part_manager_bar() override
    {
        ++shown;
        shown_while_held += depth > 0 ? 1 : 0;
    }
};

class HistoryPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart_manager(&other).ok());
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_NE(history, nullptr);
    }

    std::uint64_t position() const { return history->recorded_position(); }

    // Changes the probe's value as an action would, in a group of its own.
    void change(probe_entity* p, double to)
    {
        const double from = p->value();
        double taken = 0;
        record_delta_state_event();
        p->set_DoubleParameter(PROBE_VALUE, to, taken, 1);
        record_change_double_event(p, PROBE_VALUE, from, to);
    }

    services::ScopedMessageRecorder messages;
    HistoryListeners listeners;
    ScopedNeighbour<ShellNeighbour> listeners_installed{&listeners};
    HeldPanels panels;
    ScopedNeighbour<PanelsNeighbour> panels_installed{&panels};
    smpart_manager* root = nullptr;
    smpart_manager* other = nullptr;
    history_manager* history = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(HistoryPosition, AnEmptyHistoryStandsAtNoChangeAndAMarkerAloneLeavesIt)
{
    EXPECT_EQ(position(), 0u);
    record_delta_state_event();
    EXPECT_EQ(position(), 0u) << "a gesture that recorded nothing yet";
    auto* probe = new probe_entity("P");
    change(probe, 1.0);
    const std::uint64_t changed = position();
    EXPECT_NE(changed, 0u);
    record_delta_state_event();
    EXPECT_EQ(position(), changed);
}

TEST_F(HistoryPosition, EachChangeMovesItAndTellsTheDocumentHoldingTheModel)
{
    auto* probe = new probe_entity("P");
    std::set<std::uint64_t> seen{position()};
    for (double value : {1.0, 2.0, 3.0}) {
        const std::size_t told_before = listeners.times_told(root);
        change(probe, value);
        EXPECT_TRUE(seen.insert(position()).second) << "a position no change had before";
        EXPECT_GT(listeners.times_told(root), told_before);
    }
    EXPECT_EQ(listeners.times_told(other), 0u) << "the other model's history did not move";
}

// The saved position comes back only through undo or redo to that very
// change: a new change after an undo stands at a position no change had,
// though the undone change's event is gone and its memory may be reused.
TEST_F(HistoryPosition, UndoAndRedoWalkItBackAndForthAndANewChangeNeverComesBackToIt)
{
    auto* probe = new probe_entity("P");
    change(probe, 1.0);
    const std::uint64_t saved = position();
    change(probe, 2.0);
    const std::uint64_t after = position();
    ASSERT_NE(after, saved);

    std::size_t told = listeners.times_told(root);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(position(), saved) << "the undo back to the saved change";
    EXPECT_GT(listeners.times_told(root), told);

    told = listeners.times_told(root);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(position(), after);
    EXPECT_GT(listeners.times_told(root), told);

    ASSERT_TRUE(history->undo_last_group());
    for (int i = 0; i < 4; ++i) {
        change(probe, 10.0 + i);  // the redo list (the undone change) goes
        EXPECT_NE(position(), saved);
        EXPECT_NE(position(), after);
        ASSERT_TRUE(history->undo_last_group());
        ASSERT_EQ(position(), saved);
    }
}

TEST_F(HistoryPosition, ATakenBackChangeLeavesItWhereItWasWithNothingToRedo)
{
    auto* probe = new probe_entity("P");
    for (const bool earlier_change : {false, true}) {
        SCOPED_TRACE(earlier_change ? "after a change" : "first change");
        if (earlier_change)
            change(probe, 1.0);
        const std::uint64_t before = position();
        const double value_before = probe->value();
        change(probe, 5.0);
        ASSERT_NE(position(), before);

        ASSERT_TRUE(history->take_back_last_group());
        EXPECT_EQ(probe->value(), value_before);
        EXPECT_EQ(position(), before);
        EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr) << "nothing to redo";
        EXPECT_EQ(panels.depth, 0);
    }
}

// A change refused before it recorded anything (a drag's group, its value
// still to be recorded) changed nothing: taking it back leaves the position
// and the step before it, and runs no undo.
TEST_F(HistoryPosition, AnEmptyGroupTakenBackLeavesThePositionAndTheStepBeforeIt)
{
    auto* probe = new probe_entity("P");
    change(probe, 5.0);
    const event_qvl* step_before = history->get_LastAddedUndoEvent();
    const std::uint64_t before = position();
    record_delta_state_event();
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(position(), before);
    EXPECT_EQ(probe->value(), 5.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), step_before);
    EXPECT_EQ(panels.shown, 0) << "no undo ran";
}

// A marker left from before a save (a gesture that recorded nothing) takes
// the next change; taking that change back comes back to the saved
// position.
TEST_F(HistoryPosition, AMarkerFromBeforeASaveTakesTheNextChangeAndTakingItBackComesBackToTheSave)
{
    auto* probe = new probe_entity("P");
    change(probe, 1.0);
    record_delta_state_event();
    const std::uint64_t saved = position();
    record_delta_state_event();
    double taken = 0;
    probe->set_DoubleParameter(PROBE_VALUE, 5.0, taken, 1);
    record_change_double_event(probe, PROBE_VALUE, 1.0, 5.0);
    ASSERT_NE(position(), saved);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(position(), saved);
    EXPECT_EQ(probe->value(), 1.0);
}

TEST_F(HistoryPosition, TakingBackThroughAMarkerTakesEveryGroupSinceAndComesBackToBeforeIt)
{
    auto* a = new probe_entity("A");
    auto* b = new probe_entity("B");
    record_delta_state_event();
    event_qvl* start = history->get_LastAddedUndoEvent();
    double taken = 0;
    a->set_DoubleParameter(PROBE_VALUE, 1.0, taken, 1);
    record_change_double_event(a, PROBE_VALUE, 0.0, 1.0);
    change(b, 2.0);

    ASSERT_TRUE(history->take_back_through(start));
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(b->value(), 0.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(position(), 0u);
}

// A regeneration only brings the bodies up to the features: it records
// nothing, so no history moves and no document is told.
TEST_F(HistoryPosition, ARegenerationLeavesEveryHistoryWhereItWas)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(other, &part, 2.0, 2.0, "").ok());
    auto* probe = new probe_entity("P");
    change(probe, 1.0);
    const std::uint64_t before = position();
    listeners.told.clear();
    (void)regenerate_part(part);
    root->regenerate(nullptr);
    EXPECT_EQ(position(), before);
    EXPECT_TRUE(listeners.told.empty());
}

// The history's reset brings the Part Manager forward on an undo; a taking
// back holds the panel shown instead, and lets go after.
TEST_F(HistoryPosition, ATakingBackHoldsTheShownPanelWhileAnUndoDoesNot)
{
    auto* probe = new probe_entity("P");
    change(probe, 1.0);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(panels.shown, 1);
    EXPECT_EQ(panels.shown_while_held, 0);

    change(probe, 2.0);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(panels.shown, 2);
    EXPECT_EQ(panels.shown_while_held, 1);
    EXPECT_EQ(panels.depth, 0);
}

}  // namespace
