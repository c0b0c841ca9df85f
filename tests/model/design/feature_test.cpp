/*
 * Checks features as members of a part, of a group and of the model root. The fixture creates a
 * root, makes it the active one and adds a part. The tests then build features, whose constructor
 * appends them to the part they are given, and read the order back through the links between
 * features. The tests cover restoring from older file versions, the context menu commands together
 * with undo and redo, taking features out of their lists and putting them back, and parameters.
 */
#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

namespace ids = services::ids;

class FeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root comes first because both the active_root guard and the part are built on it. A
        // failed ASSERT in SetUp keeps the test body from running with null pointers.
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    }

    // Feature names in list order, read by following the next links from the part's first feature.
    // A part without features gives an empty vector.
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            list.push_back(f->get_FeatureName());
        return list;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// Saves a model in the current format, rewrites the text to look like an older version, restores
// it and compares the result with what was built.
TEST_F(FeatureTest, RecordRoundTripsByVersion)
{
    struct Case {
        int version;
        bool state_bit0;
        bool in_group;
    };
    const Case cases[] = {
        {106, true, true},  // state bit 0 and group owner from the feature's own record
        {112, true, true},  // group owner from the feature's own record
        {117, true, true},
        {159, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each case builds a model of its own and leaves the fixture's root and part alone, so
        // nothing carries over from one version to the next.
        smpart_manager* model = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&model).ok());
        smpart* p = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(model, &p, 1.0, 1.0, "").ok());
        auto* f = new feature(p, "Flange 1");
        auto* g = new feature(p, "Flange 2");
        f->set_StateBit0(true);
        g->set_StateBit0(true);
        model->get_GroupManager()->add_Feature(f);
        model->get_GroupManager()->add_Feature(g);

        const std::string current = model_test::save_text(model);
        // The group manager's index in the file, as the feature record holds it.
        std::string group_owner;
        // Takes the seventh token of the first feature record. The size test guards that index,
        // and the empty() test keeps later feature records from replacing the value.
        for (const std::string& line : model_test::lines_of(current)) {
            const auto tokens = model_test::record_tokens(line);
            if (tokens.size() > 6 && tokens[1] == "feature-design_entity-entity_qvl-kvp" && group_owner.empty())
                group_owner = tokens[6];
        }
        // rfind with position 0 is a starts-with test. It also fails when no feature record was
        // found, because an empty string does not start with "$".
        ASSERT_EQ(group_owner.rfind("$", 0), 0u);
        // The root, part and feature records are each edited for the target version. The feature
        // edit also receives the group reference found above and the state bit as "1" or "0".
        const std::string text =
            model_test::as_model_version(current, c.version,
                                         {model_test::root_edit(c.version), model_test::smpart_edit(c.version),
                                          model_test::feature_edit(c.version, group_owner, c.state_bit0 ? "1" : "0")});
        ENTITY_LIST all;
        const outcome result = model_test::restore_text(text, c.version, all);
        ASSERT_TRUE(result.ok()) << result.message();
        auto* back_root = model_test::first_of<smpart_manager>(all);
        // If the restored root has no first part yet, ensure_FirstSMPart supplies one, so both
        // cases go through the same checks.
        smpart* back_part =
            back_root->get_FirstSMPart() != nullptr ? back_root->get_FirstSMPart() : back_root->ensure_FirstSMPart();
        feature* back = back_part->get_FirstFeature();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->get_FeatureName(), "Flange 1");
        EXPECT_EQ(back->get_SMPart(), back_part);
        EXPECT_EQ(back->get_NextFeature()->get_FeatureName(), "Flange 2");
        // The links are checked in both directions, since a restored next link does not prove that
        // the previous link was restored as well.
        EXPECT_EQ(back->get_NextFeature()->get_PreviousFeature(), back);
        EXPECT_EQ(back->get_StateBit0() != 0, c.state_bit0);
        // Files before 114 name no group manager in the root, so the root
        // gets a new one; the feature keeps the group its record names.
        EXPECT_EQ(back->get_GroupOwner() != nullptr && is_group_manager(back->get_GroupOwner()), c.in_group);
        // For 106 and 112 it is enough that the owner is some group manager. For 117 and 159 it
        // must be the very one the root holds.
        if (c.version >= 114) {
            EXPECT_EQ(back->get_GroupOwner(), back_root->get_GroupManager());
        }
        EXPECT_EQ(back->get_SnapPoint(), nullptr);
        EXPECT_EQ(back->get_LastSnapPoint(), nullptr);
    }
}

