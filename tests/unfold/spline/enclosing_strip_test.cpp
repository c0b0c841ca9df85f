// The enclosing strip of a flat spline face: two rulings beyond its u
// boundaries, their offsets along the face normal, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/enclosing_strip.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace spline_test_faces;

namespace {

class EnclosingStrip : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

double distance_to_line(const GePoint4& p, const GePoint4& a, const GePoint4& b)
{
    return get_distance_to_line(a, make_unit_vector(b.Subtract(a)), p);
}

TEST_F(EnclosingStrip, AParallelogramFaceLiesBetweenTwoRulingsOutsideIt)
{
    const spline s = plane_patch();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs, offsets;
    ASSERT_TRUE(get_boundary_outline_and_offset(face, pairs, offsets, 1.5));
    ASSERT_EQ(pairs.GetSize(), 4);  // coplanar: two rulings
    ASSERT_EQ(offsets.GetSize(), 4);
    // The u boundaries run from (0, 0, 0) to (0, 10, 2) and (10, 0, 3) to (10, 10, 5).
    const GePoint4 p00(0, 0, 0), p01(0, 10, 2), p10(10, 0, 3), p11(10, 10, 5);
    const double width = distance_to_line(p00, p10, p11), chord = std::sqrt(104.0);
    for (int k : {0, 2}) {
        EXPECT_NEAR(pairs[k].DistanceTo(pairs[k + 1]), chord, 1e-7);
        EXPECT_NEAR(distance_to_line(pairs[k], pairs[2 - k], pairs[3 - k]), 2.0 * width, 1e-7);
    }
    // Each ruling half the width outside its own boundary.
    EXPECT_NEAR(distance_to_line(pairs[0], p00, p01), width / 2.0, 1e-7);
    EXPECT_NEAR(distance_to_line(pairs[2], p10, p11), width / 2.0, 1e-7);
    EXPECT_NEAR(distance_to_line(pairs[0], p10, p11), 1.5 * width, 1e-7);
    const GeVector3 normal = GeVector3(-0.3, -0.2, 1.0).Normalized();
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(std::fabs(offsets[k].Subtract(pairs[k]).Dot(normal)), 1.5, 1e-9);
}

TEST_F(EnclosingStrip, CollapsedCornersAreRefused)
{
    const spline apex = cylinder_patch(10.0, true);  // the u boundaries meet at v start
    GeSplineSurface face;
    face.SetSpline(&apex, false);
    GePointArray pairs, offsets;
    pairs.Add({1, 1, 1});
    EXPECT_FALSE(get_boundary_outline_and_offset(face, pairs, offsets, 1.0));
    EXPECT_TRUE(pairs.IsEmpty());
    EXPECT_FALSE(get_boundary_outline_and_offset(*std::make_unique<GeSplineSurface>(), pairs, offsets, 1.0));
}

TEST_F(EnclosingStrip, EndsOffOnePlaneSplitTheStripAlongItsDiagonal)
{
    // The side lines of a twisted strip are skew: three pairs, the middle
    // one the diagonal from the first ruling's start to the last's end.
    const spline s = twisted_strip(10);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs, offsets;
    ASSERT_TRUE(get_boundary_outline_and_offset(face, pairs, offsets, 0.0));
    ASSERT_EQ(pairs.GetSize(), 6);
    EXPECT_NEAR(pairs[2].DistanceTo(pairs[0]), 0.0, 1e-12);
    EXPECT_NEAR(pairs[3].DistanceTo(pairs[5]), 0.0, 1e-12);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(offsets[k].DistanceTo(pairs[k]), 0.0, 1e-12);
}

}  // namespace
