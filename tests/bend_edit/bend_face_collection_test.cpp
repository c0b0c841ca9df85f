#include "bend_edit/bend_face_collection.h"
#include "bend_edit/stored_bend_data.h"
#include "bent_strip.h"

#include "model/objects/bend_info_attribs.h"

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace bend_edit_test;

TEST(BendFaceCollection, FindsEveryBendFaceOnceWithItsAngle)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);

    ASSERT_EQ(set.bend_faces.size(), 4u) << "two bends, an inner and an outer cylinder each";
    EXPECT_EQ(std::set<FACE*>(set.bend_faces.begin(), set.bend_faces.end()).size(), 4u);
    ASSERT_EQ(set.bend_angles.size(), 4u);
    ASSERT_EQ(set.bend_straight_edges.size(), 4u);
    for (double angle : set.bend_angles)
        EXPECT_NEAR(angle, M_PI / 2, 1e-9);
    EXPECT_EQ(set.all_faces.size(), set.straight_edges.size());
    EXPECT_TRUE(set.stored_faces.empty());
    api_del_entity(strip);
}

TEST(BendFaceCollection, OneFaceGivesTheWholeBendWithRadiusAndThickness)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u);

    std::set<FACE*> seen;
    for (FACE* face : set.bend_faces) {
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(face, set, bend));
        ASSERT_EQ(bend.same_side.size(), 1u);
        ASSERT_EQ(bend.other_side.size(), 1u) << "the cylinder across the sheet is the other side";
        EXPECT_EQ(bend.same_side.front(), face);
        EXPECT_NEAR(bend.inner_radius, strip_inner_radius, 1e-9);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-9);
        EXPECT_NEAR(bend.angle, M_PI / 2, 1e-9);
        seen.insert(bend.other_side.front());
    }
    EXPECT_EQ(seen.size(), 4u) << "each face is the other side of exactly one face";

    const auto flat =
        std::find_if(set.all_faces.begin(), set.all_faces.end(), [&](FACE* f) { return set.bend_index(f) < 0; });
    ASSERT_NE(flat, set.all_faces.end());
    CollectedBend none;
    EXPECT_FALSE(collect_bend(*flat, set, none)) << "a flat is no bend face";
    api_del_entity(strip);
}

TEST(BendFaceCollection, StoredDataGivesItsOwnAngleEvenOnAFlat)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);
    const auto flat =
        std::find_if(set.all_faces.begin(), set.all_faces.end(), [&](FACE* f) { return set.bend_index(f) < 0; });
    ASSERT_NE(flat, set.all_faces.end());
    FACE* face = *flat;  // the rescans below replace the lists
    BendValues values;
    values.angle = 0.75;
    std::vector<ENTITY*> stored;
    store_bend({face}, {}, values, stored);

    collect_bend_faces({strip}, set);
    ASSERT_EQ(set.bend_faces.size(), 5u);
    const int index = set.bend_index(face);
    ASSERT_GE(index, 0);
    EXPECT_EQ(set.bend_angles[static_cast<std::size_t>(index)], 0.75);
    EXPECT_EQ(set.stored_faces, std::vector<FACE*>{face});

    find_bendinfo(face)->set_Enable(0);
    collect_bend_faces({strip}, set);
    EXPECT_EQ(set.bend_faces.size(), 4u) << "cleared data makes no bend face";
    api_del_entity(strip);
}

}  // namespace
