/*
 * Checks erasing features and parts from a model, bringing them back through the history, and the
 * questions put to the user beforehand. The fixture builds a root with one part and makes that
 * root the active one, and the history it reads belongs to the same root. Tests erase through a
 * list or a single feature, then compare the part's feature chain, the group members and the undo
 * events. Questions go to a message recorder, which needs its answer queued before the call that
 * asks.
 */
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using model_test::active_root;

class EraseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // The root must exist before it can be made active, and it is active before the part and
        // everything after it are created.
        active = std::make_unique<active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    }

    feature* add_grouped_feature(const std::string& name, group* g)
    {
        // The constructor puts the feature in the part's chain and add_Feature puts it in the
        // group, so an erase has two places to take it from and an undo two to restore.
        auto* f = new feature(part, name);
        g->add_Feature(f);
        return f;
    }

    std::vector<std::string> feature_names() const
    {
        std::vector<std::string> names;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            names.push_back(f->get_FeatureName());
        return names;
    }

    // Copied out in group order, so that a comparison checks the order as well as the members.
    static std::vector<ENTITY*> members(const group* g)
    {
        std::vector<ENTITY*> list;
        for (ENTITY* e : g->get_Members())
            list.push_back(e);
        return list;
    }

    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    history_manager* history = nullptr;
    smpart* part = nullptr;
    // Declared last and so destroyed first, while the message recorder, declared first, is still
    // there.
    std::unique_ptr<active_root> active;
};

TEST_F(EraseTest, ErasedFeaturesComeBackInPlaceWithOneUndoAndLeaveAgainWithRedo)
{
    // The group manager is itself a group, and here it is the parent of the others.
    group* groups = root->get_GroupManager();
    auto* last = new group("Last");
    groups->add_SubGroup(last);
    auto* sub = new group("Holes");
    // A new subgroup goes to the head, so the chain is sub, then last. The second group is what
    // makes the place testable: with sub alone, any way of putting it back would look right.
    groups->add_SubGroup(sub);
    feature* a = add_grouped_feature("A", groups);
    feature* b = add_grouped_feature("B", sub);
    feature* c = add_grouped_feature("C", groups);

    ENTITY_LIST doomed;
    // B is the middle feature and the sole member of its group, so erasing it tests both the place
    // in the chain and the removal of an emptied group.
    doomed.add(b);
    erase_entity_list(doomed);
    EXPECT_EQ(feature_names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(groups->get_SubGroup(), last) << "a group left empty leaves its parent";

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(feature_names(), (std::vector<std::string>{"A", "B", "C"}));
    // The same entity returns, not a copy, so pointers held from before the erase can be compared.
    EXPECT_EQ(members(sub), (std::vector<ENTITY*>{b}));
    EXPECT_EQ(b->get_GroupOwner(), sub);
    EXPECT_EQ(groups->get_SubGroup(), sub);
    EXPECT_EQ(sub->get_NextGroup(), last) << "the group is back in its place";
    EXPECT_EQ(members(groups), (std::vector<ENTITY*>{a, c}));

    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(feature_names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(members(sub).empty());
}

TEST_F(EraseTest, AnErasedPartReturnsBetweenItsNeighbours)
{
    smpart* second = nullptr;
    smpart* third = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &second, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &third, 1.0, 1.0, "").ok());
    ENTITY_LIST doomed;
    // The middle one of three parts, so that the undo has to mend the links on both sides.
    doomed.add(second);
    erase_entity_list(doomed);
    EXPECT_EQ(part->get_NextSMPart(), third);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part->get_NextSMPart(), second);
    EXPECT_EQ(second->get_NextSMPart(), third);
}

TEST_F(EraseTest, EntitiesThatAreNotTakenOutRecordNothing)
{
    // A design entity of a kind that is neither a feature nor a construction
    // entity stays where it is; an undo event for it would attach it twice.
    auto* loose = new design_entity(root->get_GroupManager());
    root->get_GroupManager()->add_Feature(loose);
    ENTITY_LIST doomed;
    doomed.add(loose);
    erase_entity_list(doomed);
    // An event for the entity itself would have been added after the boundary and would be found
    // here instead.
    event_qvl* last = history->get_LastAddedUndoEvent();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(is_delta_state_event(last)) << "only the group boundary is recorded";
    EXPECT_TRUE(root->get_GroupManager()->is_Member(loose));
}

TEST_F(EraseTest, QuestionNamesTheFirstAndAtMostTwentyNineDependants)
{
    ENTITY_LIST list;
    // F0 goes into the question, and of the other 39 the text lists F1 to F29.
    for (int i = 0; i < 40; ++i)
        list.add(new feature(part, "F" + std::to_string(i)));
    const std::string text = erase_question_text(list);
    // Searching backwards from position 0 can match at the start alone, so this tests how the text
    // begins.
    EXPECT_EQ(text.rfind("Erase Objects : \nF0?\n\nDependants: \nF1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nF29\n"), std::string::npos);
    EXPECT_EQ(text.find("F30"), std::string::npos);
}

TEST_F(EraseTest, DecliningTheQuestionChangesNothing)
{
    feature* f = new feature(part, "Flat 1");
    // Kept for comparison: after a refusal the newest undo event must be this same one, with not
    // even a group boundary added.
    event_qvl* before = history->get_LastAddedUndoEvent();
    messages->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(erase_feature(f, true));
    EXPECT_EQ(feature_names(), (std::vector<std::string>{"Flat 1"}));
    EXPECT_EQ(history->get_LastAddedUndoEvent(), before);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].icon, services::MessageIcon::question);

    messages->queue_answer(services::MessageResult::yes);
    EXPECT_TRUE(erase_feature(f, true));
    EXPECT_TRUE(feature_names().empty());
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(feature_names(), (std::vector<std::string>{"Flat 1"}));
}

TEST_F(EraseTest, DependantsQuestionBeforeDuplicating)
{
    feature* sketch = new feature(part, "Sketch 1");
    feature* hole = new feature(part, "Hole 1");
    ENTITY_LIST list;
    list.add(sketch);
    list.add(hole);
    messages->queue_answer(services::MessageResult::no);
    EXPECT_FALSE(ask_include_dependent_features(list));
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text,
              "Duplicating feature <Sketch 1>\n\nDo you wish to include dependent features?\n\n\tHole 1\n");
    // A refusal cuts the list down to its first entity. iteration_count() counts the live entries,
    // whereas count() of an ENTITY_LIST includes removed ones.
    EXPECT_EQ(list.iteration_count(), 1);
    EXPECT_TRUE(list.contains(sketch));

    ENTITY_LIST single;
    single.add(hole);
    // No answer is queued for this call, and the box count stays at 1.
    EXPECT_TRUE(ask_include_dependent_features(single)) << "one entity is taken without asking";
    EXPECT_EQ(messages->message_box_count(), 1u);
}

}  // namespace
