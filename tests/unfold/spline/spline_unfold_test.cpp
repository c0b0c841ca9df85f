// Whole developments of spline faces through GeSplineSurface::Unfold: a
// plane-shaped face through its two-ruling strip, a B-spline cylinder patch
// through its strip and through the cylinder developer, a twisted ruled
// strip, a closed tube, bend lines, the saved location tolerances and the
// refusal of a doubly curved face.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../conical/cylinder_faces.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/spline/location_tolerances.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

std::unique_ptr<GeBoundedCurve> polygon(const std::vector<GePoint4>& corners)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < corners.size(); ++i)
        loop->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % corners.size()]));
    return loop;
}

void flat_box(const GePlaneSurface& flat, GePoint4& low, GePoint4& high) { flat.GetLoop(0)->GetBoundingBox(low, high); }

std::vector<double> line_lengths(const GePlaneSurface& flat)
{
    std::vector<double> lengths;
    const GeBoundedCurve* loop = flat.GetLoop(0);
    for (int i = 0; i < loop->GetCurveCount(); ++i)
        if (const auto* line = dynamic_cast<const GeLine*>(loop->GetCurve(i)))
            lengths.push_back(line->GetStart().DistanceTo(line->GetEnd()));
    return lengths;
}

class SplineUnfold : public ::testing::Test {
protected:
    SplineUnfold()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~SplineUnfold() override { COptionsHolder::Destroy(); }

    static void check_shapes(bool cylinder, bool plane)
    {
        COptionsHolder::GetUnfolder().m_blnCheckIsSplineACylinder = cylinder;
        COptionsHolder::GetUnfolder().m_blnCheckIfSplineIsAPlane = plane;
    }

    static SplineDevelopmentRequest request(int side, double thickness, const std::vector<GePoint4>& points = {})
    {
        SplineDevelopmentRequest r;
        r.measure_side = side;
        r.thickness = thickness;
        for (const GePoint4& p : points)
            r.points_to_map.Add(p);
        return r;
    }

