// The end of pass 1 of a circular cylinder: the bend's wanted K-factor and
// inner radius correct the developed length; and the bend lines the face
// carries are developed into the bending information.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cylinder_faces.h"
#include "platform/services/messages.h"
#include "unfold/conical/cylinder_completion.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using cylinder_faces::on_cylinder;

ConicalDevelopState end_of_pass_one(double outer_radius, double sweep, double wanted_k, double wanted_radius)
{
    ConicalDevelopState s;
    s.axis = GeVector3(0, 0, 1);
    s.major_axis = GeVector3(outer_radius, 0, 0);
    s.thickness = 2.0;
    s.measure_side = 1;
    s.sweep = sweep;
    s.has_wanted_bend = true;
    s.wanted = {wanted_k, wanted_radius};
    s.developed_length = 2 * std::numbers::pi * (outer_radius - 1.0);
    s.pass1_length = s.developed_length;
    s.shifted_end_points.Add(GePoint4(s.developed_length, 3.0, 0.0));
    return s;
}

// Bend of pi/2 with inner radius 8 that should have been made with radius 6
// and K 0.8: rn = 2 (8 - 6) / (pi/2) + 6 = 8/pi + 6 becomes its radius.
TEST(CylinderCompensation, WantedRadiusAndKFactorReplaceTheMeasuredOnes)
{
    ConicalDevelopState s = end_of_pass_one(10.0, std::numbers::pi / 2, 0.8, 6.0);
    ASSERT_TRUE(apply_cylinder_compensation(s));
    const double rn = 8.0 / std::numbers::pi + 6.0;
    EXPECT_DOUBLE_EQ(s.k_factor, 0.8);
    EXPECT_DOUBLE_EQ(s.inner_radius, 6.0);
    EXPECT_NEAR(s.developed_length, 2 * std::numbers::pi * (rn + 0.8), 1e-9);
    EXPECT_DOUBLE_EQ(s.thickness, 2.0);
    // The points moved in pass 1 stay at the end of the development.
    EXPECT_NEAR(s.shifted_end_points[0].x, s.developed_length, 1e-9);
    EXPECT_EQ(s.shifted_end_points[0].y, 3.0);
}

// Outer radius 2.5 (inner 0.5), wanted radius 3 and K 1 over pi/2: rn < 0,
// so the thickness is corrected instead: X = 2 (rn - 0.5 + 1).
TEST(CylinderCompensation, WantedValuesCorrectTheThicknessWhenTheRadiusCannot)
{
    ConicalDevelopState s = end_of_pass_one(2.5, std::numbers::pi / 2, 1.0, 3.0);
    ASSERT_TRUE(apply_cylinder_compensation(s));
    const double rn = 4.0 / std::numbers::pi * (0.5 - 3.0) + 3.0;
    ASSERT_LT(rn, 0.0);
    const double x = 2.0 * (rn - 0.5 + 1.0);
    EXPECT_NEAR(s.thickness, x, 1e-12);
    EXPECT_DOUBLE_EQ(s.inner_radius, 3.0);
    EXPECT_DOUBLE_EQ(s.k_factor, 1.0);
    // Neutral radius (2.5 - 2 + X) - X + X/2.
    EXPECT_NEAR(s.developed_length, 2 * std::numbers::pi * (0.5 + x / 2), 1e-9);
}

TEST(CylinderCompensation, WantedValuesAreIgnoredFromHalfATurnOn)
{
    ConicalDevelopState s = end_of_pass_one(10.0, std::numbers::pi, 0.8, 6.0);
    const double before = s.developed_length;
    ASSERT_TRUE(apply_cylinder_compensation(s));
    EXPECT_DOUBLE_EQ(s.k_factor, 1.0);
    EXPECT_DOUBLE_EQ(s.inner_radius, 8.0);
    EXPECT_DOUBLE_EQ(s.developed_length, before);
}

// A generator bend line on the face develops to a line across the pattern;
// the bend data itself stays unset.
TEST(CylinderCompensation, BendLinesOfTheFaceAreDeveloped)
{
    auto face = cylinder_faces::patch(10.0, 0.0, std::numbers::pi / 2, 0.0, 30.0);
    GePointArray starts;
    GePointArray ends;
    starts.Add(on_cylinder(10.0, std::numbers::pi / 4, 5.0));
    ends.Add(on_cylinder(10.0, std::numbers::pi / 4, 25.0));
    starts.Add(on_cylinder(10.0, std::numbers::pi / 8, 5.0));
    ends.Add(on_cylinder(10.0, std::numbers::pi / 8, 25.0));
    face->SetBendLines(starts, ends, {1.25, 2.5}, {1, 0}, {1, 1});
    face->SetBendLineMarks({1, 0});  // the second is not to be developed
    GePointArray mapped;
    GePointArray pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    const auto flat = face->Unfold({}, mapped, {}, pair, direction, nullptr, 2.0, 1, on_cylinder(10.0, 0.0, 0.0), false,
                                   full_turn, sweep);
    ASSERT_NE(flat, nullptr);
    ASSERT_TRUE(flat->HasBendingInformation());
    const GeBendingInformation& bend = *flat->GetBendingInformation();
    ASSERT_EQ(bend.GetExtraLineCount(), 1);
    const GeLine& line = *bend.extra_lines[0];
    EXPECT_NEAR(line.GetStart().x, 2.25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(line.GetEnd().x, 2.25 * std::numbers::pi, 1e-9);
    // Trimmed onto the outline.
    EXPECT_NEAR(std::fabs(line.GetEnd().y - line.GetStart().y), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(bend.extra_line_angles[0], 1.25);
    EXPECT_DOUBLE_EQ(bend.extra_line_radii[0], 8.0);
    EXPECT_DOUBLE_EQ(bend.extra_line_factors[0], 1.0);
    EXPECT_EQ(bend.extra_line_flags[0], 1);
    EXPECT_FALSE(bend.HasBendLine());
}

}  // namespace
