/*
 * Exercises the basic services of ENTITY through small test classes: type identity by level,
 * ENTITY_LIST, attribute chains, shallow and deep copies, per-class lookup lists and call_method.
 * The tests build entities with plain new and give them back through lose(), which also takes the
 * attributes still chained to the entity. An ENTITY_LIST leaves its entities to the test, so they
 * have to be lost one by one, copies included.
 */
#include "test_entities.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/pointer_fix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Iterating a list steps over the holes that remove() leaves, so the result shows the order
// without empty slots; indices have to be checked with lookup().
std::vector<ENTITY*> live_entries(const ENTITY_LIST& list)
{
    std::vector<ENTITY*> out;
    for (ENTITY* e : list)
        out.push_back(e);
    return out;
}

TEST(EntityIdentity, LevelsAnswerOwnParentOrMinusOne)
{
    test_leaf* leaf = new test_leaf;
    EXPECT_EQ(test_leaf::LEVEL, 2);
    // Level 0 means the entity's own class, whatever its depth. A positive level counts down from
    // ENTITY: for test_leaf at level 2, 1 gives test_node, and 3, deeper than the class itself,
    // gives -1.
    EXPECT_EQ(leaf->identity(0), test_leaf::id());
    EXPECT_EQ(leaf->identity(2), test_leaf::id());
    EXPECT_EQ(leaf->identity(1), test_node::id());
    EXPECT_EQ(leaf->identity(3), -1);
    // Negative levels climb from the entity's own class instead: one step to test_node, two to
    // ENTITY.
    EXPECT_EQ(leaf->identity(-1), test_node::id());
    EXPECT_EQ(leaf->identity(-2), ENTITY::id());
    EXPECT_NE(test_leaf::id(), test_node::id());
    EXPECT_STREQ(leaf->type_name(), "test_leaf");
    // The chain runs from the class itself up through its ancestors and leaves ENTITY out, the
    // same form as record types in SAT text, such as test_attrib-attrib.
    EXPECT_STREQ(test_leaf::type_info().chain, "test_leaf-test_node");
    EXPECT_STREQ(test_sub_attrib::type_info().chain, "test_sub_attrib-test_attrib-attrib");

    EXPECT_TRUE(is_test_node(leaf));
    EXPECT_TRUE(is_test_leaf(leaf));
    EXPECT_FALSE(is_ATTRIB(leaf));
    EXPECT_FALSE(is_test_node(nullptr));
    test_node* node = new test_node;
    EXPECT_FALSE(is_test_leaf(node));
    leaf->lose();
    node->lose();
}

TEST(EntityList, EachEntityOnceWithStableIndices)
{
    test_node* a = new test_node;
    test_node* b = new test_node;
    test_node* c = new test_node;
    ENTITY_LIST list;
    EXPECT_EQ(list.add(a), 0);
    EXPECT_EQ(list.add(b), 1);
    EXPECT_EQ(list.add(a), 0);  // already there
    EXPECT_EQ(list.add(nullptr), -1);
    EXPECT_EQ(list.add(c), 2);
    EXPECT_EQ(list.count(), 3);

    EXPECT_EQ(list.remove(b), 1);
    EXPECT_EQ(list.remove(b), -1);
    EXPECT_EQ(list.count(), 3);  // the hole keeps later indices
    EXPECT_EQ(list.iteration_count(), 2);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list.lookup(c), 2);
    EXPECT_EQ(list.lookup(b), -1);
    EXPECT_EQ(live_entries(list), (std::vector<ENTITY*>{a, c}));
    // init() puts the cursor of next() back to the start; next() passes over the hole at index 1
    // and returns null at the end.
    list.init();
    EXPECT_EQ(list.next(), a);
    EXPECT_EQ(list.next(), c);
    EXPECT_EQ(list.next(), nullptr);

    EXPECT_EQ(list.add(b), 3);  // back at the end
    // Reversing also closes the hole. The slots were a, hole, c, b; with the hole kept, a would
    // end up at index 3, but it is found at 2.
    list.reverse();
    EXPECT_EQ(live_entries(list), (std::vector<ENTITY*>{b, c, a}));
    EXPECT_EQ(list.lookup(a), 2);
    a->lose();
    b->lose();
    c->lose();
}

