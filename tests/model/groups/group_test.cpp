/*
 * Builds small group trees and checks that moving, deleting, creating, saving and reopening groups
 * leaves their links sound. The fixture makes a model with one part, keeps it active, and takes
 * the model's group manager as the root of the tree, under which make_group hangs named groups.
 * Tests change the tree directly, through menu commands or through the history, and compare the
 * order of sub groups. expect_consistent_tree walks the whole tree and sets the member lists
 * against the owners the entities themselves report. The last two tests edit the saved text before
 * opening it, for an older version and a damaged count.
 */
#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace ids = services::ids;

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // The recorders write to the active model's history, so the model must be active before a
        // test records or undoes anything.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        tree = root->get_GroupManager();
    }

    // A null second argument appends here: G1, G2 and G3 made in turn stand in that order.
    // insert_Member reads null the other way, as the front of the list. EXPECT is used because
    // ASSERT cannot return from a function that yields a value.
    group* make_group(const std::string& name, group* parent)
    {
        group* g = nullptr;
        EXPECT_TRUE(api_qvl_create_group(name, &g).ok());
        parent->insert_SubGroup(g, nullptr);
        return g;
    }

    static std::vector<group*> sub_groups(const group* g)
    {
        std::vector<group*> list;
        for (group* s = g->get_SubGroup(); s != nullptr; s = s->get_NextGroup())
            list.push_back(s);
        return list;
    }

    // Every design entity stands in exactly one member list of the tree,
    // and that group is its group owner; sibling links agree both ways and
    // the stored last sub group is the real one.
    void expect_consistent_tree(const std::vector<design_entity*>& entities) const
    {
        // Counts how often an entity turns up across the lists, so one left behind in its old
        // group after a move shows as 2.
        std::map<const ENTITY*, int> listed;
        std::map<const ENTITY*, const group*> listed_in;
        // A std::function rather than a plain auto lambda, because the body calls itself by name.
        std::function<void(const group*)> walk = [&](const group* g) {
            for (ENTITY* e : g->get_Members()) {
                ++listed[e];
                listed_in[e] = g;
            }
            // Starts at null, so the first sub group must have no previous one. After the loop it
            // is the last sub group met, or null for a group without any, which is what the stored
            // last sub group must equal.
            const group* previous = nullptr;
            for (group* s = g->get_SubGroup(); s != nullptr; s = s->get_NextGroup()) {
                EXPECT_EQ(s->get_PreviousGroup(), previous);
                EXPECT_EQ(s->get_BaseGroup(), g);
                previous = s;
                walk(s);
            }
            EXPECT_EQ(g->get_LastSubGroup(), previous);
        };
        walk(tree);
        for (design_entity* e : entities) {
            // An entity without an owner must be in no list at all; the map gives 0 for one the
            // walk never met.
            if (e->get_GroupOwner() == nullptr) {
                EXPECT_EQ(listed[e], 0);
                continue;
            }
            EXPECT_EQ(listed[e], 1);
            EXPECT_EQ(listed_in[e], e->get_GroupOwner());
        }
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    group_manager* tree = nullptr;
    // Held by pointer because the guard needs a root, which exists only once SetUp has created it.
    std::unique_ptr<model_test::active_root> active;
};

