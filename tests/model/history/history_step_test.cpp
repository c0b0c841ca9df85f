// A user's step (history_step.h): one gesture or command is at most one
// undo step, a step that changed nothing leaves no trace, and the redo list
// goes only once a change stands.

#include "model/history/change_value_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/history_step.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/messages.h"
#include "probe_entity.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using model_test::active_root;

class HistoryStepTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_NE(history, nullptr);
        probe = new probe_entity("P");
    }

    void change(double to)
    {
        const double from = probe->value();
        double taken = 0;
        probe->set_DoubleParameter(PROBE_VALUE, to, taken, 1);
        record_change_double_event(probe, PROBE_VALUE, from, to);
    }

    // The probe at 1 then 2, two steps, the second undone: 2 is to redo.
    void a_step_to_redo()
    {
        record_delta_state_event();
        change(1);
        record_delta_state_event();
        change(2);
        ASSERT_TRUE(history->undo_last_group());
        ASSERT_EQ(probe->value(), 1.0);
        redo_before = history->get_LastAddedRedoEvent();
        ASSERT_NE(redo_before, nullptr);
        undo_before = history->get_LastAddedUndoEvent();
        position_before = history->recorded_position();
    }

    // Nothing of the history moved since a_step_to_redo.
    void expect_history_as_before()
    {
        EXPECT_EQ(history->get_LastAddedUndoEvent(), undo_before);
        EXPECT_EQ(history->get_LastAddedRedoEvent(), redo_before);
        EXPECT_EQ(history->recorded_position(), position_before);
        EXPECT_EQ(probe->value(), 1.0);
        ASSERT_TRUE(history->redo_last_group()) << "the step to redo was lost";
        EXPECT_EQ(probe->value(), 2.0);
    }

    static int undo_events(const history_manager* h)
    {
        int n = 0;
        for (const event_qvl* e = h->get_LastAddedUndoEvent(); e != nullptr; e = e->get_OlderEvent())
            ++n;
        return n;
    }

    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    history_manager* history = nullptr;
    probe_entity* probe = nullptr;
    std::unique_ptr<active_root> active;
    event_qvl* redo_before = nullptr;
    event_qvl* undo_before = nullptr;
    std::uint64_t position_before = 0;
};

