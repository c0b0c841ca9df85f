#include "pipes/builder_frame.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const SPAunit_vector slicing_x(1, 0, 0);
const SPAunit_vector slicing_y(0, 1, 0);

// The tube of diameter 200 from z = 0 to z = 300, its seam at 180 degrees.
BODY* upright_tube()
{
    return pipes::skin_between_circles(coordinate_transf(SPAposition(0, 0, 0), slicing_x, slicing_y),
                                       coordinate_transf(SPAposition(0, 0, 300), slicing_x, slicing_y), 200, 200,
                                       std::numbers::pi, false);
}

double area_of(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 1e-9, area, accuracy).ok());
    return area;
}

// Moved out by 5 along the outward normal the tube's wall becomes the one
// of radius 105, the same height: 2*pi*105*300; the given sheet stays.
TEST(OffsetSheetFace, MovesTheSingleFaceAlongItsNormal)
{
    BODY* tube = upright_tube();
    ASSERT_NE(tube, nullptr);
    const bool outward = pipes::first_face_normal_points_outward(tube, SPAposition(0, 0, 0), SPAposition(0, 0, 1));
    BODY* moved = pipes::offset_sheet_face(tube, outward ? 5.0 : -5.0);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(area_of(moved), 2.0 * std::numbers::pi * 105.0 * 300.0, 1e-6 * 2.0 * std::numbers::pi * 105.0 * 300.0);
    EXPECT_NEAR(area_of(tube), 2.0 * std::numbers::pi * 100.0 * 300.0, 1e-6 * 2.0 * std::numbers::pi * 100.0 * 300.0);
    // A sheet of two faces has no single face to move.
    ASSERT_TRUE(pipes::split_face_along_ruling(tube, SPAposition(100, 0, 150)));
    EXPECT_EQ(pipes::offset_sheet_face(tube, 5.0), nullptr);
    EXPECT_EQ(pipes::offset_sheet_face(nullptr, 5.0), nullptr);
    (void)api_del_entity(moved);
    (void)api_del_entity(tube);
}

// The tube cut by the plane z = 100 + 0.5x keeps the face under it, which
// holds the kept point: half the height at the axis, the area of a tube 100
// high (what the slope adds on one side it takes on the other).
TEST(SliceSheetKeepFace, KeepsTheFaceHoldingThePoint)
{
    BODY* tube = upright_tube();
    ASSERT_TRUE(pipes::slice_sheet_keep_face(tube, SPAposition(0, 0, 100), normalise(SPAvector(-0.5, 0, 1)),
                                             SPAposition(-100, 0, 0)));
    EXPECT_EQ(pipes::face_count(tube), 1);
    EXPECT_NEAR(area_of(tube), 2.0 * std::numbers::pi * 100.0 * 100.0, 1e-6 * 2.0 * std::numbers::pi * 1e4);
    BODY* none = nullptr;
    EXPECT_FALSE(pipes::slice_sheet_keep_face(none, SPAposition(0, 0, 100), slicing_x, SPAposition(0, 0, 0)));
    // A plane that misses the tube cuts nothing.
    EXPECT_FALSE(
        pipes::slice_sheet_keep_face(tube, SPAposition(0, 0, 1000), SPAunit_vector(0, 0, 1), SPAposition(-100, 0, 0)));
    (void)api_del_entity(tube);
}

// A ruling of the tube splits it in two; a plane is straight both ways and
// is not split; a point off the sheet finds no face.
TEST(SplitFaceAlongRuling, SplitsAlongTheStraightDirectionOnly)
{
    BODY* tube = upright_tube();
    EXPECT_FALSE(pipes::split_face_along_ruling(tube, SPAposition(300, 0, 150)));
    ASSERT_TRUE(pipes::split_face_along_ruling(tube, SPAposition(0, 100, 150)));
    EXPECT_EQ(pipes::face_count(tube), 2);
    (void)api_del_entity(tube);
    SPAunit_vector normal;
    BODY* square = pipes::make_quad_sheet(SPAposition(0, 0, 0), SPAposition(100, 0, 0), SPAposition(100, 100, 0),
                                          SPAposition(0, 100, 0), normal);
    ASSERT_NE(square, nullptr);
    EXPECT_FALSE(pipes::split_face_along_ruling(square, SPAposition(50, 50, 0)));
    EXPECT_EQ(pipes::face_count(square), 1);
    (void)api_del_entity(square);
}

}  // namespace
