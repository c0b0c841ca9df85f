// The division a cone's or cylinder's spline is developed through: its
// chords stay within the contour tolerance of the curve, and a curve the
// options' count already follows keeps that count.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"
#include "unfold/conical/spline_chord_division.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// A spline through 64 points of a half circle of the radius given.
EDGE* half_circle_spline(double radius)
{
    std::vector<SPAposition> points;
    for (int i = 0; i <= 64; ++i) {
        const double a = std::numbers::pi * i / 64.0;
        points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_spline(static_cast<int>(points.size()), points.data(), nullptr, nullptr, e).ok());
    return e;
}

// The largest distance of a chord's mid-parameter point of the curve from
// the chord, the curve divided evenly into count points.
double worst_sag(const GeSplineCurve& spline, int count)
{
    const GePointArray halves = spline.GetPointsByCount(2 * count - 1);
    double worst = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const GeVector3 chord = halves[2 * i + 2].Subtract(halves[2 * i]);
        const GeVector3 to_mid = halves[2 * i + 1].Subtract(halves[2 * i]);
        const double along = to_mid.Dot(chord) / chord.Dot(chord);
        worst = std::max(worst, to_mid.Subtract(chord.Scaled(along)).Length());
    }
    return worst;
}

class SplineChordDivision : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;
};

// A half circle of radius 50 in 24 points sags 50(1 - cos(pi/46)) = 0.117;
// within 0.01 it needs about 3.4 times the steps, a sag being quadratic in
// the step.
TEST_F(SplineChordDivision, ALongCurveGetsPointsUntilItsChordsSagNoMoreThanTheTolerance)
{
    EDGE* edge = half_circle_spline(50.0);
    ASSERT_NE(edge, nullptr);
    const GeSplineCurve spline(edge, 24, false);
    EXPECT_NEAR(worst_sag(spline, 24), 50.0 * (1.0 - std::cos(std::numbers::pi / 46.0)), 1e-3);
    int count = 24;
    const GePointArray points = divide_spline_within_sag(spline, count, developed_chord_sag);
    EXPECT_EQ(points.GetSize(), count);
    EXPECT_GT(count, 24 * 3);
    EXPECT_LT(count, 24 * 4);
    EXPECT_LE(worst_sag(spline, count), developed_chord_sag * 1.01);
    EXPECT_NEAR(points[0].x, 50.0, 1e-9);
    EXPECT_NEAR(points[count - 1].x, -50.0, 1e-9);
    (void)api_del_entity(edge);
}

TEST_F(SplineChordDivision, ACurveTheCountAlreadyFollowsKeepsTheCount)
{
    EDGE* edge = half_circle_spline(0.5);
    ASSERT_NE(edge, nullptr);
    const GeSplineCurve spline(edge, 24, false);
    int count = 24;
    EXPECT_EQ(divide_spline_within_sag(spline, count, developed_chord_sag).GetSize(), 24);
    EXPECT_EQ(count, 24);
    (void)api_del_entity(edge);
}

}  // namespace
