// Every attribute keeps the behaviour block it was read with: files from
// other programs come back with their own values, not ours.

#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/sat/file_info.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// Both runs have 18 entries and are matched as text, so their spacing must be exactly that of the
// saved file. Entries count from 0: the lone 0 is entry 14.
const std::string default_run = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 1 1";
const std::string foreign_run = "2 1 2 1 1 1 1 1 1 1 1 1 1 1 0 1 1 7";
// Entries of foreign_run that differ from the default.
const std::array<std::pair<int, int>, 3> foreign_entries = {{{0, 2}, {2, 2}, {17, 7}}};

// The tests save a node, edit or search the text, and restore it. The save version set by save_at
// outlasts the call, so TearDown puts 14.0 back for the tests that follow.
class AttribBehaviour : public ::testing::Test {
protected:
    void TearDown() override { ASSERT_TRUE(api_save_version(14, 0).ok()); }

    // Whole text, restorable (saved_text drops the date line).
    static std::string save_at(const ENTITY_LIST& list, int major)
    {
        EXPECT_TRUE(api_save_version(major, 0).ok());
        std::string text;
        const outcome r = api_save_entity_list_to_text(list, text);
        EXPECT_TRUE(r.ok()) << r.message();
        return text;
    }

    // The node with its attribute, from text that must be good.
    static test_node* restore_node(const std::string& text)
    {
        ENTITY_LIST top;
        const outcome r = api_restore_entity_list_from_text(text, top);
        EXPECT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(top.iteration_count(), 1);
        // Null unless exactly one entity came back. The cast relies on the text holding a
        // test_node at the top, and the caller has to lose the node.
        return top.iteration_count() == 1 ? static_cast<test_node*>(top[0]) : nullptr;
    }

    // The cast holds because the nodes here carry a test_attrib and nothing else.
    static test_attrib* attrib_of(const ENTITY* owner) { return static_cast<test_attrib*>(owner->attrib()); }

    // A node whose attribute was read with foreign_run as its block.
    static test_node* node_with_foreign_block()
    {
        // The foreign file is imitated: a node with the default block is saved, the block is
        // swapped in the text, and the text is read back.
        auto* node = new test_node(1, "n");
        new test_attrib(node, 4);
        ENTITY_LIST list;
        list.add(node);
        // Version 24 is used because the text must contain the block that is to be replaced.
        std::string text = save_at(list, 24);
        lose_all(list);
        // The value 4 and the closing # are part of the search, so the match is the end of this
        // attribute's record. Only the block's own length is replaced, which leaves both in place.
        const auto at = text.find(default_run + " 4 #");
        EXPECT_NE(at, std::string::npos) << text;
        if (at == std::string::npos)
            return nullptr;
        text.replace(at, default_run.size(), foreign_run);
        return restore_node(text);
    }
};

TEST_F(AttribBehaviour, ForeignBlockIsReadKeptAndWrittenBack)
{
    test_node* node = node_with_foreign_block();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(attrib_of(node), nullptr);
    for (auto [index, value] : foreign_entries)
        EXPECT_EQ(attrib_of(node)->behaviour_entry(index), value) << index;
    // An entry that both runs share must come through unchanged.
    EXPECT_EQ(attrib_of(node)->behaviour_entry(1), 1);

    ENTITY_LIST list;
    list.add(node);
    // The same node is saved three times, so this also shows that saving leaves the block as it
    // was.
    for (int major : {16, 20, 24})
        EXPECT_NE(save_at(list, major).find("$0 " + foreign_run + " 4 #"), std::string::npos) << major;

    // Before 1600 there is no room for the block; read back from there and
    // saved again, the attribute writes the default.
    const std::string old_text = save_at(list, 14);
    EXPECT_EQ(old_text.find(foreign_run), std::string::npos);
    // In the old form the value 4 follows the $0 directly, with nothing where the block would be.
    EXPECT_NE(old_text.find("$0 4 #"), std::string::npos) << old_text;
    test_node* from_old = restore_node(old_text);
    ASSERT_NE(from_old, nullptr);
    ENTITY_LIST old_list;
    old_list.add(from_old);
    EXPECT_NE(save_at(old_list, 24).find("$0 " + default_run + " 4 #"), std::string::npos);
    lose_all(old_list);
    lose_all(list);
}

TEST_F(AttribBehaviour, NewAttributeWritesTheDefaultBlock)
{
    auto* node = new test_node(1, "n");
    auto* a = new test_attrib(node, 4);
    for (int i = 0; i < ATTRIB::behaviour_count; ++i)
        EXPECT_EQ(a->behaviour_entry(i), ATTRIB::default_behaviour[static_cast<std::size_t>(i)]) << i;
    ENTITY_LIST list;
    list.add(node);
    EXPECT_NE(save_at(list, 24).find("$0 " + default_run + " 4 #"), std::string::npos);
    lose_all(list);
}

TEST_F(AttribBehaviour, CopiesCarryTheBlock)
{
    test_node* node = node_with_foreign_block();
    ASSERT_NE(node, nullptr);

    // Two ways of copying are covered: the attribute by itself, and the attribute taken along with
    // its owner.
    auto* loose = static_cast<test_attrib*>(attrib_of(node)->make_copy());
    ENTITY_LIST from, copies;
    from.add(node);
    ASSERT_TRUE(api_copy_entity_list(from, copies).ok());
    ASSERT_EQ(copies.iteration_count(), 1);
    for (const test_attrib* a : {loose, attrib_of(copies[0])}) {
        ASSERT_NE(a, nullptr);
        for (auto [index, value] : foreign_entries)
            EXPECT_EQ(a->behaviour_entry(index), value) << index;
    }
    // The loose copy is in neither list and on neither node, so it has to be lost separately.
    loose->lose();
    lose_all(copies);
    lose_all(from);
}

TEST_F(AttribBehaviour, SettingAnEntryIsCheckedAndRolledBack)
{
    auto* node = new test_node(1, "n");
    auto* a = new test_attrib(node, 4);
    // Valid entries run from 0 to behaviour_count - 1, so both neighbours of that range are tried.
    // Outside an API block the exception reaches the caller directly.
    EXPECT_THROW(a->set_behaviour_entry(-1, 2), std::out_of_range);
    EXPECT_THROW(a->set_behaviour_entry(ATTRIB::behaviour_count, 2), std::out_of_range);
    EXPECT_THROW((void)a->behaviour_entry(ATTRIB::behaviour_count), std::out_of_range);

    // This change is made before the failing block, so it must survive the rollback.
    a->set_behaviour_entry(3, 5);
    ENTITY_LIST list;
    list.add(node);
    EXPECT_NE(save_at(list, 24).find("$0 1 1 1 5 1 1 1 1 1 1 1 1 1 1 0 1 1 1 4 #"), std::string::npos);

    const std::string before = saved_text(list);
    // Two entries change before the error ends the block, and both must be undone. Entry 3 goes
    // from 9 back to 5, its value before the block and not the default 1; entry 17 goes from 0
    // back to 1.
    const outcome failed = api_run([&] {
        a->set_behaviour_entry(3, 9);
        a->set_behaviour_entry(17, 0);
        sys_error(KERN_BAD_ARGUMENT);
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(a->behaviour_entry(3), 5);
    EXPECT_EQ(a->behaviour_entry(17), 1);
    EXPECT_EQ(saved_text(list), before);
    lose_all(list);
}

}  // namespace
