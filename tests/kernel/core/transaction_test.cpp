/*
 * Edits small graphs of test entities inside transactions and checks what is left after a commit,
 * an error or an interrupt. Blocks are run by api_run, by the API_BEGIN and API_END pair, or by
 * api_bb_begin with a matching api_bb_end. Where a model must come back unchanged, its saved_text
 * from before is compared with the text afterwards, while live_test_objects shows whether new
 * entities and backups were freed. The last test checks the error frames and message lookup on
 * their own.
 */
#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A small model: three nodes pointing at each other, with attributes.
struct model {
    test_node* a = new test_node(1, "alpha");
    test_node* b = new test_node(2, "beta");
    test_leaf* c = new test_leaf;
    test_attrib* on_a = nullptr;
    test_attrib* on_b = nullptr;
    ENTITY_LIST list;

    // Runs before a test opens a block, so a later rollback returns to this state and not to an
    // empty one. The links go from a to b to c. The attribute made with 11 has no member here and
    // is reached through the chain of a.
    model()
    {
        a->set_other(b);
        b->set_other(c);
        c->set_extra(4);
        a->set_position(SPAposition(1, 2, 3));
        b->set_transform(rotate_transf(0.5, SPAvector(0, 0, 1)));
        on_a = new test_attrib(a, 10);
        new test_sub_attrib(a, 11);
        on_b = new test_attrib(b, 20);
        list.add(a);
        list.add(b);
        list.add(c);
    }
    // The list must hold live entities at this point, so a test that gets one deleted takes it off
    // the list first.
    ~model() { lose_all(list); }
};

TEST(Transactions, FailedBlockRestoresTheModelExactly)
{
    model m;
    const std::string before = saved_text(m.list);
    // Taken after the model is built, so its own entities and attributes are part of the number.
    const int objects_before = live_test_objects();

    outcome result = api_run([&] {
        m.a->set_count(99);
        m.a->set_name("changed");
        m.b->set_other(nullptr);
        m.c->set_extra(5);
        m.on_a->set_value(-1);
        m.on_b->move(m.c);         // attribute moves owner
        new test_attrib(m.a, 30);  // new attribute on an old entity
        test_node* fresh = new test_node(7, "new");
        m.c->set_other(fresh);
        m.a->attrib()->next()->lose();  // an attribute is lost
        // Throws out of the lambda after every kind of edit has been made; api_run catches it and
        // hands it back as the outcome.
        sys_error(KERN_BAD_ARGUMENT, "stop here");
    });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error_number(), KERN_BAD_ARGUMENT);
    EXPECT_NE(result.message().find("stop here"), std::string::npos);
    EXPECT_EQ(saved_text(m.list), before);
    EXPECT_EQ(live_test_objects(), objects_before);  // new ones deleted, backups freed
    EXPECT_EQ(bb_depth(), 0);
}

