/*
 * Exercises bend_line alone and under the objects that own it: its saved record across model
 * versions, its edge and stored ends, its place in a flat's list, and the values it takes from a
 * bend_object. The record test saves one line, cuts that text down to each older layout and
 * restores it. In the last two tests each line is constructed on its bend before the setters run,
 * since the point is that a later change reaches it.
 */
#include "model/framework/model_version.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/topology/edge.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

// bend_line record tokens: 6 group owner (113); 7-10 edge, flat, previous,
// next; 11 angle, 12 direction, 13 K-factor, 14-19 end positions; 20 inner
// radius (105); 21 bend information (106); 22 construction line (107);
// 23-25 source, copy, reference feature, 26-41 copy transform, 42 unused
// pointer (159).
model_test::record_edit bend_line_edit(int version)
{
    model_test::record_edit edit{"bend_line-", {}, {}};
    // The checks are independent, so an older version also loses the tokens of each later
    // addition. Version 106, for example, drops 6, 22 and 23 to 42 but keeps 20 and 21.
    if (version < 113)
        edit.drop.push_back(6);
    if (version < 105)
        edit.drop.push_back(20);
    if (version < 106)
        edit.drop.push_back(21);
    if (version < 107)
        edit.drop.push_back(22);
    if (version < 159)
        for (int i = 23; i <= 42; ++i)
            edit.drop.push_back(i);
    return edit;
}

TEST(BendLine, RecordKeepsItsDefaultsPerVersion)
{
    auto* line = new bend_line(nullptr);
    line->set_InnerRadius(0.7);
    line->set_KFactor(0.3);
    line->set_Direction(false);
    line->set_Angle(0.5);
    line->set_CopyTransf(translate_transf(SPAvector(1.0, 2.0, 3.0)));
    const std::string current = model_test::save_text(line);

    // Pairs such as 104 and 105 or 158 and 159 sit on both sides of a layout change, so the
    // expected values below have to switch exactly there.
    for (int version : {104, 105, 106, 107, 158, 159, get_current_model_version()}) {
        SCOPED_TRACE(version);
        ENTITY_LIST all;
        const outcome restored = model_test::restore_text(
            model_test::as_model_version(current, version, {bend_line_edit(version)}), version, all);
        // ASSERT leaves the whole test, not just this round of the loop, so the edited record is
        // printed to show what the failed version was given.
        ASSERT_TRUE(restored.ok()) << restored.message()
                                   << model_test::as_model_version(current, version, {bend_line_edit(version)});
        auto* back = model_test::first_of<bend_line>(all);
        ASSERT_NE(back, nullptr);
        EXPECT_DOUBLE_EQ(back->get_KFactor(), 0.3);
        EXPECT_FALSE(back->get_Direction());
        EXPECT_DOUBLE_EQ(back->get_Angle(), 0.5);
        EXPECT_DOUBLE_EQ(back->get_InnerRadius(), version >= 105 ? 0.7 : 0.0);
        // The transform was saved as a translation by (1, 2, 3), so an identity after restoring
        // means its tokens were absent, as they are up to 158.
        EXPECT_EQ(back->get_CopyTransf().identity(), version < 159);
        EXPECT_EQ(back->get_OrginalBendLine(), nullptr);
    }
}

TEST(BendLine, TransformMovesTheEdgeButKeepsTheStoredEnds)
{
    auto* line = new bend_line(nullptr);
    line->set_EndPositions(SPAposition(0.0, 0.0, 0.0), SPAposition(0.0, 5.0, 0.0));
    ASSERT_NE(line->get_BendLineEdge(), nullptr);
    EXPECT_EQ(get_entity_type_code(line->get_BendLineEdge()), 16);
    ASSERT_NE(find_entitymap(line->get_BendLineEdge()), nullptr);
    EXPECT_EQ(find_entitymap(line->get_BendLineEdge())->get_EntityPointer(), line);

    line->transform(translate_transf(SPAvector(2.0, 0.0, 0.0)));
    SPAposition a;
    SPAposition b;
    ASSERT_TRUE(line->get_EdgeEndPositions(a, b));
    EXPECT_NEAR(a.x(), 2.0, 1e-12);
    EXPECT_NEAR(b.x(), 2.0, 1e-12);
    EXPECT_NEAR(b.y(), 5.0, 1e-12);
    // a and b held the moved ends until here. The stored ends must overwrite them: a.x goes from 2
    // back to 0, because transform leaves the stored positions alone.
    line->get_EndPositions(a, b);
    EXPECT_NEAR(a.x(), 0.0, 1e-12);
    EXPECT_NEAR(b.y(), 5.0, 1e-12);
}

