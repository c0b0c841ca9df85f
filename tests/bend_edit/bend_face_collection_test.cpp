#include "bend_edit/bend_face_collection.h"
#include "bend_edit/stored_bend_data.h"
#include "bent_strip.h"

#include "model/objects/bend_info_attribs.h"

#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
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

// A plate 2 thick with two tabs 30 wide on one edge, 40 apart, both bent
// up by 90 degrees about one line: two coaxial bends of equal radius and
// angle whose inner cylinders both border the plate's one top face.
BODY* plate_with_two_tabs_on_one_edge()
{
    const std::vector<std::pair<double, double>> outline = {{0, 0},   {100, 0},  {100, 30},  {60, 30},
                                                            {60, 70}, {100, 70}, {100, 100}, {0, 100}};
    const double t = strip_thickness;
    std::vector<SPAposition> corners;
    for (double z : {-t, 0.0})
        for (const auto& [x, y] : outline)
            corners.emplace_back(x, y, z);
    const int n = static_cast<int>(outline.size());
    std::vector<std::vector<int>> faces;
    std::vector<int> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
        faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    BODY* plate = nullptr;
    EXPECT_TRUE(api_make_polyhedron(corners, faces, plate).ok());
    const outcome bent = api_bend_entity(plate, SPAposition(70, 0, -t / 2), SPAunit_vector(0, 1, 0),
                                         SPAunit_vector(0, 0, 1), strip_inner_radius + t / 2, M_PI / 2);
    EXPECT_TRUE(bent.ok()) << bent.message();
    return plate;
}

TEST(BendFaceCollection, TwoCoaxialTabsOfOneEdgeAreTwoBends)
{
    BODY* plate = plate_with_two_tabs_on_one_edge();
    ASSERT_NE(plate, nullptr);
    BendFaceSet set;
    collect_bend_faces({plate}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u) << "an inner and an outer cylinder in each tab";
    for (FACE* face : set.bend_faces) {
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(face, set, bend));
        EXPECT_EQ(bend.same_side.size(), 1u) << "the other tab's cylinder is another bend";
        EXPECT_EQ(bend.other_side.size(), 1u);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-9);
    }
    api_del_entity(plate);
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
