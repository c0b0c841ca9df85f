// The plain flat and bend features of a part's history.

#include <gtest/gtest.h>

#include "features/bend_feature.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/groups/group_manager.h"
#include "objects_test_support.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/edge.h"

namespace {

using objects_test::rectangle;

// Exercises flat and bend features on a fresh part: their creation, naming, ownership of one
// object each, regeneration, detaching and saving. The fixture builds a manager and then a part
// under it, and the tests create features through the part. A feature starts empty; its object
// comes from a separate create call, and the outline is built on that object afterwards. Only then
// can regenerating the part give a flat its solid, so the tests that need one follow that order.
class PlainFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that the feature classes are registered before a test creates a feature
        // or reads one back from text.
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
    }
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
};

// Numbers run per kind, not per part: created in the order flat, bend, flat, the third feature is
// still "Contour 2" and the bend between them is number 1. The part's first feature stays the
// oldest, while get_Feature gives the newest.
TEST_F(PlainFeatures, CreationNamesByKindAndJoinsTheListAndTheRootGroup)
{
    flat_feature* first = nullptr;
    flat_feature* second = nullptr;
    bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &first).ok());
    ASSERT_TRUE(api_qvl_create_bend_feature(part, &bend).ok());
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &second).ok());
    EXPECT_EQ(first->get_FeatureName(), "Contour 1");
    EXPECT_EQ(second->get_FeatureName(), "Contour 2");
    EXPECT_EQ(bend->get_FeatureName(), "Bend Static 1");
    EXPECT_EQ(part->get_FirstFeature(), first);
    EXPECT_EQ(part->get_Feature(), second);
    for (feature* f : {static_cast<feature*>(first), static_cast<feature*>(bend), static_cast<feature*>(second)}) {
        EXPECT_EQ(f->get_SMPart(), part);
        EXPECT_TRUE(root->get_GroupManager()->is_Member(f));
        EXPECT_EQ(f->get_GroupOwner(), root->get_GroupManager());
    }
    EXPECT_TRUE(is_flat_feature(first));
    EXPECT_FALSE(is_flat_feature(bend));
    EXPECT_TRUE(is_bend_feature(bend));
    // A null feature is answered with false, so callers may pass the end of the feature list
    // without checking it.
    EXPECT_FALSE(is_bend_feature(nullptr));
}

TEST_F(PlainFeatures, EachFeatureOwnsOneObjectThatPointsBack)
{
    flat_feature* flat = nullptr;
    bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &flat).ok());
    ASSERT_TRUE(api_qvl_create_bend_feature(part, &bend).ok());
    ASSERT_TRUE(flat->create_FlatObject({}, {}, 0, false, nullptr).ok());
    ASSERT_TRUE(bend->create_BendObject({}, {}, 0, 90.0, 3.0).ok());
    ASSERT_NE(flat->get_FlatObject(), nullptr);
    EXPECT_EQ(flat->get_FlatObject()->get_OwningFeature(), flat);
    // Matches the false given as the fourth argument of create_FlatObject.
    EXPECT_FALSE(flat->get_FlatObject()->get_Operation());
    ASSERT_NE(bend->get_BendObject(), nullptr);
    EXPECT_EQ(bend->get_BendObject()->get_OwningFeature(), bend);
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_Angle(), 90.0);
    EXPECT_DOUBLE_EQ(bend->get_BendObject()->get_InnerRadius(), 3.0);

    flat_object* kept = flat->get_FlatObject();
    // A second create is refused and leaves the first object in place, so pointers already taken
    // to it, such as kept, stay good.
    EXPECT_FALSE(flat->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_EQ(flat->get_FlatObject(), kept);

    ENTITY_LIST objects;
    // get_Objects appends without clearing the list, so the two calls leave two entries in call
    // order.
    flat->get_Objects(objects);
    bend->get_Objects(objects);
    ASSERT_EQ(objects.count(), 2);
    EXPECT_EQ(objects[0], kept);
    EXPECT_EQ(objects[1], bend->get_BendObject());
}

