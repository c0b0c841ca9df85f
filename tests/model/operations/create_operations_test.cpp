/*
 * Checks how new features get their numbered names and what the creation calls hand back for
 * roots, parts, groups, view configurations, flats, bend lines and entity maps. The naming tests
 * seed a part with features, ask for a name and compare it with a written-out list, both with and
 * without a naming run open on the part. The creation tests look at the links between the new
 * objects: owner pointers, list heads and names. Parts made with a null root serve wherever a test
 * needs no model around them.
 */
#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/root/view_config.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(FeatureNames, LowestFreeNumberOfWholeNames)
{
    struct Case {
        std::vector<std::string> existing;
        std::string base;
        std::string expected;
    };
    // A name takes a number out of use when it is exactly the base, one space and the number in
    // plain digits. So "Fillet 01", "Fillet +1" and "Fillet 1 " leave 1 free, and "Punch Circular
    // 1" does not count for "Punch". The order of the features and repeated names make no
    // difference. The twenty nines are too large for a 64-bit integer and must not disturb the
    // search, which still finds 2.
    const Case cases[] = {
        {{}, "Fillet", "Fillet 1"},
        {{"Fillet 1", "Fillet 3"}, "Fillet", "Fillet 2"},
        {{"Fillet 1", "Fillet 2"}, "Fillet", "Fillet 3"},
        {{"Punch 1", "Punch Circular 1"}, "Punch Circular", "Punch Circular 2"},
        {{"Punch Circular 1"}, "Punch", "Punch 1"},
        {{"fillet 1"}, "Fillet", "Fillet 1"},  // compared case-sensitively
        {{"Fillet 1x", "Fillet 01"}, "Fillet", "Fillet 1"},
        {{"Fillet 5", "Fillet 2"}, "Fillet", "Fillet 1"},
        {{"Fillet 3", "Fillet 1", "Fillet 2"}, "Fillet", "Fillet 4"},
        {{"Fillet 2", "Fillet 1", "Fillet 1"}, "Fillet", "Fillet 3"},
        {{"Fillet  1", "Fillet +1", "Fillet 1 ", "Fillet", "Fillet "}, "Fillet", "Fillet 1"},
        {{"Fillet 99999999999999999999", "Fillet 1"}, "Fillet", "Fillet 2"},
    };
    for (const Case& c : cases) {
        // Each case gets its own part, since features left from an earlier case would take
        // numbers.
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
        for (const std::string& name : c.existing)
            new feature(part, name);
        // The string goes in as the bare base and comes back with its number.
        std::string name = c.base;
        make_feature_name(part, name);
        EXPECT_EQ(name, c.expected);
    }
    // With no part there are no names to look through, and the base comes back without a number.
    std::string bare = "Dimension System";
    make_feature_name(nullptr, bare);
    EXPECT_EQ(bare, "Dimension System");
}

// A run on the part reads the names once, and names features appended one
// after another exactly as the full look does: the table above, then a
// build of interleaved kinds round the numbers already taken.
TEST(FeatureNames, RunNamesAppendedFeaturesAsTheFullLookDoes)
{
    const std::vector<std::string> existing = {"Flat 2", "Bend 1", "Flat 4", "Flat x", "Bend 3"};
    const std::vector<std::string> bases = {"Flat", "Bend", "Flat", "Flat", "Punch", "Bend", "Flat", "Bend", "Flat"};
    const auto build = [&](bool in_run) {
        smpart* part = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
        for (const std::string& name : existing)
            new feature(part, name);
        // The optional lets the run outlive the if below and last until the lambda returns. It is
        // opened after the seeding, so the existing names are there for it to read.
        std::optional<feature_name_run> run;
        if (in_run)
            run.emplace(part);
        std::vector<std::string> names;
        for (const std::string& base : bases) {
            std::string name = base;
            make_feature_name(part, name);
            // The name has to be on a feature of the part before the next look, or the same number
            // would be given again.
            new feature(part, name);
            names.push_back(name);
        }
        return names;
    };
    // Flat starts with 2 and 4 taken and so fills 1 and 3, then goes on with 5, 6 and 7. Bend
    // starts with 1 and 3 taken and gets 2, 4 and 5. "Flat x" takes no number.
    const std::vector<std::string> expected = {"Flat 1",  "Bend 2", "Flat 3", "Flat 5", "Punch 1",
                                               "Bend 4",  "Flat 6", "Bend 5", "Flat 7"};
    EXPECT_EQ(build(false), expected);
    EXPECT_EQ(build(true), expected);

    // Features named after they were appended, as a punch names itself when
    // its outline is built: appended under a placeholder (or a name already
    // taken), renamed from it, and one renamed away, freeing its number.
    const auto build_renaming = [](bool in_run) {
        smpart* part = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
        new feature(part, "Circular 2");
        feature* renamed_away = new feature(part, "Circular 3");
        std::optional<feature_name_run> run;
        if (in_run)
            run.emplace(part);
        std::vector<std::string> names;
        // The feature is already on the part when its name is looked up, so its placeholder counts
        // among the taken names until set_FeatureName replaces it.
        const auto append_then_name = [&](const std::string& placeholder, const std::string& base) {
            feature* f = new feature(part, placeholder);
            std::string name = base;
            make_feature_name(part, name);
            f->set_FeatureName(name);
            names.push_back(name);
        };
        append_then_name("", "Circular");
        append_then_name("", "Circular");
        // The placeholder repeats a name in use, so 1 is held twice for a moment. Renaming this
        // feature to "Circular 5" must leave 1 taken, as the first feature still has it; a run
        // that dropped the number here would hand out 1 again at the next call.
        append_then_name("Circular 1", "Circular");
        // This frees 3, which the next call picks up although 4 and 5 are already in use.
        renamed_away->set_FeatureName("Slot");
        append_then_name("", "Circular");
        // Here 9 is taken during the look, but the lowest free number is still 6; the rename then
        // gives 9 back.
        append_then_name("Circular 9", "Circular");
        append_then_name("", "Circular");
        return names;
    };
    const std::vector<std::string> renamed_expected = {"Circular 1", "Circular 4", "Circular 5",
                                                       "Circular 3", "Circular 6", "Circular 7"};
    EXPECT_EQ(build_renaming(false), renamed_expected);
    EXPECT_EQ(build_renaming(true), renamed_expected);

    // A run on another part leaves this part's names to the full look.
    smpart* part = nullptr;
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &part, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(nullptr, &other, 1.0, 1.0, "").ok());
    // The other part has no features, so an answer drawn from this run would be "Flat 1", which is
    // already taken on the part asked about.
    const feature_name_run run(other);
    new feature(part, "Flat 1");
    std::string name = "Flat";
    make_feature_name(part, name);
    EXPECT_EQ(name, "Flat 2");
}

