// The probes that classify a spline face: collapsed boundaries, flatness,
// and that a doubly curved face is recognised as neither flat nor ruled.

#include <gtest/gtest.h>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/ruling_sweep.h"
#include "unfold/spline/spline_probes.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace spline_test_faces;

namespace {

class SplineProbes : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
};

TEST_F(SplineProbes, ACollapsedBoundaryIsFoundButAClosedOneIsNot)
{
    struct Case {
        spline shape;
        bool collapsed;
    };
    const Case cases[] = {
        {cylinder_patch(10.0, true), true},  // the v = 0 boundary is one point
        {tube(), false},                     // the boundary along u returns to its start
        {plane_patch(), false},
        {cylinder_patch(), false},
    };
    for (const Case& c : cases) {
        GeSplineSurface face;
        face.SetSpline(&c.shape, false);
        EXPECT_EQ(has_collapsed_boundary(face), c.collapsed);
    }
    EXPECT_FALSE(has_collapsed_boundary(GeSplineSurface()));
}

TEST_F(SplineProbes, OnlyAFlatFaceIsPlanar)
{
    const spline flat = plane_patch(), round = cylinder_patch(), dome = bump();
    GeSplineSurface plane, cylinder, doubly_curved;
    plane.SetSpline(&flat, false);
    cylinder.SetSpline(&round, false);
    doubly_curved.SetSpline(&dome, false);
    EXPECT_TRUE(is_planar(plane, 1e-6));
    EXPECT_FALSE(is_planar(cylinder, 0.1));
    EXPECT_TRUE(is_planar(cylinder, 3.2));  // every normal within a half turn and more
    EXPECT_FALSE(is_planar(doubly_curved, 0.1));
    EXPECT_FALSE(is_planar(GeSplineSurface(), 0.1));
}

TEST_F(SplineProbes, ADoublyCurvedFaceIsNeitherFlatNorRuled)
{
    // The bump's four boundaries are straight, as a plane's are: the
    // boundary probes cannot tell it from a flat face...
    const spline dome = bump();
    GeSplineSurface face;
    face.SetSpline(&dome, false);
    EXPECT_TRUE(face.IsStraightInU(1.0));
    EXPECT_TRUE(face.IsStraightInV(1.0));
    GePoint4 a, b;
    EXPECT_FALSE(face.GetRuling(true, a, b));
    // ...but its normals disagree and no iso-line across it is straight.
    EXPECT_FALSE(is_planar(face, 0.1));
    GePointArray pairs;
    int count = -1;
    EXPECT_FALSE(find_rulings_along_u(face, pairs, count));
    EXPECT_FALSE(find_rulings_along_v(face, pairs, count));
    EXPECT_EQ(count, -1);
}

}  // namespace
