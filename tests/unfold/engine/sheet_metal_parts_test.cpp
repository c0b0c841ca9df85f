/*
 * Builds bent sheet parts and checks the solid's volume and its skin probes against values worked
 * out by hand. A test makes a part, has faces_at turn the probe points into faces, where a null
 * entry means no face was found, and deletes the body when done.
 */
#include "sheet_metal_parts.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

namespace {

double volume_of(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

TEST(SheetMetalParts, ABentPlateHasItsSectionTimesWidthLessTheHoles)
{
    SheetPartShape shape;
    shape.legs = {50.0, 30.0};
    shape.bend_angles = {std::numbers::pi / 2.0};
    shape.holes = {{0, 15.0, 10.0, 2.5}, {0, 35.0, 30.0, 2.5}, {1, 15.0, 20.0, 4.0}};
    const SheetPart part = make_sheet_part(shape);
    ASSERT_NE(part.body, nullptr);
    // The legs of 50 and 30 at thickness 2 give 160 and the quarter ring between radii 3 and 5
    // gives 4 pi, a section of about 172.57; the width is 40.
    const double section = 2.0 * 80.0 + std::numbers::pi / 4.0 * (25.0 - 9.0);
    // Radii 2.5, 2.5 and 4 through thickness 2 take away 57 pi.
    const double holes = std::numbers::pi * (2.5 * 2.5 * 2 + 16.0) * 2.0;
    EXPECT_NEAR(volume_of(part.body), section * 40.0 - holes, 1e-6);
    const std::vector<FACE*> left = faces_at(part.body, part.left_skin_probes);
    const std::vector<FACE*> right = faces_at(part.body, part.right_skin_probes);
    ASSERT_EQ(left.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(left[i], nullptr) << i;
        EXPECT_NE(right[i], nullptr) << i;
        EXPECT_NE(left[i], right[i]);
    }
    api_delent(part.body);
}

TEST(SheetMetalParts, AStaircaseHasOneSkinPiecePerLegAndBend)
{
    const SheetPart part = make_sheet_part(staircase_shape(4));
    ASSERT_NE(part.body, nullptr);
    const std::vector<FACE*> left = faces_at(part.body, part.left_skin_probes);
    // Four bends join five legs, so nine pieces.
    ASSERT_EQ(left.size(), 9u);
    for (FACE* f : left)
        EXPECT_NE(f, nullptr);
    api_delent(part.body);
}

}  // namespace
