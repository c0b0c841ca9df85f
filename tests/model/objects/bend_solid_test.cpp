// The solid of a lone bend: a strip of width 5 across an axis through the
// origin, inner radius 1, sheet 2, bent 90 degrees. Whichever way the strip
// points, the solid must end where the bend takes the strip's far corners.

#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using objects_test::plate_feature;
using objects_test::volume_of;

constexpr double radius = 1.0;
constexpr double thickness = 2.0;
constexpr double width = 5.0;

struct StripCase {
    double across_x, across_y;  // the strip's direction away from the axis
    bool up;                    // bends towards +z
};

class BendSolidTest : public ::testing::TestWithParam<StripCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, radius, "").ok());
    }

    // A strip of the given length from the axis through the origin, the
    // outline counter-clockwise.
    bend_object* make_bend(const SPAvector& across, bool up, double length)
    {
        auto* owner = new plate_feature(part, "Flange");
        bend_object* made = nullptr;
        EXPECT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, radius, nullptr, &made).ok());
        const SPAvector bend_direction(0.0, 0.0, up ? 1.0 : -1.0);
        const SPAvector axis = bend_direction * across;  // across = axis x bend direction
        const SPAposition origin(0.0, 0.0, 0.0);
        std::vector<SPAposition> corners = {origin, origin + length * across, origin + length * across + width * axis,
                                            origin + width * axis};
        if ((across * axis).z() < 0.0)
            std::swap(corners[1], corners[3]);
        std::vector<EDGE*> edges;
        for (std::size_t i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        EXPECT_TRUE(made->build_Body1D(edges).ok());
        made->set_BendAxis(origin, normalise(axis), normalise(bend_direction));
        owner->objects.push_back(made);
        return made;
    }

    // The eight corners of the bent strip: the near edge stays; the far
    // one turns about the centre of the bend and runs on by the tail (the
    // part of the strip beyond the bend zone), now along the bend direction.
    static std::vector<SPAposition> expected_corners(const SPAvector& across, bool up, double tail)
    {
        const SPAvector b(0.0, 0.0, up ? 1.0 : -1.0);
        const SPAvector axis = b * across;
        // The inner face is the top one when bending up, the bottom one
        // when bending down.
        const SPAposition inner_near = up ? SPAposition(0, 0, 0) : SPAposition(0, 0, -thickness);
        const SPAposition centre = inner_near + radius * b;
        std::vector<SPAposition> out;
        for (const double along : {0.0, width}) {
            out.push_back(SPAposition(0, 0, 0) + along * axis);
            out.push_back(SPAposition(0, 0, -thickness) + along * axis);
            out.push_back(centre + radius * across + tail * b + along * axis);
            out.push_back(centre + (radius + thickness) * across + tail * b + along * axis);
        }
        return out;
    }

    static void expect_corners(BODY* body, const std::vector<SPAposition>& expected)
    {
        ENTITY_LIST vertices;
        ASSERT_TRUE(api_get_vertices(body, vertices).ok());
        for (const SPAposition& want : expected) {
            bool found = false;
            for (ENTITY* v : vertices)
                found = found || (static_cast<VERTEX*>(v)->position() - want).len() < 1e-6;
            EXPECT_TRUE(found) << "no corner at " << want.x() << ", " << want.y() << ", " << want.z();
        }
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// K = 1: the strip of the bend allowance spans the zone exactly and is built
// from its profile, in any direction, with the kernel bend's corners.
TEST_P(BendSolidTest, AStripSpanningTheZoneIsBuiltFromItsProfileWhicheverWayItPoints)
{
    objects_test::constant_k_factor k_one{100};
    const StripCase c = GetParam();
    const SPAvector across = normalise(SPAvector(c.across_x, c.across_y, 0.0));
    bend_object* bend = make_bend(across, c.up, (radius + thickness / 2.0) * std::numbers::pi / 2.0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_NE(bend->get_Body3D(), nullptr);
    EXPECT_TRUE(bend->is_SimpleBend());
    EXPECT_NEAR(volume_of(bend->get_Body3D()), std::numbers::pi / 4.0 * (3.0 * 3.0 - 1.0 * 1.0) * width, 1e-6);
    expect_corners(bend->get_Body3D(), expected_corners(across, c.up, 0.0));
}

// K = 0.5 shortens the zone: the strip of the K = 1 allowance is longer, so
// the kernel bends it and the rest runs on straight beyond the zone.
TEST_P(BendSolidTest, AStripLongerThanTheZoneKeepsItsStraightTail)
{
    objects_test::constant_k_factor k_half{50};
    const StripCase c = GetParam();
    const SPAvector across = normalise(SPAvector(c.across_x, c.across_y, 0.0));
    const double length = (radius + thickness / 2.0) * std::numbers::pi / 2.0;
    const double zone = (radius + thickness / 4.0) * std::numbers::pi / 2.0;
    bend_object* bend = make_bend(across, c.up, length);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_NE(bend->get_Body3D(), nullptr);
    EXPECT_FALSE(bend->is_SimpleBend());
    expect_corners(bend->get_Body3D(), expected_corners(across, c.up, length - zone));
}

INSTANTIATE_TEST_SUITE_P(Directions, BendSolidTest,
                         ::testing::Values(StripCase{1.0, 0.0, true}, StripCase{-1.0, 0.0, true},
                                           StripCase{0.0, 1.0, true}, StripCase{0.0, -1.0, false},
                                           StripCase{0.6, 0.8, true}, StripCase{-0.6, 0.8, false}));

}  // namespace
