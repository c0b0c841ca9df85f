#include "engine_test_support.h"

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

}  // namespace
