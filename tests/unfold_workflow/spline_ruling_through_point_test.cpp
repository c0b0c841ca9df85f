// The ruling of a spline face through a point: compared with the exact
// generators of B-spline faces of known shape (a quarter cylinder and a
// whole one straight along v, a quarter cylinder straight along u), clipped to
// the face's parameter range; faces straight both ways or neither way have
// no ruling.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "options/options_holder.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "spline_test_faces.h"
#include "unfold_workflow/ge_unfold_face.h"

namespace {

using namespace unfold_workflow;

constexpr double tol = 1e-7;

void expect_at(const GePoint4& got, const GePoint4& expected, const std::string& what)
{
    EXPECT_NEAR(got.DistanceTo(expected), 0.0, tol) << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

class SplineRulingThroughPoint : public ::testing::Test {
protected:
    SplineRulingThroughPoint()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~SplineRulingThroughPoint() override
    {
        records_.clear();
        for (FACE* f : faces_)
            delete f;
        COptionsHolder::Destroy();
    }
    // A face on the whole surface, in a record of its own.
    GeUnfoldFace& record_on(const spline& s)
    {
        faces_.push_back(new FACE(nullptr, nullptr, new SPLINE(s), FORWARD));
        records_.push_back(std::make_unique<GeUnfoldFace>());
        records_.back()->SetFace(faces_.back(), false);
        return *records_.back();
    }

    std::vector<FACE*> faces_;
    std::vector<std::unique_ptr<GeUnfoldFace>> records_;
};

GePoint4 on_circle(double r, double angle, double z) { return {r * std::cos(angle), r * std::sin(angle), z}; }

// The quarter cylinder r 10, z 0 to 20, is straight along v: through a point
// of it runs the generator at that angle from rim to rim.
TEST_F(SplineRulingThroughPoint, AQuarterCylinderGivesTheGeneratorFromRimToRim)
{
    GeUnfoldFace& record = record_on(spline_test_faces::cylinder_patch());
    for (const double degrees : {0.0, 30.0, 67.5, 90.0}) {
        const double a = degrees * std::numbers::pi / 180.0;
        GePoint4 start, end;
        ASSERT_TRUE(record.GetRulingThroughPoint(on_circle(10.0, a, 7.0), start, end)) << degrees;
        expect_at(start, on_circle(10.0, a, 0.0), "start at " + std::to_string(degrees));
        expect_at(end, on_circle(10.0, a, 20.0), "end at " + std::to_string(degrees));
    }
}

// The record's stored range clips the ruling: v from 0.25 to 0.75 is z from
// 5 to 15 on the straight generator.
TEST_F(SplineRulingThroughPoint, TheStoredParameterRangeClipsTheRuling)
{
    GeUnfoldFace& record = record_on(spline_test_faces::cylinder_patch());
    record.SetParameterRange({0.0, 1.0, 1.0, 0.25, 0.75, 0.5});
    const double a = std::numbers::pi / 5.0;
    GePoint4 start, end;
    ASSERT_TRUE(record.GetRulingThroughPoint(on_circle(10.0, a, 12.0), start, end));
    expect_at(start, on_circle(10.0, a, 5.0), "start");
    expect_at(end, on_circle(10.0, a, 15.0), "end");
}

// The whole cylinder is closed in u: the ruling is still the v line, on
// either side of the seam.
TEST_F(SplineRulingThroughPoint, AClosedCylinderGivesTheGeneratorAnywhereRoundIt)
{
    GeUnfoldFace& record = record_on(spline_test_faces::tube());
    for (const double degrees : {10.0, 200.0, 350.0}) {
        const double a = degrees * std::numbers::pi / 180.0;
        GePoint4 start, end;
        ASSERT_TRUE(record.GetRulingThroughPoint(on_circle(10.0, a, 13.0), start, end)) << degrees;
        expect_at(start, on_circle(10.0, a, 0.0), "start at " + std::to_string(degrees));
        expect_at(end, on_circle(10.0, a, 20.0), "end at " + std::to_string(degrees));
    }
}

// A quarter of the cylinder x^2 + y^2 = 100 straight along u (z from 0 to
// 20) and round along v (angle 0 to pi / 2): the cylinder patch with its
// parameters exchanged.
spline cylinder_along_u()
{
    bs3_surface_data d;
    d.degree_u = 1;
    d.degree_v = 2;
    d.rational_u = d.rational_v = true;
    d.num_u = 2;
    d.num_v = 3;
    const double w = std::sqrt(0.5);
    const double xy[3][2] = {{10, 0}, {10, 10}, {0, 10}};
    for (int j = 0; j < 3; ++j)
        for (double z : {0.0, 20.0}) {
            d.ctrlpts.emplace_back(xy[j][0], xy[j][1], z);
            d.weights.push_back(j == 1 ? w : 1.0);
        }
    d.knots_u = {0, 0, 1, 1};
    d.knots_v = {0, 0, 0, 1, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

TEST_F(SplineRulingThroughPoint, AFaceStraightAlongUGivesItsULine)
{
    GeUnfoldFace& record = record_on(cylinder_along_u());
    const double a = 0.4;
    GePoint4 start, end;
    ASSERT_TRUE(record.GetRulingThroughPoint(on_circle(10.0, a, 3.0), start, end));
    expect_at(start, on_circle(10.0, a, 0.0), "start");
    expect_at(end, on_circle(10.0, a, 20.0), "end");
}

// A plane and the twisted strip (a hyperbolic paraboloid) are straight
// both ways, a bump neither: no single ruling.
TEST_F(SplineRulingThroughPoint, ADoublyRuledOrUnruledFaceHasNoRuling)
{
    GeUnfoldFace& plane = record_on(spline_test_faces::plane_patch());
    GeUnfoldFace& strip = record_on(spline_test_faces::twisted_strip());
    GeUnfoldFace& bump = record_on(spline_test_faces::bump());
    GePoint4 start(1, 2, 3), end(4, 5, 6);
    EXPECT_FALSE(plane.GetRulingThroughPoint(GePoint4(5.0, 5.0, 2.5), start, end));
    EXPECT_FALSE(strip.GetRulingThroughPoint(GePoint4(20.0, 30.0, -0.6), start, end));
    EXPECT_FALSE(bump.GetRulingThroughPoint(GePoint4(5.0, 5.0, 2.0), start, end));
}

}  // namespace
