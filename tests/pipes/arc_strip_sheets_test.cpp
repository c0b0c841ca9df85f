#include "pipes/arc_strip_sheets.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double sheet_area(BODY* sheet)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
    return area;
}

int face_count(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.count();
}

SPAposition on_circle(double radius, double angle, double z)
{
    return SPAposition(radius * std::cos(angle), radius * std::sin(angle), z);
}

// Two arcs of one plane give the flat ring sector between them.
TEST(ArcStripSheet, ArcsOfOnePlaneGiveTheFlatRingBetweenThem)
{
    bool towards_centre = false;
    BODY* sheet = pipes::make_arc_strip_sheet_3pt(on_circle(20, 0, 5), on_circle(20, pi / 4, 5),
                                                  on_circle(20, pi / 2, 5), on_circle(30, 0, 5),
                                                  on_circle(30, pi / 4, 5), on_circle(30, pi / 2, 5), towards_centre);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(face_count(sheet), 1);
    const double ring = pi / 4 * (30.0 * 30.0 - 20.0 * 20.0);
    EXPECT_NEAR(sheet_area(sheet), ring, 1e-6 * ring);
    SPAposition low;
    SPAposition high;
    ENTITY_LIST bodies;
    bodies.add(sheet);
    ASSERT_TRUE(api_get_entity_box(bodies, low, high).ok());
    EXPECT_NEAR(low.z(), 5.0, 1e-9);
    EXPECT_NEAR(high.z(), 5.0, 1e-9);
    api_del_entity(sheet);
}

// Arcs in different planes give the ruled corner of a duct: a quarter
// cylinder, and a quarter cone frustum when the radii differ. The flag
// tells on which side of the face normal the metal goes outward.
TEST(ArcStripSheet, ArcsAtTwoHeightsGiveTheRuledCornerAndTheFlagFindsTheOutside)
{
    struct Case {
        double bottom_radius;
        double top_radius;
        double height;
    };
    const Case cases[] = {{20, 20, 150}, {30, 20, 100}};
    for (const Case& c : cases) {
        for (const int attempt : {0, 1}) {
            bool towards_centre = attempt == 0;
            BODY* sheet = pipes::make_arc_strip_sheet_3pt(
                on_circle(c.bottom_radius, 0, 0), on_circle(c.bottom_radius, pi / 4, 0),
                on_circle(c.bottom_radius, pi / 2, 0), on_circle(c.top_radius, 0, c.height),
                on_circle(c.top_radius, pi / 4, c.height), on_circle(c.top_radius, pi / 2, c.height), towards_centre);
            ASSERT_NE(sheet, nullptr);
            const double slant = std::hypot(c.height, c.bottom_radius - c.top_radius);
            const double area = pi / 4 * (c.bottom_radius + c.top_radius) * slant;
            EXPECT_NEAR(sheet_area(sheet), area, 1e-6 * area) << c.bottom_radius;
            // Against the normal when it points at the centre, along it
            // otherwise: either way the metal lies outside the arcs.
            ASSERT_TRUE(pipes::thicken_sheet(sheet, 2.0, towards_centre ? 2 : 1));
            double volume = 0.0;
            ASSERT_TRUE(api_body_volume(sheet, volume).ok());
            if (c.bottom_radius == c.top_radius) {
                const double r = c.bottom_radius;
                const double outward = c.height * pi / 4 * ((r + 2) * (r + 2) - r * r);
                EXPECT_NEAR(volume, outward, 1e-6 * outward);
            }
            // The bottom arc's start moves out along the wall's normal,
            // square to the sloped wall.
            SPAposition low;
            SPAposition high;
            ENTITY_LIST bodies;
            bodies.add(sheet);
            ASSERT_TRUE(api_get_entity_box(bodies, low, high).ok());
            const double reach = c.bottom_radius + 2.0 * c.height / slant;
            EXPECT_NEAR(high.x(), reach, 1e-6 * reach) << c.bottom_radius;
            api_del_entity(sheet);
        }
    }
}

// The arc about a centre runs from its start about the axis to its end:
// +z gives the quarter, -z the other three quarters.
TEST(ArcStripSheet, TheAxisChoosesWhichWayTheArcTurns)
{
    struct Case {
        double axis_z;
        double turn;
    };
    for (const Case& c : {Case{1, pi / 2}, Case{-1, 3 * pi / 2}}) {
        bool towards_centre = false;
        BODY* sheet = pipes::make_arc_strip_sheet(
            SPAposition(0, 0, 0), SPAposition(20, 0, 0), SPAposition(0, 20, 0), SPAvector(0, 0, c.axis_z),
            SPAposition(0, 0, 150), SPAposition(20, 0, 150), SPAposition(0, 20, 150), SPAvector(0, 0, c.axis_z),
            towards_centre);
        ASSERT_NE(sheet, nullptr) << c.axis_z;
        const double area = c.turn * 20 * 150;
        EXPECT_NEAR(sheet_area(sheet), area, 1e-6 * area) << c.axis_z;
        api_del_entity(sheet);
    }
}

TEST(ArcStripSheet, RefusesArcsThatAreNoneAndLeavesTheFlag)
{
    const SPAposition o(0, 0, 0);
    const SPAposition top(0, 0, 150);
    for (const bool before : {false, true}) {
        bool flag = before;
        // Collinear arc points.
        EXPECT_EQ(pipes::make_arc_strip_sheet_3pt(SPAposition(0, 0, 0), SPAposition(5, 0, 0), SPAposition(10, 0, 0),
                                                  SPAposition(0, 0, 9), SPAposition(5, 3, 9), SPAposition(10, 0, 9),
                                                  flag),
                  nullptr);
        // A zero axis, an end on the centre, an end along the axis.
        EXPECT_EQ(pipes::make_arc_strip_sheet(o, SPAposition(20, 0, 0), SPAposition(0, 20, 0), SPAvector(0, 0, 0), top,
                                              SPAposition(20, 0, 150), SPAposition(0, 20, 150), SPAvector(0, 0, 1),
                                              flag),
                  nullptr);
        EXPECT_EQ(pipes::make_arc_strip_sheet(o, SPAposition(20, 0, 0), o, SPAvector(0, 0, 1), top,
                                              SPAposition(20, 0, 150), SPAposition(0, 20, 150), SPAvector(0, 0, 1),
                                              flag),
                  nullptr);
        EXPECT_EQ(pipes::make_arc_strip_sheet(o, SPAposition(20, 0, 0), SPAposition(0, 0, 20), SPAvector(0, 0, 1),
                                              top, SPAposition(20, 0, 150), SPAposition(0, 20, 150),
                                              SPAvector(0, 0, 1), flag),
                  nullptr);
        EXPECT_EQ(flag, before);
    }
}

}  // namespace