TEST(Transactions, LostEntityRevivesOnRollbackAndDiesAtOutermostCommit)
{
    model m;
    const std::string before = saved_text(m.list);
    const int objects_before = live_test_objects();

    outcome failed = api_run([&] {
        m.b->lose();
        // Reading a lost entity is still valid here, because the open transaction holds back its
        // deletion.
        EXPECT_TRUE(m.b->is_lost());
        m.b->lose();  // twice is harmless
        sys_error(KERN_BAD_ARGUMENT);
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(m.b->is_lost());
    EXPECT_EQ(saved_text(m.list), before);

    // Committed inner block inside an open outer one: still alive.
    api_bb_begin();
    outcome inner = api_run([&] {
        // Cleared first, since b is deleted for good at the outer commit and a would be left
        // pointing at freed memory.
        m.a->set_other(nullptr);
        m.b->lose();  // takes on_b with it
    });
    ASSERT_TRUE(inner.ok());
    EXPECT_TRUE(m.b->is_lost());  // marked, not yet deleted
    // A default outcome means success, so this outermost end commits and carries out the
    // deletions.
    api_bb_end(outcome());
    // The two are b and its attribute on_b; c stays, although b pointed at it.
    EXPECT_EQ(live_test_objects(), objects_before - 2);
    // Compares the pointer only. Without this the destructor of the model would lose an entity
    // that is already deleted.
    m.list.remove(m.b);
}

TEST(Transactions, NestedFailureRollsBackToItsOwnStart)
{
    model m;
    const std::string original = saved_text(m.list);

    api_bb_begin();
    m.a->set_count(50);  // outer change
    const std::string after_outer_change = saved_text(m.list);
    // The inner block needs its own backup of a, although the outer one has already changed it:
    // the count goes 1, 50, 60, and the inner failure must give 50, not 1.
    outcome inner = api_run([&] {
        m.a->set_count(60);  // touched again inside
        m.b->set_name("inner");
        m.c->set_other(new test_node(8, "inner-new"));
        sys_error(KERN_BAD_ARGUMENT);
    });
    EXPECT_FALSE(inner.ok());
    EXPECT_EQ(saved_text(m.list), after_outer_change);
    EXPECT_EQ(m.a->count(), 50);

    outcome committed_inner = api_run([&] { m.b->set_name("kept inside"); });
    ASSERT_TRUE(committed_inner.ok());
    // A non-zero error number makes the end roll back, and this includes the name set by the inner
    // block that had committed.
    api_bb_end(outcome(KERN_BAD_ARGUMENT));  // the outer fails after all
    EXPECT_EQ(saved_text(m.list), original);
}

// What committed inner transactions made belongs to the outer one, whether
// the outer had made anything before or not: its failure takes all back.
TEST(Transactions, EntitiesMadeInCommittedInnerBlocksGoWithTheOuterRollback)
{
    const int before = live_test_objects();
    api_bb_begin();
    ASSERT_TRUE(api_run([] {
                    for (int i = 0; i < 3; ++i)
                        (void)new test_node(i, "first inner");
                }).ok());
    (void)new test_node(3, "outer");
    ASSERT_TRUE(api_run([] {
                    for (int i = 0; i < 2; ++i)
                        (void)new test_node(i, "second inner");
                }).ok());
    // Three from the first inner block, one from the outer and two from the second: the counts of
    // committed inner blocks are added to the outer one.
    EXPECT_EQ(bb_current_counts().created, 6);
    EXPECT_EQ(live_test_objects(), before + 6);
    api_bb_end(outcome(KERN_BAD_ARGUMENT));
    EXPECT_EQ(live_test_objects(), before);
    EXPECT_EQ(bb_depth(), 0);
}

TEST(Transactions, OutsideAnyTransactionMutatorsJustMutateAndLoseDeletes)
{
    const int before = live_test_objects();
    test_node* n = new test_node;
    n->set_count(3);
    EXPECT_EQ(n->count(), 3);
    EXPECT_EQ(live_test_objects(), before + 1);  // no backup made
    n->lose();
    EXPECT_EQ(live_test_objects(), before);
}

TEST(Transactions, ApiBlockTurnsErrorsIntoOutcomes)
{
    model m;
    struct case_t {
        const char* name;
        std::function<void()> body;
        // Error number the outcome should carry; 0 stands for success, and then the edit must
        // stay.
        err_mess_type expected;
    };
    const case_t cases[] = {
        {"kernel error", [] { sys_error(SAT_BAD_DATA, "x"); }, SAT_BAD_DATA},
        {"standard exception", [] { throw std::runtime_error("boom"); }, KERN_INTERNAL_ERROR},
        {"success", [] {}, 0},
    };
    for (const case_t& c : cases) {
        outcome result = api_run([&] {
            // Made before the body runs, so there is something to roll back when the body throws.
            m.a->set_count(1234);
            c.body();
        });
        EXPECT_EQ(result.error_number(), c.expected) << c.name;
        EXPECT_EQ(m.a->count(), c.expected == 0 ? 1234 : 1) << c.name;
        // The success case leaves 1234 behind; this puts back the count that the model starts
        // with.
        m.a->set_count(1);
        EXPECT_EQ(bb_depth(), 0);
        EXPECT_EQ(error_depth(), 0);
    }
}

TEST(Transactions, MacroFormAndWarnings)
{
    test_node* n = new test_node;
    API_BEGIN
    n->set_count(2);
    // A warning does not throw, so the block still commits and the text travels in the outcome.
    sys_warning("careful");
    API_END
    EXPECT_TRUE(result.ok());
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(result.warnings().size(), 1u);
    EXPECT_EQ(result.warnings()[0], "careful");
    n->lose();
}

TEST(Transactions, InterruptLeavesNestedBlocksAndRollsEverythingBack)
{
    model m;
    const std::string before = saved_text(m.list);
    outcome outer = api_run([&] {
        m.a->set_count(77);
        // Does not throw by itself; the request is noticed when the next block is entered.
        api_interrupt();
        outcome inner = api_run([&] { m.b->set_count(88); });  // interrupted on entry
        ADD_FAILURE() << "an interrupt must leave the inner block as an error, got " << inner.error_number();
    });
    EXPECT_EQ(outer.error_number(), KERN_INTERRUPTED);
    EXPECT_EQ(saved_text(m.list), before);
    // The request must be gone once the outermost block has ended, or the next api_run would be
    // interrupted too.
    EXPECT_FALSE(acis_interrupted());
}

TEST(Transactions, RollbackOfManyTouchedEntitiesFreesEveryBackup)
{
    ENTITY_LIST list;
    for (int i = 0; i < 1000; ++i)
        list.add(new test_node(i, "n"));
    // Includes the 1000 nodes, so a difference after the rollback could only come from backups or
    // lost nodes.
    const int before = live_test_objects();
    outcome result = api_run([&] {
        for (ENTITY* e : list) {
            static_cast<test_node*>(e)->set_count(-1);
            static_cast<test_node*>(e)->set_value(2.5);  // second change: no second backup
        }
        // Entities are counted, not edits: 2000 calls on 1000 nodes give 1000.
        EXPECT_EQ(bb_current_counts().changed, 1000);
        sys_error(KERN_BAD_ARGUMENT);
    });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(live_test_objects(), before);
    // Node i was made with count i, so walking the list in order must give 0, 1, 2 and so on
    // again.
    int i = 0;
    for (ENTITY* e : list)
        EXPECT_EQ(static_cast<test_node*>(e)->count(), i++);
    lose_all(list);
}

TEST(ErrorFrames, MarksRecordTheLastErrorAndAreRestored)
{
    const int depth = error_depth();
    error_begin();
    EXPECT_EQ(error_depth(), depth + 1);
    {
        // Its scope ends before the mark is read a second time; leaving it restores the mark that
        // sys_error overwrote.
        exception_save saved;
        saved.begin();
        try {
            sys_error(SAT_BAD_DATA, "frame test");
        } catch (const acis_exception& e) {
            EXPECT_EQ(e.error_number(), SAT_BAD_DATA);
            EXPECT_STREQ(e.what(), "malformed SAT data: frame test");
        }
        // Catching the exception does not clear the mark; it keeps the error until the scope
        // closes.
        EXPECT_EQ(get_error_mark().error_number, SAT_BAD_DATA);
    }
    EXPECT_EQ(get_error_mark().error_number, 0);  // put back by exception_save
    error_end();
    EXPECT_EQ(error_depth(), depth);
    EXPECT_EQ(find_err_mess(KERN_NOT_AVAILABLE), "not available");
    EXPECT_EQ(find_err_mess(spaacis_api_errmod.message_code(0)), "API failed");
}

}  // namespace
