/*
 * Checks when an observer registered for lost entities hears of them: at once outside a
 * transaction, at the outermost commit inside one, and not at all when the lose is rolled back.
 * The fixture registers record_loss around each test, and record_loss appends to the list behind
 * told(), which the tests then compare with their own pointers. Entries may point at deleted
 * entities, so the tests use them as addresses and do not look inside.
 */
#include "test_entities.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/entity_lost_observers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// What the observer was told, in order. Registered for one test at a time.
std::vector<ENTITY*>& told()
{
    static std::vector<ENTITY*> list;
    return list;
}
void record_loss(ENTITY* e) { told().push_back(e); }

bool was_told(const ENTITY* e) { return std::find(told().begin(), told().end(), e) != told().end(); }

class EntityLostObservers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is static and outlives a test, so losses from an earlier one would still be in
        // it.
        told().clear();
        add_entity_lost_observer(&record_loss);
    }
    void TearDown() override { remove_entity_lost_observer(&record_loss); }
};

TEST_F(EntityLostObservers, ALoseOutsideATransactionTellsAtOnce)
{
    auto* node = new test_node(1, "n");
    node->lose();
    EXPECT_EQ(told(), std::vector<ENTITY*>{node});
}

TEST_F(EntityLostObservers, InsideATransactionOnlyTheOutermostCommitTells)
{
    auto* node = new test_node(1, "n");
    api_bb_begin();
    api_bb_begin();
    node->lose();
    api_bb_end(outcome());
    EXPECT_TRUE(told().empty()) << "an inner commit hands the loss on";
    api_bb_end(outcome());
    EXPECT_EQ(told(), std::vector<ENTITY*>{node});
}

TEST_F(EntityLostObservers, ARolledBackLoseTellsNobodyAndTheEntityLivesOn)
{
    auto* node = new test_node(1, "n");
    const outcome result = api_run([&] {
        node->lose();
        // The error ends the block, api_run returns a failed outcome, and the lose is undone.
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(told().empty());
    EXPECT_FALSE(node->is_lost());

    // An inner rollback inside a committed outer transaction revives it too.
    api_bb_begin();
    api_bb_begin();
    node->lose();
    api_bb_end(outcome(KERN_BAD_ARGUMENT));
    api_bb_end(outcome());
    EXPECT_TRUE(told().empty());
    EXPECT_FALSE(node->is_lost());
    // The revived node can be lost again, and this time it is told.
    node->lose();
    EXPECT_EQ(told(), std::vector<ENTITY*>{node});
}

TEST_F(EntityLostObservers, EntitiesMadeInARolledBackTransactionAreReportedAsTheyGo)
{
    // They are deleted, so anything keyed on them must let go as well.
    test_node* made = nullptr;
    const outcome result = api_run([&] {
        made = new test_node(2, "made");
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(was_told(made));
}

TEST_F(EntityLostObservers, AttributesThatEndWithTheirOwnerAreReportedToo)
{
    auto* node = new test_node(1, "n");
    auto* attribute = new test_attrib(node, 5);
    node->lose();
    // Membership is checked instead of the full list, so the order of owner and attribute stays
    // open.
    EXPECT_TRUE(was_told(node));
    EXPECT_TRUE(was_told(attribute));
}

TEST_F(EntityLostObservers, RegistrationIsOnceAndRemovalStopsTheCalls)
{
    add_entity_lost_observer(&record_loss);
    // Null must not be stored: the next lose would call it.
    add_entity_lost_observer(nullptr);
    auto* first = new test_node(1, "a");
    first->lose();
    EXPECT_EQ(told().size(), 1u) << "a second registration does not tell twice";

    remove_entity_lost_observer(&record_loss);
    (new test_node(2, "b"))->lose();
    EXPECT_EQ(told().size(), 1u);
    remove_entity_lost_observer(&record_loss);  // unknown now: nothing happens
}

}  // namespace