TEST_F(PlainFeatures, AFeatureWithoutItsObjectReportsMissingInputFromEveryStage)
{
    flat_feature* flat = nullptr;
    bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &flat).ok());
    ASSERT_TRUE(api_qvl_create_bend_feature(part, &bend).ok());
    // The stages are called directly on each feature, two features by five stages. Each status
    // must name the feature itself, since there is no object to name.
    for (entity_qvl* f : {static_cast<entity_qvl*>(flat), static_cast<entity_qvl*>(bend)}) {
        for (const regen_status& s : {f->regenerate_begin(), f->regenerate_placement(), f->regenerate_flat(),
                                      f->regenerate_solid(), f->regenerate_alignment()}) {
            EXPECT_TRUE(s.has_missing_input());
            EXPECT_EQ(s.get_Entity(), f);
        }
    }
    // Having the object is enough for placement: its unset vertex references and absent outline do
    // not count as missing input here.
    ASSERT_TRUE(flat->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(flat->regenerate_placement().is_done());
    EXPECT_FALSE(flat->regenerate_placement().is_error());
}

TEST_F(PlainFeatures, DetachTakesTheObjectAlongAndAttachBringsTheFeatureBack)
{
    flat_feature* flat = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &flat).ok());
    ASSERT_TRUE(flat->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(flat->get_FlatObject()->build_Body1D(rectangle(0, 0, 40, 20)).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_NE(flat->get_FlatObject()->get_Body3D(), nullptr);

    // Detaching unlinks the feature from the part and drops the solid, but the feature keeps its
    // flat object, which is why it can still be queried below.
    flat->detach();
    EXPECT_EQ(part->get_FirstFeature(), nullptr);
    EXPECT_EQ(flat->get_FlatObject()->get_Body3D(), nullptr);
    // Attaching only has to restore the link; the solid is expected back after the next
    // regeneration.
    flat->attach(nullptr, 0);
    EXPECT_EQ(part->get_FirstFeature(), flat);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NE(flat->get_FlatObject()->get_Body3D(), nullptr);
}

TEST_F(PlainFeatures, AModelWithBothFeaturesSavesAndReopensWithTheirObjects)
{
    flat_feature* flat = nullptr;
    bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &flat).ok());
    ASSERT_TRUE(flat->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(flat->get_FlatObject()->build_Body1D(rectangle(0, 0, 40, 20)).ok());
    ASSERT_TRUE(api_qvl_create_bend_feature(part, &bend).ok());
    ASSERT_TRUE(bend->create_BendObject({}, {}, 0, 45.0, 4.0).ok());
    // The bend zone spans x = 40 to 50 and shares the flat's edge at x = 40. Nothing is
    // regenerated before saving, so the file holds the outlines as built.
    ASSERT_TRUE(bend->get_BendObject()->build_Body1D(rectangle(40, 0, 50, 20)).ok());

    ENTITY_LIST list;
    list.add(root);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    EXPECT_NE(text.find("flat_feature-feature-design_entity-entity_qvl-kvp"), std::string::npos);
    EXPECT_NE(text.find("bend_feature-feature-design_entity-entity_qvl-kvp"), std::string::npos);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    ASSERT_NE(read_part, nullptr);
    feature* first = read_part->get_FirstFeature();
    // Asserted before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(is_flat_feature(first));
    auto* read_flat = static_cast<flat_feature*>(first);
    ASSERT_NE(read_flat->get_FlatObject(), nullptr);
    EXPECT_EQ(read_flat->get_FlatObject()->get_OwningFeature(), read_flat);
    EXPECT_NE(read_flat->get_FlatObject()->get_Body1D(), nullptr);
    // Also stops the test if the second feature was lost, because a null next feature is not a
    // bend feature.
    ASSERT_TRUE(is_bend_feature(first->get_NextFeature()));
    auto* read_bend = static_cast<bend_feature*>(first->get_NextFeature());
    ASSERT_NE(read_bend->get_BendObject(), nullptr);
    EXPECT_EQ(read_bend->get_BendObject()->get_OwningFeature(), read_bend);
    EXPECT_DOUBLE_EQ(read_bend->get_BendObject()->get_Angle(), 45.0);
    EXPECT_EQ(read_bend->get_FeatureName(), "Bend Static 1");
}

}  // namespace