    // The plane z = 0.3 x + 0.2 y over [0, 10] x [0, 10] with its outline.
    void use_plane(GeSplineSurface& face) const
    {
        face.SetSpline(&plane, false);
        face.AddLoop(polygon(plane_corners));
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    const spline plane = spline_test_faces::plane_patch();
    const std::vector<GePoint4> plane_corners = {{0, 0, 0}, {10, 0, 3}, {10, 10, 5}, {0, 10, 2}};
};

TEST_F(SplineUnfold, APlaneShapedFaceDevelopsExactlyThroughItsTwoRulings)
{
    check_shapes(false, false);
    GeSplineSurface face;
    use_plane(face);

    SplineRulingStrip strip;
    std::string error;
    ASSERT_TRUE(set_up_ruling_strip(face, resolve_spline_measure(1, 2.0), plane_corners[0], strip, error)) << error;
    EXPECT_EQ(strip.strips.flat_first.GetSize(), 2);

    for (int side : {1, 2, 3}) {
        SplineDevelopment developed;
        SplineDevelopmentRequest r = request(side, 2.0, plane_corners);
        r.pair_to_map.Add(plane_corners[0]);
        r.pair_to_map.Add(plane_corners[1]);
        ASSERT_TRUE(face.Unfold(r, developed)) << face.GetErrorText();
        // The reference line comes back as the strip's first corner, twice.
        ASSERT_EQ(developed.mapped_pair.GetSize(), 2);
        EXPECT_EQ(developed.mapped_pair[0].DistanceTo(developed.mapped_pair[1]), 0.0);
        ASSERT_NE(developed.flat, nullptr);
        const std::vector<double> lengths = line_lengths(*developed.flat);
        ASSERT_EQ(lengths.size(), 4u);
        EXPECT_NEAR(lengths[0], std::sqrt(109.0), 1e-9);
        EXPECT_NEAR(lengths[1], std::sqrt(104.0), 1e-9);
        EXPECT_NEAR(lengths[2], std::sqrt(109.0), 1e-9);
        EXPECT_NEAR(lengths[3], std::sqrt(104.0), 1e-9);
        ASSERT_EQ(developed.mapped_points.GetSize(), 4);
        EXPECT_NEAR(developed.mapped_points[0].DistanceTo(developed.mapped_points[2]), 15.0, 1e-9);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(developed.mapped_points[i].z, 0.0);
        EXPECT_EQ(developed.flat->m_state, 528);
        EXPECT_FALSE(developed.flat->HasBendingInformation());
        EXPECT_EQ(developed.pair_direction.z, 1.0);
    }
}

TEST_F(SplineUnfold, ABSplineCylinderPatchDevelopsToTheAnalyticWidth)
{
    constexpr double radius = 10.0;
    const spline s = spline_test_faces::cylinder_patch(radius);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    face.AddLoop(cylinder_faces::patch_loop(radius, 0.0, std::numbers::pi / 2, 0.0, 20.0));
    // The patch's normal points away from the axis: side 1 develops the
    // layer outside it, side 2 the one inside.
    const struct {
        int side;
        double middle_radius;
    } cases[] = {{1, radius + 1.0}, {2, radius - 1.0}, {3, radius}};
    for (const auto& c : cases) {
        check_shapes(false, true);
        SplineDevelopment through_strip;
        ASSERT_TRUE(face.Unfold(request(c.side, 2.0), through_strip)) << face.GetErrorText();
        GePoint4 low, high;
        flat_box(*through_strip.flat, low, high);
        EXPECT_NEAR(high.y - low.y, c.middle_radius * std::numbers::pi / 2, 0.01) << "side " << c.side;
        EXPECT_NEAR(high.x - low.x, 20.0, 1e-6) << "side " << c.side;

        // The same face recognised as a cylinder goes to the cylinder developer.
        check_shapes(true, true);
        SplineDevelopmentRequest r = request(c.side, 2.0);
        r.reference_given = true;
        r.reference_point = cylinder_faces::on_cylinder(radius, 0.0, 0.0);
        r.cylinder =
            RecognisedCylinder{GePoint4(), GeVector3(0, 0, 1), GeVector3(radius, 0, 0), 1.0, GeVector3(0, 1, 0)};
        SplineDevelopment exact;
        ASSERT_TRUE(face.Unfold(r, exact)) << face.GetErrorText();
        GePoint4 exact_low, exact_high;
        flat_box(*exact.flat, exact_low, exact_high);
        // The face keeps the axis it was developed about.
        GeSplineSurface::PointDirection axis;
        ASSERT_TRUE(face.GetPointDirection1(axis));
        EXPECT_EQ(axis.direction.z, 1.0);
        // The cylinder developer lays the development along x.
        EXPECT_NEAR(high.y - low.y, exact_high.x - exact_low.x, 0.01) << "side " << c.side;
    }
}

TEST_F(SplineUnfold, ATwistedStripKeepsItsRulingAndBoundaryLengths)
{
    check_shapes(true, true);
    const spline s = spline_test_faces::twisted_strip(40);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const std::vector<GePoint4> corners = {{0, 0, 0}, {50, 0, 0}, {50, 100, 10}, {0, 100, -10}};
    face.AddLoop(polygon(corners));
    SplineDevelopment developed;
    ASSERT_TRUE(face.Unfold(request(3, 2.0, corners), developed)) << face.GetErrorText();
    ASSERT_EQ(developed.mapped_points.GetSize(), 4);
    const GePointArray& m = developed.mapped_points;
    // The end rulings keep their lengths exactly; the straight sides, which
    // cross every twisted cell, within the location tolerance of the run.
    EXPECT_NEAR(m[0].DistanceTo(m[1]), 50.0, 1e-7);
    EXPECT_NEAR(m[2].DistanceTo(m[3]), corners[2].DistanceTo(corners[3]), 1e-7);
    EXPECT_NEAR(m[1].DistanceTo(m[2]), corners[1].DistanceTo(corners[2]), 0.01);
    EXPECT_NEAR(m[3].DistanceTo(m[0]), corners[3].DistanceTo(corners[0]), 0.01);
    EXPECT_EQ(line_lengths(*developed.flat).size(), 4u);
}

TEST_F(SplineUnfold, AClosedTubeDevelopsToItsCircumference)
{
    check_shapes(true, true);
    const spline s = spline_test_faces::tube();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    face.AddLoop(cylinder_faces::tube(10.0, 0.0, 20.0)->GetLoop(0)->CloneLoop());
    SplineDevelopmentRequest r = request(3, 2.0);
    r.reference_given = true;
    r.reference_point = cylinder_faces::on_cylinder(10.0, 0.0, 0.0);
    SplineDevelopment developed;
    ASSERT_TRUE(face.Unfold(r, developed)) << face.GetErrorText();
    GePoint4 low, high;
    flat_box(*developed.flat, low, high);
    // Pieces of at most 0.1 rad are laid flat along their chords.
    EXPECT_NEAR(high.y - low.y, 2 * std::numbers::pi * 10.0, 2 * std::numbers::pi * 10.0 * 0.1 * 0.1 / 24);
    EXPECT_NEAR(high.x - low.x, 20.0, 1e-6);
    // Cut open along the seam: the two circles' chords and one line along
    // each end ruling close the outline.
    EXPECT_EQ(line_lengths(*developed.flat).size(), 24u + 24u + 2u);
}

TEST_F(SplineUnfold, BendLinesAreDevelopedWithTheThicknessOfTheirSide)
{
    check_shapes(false, false);
    GeSplineSurface face;
    use_plane(face);
    GePointArray starts, ends;
    starts.Add({5, 0, 1.5});
    ends.Add({5, 10, 3.5});
    starts.Add({0, 5, 1});
    ends.Add({10, 5, 4});
    face.SetBendLines(starts, ends, {0.5, 0.0}, {1, 0}, {0, 0});
    for (const auto& [side, thickness] : {std::pair{1, 2.0}, std::pair{3, 0.0}}) {
        SplineDevelopment developed;
        ASSERT_TRUE(face.Unfold(request(side, 2.0), developed)) << face.GetErrorText();
        const GeBendingInformation* info = developed.flat->GetBendingInformation();
        ASSERT_NE(info, nullptr);
        // The second bend line has no angle and is left out.
        ASSERT_EQ(info->GetExtraLineCount(), 1);
        const GeLine& line = *info->extra_lines[0];
        EXPECT_NEAR(line.GetStart().DistanceTo(line.GetEnd()), std::sqrt(104.0), 1e-6);
        EXPECT_EQ(info->extra_line_angles[0], 0.5);
        EXPECT_EQ(info->extra_line_radii[0], thickness);
        EXPECT_EQ(info->extra_line_factors[0], 1.0);
        EXPECT_EQ(info->extra_line_flags[0], 1);
    }
}

TEST_F(SplineUnfold, ADoublyCurvedFaceIsRefusedByName)
{
    check_shapes(true, true);
    const spline s = spline_test_faces::bump();
    GeSplineSurface face;
    face.m_id = 7;
    face.SetSpline(&s, false);
    face.AddLoop(polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
    SplineDevelopment developed;
    EXPECT_FALSE(face.Unfold(request(1, 2.0), developed));
    EXPECT_EQ(developed.flat, nullptr);
    EXPECT_NE(face.GetErrorText().find("spline face 7 is doubly curved"), std::string::npos) << face.GetErrorText();
}

TEST_F(SplineUnfold, TheLocationTolerancesAreSavedOnceAndKeptAboveZero)
{
    auto& p = services::SettingsProfile::current();
    LocationTolerances t = read_saved_location_tolerances();
    EXPECT_EQ(t.tolerance, 0.4);
    EXPECT_EQ(t.largest, 10.0);
    EXPECT_EQ(p.get_int(location_tolerance_section, location_tolerance_saved_setting, 0), 1);
    EXPECT_EQ(p.get_string(location_tolerance_section, location_tolerance_setting, ""), "0.4000000000000000");
    EXPECT_EQ(p.get_string(location_tolerance_section, largest_location_tolerance_setting, ""), "10.0000000000000000");

    const struct {
        const char* stored;
        double read;
    } cases[] = {{"0", 1e-8}, {"-5", 1e-8}, {"nan", 0.4}, {"0.25", 0.25}};
    for (const auto& c : cases) {
        p.set_string(location_tolerance_section, location_tolerance_setting, c.stored);
        EXPECT_EQ(read_saved_location_tolerances().tolerance, c.read) << c.stored;
        // Once saved, the stored text is the user's and stays.
        EXPECT_EQ(p.get_string(location_tolerance_section, location_tolerance_setting, ""), c.stored);
    }
    // Without a sheet thickness to scale them the saved ones are used.
    p.set_string(location_tolerance_section, location_tolerance_setting, "0.25");
    const SplineMeasure m = resolve_spline_measure(3, 0.0, read_saved_location_tolerances());
    EXPECT_EQ(m.location_tolerance, 0.25);
    EXPECT_EQ(m.largest_location_tolerance, 10.0);
}

TEST_F(SplineUnfold, ABandAcrossTheStripsCutIsJoinedOnTheFirstRuling)
{
    // The band from -60 to +60 degrees of the closed tube, swept from the
    // point at 0 degrees: the strip is cut open inside the band, so its two
    // halves lie at the two ends of the flat strip and are joined again.
    check_shapes(true, true);
    const spline s = spline_test_faces::tube();
    GeSplineSurface face;
    face.SetSpline(&s, false);
    face.AddLoop(cylinder_faces::patch_loop(10.0, -std::numbers::pi / 3, std::numbers::pi / 3, 0.0, 20.0));
    SplineDevelopmentRequest r = request(3, 2.0,
                                         {cylinder_faces::on_cylinder(10.0, -std::numbers::pi / 3, 0.0),
                                          cylinder_faces::on_cylinder(10.0, std::numbers::pi / 3, 20.0)});
    r.reference_given = true;
    r.reference_point = cylinder_faces::on_cylinder(10.0, 0.0, 0.0);
    SplineDevelopment developed;
    ASSERT_TRUE(face.Unfold(r, developed)) << face.GetErrorText();
    GePoint4 low, high;
    flat_box(*developed.flat, low, high);
    const double width = 10.0 * 2 * std::numbers::pi / 3;
    EXPECT_NEAR(std::max(high.x - low.x, high.y - low.y), width, width * 0.1 * 0.1 / 24 + 1e-6);
    EXPECT_NEAR(std::min(high.x - low.x, high.y - low.y), 20.0, 1e-6);
    ASSERT_EQ(developed.mapped_points.GetSize(), 2);
    EXPECT_NEAR(developed.mapped_points[0].DistanceTo(developed.mapped_points[1]), std::hypot(width, 20.0), 0.01);
    // The half that hung on the last ruling (mark 2) was moved.
    int moved = 0;
    const GeBoundedCurve* loop = developed.flat->GetLoop(0);
    for (int i = 0; i < loop->GetCurveCount(); ++i)
        moved += loop->GetCurve(i)->GetMark() == 2 ? 1 : 0;
    EXPECT_GT(moved, 0);
}

}  // namespace