// What a step does inside it, and whether a change stands at its close.
struct StepCase {
    const char* name;
    std::function<void(HistoryStepTest&, history_step&)> inside;
    bool stands;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepCases : public HistoryStepTest, public ::testing::WithParamInterface<StepCase> {};

// A step that leaves no change behind leaves the history exactly as it was,
// the step to redo included; a step whose change stands is one undo step,
// and only its close takes the redo list away.
TEST_P(StepCases, OnlyAChangeThatStandsIsAStepAndEmptiesTheRedoList)
{
    ASSERT_NO_FATAL_FAILURE(a_step_to_redo());
    const int events_before = undo_events(history);
    {
        history_step step;
        EXPECT_TRUE(history_step::is_open_on(history));
        GetParam().inside(*this, step);
        EXPECT_EQ(history->get_LastAddedRedoEvent(), redo_before) << "the redo list went before the step ended";
    }
    EXPECT_FALSE(history_step::is_open_on(history));
    EXPECT_FALSE(history_step::any_open());
    if (!GetParam().stands) {
        EXPECT_EQ(undo_events(history), events_before);
        expect_history_as_before();
        return;
    }
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_NE(history->recorded_position(), position_before);
    // One undo takes the whole step back to where it started.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(probe->value(), 1.0);
    EXPECT_EQ(history->recorded_position(), position_before);
    EXPECT_EQ(undo_events(history), events_before);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepCases,
    ::testing::Values(StepCase{"nothing_recorded", [](HistoryStepTest&, history_step&) {}, false},
                      StepCase{"markers_only",
                               [](HistoryStepTest&, history_step&) {
                                   record_delta_state_event();
                                   record_delta_state_event();
                               },
                               false},
                      StepCase{"value_set_to_itself",
                               [](HistoryStepTest& t, history_step&) {
                                   record_delta_state_event();
                                   t.change(1);
                               },
                               false},
                      StepCase{"moved_away_and_back",
                               [](HistoryStepTest& t, history_step&) {
                                   // A drag records from its press to its release only.
                                   double taken = 0;
                                   t.probe->set_DoubleParameter(PROBE_VALUE, 7, taken, 1);
                                   t.probe->set_DoubleParameter(PROBE_VALUE, 1, taken, 1);
                                   record_change_double_event(t.probe, PROBE_VALUE, 1, t.probe->value());
                               },
                               false},
                      StepCase{"taken_back",
                               [](HistoryStepTest& t, history_step& step) {
                                   t.change(5);
                                   EXPECT_TRUE(step.holds_change());
                                   EXPECT_TRUE(step.take_back());
                                   EXPECT_FALSE(step.holds_change());
                               },
                               false},
                      StepCase{"refused_through_the_history",
                               [](HistoryStepTest& t, history_step&) {
                                   // As a rebuild that refuses the edit takes it back.
                                   record_delta_state_event();
                                   t.change(5);
                                   EXPECT_TRUE(t.history->take_back_last_group());
                               },
                               false},
                      StepCase{"rolled_back",
                               [](HistoryStepTest& t, history_step&) {
                                   (void)api_run([&] {
                                       t.change(5);
                                       sys_error(API_FAILED, "the operation failed after its first change");
                                   });
                               },
                               false},
                      StepCase{"changed", [](HistoryStepTest& t, history_step&) { t.change(5); }, true},
                      StepCase{"changed_under_several_markers",
                               [](HistoryStepTest& t, history_step&) {
                                   // The gesture, the display object and the feature each
                                   // mark: still one step.
                                   record_delta_state_event();
                                   t.change(5);
                                   record_delta_state_event();
                                   t.change(6);
                               },
                               true},
                      StepCase{"changed_inside_an_inner_step",
                               [](HistoryStepTest& t, history_step&) {
                                   const history_step inner;
                                   t.change(5);
                               },
                               true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Every kind of value change the recorders know records nothing when the
// value stays what it was: no event, no step, the redo list kept.
TEST_F(HistoryStepTest, AValueSetToWhatItWasRecordsNothingOfAnyKind)
{
    ASSERT_NO_FATAL_FAILURE(a_step_to_redo());
    record_change_double_event(probe, PROBE_VALUE, 1.0, 1.0);
    record_change_integer_event(probe, 3, 4, 4);
    record_change_boolean_event(probe, 3, true, true);
    record_change_string_event(probe, 59, "Plate", "Plate");
    record_change_position_event(probe, 25, SPAposition(1, 2, 3), SPAposition(1, 2, 3));
    record_change_snap_point_event(probe, 3, nullptr, nullptr);
    record_update_vertex_reference_event(probe, 3, nullptr, 2, nullptr, 2);
    expect_history_as_before();
}

// The program's own work on the model (a picture it builds and takes away)
// records nothing, inside a user's step or not: no marker, no change, the
// redo list and the position as they were.
TEST_F(HistoryStepTest, UnrecordedWorkLeavesTheHistoryAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(a_step_to_redo());
    {
        const unrecorded_work apart;
        record_delta_state_event();
        change(5);
        {
            const history_step step;
            change(7);
        }
        change(1);
    }
    expect_history_as_before();
}

// Outside any step a change empties the redo list at once, as it always did.
TEST_F(HistoryStepTest, WithoutAStepAChangeEmptiesTheRedoListAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(a_step_to_redo());
    change(5);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
}

// A refusal taken back without a step leaves nothing of itself to redo.
TEST_F(HistoryStepTest, ATakenBackChangeLeavesNothingOfItselfToRedo)
{
    record_delta_state_event();
    change(5);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(probe->value(), 0.0);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
}

// A step that keeps the redo list only (a tool's click) makes no group of
// its own: the groups the code inside makes are the steps.
TEST_F(HistoryStepTest, AStepThatKeepsTheRedoListMakesNoGroup)
{
    ASSERT_NO_FATAL_FAILURE(a_step_to_redo());
    {
        const history_step click(history_step::kind::keeps_redo);
        EXPECT_FALSE(history_step::is_open_on(history)) << "the user's Undo need not wait for a click";
        EXPECT_EQ(history->get_LastAddedUndoEvent(), undo_before) << "no marker of its own";
    }
    expect_history_as_before();
    {
        const history_step click(history_step::kind::keeps_redo);
        record_delta_state_event();
        change(3);
        record_delta_state_event();
        change(4);
    }
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(probe->value(), 3.0) << "the code's own two groups are two steps";
}

// A step on a model that goes away while it is open ends quietly; the
// other model's redo list stays its own.
TEST_F(HistoryStepTest, AStepOfAModelThatGoesAwayEndsQuietly)
{
    smpart_manager* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&other).ok());
    history_manager* other_history = other->get_HistoryManager();
    ASSERT_NE(other_history, nullptr);
    {
        history_step step(other_history, history_step::kind::opens_group);
        EXPECT_TRUE(history_step::is_open_on(other_history));
        ASSERT_TRUE(api_run([&] { other_history->lose(); }).ok());
        EXPECT_EQ(step.history(), nullptr);
        EXPECT_FALSE(step.holds_change());
        EXPECT_TRUE(step.take_back());
    }
    EXPECT_FALSE(history_step::any_open());
}

}  // namespace
