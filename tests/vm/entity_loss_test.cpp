// Kernel entities that end release their display objects through the
// kernel's entity-lost hook; a loss that is rolled back keeps the display.

#include <gtest/gtest.h>

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/entity.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "vm_test_support.h"

namespace {

// A real kernel body and face with a plate display; the edges are plain keys.
struct displayed_body {
    // Nothing here deletes the two entities: each test has to end both with lose(), whichever way
    // it goes.
    ENTITY* body = new ENTITY;
    ENTITY* face = new ENTITY;
    // Holding a reference keeps the object valid after the registry drops it, so released() can
    // still ask it for its entity.
    InterfacePtr<IVMDisplayObject> top;
    InterfacePtr<vm_display_list> list = vm_make<vm_display_list>();

    displayed_body()
    {
        // The mesh is passed in directly, so no mesh provider has to be installed.
        top = vm_create_entity_display_object(body, plate_mesh(face, fake_entity(500), 10, 0));
        list->AddDisplayObject(top.get());
    }
    // True only while entity and object lead to each other and exactly one list holds the object;
    // adding it to a second list in a test would make this false.
    bool displayed() const
    {
        return GetTopDOFromEntity(body).get() == top.get() && GetEntityFromDO(top.get()) == body &&
               vm_count_lists_holding(top.get()) == 1;
    }
    // Checks that the links are cut in both directions and that the list is empty. The body's
    // address is used here after the body has ended, as a key for the lookup.
    bool released() const
    {
        return !GetTopDOFromEntity(body) && GetEntityFromDO(top.get()) == nullptr &&
               vm_count_lists_holding(top.get()) == 0 && list->get_Count() == 0;
    }
};

enum class ending { outside, committed, nested_commit, rolled_back, inner_rolled_back };

struct loss_case {
    const char* name;
    ending how;
    // True when the loss becomes final. It selects the checks and also the cleanup, since a
    // revived body still has to be ended.
    bool released;
};

class EntityLoss : public ::testing::TestWithParam<loss_case> {};

TEST_P(EntityLoss, TheDisplayFollowsWhetherTheEntityReallyEnds)
{
    displayed_body d;
    ASSERT_TRUE(d.displayed());
    // Counted with the body on display, so a release must give count - 1 and a rollback must give
    // count again.
    const std::size_t count = vm_entity_display_count();
    switch (GetParam().how) {
    case ending::outside:
        // With no transaction open there is nothing to wait for, and the release must have
        // happened when lose() returns.
        d.body->lose();
        break;
    case ending::committed:
        api_bb_begin();
        d.body->lose();
        EXPECT_TRUE(d.displayed()) << "nothing ends before the commit";
        // A default outcome means success and commits the block; one built from an error code, as
        // in the last case, rolls it back.
        api_bb_end(outcome());
        break;
    case ending::nested_commit:
        api_bb_begin();
        api_bb_begin();
        d.body->lose();
        // Two begins need two ends. The inner success only hands the loss to the outer block,
        // which may still fail, so the display must wait for the outer end.
        api_bb_end(outcome());
        EXPECT_TRUE(d.displayed()) << "an inner commit ends nothing";
        api_bb_end(outcome());
        break;
    case ending::rolled_back:
        // api_run is given the work as a function and reports its outcome. The error comes after
        // lose(), so a loss already made has to be undone.
        EXPECT_FALSE(api_run([&] {
                         d.body->lose();
                         sys_error(KERN_BAD_ARGUMENT, "stop");
                     }).ok());
        break;
    case ending::inner_rolled_back:
        api_bb_begin();
        api_bb_begin();
        d.body->lose();
        // The inner failure revives the body, so the successful outer end that follows has no loss
        // left to carry out.
        api_bb_end(outcome(KERN_BAD_ARGUMENT));
        api_bb_end(outcome());
        break;
    }
    if (GetParam().released) {
        EXPECT_TRUE(d.released());
        EXPECT_EQ(vm_entity_display_count(), count - 1);
        // The face is an entity of its own and doesn't end with the body, so it is ended here.
        d.face->lose();
    } else {
        EXPECT_FALSE(d.body->is_lost()) << "the entity revived";
        EXPECT_TRUE(d.displayed()) << "a revived entity keeps its display";
        EXPECT_EQ(vm_entity_display_count(), count);
        // This second loss is outside any transaction and therefore final; it shows that a
        // rollback leaves the entity able to release its display later.
        d.body->lose();
        d.face->lose();
        EXPECT_TRUE(d.released());
    }
}

// The last argument turns each case's name into the test's suffix; GoogleTest needs these to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Endings, EntityLoss,
                         ::testing::Values(loss_case{"LostOutsideATransaction", ending::outside, true},
                                           loss_case{"LostInACommittedTransaction", ending::committed, true},
                                           loss_case{"LostInANestedCommittedTransaction", ending::nested_commit, true},
                                           loss_case{"LostInARolledBackTransaction", ending::rolled_back, false},
                                           loss_case{"LostInARolledBackInnerTransaction", ending::inner_rolled_back,
                                                     false}),
                         [](const ::testing::TestParamInfo<loss_case>& info) { return std::string(info.param.name); });

TEST(EntityLossOfParts, ALostFaceLeavesItsBodysDisplayAndTheBodyStaysShown)
{
    displayed_body d;
    InterfacePtr<IVMDisplayObject> face = GetFaceDOFromEntity(d.face);
    ASSERT_TRUE(face);
    d.face->lose();
    EXPECT_FALSE(GetFaceDOFromEntity(d.face));
    EXPECT_EQ(GetEntityFromDO(face.get()), nullptr);
    EXPECT_TRUE(d.displayed());
    d.body->lose();
    EXPECT_TRUE(d.released());
}

TEST(EntityLossOfParts, EntitiesWithoutDisplayLeaveTheOthersAlone)
{
    displayed_body d;
    // None of these hundred entities has a display, so each loss must pass through the hook
    // without touching the registered one.
    for (int i = 0; i < 100; ++i)
        (new ENTITY)->lose();
    EXPECT_TRUE(d.displayed());
    d.body->lose();
    d.face->lose();
}

// A body's display made outside the registry, as a test or a tool may hold
// one of its own, lets go of a lost face and is released afterwards without
// reaching the empty slot the face left, and no later loss reaches it.
TEST(EntityLossOfParts, ADisplayMadeOutsideTheRegistryIsReleasedAfterLosingAFace)
{
    displayed_body registered;  // the kernel reports losses to the display from here on
    ENTITY* body = new ENTITY;
    ENTITY* face = new ENTITY;
    {
        InterfacePtr<vm_entity_display_object> own = vm_make<vm_entity_display_object>(body);
        // Setting the mesh is enough to make the face findable, although the object wasn't created
        // through the registry's function.
        own->set_mesh(plate_mesh(face, fake_entity(600), 10, 0));
        ASSERT_TRUE(GetFaceDOFromEntity(face));
        face->lose();
        EXPECT_FALSE(GetFaceDOFromEntity(face));
    }
    ENTITY* later = new ENTITY;
    // By now the separate display is gone, so this loss and the body's must not be passed on to
    // it.
    later->lose();
    body->lose();
    registered.body->lose();
    registered.face->lose();
    EXPECT_TRUE(registered.released());
}

}  // namespace