TEST(CreateOperations, ModelRootComesWithHistoryAndGroupManager)
{
    smpart_manager* root = nullptr;
    const outcome result = api_qvl_create_smpart_manager(&root);
    ASSERT_TRUE(result.ok());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->get_HistoryManager(), nullptr);
    EXPECT_EQ(root->get_HistoryManager()->get_SMPartManager(), root);
    ASSERT_NE(root->get_GroupManager(), nullptr);
    EXPECT_EQ(root->get_GroupManager()->get_GroupName(), "Korvane Group Manager");
    EXPECT_EQ(root->get_GroupManager()->get_SMPartManager(), root);
    EXPECT_EQ(root->get_FirstSMPart(), nullptr);
    EXPECT_EQ(root->get_SnapTypes(), 0xffff);
}

TEST(CreateOperations, PartsAreNamedUniquelyAndAppended)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* first = nullptr;
    smpart* second = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &first, 2.0, 3.0, "Steel").ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &second, 1.0, 1.0, "").ok());
    EXPECT_EQ(first->get_SMPartName(), "SMpart 1");
    EXPECT_EQ(second->get_SMPartName(), "SMpart 2");
    EXPECT_EQ(first->get_MaterialName(), "Steel");
    EXPECT_EQ(first->get_Thickness(), 2.0);
    EXPECT_EQ(first->get_InnerRadius(), 3.0);
    EXPECT_EQ(root->get_FirstSMPart(), first);
    // The two getters differ once there is more than one part: get_FirstSMPart stays with the
    // head, while get_SMPart gives the part created last.
    EXPECT_EQ(root->get_SMPart(), second);
    EXPECT_EQ(second->get_SMPartManager(), root);

    // The names in use are now "SMpart 3" and "SMpart 2". Numbering by the count of parts would
    // give "SMpart 3" a second time, whereas the lowest free number is 1.
    first->set_Name("SMpart 3");
    smpart* third = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &third, 1.0, 1.0, "").ok());
    EXPECT_EQ(third->get_SMPartName(), "SMpart 1");
}

TEST(CreateOperations, GroupsKeepTheirGivenNames)
{
    group* a = nullptr;
    group* b = nullptr;
    ASSERT_TRUE(api_qvl_create_group("Flanges", &a).ok());
    // Unlike parts and features, groups get no number, and two of them may carry the same name.
    ASSERT_TRUE(api_qvl_create_group("Flanges", &b).ok());
    EXPECT_EQ(a->get_GroupName(), "Flanges");
    EXPECT_EQ(b->get_GroupName(), "Flanges");
    EXPECT_EQ(a->get_BaseGroup(), nullptr);
}

TEST(CreateOperations, ViewConfigurationIsMadeEmpty)
{
    view_config* config = nullptr;
    ASSERT_TRUE(api_qvl_create_view_config(&config).ok());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->get_Owner(), nullptr);
}

TEST(CreateOperations, BendLinesJoinTheirFlatAndMapsNeedAnOwner)
{
    flat_object* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_object(nullptr, 0, true, nullptr, &flat).ok());
    bend_line* first = nullptr;
    bend_line* second = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_line(flat, &first).ok());
    ASSERT_TRUE(api_qvl_create_bend_line(flat, &second).ok());
    EXPECT_EQ(flat->get_FirstBendLine(), second) << "a new line goes to the head of the list";
    EXPECT_EQ(first->get_FlatObject(), flat);

    entitymap* map = nullptr;
    // The owner is the second argument and the entity pointed to the third. A null owner fails the
    // call and leaves map null, so the same variable can be used again below.
    EXPECT_FALSE(api_qvl_create_entitymap(&map, nullptr, flat).ok());
    EXPECT_EQ(map, nullptr);
    ASSERT_TRUE(api_qvl_create_entitymap(&map, first, flat).ok());
    // The map is found from its owner, the bend line, and leads on to the flat.
    EXPECT_EQ(find_entitymap(first), map);
    EXPECT_EQ(map->get_EntityPointer(), flat);
}

}  // namespace
