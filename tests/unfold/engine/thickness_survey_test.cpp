#include "engine_test_support.h"

#include <cmath>

#include "unfold/geometry/ge_conical_surface.h"

namespace {

class ThicknessSurvey : public UnfoldRunTest {};

// A 10 x 10 square at height z facing up (or down), with its area known,
// as the face conversion gives it.
std::unique_ptr<GePlaneSurface> square(double z, bool up)
{
    std::vector<GePoint4> corners{P(0, 0, z), P(10, 0, z), P(10, 10, z), P(0, 10, z)};
    if (!up)
        std::reverse(corners.begin(), corners.end());
    auto plane = make_plane(corners);
    plane->SetFaceArea(100.0);
    return plane;
}

TEST_F(ThicknessSurvey, ASurfaceAddedAfterASurveyIsSurveyedWithTheRest)
{
    GeDatabase input, output;
    GeFlatPattern pattern;
    add_surface(input, square(0.0, true));
    add_surface(input, square(-2.0, false));
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.CollectThicknessCandidates();
    EXPECT_NEAR(unfold.GetThickness(), 2.0, 1e-12);
    ASSERT_EQ(unfold.GetThicknessCandidates().size(), 1u);

    // Asked again on the same surfaces: the same answer.
    unfold.SetThickness(9.0);
    unfold.CollectThicknessCandidates();
    EXPECT_NEAR(unfold.GetThickness(), 2.0, 1e-12);
    ASSERT_EQ(unfold.GetThicknessCandidates().size(), 1u);

    // A third skin 7 below the top: its distances join the candidates.
    add_surface(input, square(-7.0, false));
    unfold.Prepare(&input, &output, &pattern);
    unfold.CollectThicknessCandidates();
    ASSERT_EQ(unfold.GetThicknessCandidates().size(), 2u);
    EXPECT_NEAR(unfold.GetThicknessCandidates()[0], 2.0, 1e-12);
    EXPECT_NEAR(unfold.GetThicknessCandidates()[1], 7.0, 1e-12);
}

TEST_F(ThicknessSurvey, ANewDatabaseIsSurveyedAfresh)
{
    GeUnfold unfold;
    GeDatabase output;
    GeFlatPattern pattern;
    for (const double depth : {2.0, 3.0}) {
        GeDatabase input;
        add_surface(input, square(0.0, true));
        add_surface(input, square(-depth, false));
        unfold.Prepare(&input, &output, &pattern);
        unfold.CollectThicknessCandidates();
        EXPECT_NEAR(unfold.GetThickness(), depth, 1e-12);
        unfold.Prepare(nullptr, nullptr, nullptr);
    }
}

// Only skins behind one another, against the first one's normal, face each
// other: a downward skin above the upward one does not, wherever along the
// plane it lies, and one about on the plane gives no distance at all.
TEST_F(ThicknessSurvey, OnlySkinsBehindEachOtherFace)
{
    const auto shifted = [](double z, double dx) {
        std::vector<GePoint4> corners{P(dx, 10, z), P(dx + 10, 10, z), P(dx + 10, 0, z), P(dx, 0, z)};
        auto plane = make_plane(corners);
        plane->SetFaceArea(100.0);
        return plane;
    };
    GeDatabase input, output;
    GeFlatPattern pattern;
    add_surface(input, square(0.0, true));
    add_surface(input, square(-2.0, false));
    add_surface(input, shifted(3.0, 0.0));       // above the upward skin: in front of it
    add_surface(input, shifted(-5.0, 1000.0));   // far along the plane, 5 behind
    add_surface(input, shifted(-1e-7, 20.0));    // about on the plane
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.CollectThicknessCandidates();
    ASSERT_EQ(unfold.GetThicknessCandidates().size(), 2u);
    EXPECT_NEAR(unfold.GetThicknessCandidates()[0], 2.0, 1e-12);
    EXPECT_NEAR(unfold.GetThicknessCandidates()[1], 5.0, 1e-9);
}

// A cylinder without loops: centre, axis and radius are all the survey reads.
std::unique_ptr<GeConicalSurface> cylinder(const GePoint4& centre, const GeVector3& axis, double radius)
{
    const GeVector3 across = std::fabs(axis.z) > 0.5 ? GeVector3(1, 0, 0) : GeVector3(0, 0, 1);
    return std::make_unique<GeConicalSurface>(centre, axis, across.Scaled(radius), 1.0, GeVector3(0, 1, 0));
}

// Cylinders pair when each axis runs through the other's centre, wherever
// along it, whichever its sense, and up to the centre tolerance (0.001)
// across it; the survey counts every pair's radius difference both ways.
TEST_F(ThicknessSurvey, CylindersPairAlongTheirWholeAxisUpToTheCentreTolerance)
{
    GeDatabase input, output;
    GeFlatPattern pattern;
    const GeVector3 z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    const GeVector3 slant = GeVector3(1, 1, 0).Normalized();
    add_surface(input, cylinder(P(0, 0, 0), z, 5.0));    // with the next: 2; with the far one: 3
    add_surface(input, cylinder(P(0, 0, 0), z, 3.0));    // with the far one: 5
    add_surface(input, cylinder(P(0, 0, 500), z, 8.0));  // far along the same axis
    add_surface(input, cylinder(P(0, 50, 0), x, 4.0));
    add_surface(input, cylinder(P(-70, 50, 0), x, 1.0));  // 3, far along x
    add_surface(input, cylinder(P(10, -10, 3), slant, 6.0));
    add_surface(input, cylinder(P(10, -10, 3).AddVector(slant.Scaled(40)), slant.Negated(), 2.0));  // 4
    add_surface(input, cylinder(P(0, 0, 20), y, 11.0));  // on the first axis, across it: no pair
    add_surface(input, cylinder(P(0, -40, 0), z, 6.0));
    add_surface(input, cylinder(P(0.0009, -40, 100), z, 7.25));  // 1.25, just inside the tolerance
    add_surface(input, cylinder(P(0, 60, 0), z, 1.0));
    add_surface(input, cylinder(P(0.0011, 60, 0), z, 7.5));  // just outside: no 6.5
    add_surface(input, cylinder(P(-30, 0, 0), z, 10.0));
    add_surface(input, cylinder(P(-30, 1e-9, 0), z, 10.5));  // 0.5
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.CollectThicknessCandidates();
    EXPECT_NEAR(unfold.GetThickness(), 3.0, 1e-12);  // four times; every other value twice
    const std::vector<double> expected{0.5, 1.25, 2.0, 3.0, 4.0, 5.0};
    const std::vector<double>& candidates = unfold.GetThicknessCandidates();
    ASSERT_EQ(candidates.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(candidates[i], expected[i], 1e-9) << i;
}

}  // namespace
