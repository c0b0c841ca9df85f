#include "unfold/engine/plane_pair_survey.h"

#include <cmath>

#include "engine_test_support.h"

namespace {

class PlanePairSurvey : public UnfoldRunTest {};

// A 10 x 10 square of the frame (u, w, n) at the given offset along n,
// facing +n (up) or -n, shifted sideways by `aside` along u.
std::unique_ptr<GePlaneSurface> square_of(const GeVector3& u, const GeVector3& w, const GeVector3& n, double along,
                                          double aside, bool up)
{
    const GePoint4 o = GePoint4(1.5, -2.5, 4.0).AddVector(n.Scaled(along)).AddVector(u.Scaled(aside));
    std::vector<GePoint4> corners{o, o.AddVector(u.Scaled(10)), o.AddVector(u.Scaled(10)).AddVector(w.Scaled(10)),
                                  o.AddVector(w.Scaled(10))};
    if (!up)
        std::reverse(corners.begin(), corners.end());
    auto plane = make_plane(corners);
    plane->SetFaceArea(100.0);
    return plane;
}

// A staircase-like stack of skins in two frames, one tilted, whose levels
// are shifted by amounts round the survey's 1e-7 between distinct values,
// so that many distances lie near that limit: the distinct values worked
// out from estimates are those of every pair measured exactly, to the bit.
TEST_F(PlanePairSurvey, EstimatedDistinctDistancesAreThoseOfEveryPairMeasured)
{
    const double jitters[] = {0.0, 3e-8, 6e-8, 9.5e-8, 1.05e-7, 1.5e-7, 2.2e-7};
    const GeVector3 tilt_n = GeVector3(0.3, -0.2, 0.9).Normalized();
    const GeVector3 tilt_u = GeVector3(0.9, 0.3, 0.0).Cross(tilt_n).Normalized();
    const GeVector3 frames[][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {tilt_u, tilt_n.Cross(tilt_u), tilt_n}};
    GeDatabase db;
    for (const auto& [u, w, n] : frames)
        for (int level = 0; level < 40; ++level) {
            const double top = 3.0 * level + jitters[level % 7];
            const double bottom = top - 2.0 + jitters[(level * 3 + 1) % 7];
            add_surface(db, square_of(u, w, n, top, 7.0 * level, true));
            add_surface(db, square_of(u, w, n, bottom, 7.0 * level + 0.25, false));
        }
    const std::vector<thickness_survey::PlaneFacts> facts = thickness_survey::plane_facts_of(db);
    ASSERT_EQ(facts.size(), 160u);
    const std::vector<double> every_pair = thickness_survey::facing_plane_distances(facts);
    EXPECT_GT(every_pair.size(), 3000u);
    const std::vector<double> expected = thickness_survey::distinct_values(every_pair);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_NEAR(expected.front(), 2.0, 1e-6);
    EXPECT_EQ(thickness_survey::distinct_facing_plane_distances(facts), expected);
}

// The distinct values keep the first of each group met, within 1e-7 of it.
TEST_F(PlanePairSurvey, DistinctValuesKeepTheFirstMetOfEachGroup)
{
    const std::vector<double> values{2.0, 2.00000005, 1.99999995, 3.0, 2.0000002, 2.00000015, 3.00000009};
    EXPECT_EQ(thickness_survey::distinct_values(values), (std::vector<double>{2.0, 2.0000002, 3.0}));
}

// The most frequent value counts the values within 1e-6 of each; the later
// one wins on equal counts.
TEST_F(PlanePairSurvey, TheMostFrequentValueCountsNeighboursWithin1e6AndTheLaterWinsTies)
{
    struct Case {
        std::vector<double> values;
        double expected;
    };
    std::vector<double> staircase(1280, 2.0);
    staircase.insert(staircase.begin() + 7, {5.0, 5.0, 5.0});
    const Case cases[] = {
        {{2.0}, 2.0},
        {{2.0, 3.0, 3.0000005, 2.0}, 2.0},
        {{2.0, 3.0, 3.0000005, 3.0000009}, 3.0000009},
        {{3.0, 3.0000011, 3.0000005, 2.0, 2.0}, 3.0000005},
        {staircase, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thickness_survey::most_frequent(c.values), c.expected) << c.values.size();
}

}  // namespace