TEST_F(FeatureTest, SuppressAndUnsuppressAreOneUndoGroupEach)
{
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    auto* c = new feature(part, "C");
    history_manager* history = root->get_HistoryManager();

    // The return value tells whether the command was handled. The null first argument is enough
    // for suppressing and unsuppressing.
    ASSERT_TRUE(c->on_context_menu_command(nullptr, ids::ID_SUPPRESS_FEATURE));
    EXPECT_TRUE(c->get_Suppressed());
    EXPECT_FALSE(b->get_Suppressed());
    EXPECT_FALSE(c->edit(1)) << "a suppressed feature cannot be edited";
    // A single undo must bring the feature all the way back. If the command had spread its changes
    // over several groups, one step would undo only part of them.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(c->get_Suppressed());
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(c->get_Suppressed());

    ASSERT_TRUE(c->on_context_menu_command(nullptr, ids::ID_UNSUPPRESS_FEATURE));
    EXPECT_FALSE(c->get_Suppressed());
    EXPECT_TRUE(c->edit(1));
    // Undoing the unsuppress leads back to the suppressed state that the redo above had restored,
    // not to the state at the start.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_TRUE(c->get_Suppressed());
    EXPECT_FALSE(a->get_Suppressed());
}

TEST_F(FeatureTest, DisplayObjectsCommandToggles)
{
    auto* a = new feature(part, "A");
    EXPECT_TRUE(a->on_context_menu_command(nullptr, ids::ID_DISPLAY_OBJECTS));
    EXPECT_TRUE(a->get_ShowDisplayObjects());
    EXPECT_TRUE(a->on_context_menu_command(nullptr, ids::ID_DISPLAY_OBJECTS));
    EXPECT_FALSE(a->get_ShowDisplayObjects());
    // A command that the feature does not handle returns false.
    EXPECT_FALSE(a->on_context_menu_command(nullptr, ids::ID_SHOW_ALL));
    EXPECT_FALSE(a->on_context_menu_command(nullptr, ids::ID_DELETE_FEATURE)) << "no dialogs to erase with";
}

TEST_F(FeatureTest, DetachAndAttachKeepPartAndGroup)
{
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    auto* c = new feature(part, "C");
    group_manager* groups = root->get_GroupManager();
    groups->add_Feature(a);
    groups->add_Feature(b);
    groups->add_Feature(c);

    // Detaching removes b from the part's list and from the group's list, but b still remembers
    // both owners. That is how attach can put it back without being told where it belongs.
    b->detach();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(groups->is_Member(b));
    EXPECT_EQ(b->get_GroupOwner(), groups);
    EXPECT_EQ(b->get_SMPart(), part);

    // Placed directly behind a, so A, C becomes A, B, C again, in the group as well.
    b->attach(a, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(groups->get_PreviousFeature(b), a);

    b->detach();
    b->attach(nullptr, 0);  // appended at the end of both lists
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(groups->get_PreviousFeature(b), c);
}

TEST_F(FeatureTest, FeaturesOfNoPartLiveInTheModelRoot)
{
    auto* own = new feature(nullptr, "Dimension System");
    // Without a part the constructor has no list to append to, so the feature is added to the root
    // by hand.
    root->add_Feature(own);
    EXPECT_EQ(root->get_FirstFeature(), own);
    own->detach();
    EXPECT_EQ(root->get_FirstFeature(), nullptr);
    // The root's list is empty at this point, so there is no neighbour to name. The feature must
    // still find its way back to the root.
    own->attach(nullptr, 1);
    EXPECT_EQ(root->get_FirstFeature(), own);
    EXPECT_EQ(root->get_Feature(), own);
}

TEST_F(FeatureTest, NamesAreStringParameter59)
{
    auto* a = new feature(part, "A");
    EXPECT_TRUE(a->set_StringParameter(PARAMETER_NAME, "Renamed"));
    EXPECT_EQ(a->get_StringParameter(PARAMETER_NAME), "Renamed");
    // A parameter number that holds no string for a feature gives an empty string.
    EXPECT_EQ(a->get_StringParameter(3), "");
    // The value matches the 1.0 that the part was created with. The loose feature on the next line
    // has no part and reports 0.0.
    EXPECT_EQ(a->get_Thickness(), 1.0);
    EXPECT_EQ((new feature(nullptr, "loose"))->get_Thickness(), 0.0);
}

}  // namespace
