// A B-spline tube (exactly the cylinder r 10 from z = 0 to 20, closed in u)
// developed through its ruling strip: cut open along the ruling through the
// reference point wherever it lies, and laid out on the fibre the K-factor
// of a whole-turn bend gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "../conical/cylinder_faces.h"
#include "compensation/compensation_table.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "spline_test_faces.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr double tube_radius = 10.0;
constexpr double height = 20.0;

// One K-factor for every bend: the constant method.
compensation::CompensationTable constant_k_factor(double k)
{
    compensation::CompensationTable table;
    table.SetMethod(compensation_constant);
    table.SetConstantKFactor(static_cast<int>(std::lround(k * 100.0)));
    return table;
}

class TubeDevelopment : public ::testing::Test {
protected:
    TubeDevelopment()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        // Through the strip, not the cylinder developer.
        COptionsHolder::GetUnfolder().m_blnCheckIsSplineACylinder = false;
        COptionsHolder::GetUnfolder().m_blnCheckIfSplineIsAPlane = false;
        face.SetSpline(&tube, false);
        face.AddLoop(cylinder_faces::tube(tube_radius, 0.0, height)->GetLoop(0)->CloneLoop());
    }
    ~TubeDevelopment() override { COptionsHolder::Destroy(); }

    // The flat's extent across the rulings and along them.
    void develop(const SplineDevelopmentRequest& request, double& across, double& along)
    {
        SplineDevelopment developed;
        ASSERT_TRUE(face.Unfold(request, developed)) << face.GetErrorText();
        GePoint4 low, high;
        developed.flat->GetLoop(0)->GetBoundingBox(low, high);
        across = std::max(high.x - low.x, high.y - low.y);
        along = std::min(high.x - low.x, high.y - low.y);
    }

    const spline tube = spline_test_faces::tube();
    GeSplineSurface face;
};

// Pieces of at most 0.1 rad are laid flat along their chords: each falls
// short of its arc by at most the arc times 0.1^2 / 24.
double chord_tolerance(double width) { return width * 0.1 * 0.1 / 24.0; }

// The rim circles cross the cut inside one of their chords when the cut
// does not run along the surface's own seam: the outline is still closed
// along both end rulings, the full circumference wide.
TEST_F(TubeDevelopment, ACutAwayFromTheSeamStillOpensTheWholeTube)
{
    for (double angle : {0.0, 1.0, 2.5, -0.3}) {
        SplineDevelopmentRequest request;
        request.measure_side = 3;
        request.thickness = 2.0;
        request.reference_given = true;
        request.reference_point = cylinder_faces::on_cylinder(tube_radius, angle, height / 2.0);
        double across = 0.0, along = 0.0;
        develop(request, across, along);
        EXPECT_NEAR(across, 2.0 * std::numbers::pi * tube_radius, chord_tolerance(2.0 * std::numbers::pi * tube_radius))
            << angle;
        EXPECT_NEAR(along, height, 1e-6) << angle;
    }
}

// The normal of this tube points away from its axis. Measured on the middle
// layer (side 3) the fibre lies (1 - K) t / 2 nearer the axis; measured on
// a skin with the sheet along the normal (side 1) that skin is the inner one
// and the fibre lies K t / 2 out from it; against the normal (side 2) it is
// the outer skin, the fibre t - K t / 2 in from it.
struct FibreCase {
    int side;
    double k;
    double fibre_radius;
};

class TubeFibre : public TubeDevelopment, public ::testing::WithParamInterface<FibreCase> {};

TEST_P(TubeFibre, TheStripLiesOnTheKFactorFibre)
{
    const compensation::CompensationTable table = constant_k_factor(GetParam().k);
    SplineDevelopmentRequest request;
    request.measure_side = GetParam().side;
    request.thickness = 2.0;
    request.reference_given = true;
    request.reference_point = cylinder_faces::on_cylinder(tube_radius, 1.0, height / 2.0);
    request.compensation = &table;
    double across = 0.0, along = 0.0;
    develop(request, across, along);
    const double width = 2.0 * std::numbers::pi * GetParam().fibre_radius;
    EXPECT_NEAR(across, width, chord_tolerance(width));
    EXPECT_NEAR(along, height, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(SidesAndKFactors, TubeFibre,
                         ::testing::Values(FibreCase{3, 1.0, 10.0}, FibreCase{3, 0.5, 9.5}, FibreCase{1, 0.5, 10.5},
                                           FibreCase{1, 1.0, 11.0}, FibreCase{2, 0.5, 8.5}, FibreCase{2, 1.0, 9.0}));

// Without a compensation the strip stays on the middle layer.
TEST_F(TubeDevelopment, WithoutACompensationTheMiddleLayerIsDeveloped)
{
    SplineDevelopmentRequest request;
    request.measure_side = 1;
    request.thickness = 2.0;
    request.reference_given = true;
    request.reference_point = cylinder_faces::on_cylinder(tube_radius, 0.0, height / 2.0);
    double across = 0.0, along = 0.0;
    develop(request, across, along);
    EXPECT_NEAR(across, 2.0 * std::numbers::pi * 11.0, chord_tolerance(2.0 * std::numbers::pi * 11.0));
}

}  // namespace
