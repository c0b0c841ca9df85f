// Membership and position of entities in entity lists, with removed entries.

#include <gtest/gtest.h>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/entity_lists.h"

namespace {

// Four separate line edges go into one list, and the tests look them up by position and by
// membership: after a removal, in the middle of an iteration, and with null. Each test gets a new
// fixture, so a removal in one cannot reach another. The destructor deletes through the edges
// array and not through the list, so an edge taken out of the list is still deleted.
class EntityLists : public ::testing::Test {
protected:
    EntityLists()
    {
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            EXPECT_TRUE(api_mk_ed_line(SPAposition(i, 0, 0), SPAposition(i, 1, 0), e).ok());
            edges[i] = e;
            list.add(e);
        }
    }
    ~EntityLists() override
    {
        for (EDGE* e : edges)
            api_del_entity(e);
    }
    EDGE* edges[4] = {};
    ENTITY_LIST list;
};

TEST_F(EntityLists, LiveIndexAndRawIndexDifferAfterARemoval)
{
    list.remove(edges[1]);
    int index = -7;
    ASSERT_TRUE(find_entity_in_list(list, edges[3], index));
    EXPECT_EQ(index, 2);  // live entries only
    // The removed entry keeps its slot: edges[3] is still in raw slot 3, though it is third of the
    // live entries 0, 2 and 3.
    EXPECT_EQ(get_entity_list_index(list, edges[3]), 3);
    EXPECT_EQ(get_entity_list_index(list, edges[1]), -1);
    // Setting the marker again shows that a failed lookup leaves the index alone.
    index = -7;
    EXPECT_FALSE(find_entity_in_list(list, edges[1], index));
    EXPECT_EQ(index, -7);
    EXPECT_FALSE(find_entity_in_list(list, nullptr, index));
}

TEST_F(EntityLists, MembershipNeverDisturbsTheCallersIteration)
{
    list.init();
    EXPECT_EQ(list.next(), edges[0]);
    EXPECT_TRUE(entity_list_contains(list, edges[2]));
    EXPECT_TRUE(is_entity_in_list(list, edges[3]));
    EXPECT_FALSE(is_entity_in_list(list, nullptr));
    // This holds only if the lookups in between left the list's cursor just after edges[0].
    EXPECT_EQ(list.next(), edges[1]);
}

TEST_F(EntityLists, AnyListAndPointerArrays)
{
    ENTITY_LIST other;
    other.add(edges[0]);
    ENTITY_LIST empty;
    // The empty list comes first, so the search has to go on past it.
    EXPECT_TRUE(is_entity_in_any_list({empty, other}, edges[0]));
    EXPECT_FALSE(is_entity_in_any_list({empty, other}, edges[1]));
    EXPECT_FALSE(is_entity_in_any_list({list}, nullptr));
    const std::vector<const void*> pointers = {edges[0], edges[2]};
    EXPECT_TRUE(pointer_array_contains(pointers, edges[2]));
    EXPECT_FALSE(pointer_array_contains(pointers, edges[1]));
    EXPECT_FALSE(pointer_array_contains(pointers, nullptr));
    EXPECT_FALSE(pointer_array_contains({}, edges[0]));
}

}  // namespace
