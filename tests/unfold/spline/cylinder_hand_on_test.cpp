// A quarter cylinder given as a B-spline face is handed to the cylinder
// developer: it comes out as wide as the same face given as a cylinder, on
// each measure side, and a face without a measured side is refused with a
// message.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "../conical/cylinder_faces.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Hands a quarter-cylinder spline face and a hand-written cylinder description to
// develop_cylinder_shaped_spline, then measures the flat or checks the refusal. The fixture builds
// the face; each test fills a request and reads back the development and the error text. This
// radius is shared by the spline, its loop, the description and the expected widths, so they must
// change together.
constexpr double cylinder_radius = 10.0;

RecognisedCylinder z_cylinder()
{
    // The major axis carries the radius as its length, while the axis itself is a unit vector.
    RecognisedCylinder c;
    c.axis = GeVector3(0, 0, 1);
    c.major_axis = GeVector3(cylinder_radius, 0, 0);
    c.angle_values = GeVector3(0, 1, 0);
    return c;
}

double flat_width(const GePlaneSurface& flat)
{
    // Width is the x extent of the first loop, so it relies on the flat lying with its unrolled
    // direction along x.
    GePoint4 low, high;
    flat.GetLoop(0)->GetBoundingBox(low, high);
    return high.x - low.x;
}

class CylinderHandOn : public ::testing::Test {
protected:
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    spline surface = spline_test_faces::cylinder_patch(cylinder_radius);
    // Declared after surface, whose address it receives, so it is destroyed first.
    GeSplineSurface face;

    void SetUp() override
    {
        face.SetSpline(&surface, false);
        face.AddLoop(cylinder_faces::patch_loop(cylinder_radius, 0.0, std::numbers::pi / 2, 0.0, 20.0));
    }
};

TEST_F(CylinderHandOn, DevelopsToTheWidthOfTheAnalyticCylinder)
{
    for (int side : {1, 2, 3}) {
        SplineDevelopmentRequest request;
        request.thickness = 2.0;
        request.measure_side = side;
        request.reference_given = true;
        // A corner of the patch, at angle 0 and height 0, so it lies on the face.
        request.reference_point = cylinder_faces::on_cylinder(cylinder_radius, 0.0, 0.0);
        SplineDevelopment developed;
        std::string error;
        ASSERT_TRUE(develop_cylinder_shaped_spline(face, z_cylinder(), request, developed, error)) << error;
        ASSERT_NE(developed.flat, nullptr);

        const auto analytic = cylinder_faces::patch(cylinder_radius, 0.0, std::numbers::pi / 2, 0.0, 20.0);
        GePointArray mapped, pair;
        GeVector3 direction;
        bool full_turn = false;
        double sweep = 0.0;
        // Uses the side reported by the development, not the requested one, so both widths refer
        // to the same layer.
        const auto expected = analytic->Unfold({}, mapped, {}, pair, direction, nullptr, 2.0, developed.measure_side,
                                               request.reference_point, false, full_turn, sweep);
        ASSERT_NE(expected, nullptr);
        EXPECT_NEAR(flat_width(*developed.flat), flat_width(*expected), 0.01) << "side " << side;
        // The middle layer: half a thickness inside or outside the face.
        const double middle = developed.measure_side == 1   ? cylinder_radius - 1.0
                              : developed.measure_side == 2 ? cylinder_radius + 1.0
                                                            : cylinder_radius;
        // A quarter turn at the middle radius: 9 gives about 14.14, 11 about 17.28 and 10 about
        // 15.71.
        EXPECT_NEAR(flat_width(*developed.flat), middle * std::numbers::pi / 2, 0.01) << "side " << side;
    }
}

TEST_F(CylinderHandOn, WithoutAMeasuredSideItIsRefusedWithAMessage)
{
    SplineDevelopmentRequest request;
    request.thickness = 2.0;
    request.measure_side = -1;
    SplineDevelopment developed;
    std::string error;
    EXPECT_FALSE(develop_cylinder_shaped_spline(face, z_cylinder(), request, developed, error));
    EXPECT_EQ(developed.flat, nullptr);
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(error.empty());
}

TEST_F(CylinderHandOn, AReferencePointOffTheFaceIsRefused)
{
    SplineDevelopmentRequest request;
    request.thickness = 2.0;
    request.measure_side = 3;
    request.reference_given = true;
    // About 70.7 from the axis of a cylinder of radius 10. Thickness and side 3 also occur in the
    // successful test, which leaves the point as the reason for refusal.
    request.reference_point = GePoint4(50, 50, 50);
    SplineDevelopment developed;
    std::string error;
    EXPECT_FALSE(develop_cylinder_shaped_spline(face, z_cylinder(), request, developed, error));
    EXPECT_EQ(error, "Error: No Point on the surface.");
}

}  // namespace
