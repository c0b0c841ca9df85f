// A plane-shaped B-spline face is laid out exactly by the plane developer;
// a curved face is not taken for a plane.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/plane_hand_on.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// These tests give a spline face to the plane developer twice: first to ask for its plane, then to
// lay it flat. A sloping bilinear plane with a four-line outline must come out congruent, so its
// edge lengths and one diagonal are compared with values worked out by hand. Curved faces must be
// refused by both calls, with no flat face left in the result.
class PlaneHandOn : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

// Measures the chord between the two ends, which equals the length only for a straight curve. That
// suffices here because the outline consists of straight lines.
double curve_length(const GeCurve* curve)
{
    GePoint4 a, b;
    curve->GetStartPoint(a);
    curve->GetEndPoint(b);
    return a.DistanceTo(b);
}

TEST_F(PlaneHandOn, APlaneShapedFaceIsLaidOutExactly)
{
    // The plane z = 0.3 x + 0.2 y over [0, 10] x [0, 10] with its outline.
    const spline s = spline_test_faces::plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const GePoint4 corners[] = {{0, 0, 0}, {10, 0, 3}, {10, 10, 5}, {0, 10, 2}};
    auto loop = std::make_unique<GeBoundedCurve>();
    // The modulo closes the loop: for i = 3 the line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        loop->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % 4]));
    face.AddLoop(std::move(loop));

    GePoint4 point;
    GeVector3 normal;
    ASSERT_TRUE(get_flat_spline_plane(face, point, normal));
    // The normal may point to either side of the face, so only the size of the dot product is
    // checked; 1 means parallel to (-0.3, -0.2, 1).
    EXPECT_NEAR(std::fabs(normal.Dot(GeVector3(-0.3, -0.2, 1.0).Normalized())), 1.0, 1e-9);

    SplineDevelopmentRequest request;
    request.thickness = -2.0;
    request.measure_side = 1;
    request.points_to_map.Add(corners[2]);
    SplineDevelopment developed;
    std::string error;
    ASSERT_TRUE(develop_plane_shaped_spline(face, request, developed, error)) << error;
    ASSERT_NE(developed.flat, nullptr);
    const GeBoundedCurve* flat_loop = developed.flat->GetLoop(0);
    ASSERT_EQ(flat_loop->GetCurveCount(), 4);
    // Corner 0 to 1 is the step (10, 0, 3), so 100 + 9 = 109; corner 1 to 2 is (0, 10, 2), so 100
    // + 4 = 104.
    const double expected[] = {std::sqrt(109.0), std::sqrt(104.0), std::sqrt(109.0), std::sqrt(104.0)};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(curve_length(flat_loop->GetCurve(i)), expected[i], 1e-9) << i;
    // The far corner keeps its distance from the first corner (the diagonal).
    ASSERT_EQ(developed.mapped_points.GetSize(), 1);
    GePoint4 first;
    flat_loop->GetCurve(0)->GetStartPoint(first);
    // Corner 2 is (10, 10, 5) and corner 0 the origin: 100 + 100 + 25 = 225, a diagonal of 15.
    EXPECT_NEAR(developed.mapped_points[0].DistanceTo(first), std::sqrt(225.0), 1e-9);
    EXPECT_NEAR(developed.mapped_points[0].z, 0.0, 1e-12);
}

TEST_F(PlaneHandOn, ACurvedFaceIsNotTakenForAPlane)
{
    // The braced list lives until the loop ends, so the address of s handed to each face stays
    // valid throughout its pass.
    for (const spline& s : {spline_test_faces::cylinder_patch(50.0), spline_test_faces::bump(0.5)}) {
        GeSplineSurface face;
        face.SetSpline(&s, false);
        GePoint4 point;
        GeVector3 normal;
        EXPECT_FALSE(get_flat_spline_plane(face, point, normal));
        SplineDevelopment developed;
        std::string error;
        EXPECT_FALSE(develop_plane_shaped_spline(face, {}, developed, error));
        EXPECT_EQ(developed.flat, nullptr);
    }
}

}  // namespace
