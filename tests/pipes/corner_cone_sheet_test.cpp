#include "pipes/corner_cone_sheet.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A quarter of the cone with its apex at (0, 0, -100) through the circle
// of radius 50 at z = 100, scaled down to the circle of radius 25 at z = 0.
TEST(CornerConeSheet, IsTheConeThroughTheArcWithTheGivenApex)
{
    bool normal_to_centre = false;
    BODY* sheet = pipes::make_corner_cone_sheet(SPAposition(0, 0, 100), SPAposition(50, 0, 100),
                                                SPAposition(0, 50, 100), SPAvector(0, 0, 1), SPAposition(0, 0, -100),
                                                100.0, normal_to_centre);
    ASSERT_NE(sheet, nullptr);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(sheet, faces).ok());
    ASSERT_EQ(faces.count(), 1);
    auto* face = static_cast<FACE*>(faces[0]);
    // Points of the ideal cone (radius 25 + z/4) lie on the face from z = 0
    // to 100 across the quarter; points a unit off it do not.
    for (const double z : {0.0, 30.0, 70.0, 100.0})
        for (const double degrees : {0.0, 20.0, 45.0, 80.0, 90.0}) {
            const double a = degrees * std::numbers::pi / 180.0;
            const double r = 25.0 + z / 4.0;
            SPAposition closest;
            EXPECT_LT(find_cls_ptto_face(SPAposition(r * std::cos(a), r * std::sin(a), z), face, closest), 1e-6)
                << z << " " << degrees;
            EXPECT_GT(find_cls_ptto_face(SPAposition((r + 1) * std::cos(a), (r + 1) * std::sin(a), z), face, closest),
                      0.9);
        }
    const SPAbox box = get_body_box(sheet);
    EXPECT_NEAR(box.low().z(), 0.0, 1e-6);
    EXPECT_NEAR(box.high().z(), 100.0, 1e-6);
    // A quarter of the frustum's lateral area π(r1 + r2)·slant.
    const double expected = std::numbers::pi * 75.0 * std::hypot(100.0, 25.0) / 4.0;
    EXPECT_NEAR(face_area(face), expected, 1e-6 * expected);
    // The flag reports the normal at the arc's start against the centre.
    const SPAvector n = pipes::sheet_normal_at(sheet, SPAposition(50, 0, 100));
    EXPECT_EQ(normal_to_centre, n % SPAvector(-50, 0, 0) >= 0.0);
    EXPECT_NEAR(std::abs(n.z()), 25.0 / std::hypot(100.0, 25.0), 1e-6);
    api_del_entity(sheet);
}

// Refused, with nothing left behind: an end off the circle, an axis the
// arc does not turn about, an arc point at the apex, no axis, no arc.
TEST(CornerConeSheet, RefusesArcsItCannotScaleToTheApex)
{
    const int before = live_entity_count();
    bool flag = false;
    const SPAposition a(0, 0, 100);
    const SPAposition b(50, 0, 100);
    const SPAposition c(0, 50, 100);
    const SPAposition d(0, 0, -100);
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, b, SPAposition(0, 40, 100), SPAvector(0, 0, 1), d, 100, flag), nullptr);
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, b, c, SPAvector(1, 0, 0), d, 100, flag), nullptr);
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, b, c, SPAvector(0, 0, 1), b, 100, flag), nullptr);
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, b, c, SPAvector(0, 0, 0), d, 100, flag), nullptr);
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, a, a, SPAvector(0, 0, 1), d, 100, flag), nullptr);
    // A half circle whose ends do not lie square to the axis.
    EXPECT_EQ(pipes::make_corner_cone_sheet(a, b, SPAposition(-50, 0, 100), SPAvector(1, 0, 1), d, 100, flag),
              nullptr);
    EXPECT_EQ(live_entity_count(), before);
}

}  // namespace