// Traces four features through three groups. After the first adds G1 holds A, B and G2 holds C;
// every later step takes an entity out of its old list as well as putting it into the new one.
TEST_F(GroupTest, MembersMoveBetweenGroupsKeepingOneListEach)
{
    group* g1 = make_group("G1", tree);
    group* g2 = make_group("G2", tree);
    group* g21 = make_group("G21", g2);
    std::vector<design_entity*> entities;
    for (const char* name : {"A", "B", "C", "D"})
        entities.push_back(new feature(part, name));
    auto [a, b, c, d] = std::tuple(entities[0], entities[1], entities[2], entities[3]);

    g1->add_Feature(a);
    g1->add_Feature(b);
    g2->add_Feature(c);
    expect_consistent_tree(entities);

    // add_Feature appends, so G2 now holds C, A and G1 only B.
    g2->add_Feature(a);  // from G1 to G2
    EXPECT_EQ(a->get_GroupOwner(), g2);
    expect_consistent_tree(entities);

    // The second argument is the member to stand behind. B leaves G1 for the front of G21, then D
    // goes behind it, giving B, D.
    g21->insert_Member(b, nullptr);  // front of G21
    g21->insert_Member(d, b);
    EXPECT_EQ(g21->get_PreviousFeature(d), b);
    EXPECT_EQ(g21->get_PreviousFeature(b), nullptr);
    expect_consistent_tree(entities);

    // After a member of another group: the entity still lands in one list.
    g1->insert_Member(c, a);
    // The anchor A is in G2, not in G1, yet C must still change over to G1.
    EXPECT_EQ(c->get_GroupOwner(), g1);
    EXPECT_TRUE(g1->is_Member(c));
    expect_consistent_tree(entities);

    // The replayed move of an entity between owners.
    ASSERT_TRUE(c->move_between_owners(g1, g21, d));
    // C was placed behind D, so G21 now reads B, D, C.
    EXPECT_EQ(g21->get_PreviousFeature(c), d);
    expect_consistent_tree(entities);

    // The sub group moves with its members, so their owner stays G21 while G21 itself changes
    // parent.
    g21->move_to_group(g1);
    EXPECT_EQ(sub_groups(g2), std::vector<group*>{});
    EXPECT_EQ(sub_groups(g1), std::vector<group*>{g21});
    expect_consistent_tree(entities);
}

TEST_F(GroupTest, RecordedMovesUndoAndRedo)
{
    group* g1 = make_group("G1", tree);
    group* g2 = make_group("G2", tree);
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    g1->add_Feature(a);
    g1->add_Feature(b);

    // Opens the undo step; the move is made first and recorded after it. The event names the old
    // group and the member before A there, then the same for the new group. The first null fits A
    // having been at the front of G1.
    record_delta_state_event();
    g2->add_Feature(a);
    record_move_entity_event(a, g1, nullptr, g2, nullptr);
    history_manager* history = root->get_HistoryManager();

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(a->get_GroupOwner(), g1);
    // A has to return in front of B, not merely into G1; appending it would give B, A.
    EXPECT_EQ(g1->get_PreviousFeature(b), a);
    expect_consistent_tree({a, b});
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(a->get_GroupOwner(), g2);
    expect_consistent_tree({a, b});
}

// Deletes an end group and then a middle one, since the first must also move the stored last sub
// group back to G2 and the undo must set it to G3 again.
TEST_F(GroupTest, DeletingTheLastGroupAndUndoingPutsItBackAtTheEnd)
{
    group* g1 = make_group("G1", tree);
    group* g2 = make_group("G2", tree);
    group* g3 = make_group("G3", tree);
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{g1, g2, g3}));
    EXPECT_EQ(tree->get_LastSubGroup(), g3);

    // The test records no marker of its own, yet a single undo has to take the whole command back.
    ASSERT_TRUE(g3->on_context_menu_command(nullptr, ids::ID_DELETE_GROUP));
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{g1, g2}));
    EXPECT_EQ(tree->get_LastSubGroup(), g2);
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{g1, g2, g3}));
    EXPECT_EQ(tree->get_LastSubGroup(), g3);

    ASSERT_TRUE(g2->on_context_menu_command(nullptr, ids::ID_DELETE_GROUP));
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{g1, g3}));
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{g1, g2, g3}));
    // With no entities given, just the links between groups are checked.
    expect_consistent_tree({});
}

// The command puts its group in front of G1, unlike make_group, which appends.
TEST_F(GroupTest, NewGroupCommandMakesAFirstSubGroupUndoably)
{
    group* g1 = make_group("G1", tree);
    ASSERT_TRUE(tree->on_context_menu_command(nullptr, ids::ID_NEW_GROUP));
    std::vector<group*> subs = sub_groups(tree);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[1], g1);
    EXPECT_EQ(subs[0]->get_GroupName(), "New Group");
    EXPECT_EQ(subs[0]->get_OwningGroupManager(), tree);
    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(sub_groups(tree), std::vector<group*>{g1});
    ASSERT_TRUE(root->get_HistoryManager()->redo_last_group());
    // Compares with the pointer taken before the undo: redo must bring back the same object, not a
    // new group of the same name.
    EXPECT_EQ(sub_groups(tree), (std::vector<group*>{subs[0], g1}));
    expect_consistent_tree({});
}

