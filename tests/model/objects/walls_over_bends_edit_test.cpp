// When a regeneration keeps the walls over their bends: only the outermost
// regeneration after an edit recorded something notes the walls and has
// them fitted, undo and redo never do, and a wall that cannot stand
// refuses the edit: outside a transaction the pass is rolled back and the
// edit's step taken back (the saved text as before, nothing to redo, the
// reason in a message box), inside one the reason is the regeneration's
// failure. The walls themselves are a stand-in that counts what it is
// asked and answers the refusal it is given.

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/walls_over_bends_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class StandInWalls : public WallsOverBendsNeighbour {
public:
    std::unique_ptr<NotedWalls> note_walls(smpart* part) override
    {
        ++noted;
        return std::make_unique<Noted>(*this, part);
    }

    int noted = 0;
    int fitted = 0;
    // What the fit answers; as a wall that moved, the fit regenerates the
    // part (a regeneration inside the outermost one, which notes nothing).
    std::string refusal;
    // What the fit's rebuild met.
    std::vector<std::string> met;

private:
    class Noted : public NotedWalls {
    public:
        Noted(StandInWalls& walls, smpart* part) : walls_(walls), part_(part) {}
        WallsFitted fit() override
        {
            ++walls_.fitted;
            (void)regenerate_part(part_);
            return {walls_.refusal, walls_.met};
        }

    private:
        StandInWalls& walls_;
        smpart* part_;
    };
};

class WallsOverBendsEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        auto* base = new objects_test::plate_feature(part, "Base");
        objects_test::add_flat(base, true, 0.0, 0.0, 10.0, 5.0);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        walls.noted = walls.fitted = 0;
    }

    // As a panel's Apply changes a value: the change recorded as one undo
    // step, then the part regenerated.
    RegenerationResult edit_thickness(double thickness)
    {
        record_delta_state_event();
        const double old = part->get_Thickness();
        double taken = 0.0;
        EXPECT_TRUE(part->set_DoubleParameter(PARAMETER_THICKNESS, thickness, taken, 0));
        record_change_double_event(part, PARAMETER_THICKNESS, old, taken);
        return regenerate_part(part);
    }

    history_manager* history() const { return root->get_HistoryManager(); }

    StandInWalls walls;
    ScopedNeighbour<WallsOverBendsNeighbour> installed{&walls};
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
    smpart* part = nullptr;
};

TEST_F(WallsOverBendsEdit, ARegenerationThatFollowsNoRecordedChangeFitsNoWalls)
{
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_FALSE(regenerate_part(part, part->get_FirstFeature()).status.is_error());
    EXPECT_EQ(walls.noted, 0);
    EXPECT_EQ(walls.fitted, 0);
}

TEST_F(WallsOverBendsEdit, AnEditsRegenerationNotesTheWallsOnceAndFitsThemAfterItsPass)
{
    const RegenerationResult edited = edit_thickness(3.0);
    EXPECT_FALSE(edited.status.is_error());
    EXPECT_FALSE(edited.refused);
    EXPECT_EQ(walls.noted, 1);
    EXPECT_EQ(walls.fitted, 1);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    // The next regeneration follows nothing new.
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(walls.noted, 1);
}

TEST_F(WallsOverBendsEdit, UndoAndRedoFitNoWalls)
{
    ASSERT_FALSE(edit_thickness(3.0).refused);
    walls.noted = walls.fitted = 0;
    ASSERT_TRUE(history()->undo_last_group());
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 2.0);
    ASSERT_TRUE(history()->redo_last_group());
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    EXPECT_EQ(walls.noted, 0);
    EXPECT_EQ(walls.fitted, 0);
}

TEST_F(WallsOverBendsEdit, AWallThatCannotStandRefusesTheEditAndTakesItsStepBack)
{
    ASSERT_FALSE(edit_thickness(3.0).refused);
    const std::string before = model_test::save_text_undated(root);
    event_qvl* newest = history()->get_LastAddedUndoEvent();
    walls.refusal = "The wall \"Sketch 2\" can no longer stand over its bend \"Bend 2\".";
    services::ScopedMessageRecorder messages;

    const RegenerationResult refused = edit_thickness(4.0);
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.status.is_error());
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, walls.refusal);
}

TEST_F(WallsOverBendsEdit, InsideAnOperationsTransactionTheRefusalIsTheRegenerationsFailure)
{
    walls.refusal = "The wall \"Sketch 2\" can no longer stand over its bend \"Bend 2\".";
    services::ScopedMessageRecorder messages;
    RegenerationResult refused;
    ASSERT_TRUE(api_run([&] { refused = edit_thickness(4.0); }).ok());
    EXPECT_FALSE(refused.refused);
    EXPECT_TRUE(refused.status.is_error());
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages.front(), walls.refusal);
    // Nothing taken back: the operation around it decides.
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 4.0);
    EXPECT_EQ(messages->message_box_count(), 0u);
}

