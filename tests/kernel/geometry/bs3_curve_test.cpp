#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/geometry/intcurve.h"

namespace {

const double kHalfRoot2 = std::sqrt(0.5);

// The rational quadratic quarter of the unit circle, knots in the short form.
bs3_curve quarter_circle()
{
    const SPAposition ctrl[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double weights[] = {1, kHalfRoot2, 1};
    const double knots[] = {0, 0, 1, 1};
    return bs3_curve_from_ctrlpts(2, true, false, false, 3, ctrl, weights, 1e-8, 4, knots, 1e-8);
}

TEST(Bs3Curve, RationalQuarterCircleIsExact)
{
    const intcurve arc(quarter_circle());
    ASSERT_NE(arc.cur(), nullptr);
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        SPAposition pos;
        SPAvector d1;
        arc.eval(t, pos, &d1);
        EXPECT_NEAR(distance_to_point(pos, SPAposition()), 1.0, 1e-14) << t;
        EXPECT_NEAR(d1 % (pos - SPAposition()), 0.0, 1e-13) << "tangent " << t;
    }
    EXPECT_NEAR(arc.length(0, 1), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(arc.length(1, 0), -std::numbers::pi / 2, 1e-9);
    EXPECT_FALSE(arc.closed());
    EXPECT_FALSE(arc.periodic());

    // Point inversion round trip, on and off the arc.
    for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        const SPAposition on = arc.eval_position(t);
        EXPECT_NEAR(arc.param(on), t, 1e-9);
        const SPAposition off = SPAposition() + 1.5 * (on - SPAposition());
        EXPECT_NEAR(arc.param(off), t, 1e-9);
    }
    // Beyond an end the end is the nearest point.
    EXPECT_NEAR(arc.param(SPAposition(2, -1, 0)), 0.0, 1e-12);
    EXPECT_TRUE(arc.test_point_tol(SPAposition(kHalfRoot2, kHalfRoot2, 0)));
    EXPECT_FALSE(arc.test_point_tol(SPAposition(0.71, 0.71, 0)));
}

TEST(Bs3Curve, AccessorsReturnTheStoredData)
{
    bs3_curve bs = quarter_circle();
    EXPECT_EQ(bs3_curve_degree(bs), 2);
    EXPECT_TRUE(bs3_curve_rational(bs));
    EXPECT_EQ(bs3_curve_num_ctlpts(bs), 3);
    EXPECT_EQ(bs3_curve_knots(bs), (std::vector<double>{0, 0, 0, 1, 1, 1})) << "full knot vector";
    EXPECT_EQ(bs3_curve_weights(bs), (std::vector<double>{1, kHalfRoot2, 1}));
    const auto points = bs3_curve_control_points(bs);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(is_equal(points[1], SPAposition(1, 1, 0), 0.0));
    std::vector<double> values;
    std::vector<int> mults;
    bs3_curve_knot_multiplicities(bs, values, mults);
    EXPECT_EQ(values, (std::vector<double>{0, 1}));
    EXPECT_EQ(mults, (std::vector<int>{3, 3}));

    // The full vector handed back builds the same curve.
    const auto full = bs3_curve_knots(bs);
    const auto w = bs3_curve_weights(bs);
    bs3_curve again = bs3_curve_from_ctrlpts(2, true, false, false, 3, points.data(), w.data(), 1e-8,
                                             static_cast<int>(full.size()), full.data(), 1e-8);
    EXPECT_TRUE(bs3_curve_same(bs, again));
    bs3_curve copy = bs3_curve_copy(bs);
    EXPECT_TRUE(bs3_curve_same(bs, copy));
    bs3_curve_delete(bs);
    EXPECT_EQ(bs, nullptr);
    bs3_curve_delete(again);
    bs3_curve_delete(copy);

    // A non-rational curve has no weights; a null curve answers safely.
    EXPECT_TRUE(bs3_curve_weights(nullptr).empty());
    EXPECT_EQ(bs3_curve_num_ctlpts(nullptr), 0);
    EXPECT_TRUE(bs3_curve_range(nullptr).empty());
}

TEST(Bs3Curve, CubicBezierFromFileData)
{
    // Knots 0 (x3), 1 (x3) as a file lists them; the midpoint is the Bezier average.
    const SPAposition ctrl[] = {{0, 0, 0}, {10, 5, 0}, {20, 5, 0}, {30, 0, 0}};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    intcurve c(bs3_curve_from_ctrlpts(3, false, false, false, 4, ctrl, nullptr, 1e-8, 6, knots, 1e-8));
    ASSERT_NE(c.cur(), nullptr);
    SPAposition pos;
    SPAvector d1, d2;
    c.eval(0.5, pos, &d1, &d2);
    EXPECT_NEAR(pos.x(), 15.0, 1e-12);
    EXPECT_NEAR(pos.y(), 3.75, 1e-12);
    EXPECT_NEAR(d1.x(), 30.0, 1e-12);   // B'(1/2) = 3/4 (P1 - P0 + 2 (P2 - P1) + P3 - P2)
    EXPECT_NEAR(d2.y(), -30.0, 1e-12);  // B''(1/2) = 3 (P0 - P1 - P2 + P3)
    EXPECT_EQ(bs3_curve_knots(c.cur()).size(), 8u);
}

struct InvalidCurveCase {
    const char* name;
    int degree;
    std::vector<SPAposition> points;
    std::vector<double> weights;
    std::vector<double> knots;
};

TEST(Bs3Curve, RejectsInvalidData)
{
    const std::vector<SPAposition> four = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const InvalidCurveCase cases[] = {
        {"degree 0", 0, four, {}, {0, 1, 2, 3, 4}},
        {"too few points for the degree", 4, four, {}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"knot count fits no form", 3, four, {}, {0, 0, 0, 1, 1}},
        {"decreasing knots", 3, four, {}, {0, 0, 0, 1, 0.5, 1}},
        {"empty range", 3, four, {}, {1, 1, 1, 1, 1, 1}},
        {"zero weight", 3, four, {1, 0, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {"negative weight", 3, four, {1, -1, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {"inner knot repeated beyond the degree", 1, four, {}, {0, 0.5, 0.5, 1}},
        {"not a number", 3, {{0, 0, 0}, {NAN, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {}, {0, 0, 0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const bool rational = !c.weights.empty();
        bs3_curve bs = bs3_curve_from_ctrlpts(c.degree, rational, false, false, static_cast<int>(c.points.size()),
                                              c.points.data(), rational ? c.weights.data() : nullptr, 1e-8,
                                              static_cast<int>(c.knots.size()), c.knots.data(), 1e-8);
        EXPECT_EQ(bs, nullptr) << c.name;
        bs3_curve_delete(bs);
    }
}

TEST(Bs3Curve, InterpolationPassesThroughThePointsWithTheEndTangents)
{
    std::vector<SPAposition> points;
    for (int i = 0; i <= 6; ++i)
        points.emplace_back(std::cos(i * std::numbers::pi / 12), std::sin(i * std::numbers::pi / 12), 0.1 * i);
    const SPAvector start(0, 1, 0), end(-1, 0, 0);
    intcurve c(bs3_curve_interp(static_cast<int>(points.size()), points.data(), &start, &end));
    ASSERT_NE(c.cur(), nullptr);
    for (const SPAposition& p : points)
        EXPECT_TRUE(c.test_point_tol(p, 1e-9));
    const SPAinterval range = c.param_range();
    EXPECT_TRUE(parallel(c.eval_deriv(range.start_pt()), start));
    EXPECT_TRUE(parallel(c.eval_deriv(range.end_pt()), end));
    {
        intcurve free_ends(bs3_curve_interp(static_cast<int>(points.size()), points.data()));
        ASSERT_NE(free_ends.cur(), nullptr);
        EXPECT_TRUE(free_ends.test_point_tol(points[3], 1e-9));
    }

    const SPAposition repeated[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(bs3_curve_interp(3, repeated), nullptr);
    EXPECT_EQ(bs3_curve_interp(1, repeated), nullptr);
}

// A closed row of points (the first repeated at the end) with its end
// directions, as a developed hole gives it: the chords are about 2 long and
// the parameter runs along them, so the curve keeps to the oval all round,
// moving forward, instead of looping back before it closes.
TEST(Bs3Curve, AClosedRowWithItsEndDirectionsKeepsToItsOval)
{
    const double a = 51.0;
    const double b = 50.0;
    const int n = 166;
    std::vector<SPAposition> points;
    for (int i = 0; i <= n; ++i) {
        const double u = -std::numbers::pi / 2.0 + 2.0 * std::numbers::pi * (i % n) / n;
        points.emplace_back(389.5 + a * std::cos(u), 250.0 + b * std::sin(u), 0.0);
    }
    const SPAvector start = normalise(points[1] - points[0]);
    const SPAvector end = normalise(points[n] - points[n - 1]);
    intcurve c(bs3_curve_interp(static_cast<int>(points.size()), points.data(), &start, &end));
    ASSERT_NE(c.cur(), nullptr);
    const SPAinterval range = c.param_range();
    const int samples = 4000;
    double worst_off_oval = 0.0;
    double least_forward = 1.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = range.start_pt() + range.length() * i / samples;
        const SPAposition p = c.eval_position(t);
        // The oval's own equation, scaled to a distance near enough.
        const double dx = (p.x() - 389.5) / a;
        const double dy = (p.y() - 250.0) / b;
        worst_off_oval = std::max(worst_off_oval, std::abs(std::sqrt(dx * dx + dy * dy) - 1.0) * b);
        // Forward: the tangent turns with the oval, never against its
        // counter-clockwise direction at that place.
        const SPAvector along(-dy * a, dx * b, 0.0);
        least_forward = std::min(least_forward, (normalise(c.eval_deriv(t)) % normalise(along)));
    }
    // Within a chord's sag (1.9^2 / (8*50) = 0.009): the end directions
    // are the chords', not the oval's.
    EXPECT_LT(worst_off_oval, 0.01);
    EXPECT_GT(least_forward, 0.99);
}

TEST(Intcurve, CopiesAreIndependent)
{
    intcurve original(quarter_circle());
    intcurve copy = original;
    copy *= translate_transf(SPAvector(0, 0, 5));
    EXPECT_NEAR(original.eval_position(0).z(), 0.0, 0.0);
    EXPECT_NEAR(copy.eval_position(0).z(), 5.0, 1e-15);
    EXPECT_NE(copy.cur(), original.cur());
    copy = original;
    EXPECT_TRUE(copy == original);
}

TEST(Intcurve, PeriodicCurveWrapsItsParameter)
{
    // A closed degree-1 square with a periodic flag.
    const SPAposition ctrl[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const double knots[] = {0, 1, 2, 3, 4};
    intcurve square(bs3_curve_from_ctrlpts(1, false, true, true, 5, ctrl, nullptr, 1e-8, 5, knots, 1e-8));
    ASSERT_NE(square.cur(), nullptr);
    EXPECT_TRUE(square.closed());
    EXPECT_TRUE(square.periodic());
    EXPECT_DOUBLE_EQ(square.param_period(), 4.0);
    EXPECT_TRUE(is_equal(square.eval_position(5.5), square.eval_position(1.5), 1e-15));
    EXPECT_NEAR(square.length(0, 4), 4.0, 1e-12);
}

}  // namespace
