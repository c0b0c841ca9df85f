/*
 * Thickens single-face sheets into solids and offsets a planar face, then checks the results by
 * volume, centroid and face count. Thickening works in place, so the same body pointer is the
 * sheet before the call and the solid after it. Whatever a test needs from the original face, such
 * as its centre and normal, is therefore measured first.
 */
#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>

namespace {

// Low lies above high on each axis, so the pair bounds nothing. The tests pass it where the result
// needs no limiting box.
const SPAposition no_box_low{1, 1, 1}, no_box_high{-1, -1, -1};

struct thicken_case {
    const char* name;
    double thickness;
    bool both;
    double centroid_along_normal;
};

// The sign picks the side, and the centroid lands half the thickness away: 2 / 2 = 1 along the
// normal, or -1 against it. With both sides the total is still 2, one unit each way, so the
// centroid stays on the sheet.
const thicken_case thicken_cases[] = {
    {"along_normal", 2, false, 1},
    {"against_normal", -2, false, -1},
    {"both_sides", 2, true, 0},
};

class planar_thicken : public ::testing::TestWithParam<thicken_case> {};

TEST_P(planar_thicken, volume_and_position_match)
{
    const thicken_case& c = GetParam();
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    double area = 0;
    SPAposition centre;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(faces_of(sheet).front(), area, centre, normal).ok());
    const outcome r = api_sheet_thicken(sheet, c.thickness, c.both, no_box_low, no_box_high, true);
    ASSERT_TRUE(r.ok()) << r.message();
    double volume = 0;
    SPAposition centroid;
    ASSERT_TRUE(api_body_volume(sheet, volume, &centroid).ok());
    EXPECT_NEAR(volume, 20 * 10 * 2, 1e-6);
    EXPECT_NEAR((centroid - centre) % normal, c.centroid_along_normal, 1e-9);
    EXPECT_EQ(faces_of(sheet).size(), 6u);
    api_delent(sheet);
}

INSTANTIATE_TEST_SUITE_P(cases, planar_thicken, ::testing::ValuesIn(thicken_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(thicken, curved_sheet_grows_into_a_tube_wall)
{
    const double r = 5, h = 4, t = 1;
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, h}, r, r, r, nullptr, cylinder).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_unhook_face(faces_of(cylinder).front(), sheet).ok());  // the side face
    ASSERT_TRUE(api_body_to_2d(sheet).ok());
    const outcome res = api_sheet_thicken(sheet, t, false, no_box_low, no_box_high, true);
    ASSERT_TRUE(res.ok()) << res.message();
    // The wall grows outward from 5 to 6: pi * (36 - 25) * 4 = 44 pi. Growing inward would give
    // only 36 pi.
    EXPECT_NEAR(volume_of(sheet), std::numbers::pi * ((r + t) * (r + t) - r * r) * h, 1e-6);
    api_delent(sheet);
    api_delent(cylinder);
}

TEST(thicken, kept_face_keeps_its_attribute)
{
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    new tracking_attrib(faces_of(sheet).front(), 9);
    ASSERT_TRUE(api_sheet_thicken(sheet, 2, false, no_box_low, no_box_high).ok());
    int carrying = 0;
    for (FACE* f : faces_of(sheet))
        carrying += !tracking_labels(f).empty();
    EXPECT_GE(carrying, 1);
    api_delent(sheet);
}

TEST(thicken, bad_input_is_refused_and_leaves_the_body)
{
    BODY* solid = box({0, 0, 0}, {1, 1, 1});
    const std::string before = sat_text(solid);
    EXPECT_FALSE(api_sheet_thicken(solid, 1, false, no_box_low, no_box_high).ok());
    EXPECT_EQ(sat_text(solid), before);
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    const std::string sheet_before = sat_text(sheet);
    // Zero thickness is refused first; the next call would span z from -1 to 1, beyond the box's
    // -0.5 to 0.5.
    EXPECT_FALSE(api_sheet_thicken(sheet, 0, false, no_box_low, no_box_high).ok());
    // A box too small for the result.
    EXPECT_FALSE(api_sheet_thicken(sheet, 2, true, {0, 0, -0.5}, {20, 10, 0.5}).ok());
    EXPECT_EQ(sat_text(sheet), sheet_before);
    api_delent(solid);
    api_delent(sheet);
}

TEST(offset_face, makes_a_free_face_at_the_distance)
{
    BODY* sheet = rectangle_sheet(0, 0, 20, 10);
    FACE* face = faces_of(sheet).front();
    double area = 0;
    SPAposition centre;
    SPAunit_vector normal;
    ASSERT_TRUE(api_planar_face_pr(face, area, centre, normal).ok());
    FACE* moved = nullptr;
    const outcome r = api_offset_face(face, 3, moved);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_NE(moved, nullptr);
    // With no shell above it, the face belongs to no body and has to be deleted on its own.
    EXPECT_EQ(moved->shell(), nullptr);
    double moved_area = 0;
    SPAposition moved_centre;
    SPAunit_vector moved_normal;
    ASSERT_TRUE(api_planar_face_pr(moved, moved_area, moved_centre, moved_normal).ok());
    EXPECT_NEAR(moved_area, 200, 1e-9);
    EXPECT_NEAR((moved_centre - centre) % normal, 3, 1e-9);
    api_delent(moved);
    api_delent(sheet);
}

}  // namespace