TEST(EntityList, ManyEntitiesAndRemovalsKeepLookupRight)
{
    std::vector<test_node*> nodes;
    ENTITY_LIST list;
    for (int i = 0; i < 2000; ++i) {
        nodes.push_back(new test_node);
        list.add(nodes.back());
    }
    // Takes out the even indices, so 1000 holes lie among the odd entries, which must still answer
    // their own index.
    for (int i = 0; i < 2000; i += 2)
        list.remove(nodes[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(list.lookup(nodes[static_cast<std::size_t>(i)]), i % 2 == 0 ? -1 : i);
    EXPECT_EQ(list.iteration_count(), 1000);
    for (test_node* n : nodes)
        n->lose();
}

// Room made ahead, on a list with holes too, keeps every index and lookup;
// adding another list keeps the order and each entity once.
TEST(EntityList, ReservedRoomKeepsIndicesAndLookups)
{
    std::vector<test_node*> nodes;
    for (int i = 0; i < 600; ++i)
        nodes.push_back(new test_node);
    ENTITY_LIST list;
    for (int i = 0; i < 300; ++i)
        list.add(nodes[static_cast<std::size_t>(i)]);
    // Removes indices 0, 3, ..., 297, which is 100 of 300. With the 300 added below, 200 + 300 =
    // 500 entities are live, and the new ones start at index 300 because holes still count.
    for (int i = 0; i < 300; i += 3)
        list.remove(nodes[static_cast<std::size_t>(i)]);
    list.reserve(600);
    for (int i = 300; i < 600; ++i)
        EXPECT_EQ(list.add(nodes[static_cast<std::size_t>(i)]), i);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(list.lookup(nodes[static_cast<std::size_t>(i)]), i < 300 && i % 3 == 0 ? -1 : i);
    EXPECT_EQ(list.iteration_count(), 500);

    ENTITY_LIST other;
    other.add(nodes[1]);
    other.add(nodes[0]);
    // The list brings 500 entities, of which nodes[1] is already present, so 499 join the two
    // there: 2 + 499 = 501, with nodes[599] last at index 500.
    other.add(list);
    EXPECT_EQ(other.iteration_count(), 501);  // nodes[0] was removed from list, nodes[1] is in both
    EXPECT_EQ(other.lookup(nodes[1]), 0);
    EXPECT_EQ(other.lookup(nodes[0]), 1);
    EXPECT_EQ(other.lookup(nodes[599]), 500);
    for (test_node* n : nodes)
        n->lose();
}

// Entities appended unhashed are found once the list is searched, and
// adding, removing and appending again afterwards keep every index right.
TEST(EntityList, AppendedEntitiesAreFoundWhenFirstSearched)
{
    std::vector<test_node*> nodes;
    for (int i = 0; i < 1200; ++i)
        nodes.push_back(new test_node);
    ENTITY_LIST list;
    list.reserve_slots(1000);
    for (int i = 0; i < 1000; ++i)
        list.append_distinct(nodes[static_cast<std::size_t>(i)]);
    // Null takes no slot, so count() stays at 1000.
    list.append_distinct(nullptr);
    EXPECT_EQ(list.count(), 1000);
    EXPECT_EQ(list.iteration_count(), 1000);
    EXPECT_EQ(list[999], nodes[999]);
    EXPECT_EQ(list.lookup(nodes[737]), 737);
    EXPECT_EQ(list.lookup(nodes[1000]), -1);

    EXPECT_EQ(list.add(nodes[5]), 5);  // already there
    EXPECT_EQ(list.add(nodes[1000]), 1000);
    // The list has been searched by now, so these appends come after its first lookup and have to
    // be found as well, as do those made after the removals below.
    for (int i = 1001; i < 1100; ++i)
        list.append_distinct(nodes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list.remove(nodes[1050]), 1050);
    EXPECT_EQ(list.remove(nodes[3]), 3);
    for (int i = 1100; i < 1200; ++i)
        list.append_distinct(nodes[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1200; ++i)
        EXPECT_EQ(list.lookup(nodes[static_cast<std::size_t>(i)]), i == 3 || i == 1050 ? -1 : i);
    EXPECT_EQ(list.iteration_count(), 1198);

    ENTITY_LIST reversed;
    for (int i = 0; i < 3; ++i)
        reversed.append_distinct(nodes[static_cast<std::size_t>(i)]);
    // Reversed before its first search: lookups must follow the new order, so nodes[0] is at 2 and
    // the entity appended next at 3.
    reversed.reverse();
    reversed.append_distinct(nodes[10]);
    EXPECT_EQ(live_entries(reversed), (std::vector<ENTITY*>{nodes[2], nodes[1], nodes[0], nodes[10]}));
    EXPECT_EQ(reversed.lookup(nodes[0]), 2);
    EXPECT_EQ(reversed.lookup(nodes[10]), 3);
    EXPECT_EQ(reversed.add(nodes[1]), 1);
    for (test_node* n : nodes)
        n->lose();
}

TEST(Attributes, ChainOrderFindAndUnhook)
{
    test_node* owner = new test_node;
    auto* a1 = new test_attrib(owner, 1);
    auto* a2 = new test_sub_attrib(owner, 2);
    auto* a3 = new test_attrib(owner, 3);
    // New attributes go to the end of the chain, so the first one made stays at its head.
    EXPECT_EQ(owner->attrib(), a1);
    EXPECT_EQ(a1->next(), a2);
    EXPECT_EQ(a3->previous(), a2);
    EXPECT_EQ(a2->entity(), owner);

    // One search: -1 leaves a type argument open, first is what find_attrib gives, and second what
    // find_next_attrib gives from there. Asking for test_attrib also finds the derived
    // test_sub_attrib, while naming the derived type as well passes over a1 and a3.
    struct case_t {
        int subtype, subsubtype;
        ATTRIB* first;
        ATTRIB* second;
    };
    const case_t cases[] = {
        {-1, -1, a1, a2},
        {test_attrib::id(), -1, a1, a2},
        {test_attrib::id(), test_sub_attrib::id(), a2, nullptr},
        {test_node::id(), -1, nullptr, nullptr},
    };
    for (const case_t& c : cases) {
        ATTRIB* found = find_attrib(owner, c.subtype, c.subsubtype);
        EXPECT_EQ(found, c.first);
        if (found != nullptr) {
            EXPECT_EQ(find_next_attrib(found, c.subtype, c.subsubtype), c.second);
        }
    }

    // Unhooking joins the neighbours and clears the owner but does not delete a2, which therefore
    // has to be lost on its own at the end.
    a2->unhook();
    EXPECT_EQ(a1->next(), a3);
    EXPECT_EQ(a3->previous(), a1);
    EXPECT_EQ(a2->entity(), nullptr);

    test_node* other = new test_node;
    a1->move(other);
    EXPECT_EQ(owner->attrib(), a3);
    EXPECT_EQ(a3->previous(), nullptr);
    EXPECT_EQ(other->attrib(), a1);

    // The count falls by two, for owner and a3: a1 now belongs to other and a2 to nobody.
    const int before = live_test_objects();
    owner->lose();  // takes a3 with it
    EXPECT_EQ(live_test_objects(), before - 2);
    a2->lose();
    other->lose();
}

TEST(Attributes, OwnerNotificationsReachEveryAttribute)
{
    test_node* owner = new test_node;
    auto* a = new test_attrib(owner, 7);
    test_node* split_off = new test_node;
    // The attribute answers the split by putting one of its own kind, with the same value 7, on
    // the new entity.
    split_attrib(owner, split_off);
    ASSERT_NE(find_attrib(split_off, test_attrib::id()), nullptr);
    EXPECT_EQ(static_cast<test_attrib*>(find_attrib(split_off, test_attrib::id()))->value(), 7);

    test_node* other = new test_node;
    auto* b = new test_attrib(other, 8);
    // The first argument is the entity that is kept and the second the one to be deleted, and the
    // attributes are told which side they are on. The call itself does not delete other, so the
    // test loses it below.
    merge_attrib(owner, other);
    EXPECT_EQ(a->calls(), (std::vector<std::string>{"split", "merge-kept"}));
    EXPECT_EQ(b->calls(), (std::vector<std::string>{"merge-deleted"}));

    trans_attrib(owner, translate_transf(SPAvector(1, 0, 0)));
    EXPECT_EQ(a->calls().back(), "transform");

    // make_copy shares pointees and lets attributes decide: this one copies itself.
    owner->set_count(3);
    auto* copy = static_cast<test_node*>(owner->make_copy());
    EXPECT_EQ(copy->count(), 3);
    ASSERT_NE(copy->attrib(), nullptr);
    // The copy needs an attribute of its own: sharing a would leave one attribute with two owners.
    EXPECT_NE(copy->attrib(), a);
    EXPECT_EQ(copy->attrib()->entity(), copy);
    EXPECT_EQ(a->calls().back(), "copy");

    // A copy of an attribute is on no chain.
    auto* loose = static_cast<test_attrib*>(a->make_copy());
    EXPECT_EQ(loose->entity(), nullptr);
    EXPECT_EQ(loose->next(), nullptr);
    EXPECT_EQ(loose->value(), 7);
    EXPECT_EQ(owner->attrib(), a);
    loose->lose();

    for (ENTITY* e : {static_cast<ENTITY*>(owner), static_cast<ENTITY*>(split_off), static_cast<ENTITY*>(other),
                      static_cast<ENTITY*>(copy)})
        e->lose();
}

// Just a is listed, yet b is copied too because a points at it. The two point at each other, so
// the copies have to close the same loop: ca leads to the copy of b and back to ca.
TEST(DeepCopy, PointersAmongCopiesLeadToCopies)
{
    test_node* a = new test_node(1, "a");
    test_node* b = new test_node(2, "b");
    a->set_other(b);
    b->set_other(a);
    new test_attrib(a, 5);
    ENTITY_LIST from, copies;
    from.add(a);
    ASSERT_TRUE(api_copy_entity_list(from, copies).ok());
    ASSERT_EQ(copies.iteration_count(), 1);
    auto* ca = static_cast<test_node*>(copies[0]);
    ASSERT_NE(ca, a);
    ASSERT_NE(ca->other(), nullptr);
    EXPECT_NE(ca->other(), b);
    EXPECT_EQ(ca->other()->name(), "b");
    EXPECT_EQ(ca->other()->other(), ca);
    ASSERT_NE(ca->attrib(), nullptr);
    EXPECT_EQ(ca->attrib()->entity(), ca);
    EXPECT_EQ(static_cast<test_attrib*>(ca->attrib())->value(), 5);
    // The copy of b is not in copies, whose single entry is ca, so it is reached through ca and
    // kept here to be lost.
    test_node* cb = ca->other();
    for (ENTITY* e :
         {static_cast<ENTITY*>(a), static_cast<ENTITY*>(b), static_cast<ENTITY*>(ca), static_cast<ENTITY*>(cb)})
        e->lose();
}

TEST(Debug, LookupListsArePerClassAndForgetDeletedEntities)
{
    test_node* a = new test_node;
    test_node* b = new test_node;
    // With false, lookup() asks without adding and gives -1 for an entity not listed yet; with
    // true it puts the entity on the list of its class.
    EXPECT_EQ(a->lookup(false), -1);
    EXPECT_EQ(a->lookup(true), 0);
    EXPECT_EQ(b->lookup(true), 1);
    EXPECT_EQ(a->lookup(false), 0);
    a->lose();
    // Losing a does not move b down from index 1.
    EXPECT_EQ(b->lookup(false), 1);
    std::FILE* fp = std::tmpfile();
    b->debug_ent(fp);
    // A stream has to be repositioned between writing and reading.
    std::rewind(fp);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, fp), nullptr);
    // fgets keeps the line end, so it is part of the expected text.
    EXPECT_STREQ(line, "test_node\n");
    std::fclose(fp);
    b->lose();
}

// Arguments for set_count_method; id() has to match the second part of the METHOD_ID for the call
// to go through.
struct count_args : METHOD_ARGS {
    int n = 0;
    const char* id() const override { return "count_args"; }
};
// Same base but a different id, to be refused where count_args is expected.
struct other_args : METHOD_ARGS {
    const char* id() const override { return "other_args"; }
};

// Both casts are unchecked: the method relies on sitting in the table of test_node and on
// call_method having compared the argument id first.
bool set_count_method(ENTITY* self, const METHOD_ARGS& args)
{
    static_cast<test_node*>(self)->set_count(static_cast<const count_args&>(args).n);
    return true;
}

TEST(Methods, CallMethodChecksArgumentTypeAndFallsBackToParent)
{
    test_node::method_table().add("set_count", &set_count_method);
    test_leaf* leaf = new test_leaf;
    count_args args;
    args.n = 9;
    EXPECT_TRUE(leaf->call_method(METHOD_ID("set_count", "count_args"), args));  // found in the parent's table
    EXPECT_EQ(leaf->count(), 9);
    EXPECT_FALSE(leaf->call_method(METHOD_ID("set_count", "count_args"), other_args()));
    EXPECT_FALSE(leaf->call_method(METHOD_ID("missing", "count_args"), args));
    leaf->lose();
}

}  // namespace