TEST_F(GroupTest, SmallQueries)
{
    group* g1 = make_group("G1", tree);
    EXPECT_TRUE(g1->is_Empty());
    make_group("G11", g1);
    // A sub group is enough to make a group non-empty, even when it has no members.
    EXPECT_FALSE(g1->is_Empty());
    EXPECT_TRUE(g1->set_StringParameter(PARAMETER_NAME, "Flanges"));
    EXPECT_EQ(g1->get_StringParameter(PARAMETER_NAME), "Flanges");
    // The manager is itself a group, the root one, and counts as its own owning manager; an
    // ordinary group is not a manager.
    EXPECT_TRUE(is_group(tree));
    EXPECT_TRUE(is_group_manager(tree));
    EXPECT_FALSE(is_group_manager(g1));
    EXPECT_EQ(tree->get_OwningGroupManager(), tree);
    EXPECT_EQ(tree->get_SMPartManager(), root);
}

TEST_F(GroupTest, RecordRoundTripsAndVersion117HasNoStoredLastSubGroup)
{
    group* g1 = make_group("G1", tree);
    group* g2 = make_group("G2", tree);
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    g2->add_Feature(a);
    g2->add_Feature(b);
    for (int version : {117, 159}) {
        SCOPED_TRACE(version);
        // The saved text is rewritten into the form of the given version, then opened as that
        // version.
        const std::string text = model_test::as_model_version(
            model_test::save_text(root), version,
            {model_test::root_edit(version), model_test::smpart_edit(version), model_test::feature_edit(version)});
        ENTITY_LIST all;
        const outcome result = model_test::restore_text(text, version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        group_manager* back = model_test::first_of<smpart_manager>(all)->get_GroupManager();
        std::vector<group*> subs = sub_groups(back);
        ASSERT_EQ(subs.size(), 2u);
        EXPECT_EQ(subs[0]->get_GroupName(), "G1");
        // Must hold for both versions, so where the file has no such link it has to be found from
        // the sub groups.
        EXPECT_EQ(back->get_LastSubGroup(), subs[1]);
        ASSERT_EQ(subs[1]->member_count(), 2);
        ENTITY_LIST members = subs[1]->get_Members();
        EXPECT_EQ(static_cast<feature*>(members[0])->get_FeatureName(), "A");
        // The owner must be the reopened group, so the link back is checked as well as the list.
        EXPECT_EQ(static_cast<feature*>(members[0])->get_GroupOwner(), subs[1]);
    }
    (void)g1;
}

TEST_F(GroupTest, NegativeMemberCountFailsTheOpen)
{
    make_group("G1", tree);
    auto lines = model_test::lines_of(model_test::save_text(root));
    // Stays 0 if no record matches; the text would then open unchanged and the check for failure
    // below would catch it.
    int edited_line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        auto tokens = model_test::record_tokens(line);
        // rfind from position 0 can match only at the start, so this takes types beginning with
        // "group-" and skips those that have it further in. The size test comes first because
        // tokens 1 and 12 are read.
        if (tokens.size() > 12 && tokens[1].rfind("group-", 0) == 0) {
            edited_line = static_cast<int>(i) + 1;
            tokens[12] = "-1";
            line.clear();
            for (const auto& t : tokens)
                line += t + " ";
            // Drops the space the loop added after the last token.
            line.pop_back();
        }
    }
    ENTITY_LIST all;
    const outcome result = model_test::restore_text(model_test::join_lines(lines), 159, all);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message().find("group"), std::string::npos);
    // The refusal names the record's line and its type.
    EXPECT_NE(result.message().find("line " + std::to_string(edited_line) + ": "), std::string::npos)
        << result.message();
    EXPECT_NE(result.message().find("(record of type \"group-entity_qvl-kvp\")"), std::string::npos)
        << result.message();
}

}  // namespace
