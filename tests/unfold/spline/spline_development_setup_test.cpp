// The set-up of a spline face's development: the layer developed for each
// measure side (the run's thickness left alone), the side handed on for a
// cylinder-shaped face, and the strips of a plane-shaped face, a cylinder
// patch on its skins, a closed tube and a doubly curved face.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace spline_test_faces;

namespace {

// A measure side and a thickness are first resolved into an offset to the middle layer, a skin
// distance and tolerances; the strip set-up then takes that result with the face and a reference
// point. The tests check the resolved numbers alone, then the side passed on for a cylinder, and
// then whole strips against widths known from geometry. Sides 1 and 2 lie on opposite sides of the
// face along its normal and side 3 is the face itself, so the expected layer of a curved face
// depends on where its normal points.
class SplineSetupOfFaces : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

// The pointer to member selects which coordinate of the last point is read. The list must not be
// empty, or the index would be -1.
double last(const GePointArray& a, double GePoint4::*coordinate) { return a[a.GetSize() - 1].*coordinate; }

TEST(SplineSetup, EachMeasureSideChoosesTheMiddleLayer)
{
    struct Case {
        int side;
        double thickness;
        int resolved;
        double offset, skin, tol, maxtol;
    };
    // For thickness 2, side 1 puts the middle layer half of it, 1, along the normal and the skin
    // the full 2; side 2 mirrors both signs. The tolerances are half and ten times the thickness.
    // For side -1 the thickness of 3 has no effect: the side becomes 3 and the values are those of
    // a thickness of 1.
    const Case cases[] = {
        {1, 2.0, 1, 1.0, 2.0, 1.0, 20.0},  {2, 2.0, 2, -1.0, -2.0, 1.0, 20.0}, {3, 2.0, 3, 0.0, 2.0, 1.0, 20.0},
        {-1, 3.0, 3, 0.0, 1.0, 0.5, 10.0},  // no side: the face itself, unit tolerances
        {7, 2.0, 7, 0.0, 0.0, 0.4, 10.0},   // unknown: developed as it lies, default tolerances
    };
    for (const Case& c : cases) {
        const SplineMeasure m = resolve_spline_measure(c.side, c.thickness);
        EXPECT_EQ(m.side, c.resolved) << c.side;
        EXPECT_DOUBLE_EQ(m.middle_offset, c.offset) << c.side;
        EXPECT_DOUBLE_EQ(m.skin_distance, c.skin) << c.side;
        EXPECT_DOUBLE_EQ(m.location_tolerance, c.tol) << c.side;
        EXPECT_DOUBLE_EQ(m.largest_location_tolerance, c.maxtol) << c.side;
    }
}

TEST(SplineSetup, TheRunsThicknessIsNeverChanged)
{
    // The thickness is taken by value: a face without a measured side used
    // to leave 0 behind for every later face of the run.
    double thickness = 1.5;
    // The results are dropped on purpose, as only the caller's variable matters here; side -1 is
    // included because its result does not depend on the thickness.
    for (int side : {-1, 1, 2, 3})
        resolve_spline_measure(side, thickness);
    EXPECT_EQ(thickness, 1.5);
}

TEST(SplineSetup, ACylinderShapedFaceGetsTheSideOfItsMiddleLayer)
{
    // Face point (10, 0, 0) on the cylinder of radius 10 about z.
    const GePoint4 corner(10, 0, 0), axis_point(0, 0, 0);
    const GeVector3 axis(0, 0, 1), inward(-1, 0, 0), outward(1, 0, 0);
    struct Case {
        int side;
        GeVector3 normal;
        int expected;
    };
    // The side handed on tells where the middle layer lies from the face: 1 towards the axis, 2
    // away from it. Side 1 follows the normal, so an inward normal gives 1 and an outward one 2;
    // side 2 goes against the normal and swaps them. Side 3 has no offset and stays 3 whatever the
    // normal.
    const Case cases[] = {{1, inward, 1}, {2, outward, 1}, {1, outward, 2}, {2, inward, 2}, {3, inward, 3}};
    for (const Case& c : cases) {
        // Starting from 0, which no case expects, shows that the call really sets the side.
        int cone_side = 0;
        std::string error;
        ASSERT_TRUE(cylinder_measure_side(c.side, corner, c.normal, 10.0, axis_point, axis, 0.01, cone_side, error));
        EXPECT_EQ(cone_side, c.expected) << c.side;
        EXPECT_TRUE(error.empty());
    }
    int cone_side = 0;
    std::string error;
    // Resolving a measure turns -1 into 3, but this function does not: it refuses the raw value
    // with a message, so the side must be resolved beforehand.
    EXPECT_FALSE(cylinder_measure_side(-1, corner, inward, 10.0, axis_point, axis, 0.01, cone_side, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SplineSetupOfFaces, APlaneShapedFaceDevelopsExactlyOnEverySide)
{
    const spline s = plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    // Shifting a plane along its normal does not change its shape, so the same flat parallelogram
    // is expected for each side; only the middle layer moves.
    for (int side : {1, 2, 3}) {
        SplineRulingStrip strip;
        std::string error;
        ASSERT_TRUE(set_up_ruling_strip(face, resolve_spline_measure(side, 2.0), {}, strip, error)) << error;
        EXPECT_TRUE(strip.planar);
        EXPECT_FALSE(strip.closed);
        const DevelopmentStrips& d = strip.strips;
        ASSERT_EQ(d.flat_first.GetSize(), 2);
        // The parallelogram (0,0,0), (10,0,3), (0,10,2), (10,10,5) laid flat.
        EXPECT_NEAR(d.flat_first[0].DistanceTo(d.flat_second[0]), std::sqrt(109.0), 1e-7);
        EXPECT_NEAR(d.flat_first[0].DistanceTo(d.flat_first[1]), std::sqrt(104.0), 1e-7);
        const double area = GeVector3(10, 0, 3).Cross(GeVector3(0, 10, 2)).Length();
        // Area over base is 106.3 / 10.44 = 10.18, the distance of the second ruling from the
        // first. The absolute value leaves open on which side of the x axis the strip lies.
        EXPECT_NEAR(std::fabs(d.flat_first[1].y), area / std::sqrt(109.0), 1e-7);
        // The middle layer lies a half thickness off the face (none for side 3).
        const double unit_normal = std::sqrt(1.0 + 0.09 + 0.04);
        // The thickness passed above is 2, so sides 1 and 2 are expected 1 away from the face.
        const double expected_shift = side == 3 ? 0.0 : 1.0;
        const GePoint4& m = d.offset_first[0];
        // Distance of the point from the plane z = 0.3 x + 0.2 y: the residual divided by
        // sqrt(1.13), the length of (-0.3, -0.2, 1). The sign is dropped because sides 1 and 2
        // shift in opposite directions.
        EXPECT_NEAR(std::fabs(m.z - 0.3 * m.x - 0.2 * m.y) / unit_normal, expected_shift, 1e-7) << side;
    }
}

TEST_F(SplineSetupOfFaces, ACylinderPatchDevelopsToTheAnalyticWidthOfItsMiddleLayer)
{
    for (double r : {5.0, 10.0}) {
        const spline s = cylinder_patch(r);
        GeSplineSurface face;
        face.SetSpline(&s, false);
        GePoint4 p;
        GeVector3 normal, du, dv;
        GeSplineSurface::ParameterBox box;
        ASSERT_TRUE(face.GetParameterRange(box));
        ASSERT_TRUE(face.GetFrameAtParameter(box.u_start, box.v_start, p, normal, du, dv));
        // Does the normal point away from the axis?
        const double outward = normal.Dot(GeVector3(p.x, p.y, 0.0)) > 0.0 ? 1.0 : -1.0;
        for (int side : {1, 2, 3}) {
            SplineRulingStrip strip;
            std::string error;
            const SplineMeasure m = resolve_spline_measure(side, 2.0);
            ASSERT_TRUE(set_up_ruling_strip(face, m, {}, strip, error)) << error;
            EXPECT_FALSE(strip.planar);
            const DevelopmentStrips& d = strip.strips;
            // With an outward normal and radius 5, side 1 gives a middle radius of 6 and a width
            // of 9.42, side 2 gives 4 and 6.28, side 3 gives 5 and 7.85. An inward normal swaps
            // the first two.
            const double middle_radius = r + outward * m.middle_offset;
            const double width = middle_radius * std::numbers::pi / 2.0;
            // The strip is laid along chords and comes out slightly short. The largest middle
            // radius is 11, with a width of 17.28 and a loss of about 0.007, still inside 0.01.
            EXPECT_NEAR(std::fabs(last(d.flat_first, &GePoint4::y)), width, 0.01) << r << " side " << side;
            EXPECT_NEAR(std::fabs(last(d.flat_second, &GePoint4::y)), width, 0.01) << r << " side " << side;
            EXPECT_NEAR(d.flat_first[0].DistanceTo(d.flat_second[0]), 20.0, 1e-7);
        }
    }
}

TEST_F(SplineSetupOfFaces, AClosedTubeIsSweptRoundFromTheReference)
{
    const spline s = tube();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    SplineRulingStrip strip;
    std::string error;
    // A point on the tube at the angle 1.0 rad. The sweep must start on the ruling through it,
    // which the angle of the first surface point confirms.
    const GePoint4 reference(10 * std::cos(1.0), 10 * std::sin(1.0), 5);
    ASSERT_TRUE(set_up_ruling_strip(face, resolve_spline_measure(3, 1.0), reference, strip, error)) << error;
    EXPECT_TRUE(strip.closed);
    EXPECT_TRUE(strip.strips.closed);
    const GePointArray& firsts = strip.strips.surface_first;
    EXPECT_NEAR(std::atan2(firsts[0].y, firsts[0].x), 1.0, 1e-6);
    // The closed strip lists its starting ruling again at the end, so first and last surface
    // points coincide instead of leaving out the final cell.
    EXPECT_NEAR(firsts[0].DistanceTo(firsts[firsts.GetSize() - 1]), 0.0, 1e-6);
}

TEST_F(SplineSetupOfFaces, ADoublyCurvedFaceIsRefusedByName)
{
    const spline s = bump();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    // The number is set so that the message can be checked for naming this very face.
    face.m_id = 4;
    SplineRulingStrip strip;
    std::string error;
    EXPECT_FALSE(set_up_ruling_strip(face, resolve_spline_measure(3, 1.0), {}, strip, error));
    EXPECT_NE(error.find("doubly curved"), std::string::npos) << error;
    EXPECT_NE(error.find("spline face 4"), std::string::npos) << error;
    // A refusal must leave no flat points behind that a caller could take for a strip.
    EXPECT_EQ(strip.strips.flat_first.GetSize(), 0);
}

}  // namespace