TEST(BendLine, FlatListAndCopyLinks)
{
    flat_object* flat = new flat_object(0, true, nullptr);
    auto* first = new bend_line(flat);
    auto* second = new bend_line(flat);
    EXPECT_EQ(flat->get_FirstBendLine(), second) << "a new line goes to the head";
    EXPECT_EQ(second->get_NextBendLine(), first);
    EXPECT_EQ(first->get_PreviousBendLine(), second);
    EXPECT_EQ(flat->get_BendLines().count(), 2);

    // The copy has no owner and so stays out of the flat's list. Both directions of the link are
    // set by hand, and erasing the copy has to clear the one held by the original, or first would
    // keep a pointer to an erased entity.
    auto* copy = new bend_line(nullptr);
    copy->set_OrginalBendLine(first);
    first->set_CopyBendLine(copy);
    copy->erase();
    EXPECT_EQ(first->get_CopyBendLine(), nullptr);

    flat->delete_BendLine(second);
    EXPECT_EQ(flat->get_FirstBendLine(), first);
    EXPECT_EQ(first->get_PreviousBendLine(), nullptr);
    EXPECT_EQ(flat->get_BendLines().count(), 1);
}

TEST(BendLine, BendObjectMirrorsRadiusAngleAndDirection)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.5, "").ok());
    auto* owner = new objects_test::plate_feature(part, "Bend");
    bend_object* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, 1.0, nullptr, &bend).ok());
    auto* line = new bend_line(bend);

    bend->set_Angle(60.0);
    // The bend takes degrees while the line holds radians: 60 degrees becomes about 1.0472.
    EXPECT_NEAR(line->get_Angle(), 60.0 * 0.017453292519943295, 1e-15);
    EXPECT_DOUBLE_EQ(line->get_InnerRadius(), 1.5) << "the part's radius, by the use-part-data flag";
    // The flag goes off before the radius is set, so the bend's own 0.8 is what the line must show
    // in place of the part's 1.5.
    bend->set_UsePartData(false);
    bend->set_InnerRadius(0.8);
    EXPECT_DOUBLE_EQ(line->get_InnerRadius(), 0.8);
    const bool before = line->get_Direction();
    bend->reverse_direction();
    EXPECT_NE(line->get_Direction(), before);
    EXPECT_DOUBLE_EQ(bend->get_BendDirection().z(), -1.0);
}

TEST(BendLine, ThePartsNewRadiusReachesTheBendsThatFollowIt)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.5, "").ok());
    auto* owner = new objects_test::plate_feature(part, "Bends");
    bend_object* following = nullptr;
    bend_object* own_radius = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, 1.0, nullptr, &following).ok());
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, 1.0, nullptr, &own_radius).ok());
    owner->objects = {following, own_radius};
    auto* following_line = new bend_line(following);
    auto* own_line = new bend_line(own_radius);
    own_radius->set_UsePartData(false);
    own_radius->set_InnerRadius(0.8);

    part->set_InnerRadius(2.5);
    EXPECT_DOUBLE_EQ(following->get_InnerRadius(), 2.5);
    EXPECT_DOUBLE_EQ(following_line->get_InnerRadius(), 2.5);
    EXPECT_DOUBLE_EQ(own_radius->get_InnerRadius(), 0.8);
    EXPECT_DOUBLE_EQ(own_line->get_InnerRadius(), 0.8);

    // The radius set above must survive; falling back to the 1.5 given at creation would fail
    // here.
    part->set_Thickness(3.0);
    EXPECT_DOUBLE_EQ(following_line->get_InnerRadius(), 2.5) << "a thickness change keeps the radius";
}

}  // namespace