TEST_F(WallsOverBendsEdit, ABuildNotesTheWallsOnceAndFitsThemWhenItAsks)
{
    walls.refusal = "why";
    WallsOverBendsScope scope(part);
    EXPECT_EQ(walls.noted, 1);
    EXPECT_FALSE(edit_thickness(3.0).refused);
    EXPECT_FALSE(edit_thickness(4.0).refused);
    EXPECT_EQ(walls.noted, 1);
    EXPECT_EQ(walls.fitted, 0);
    EXPECT_EQ(scope.fit(), "why");
    EXPECT_EQ(walls.fitted, 1);
}

// What the rebuilds of moved walls met is told with the edit's own
// messages, as a redo, which rebuilds the part with the walls moved, tells
// it.
TEST_F(WallsOverBendsEdit, WhatTheWallsRebuildMetIsToldWithTheEdit)
{
    walls.met = {"A wall's rebuild met this."};
    const RegenerationResult edited = edit_thickness(3.0);
    EXPECT_FALSE(edited.status.is_error());
    EXPECT_TRUE(edited.followed_edit);
    EXPECT_EQ(edited.messages, walls.met);
}

// An edit refused in words before its rebuild: what it recorded since the
// part was last rebuilt goes as an undo takes it, nothing is left to redo,
// and the reason is shown once. With nothing recorded since (a drag whose
// step is still to be recorded) nothing is taken back.
TEST_F(WallsOverBendsEdit, AnEditRefusedBeforeItsRebuildTakesBackWhatItRecorded)
{
    ASSERT_FALSE(edit_thickness(3.0).refused);
    const std::string before = model_test::save_text_undated(root);
    event_qvl* newest = history()->get_LastAddedUndoEvent();
    services::ScopedMessageRecorder messages;

    record_delta_state_event();
    double taken = 0.0;
    ASSERT_TRUE(part->set_DoubleParameter(PARAMETER_THICKNESS, 4.0, taken, 0));
    record_change_double_event(part, PARAMETER_THICKNESS, 3.0, taken);
    refuse_edit(part, "The sheet cannot be 4 thick here.");
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);

    refuse_edit(part, "Nothing was recorded.");
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    ASSERT_EQ(messages->message_box_count(), 2u);
    EXPECT_EQ(messages->message_boxes()[0].text, "The sheet cannot be 4 thick here.");
    EXPECT_EQ(messages->message_boxes()[1].text, "Nothing was recorded.");
}

// A drag opens its group when it starts and changes its value as the mouse
// moves; the value is recorded only once the part took it. Refused before
// that, in words or by the walls, it finds its own group empty: only its
// marker goes, the step before it stays, and the edit is answered as not
// standing, for the drag to put its value back.
TEST_F(WallsOverBendsEdit, ARefusedDragTakesBackItsOwnEmptyGroupOnly)
{
    ASSERT_FALSE(edit_thickness(3.0).refused);
    event_qvl* newest = history()->get_LastAddedUndoEvent();
    services::ScopedMessageRecorder messages;
    const auto drag_thickness = [&](double thickness) {
        record_delta_state_event();  // the gesture's group
        double taken = 0.0;
        EXPECT_TRUE(part->set_DoubleParameter(PARAMETER_THICKNESS, thickness, taken, 1));
    };

    drag_thickness(4.0);
    refuse_edit(part, "The sheet cannot be 4 thick here.");
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 4.0) << "the drag's value, for the drag to put back";
    part->set_Thickness(3.0);

    walls.refusal = "The wall \"Sketch 2\" can no longer stand over its bend \"Bend 2\".";
    drag_thickness(5.0);
    EXPECT_FALSE(answer_regeneration(part, regenerate_part(part)));
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(history()->get_FirstRedoEvent(), nullptr);
    ASSERT_EQ(messages->message_box_count(), 2u);
    EXPECT_EQ(messages->message_boxes()[1].text, walls.refusal);
}

// What another model records is no edit of this part: neither a refusal
// nor a rebuild of this part takes anything back or fits its walls for it.
TEST_F(WallsOverBendsEdit, AStepRecordedInAnotherModelIsNoEditOfThisPart)
{
    ASSERT_FALSE(edit_thickness(3.0).refused);
    event_qvl* newest = history()->get_LastAddedUndoEvent();
    const std::string before = model_test::save_text_undated(root);
    smpart_manager* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&other).ok());
    active.reset();
    {
        const model_test::active_root other_active(other);
        smpart* other_part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(other, &other_part, 2.0, 1.0, "").ok());
        record_delta_state_event();
        record_change_double_event(other_part, PARAMETER_THICKNESS, 2.0, 2.0);
        ASSERT_NE(other->get_HistoryManager()->get_LastAddedUndoEvent(), nullptr);
    }
    active = std::make_unique<model_test::active_root>(root);
    walls.noted = walls.fitted = 0;
    services::ScopedMessageRecorder messages;

    refuse_edit(part, "Refused before anything was recorded here.");
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    const RegenerationResult rebuilt = regenerate_part(part);
    EXPECT_FALSE(rebuilt.followed_edit);
    EXPECT_EQ(walls.noted, 0);
    EXPECT_TRUE(answer_regeneration(part, rebuilt));
    EXPECT_EQ(history()->get_LastAddedUndoEvent(), newest);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
    EXPECT_EQ(messages->message_box_count(), 1u);
}

}  // namespace
