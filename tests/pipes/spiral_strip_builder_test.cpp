#include "pipe_test_document.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using pipes_test::RecordingPipeDocument;

double spiral_volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

int spiral_lump_count(BODY* body)
{
    int n = 0;
    for (LUMP* l = body->lump(); l != nullptr; l = l->next())
        ++n;
    return n;
}

// The helicoid of `turns` turns of pitch p between the radii a and b,
// thickened by t along its normal. The helicoid is a minimal surface, so
// the offset's volume is t·A + (t³/3)·∫K dA, with K = −c²/(r² + c²)² and
// c = p/2π: t·A − (2π·n·t³/3)·[r/√(r² + c²)] from a to b, where
// A = n·π·[r√(r² + c²) + c²·ln(r + √(r² + c²))] from a to b.
double thickened_helicoid_volume(double a, double b, double p, double turns, double t)
{
    const double c = p / (2.0 * std::numbers::pi);
    const auto area_term = [c](double r) {
        const double s = std::sqrt(r * r + c * c);
        return r * s + c * c * std::log(r + s);
    };
    const auto curvature_term = [c](double r) { return r / std::sqrt(r * r + c * c); };
    const double area = turns * std::numbers::pi * (area_term(b) - area_term(a));
    return t * area - 2.0 * std::numbers::pi * turns * t * t * t / 3.0 * (curvature_term(b) - curvature_term(a));
}

TEST(SpiralStrip, ThreeTurnsBetweenCylindersHoldTheThickenedHelicoid)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, 2, 90));
    ASSERT_EQ(document.pipes().size(), 1u);
    const pipes::pipe* p = document.pipes()[0];
    const double expected = thickened_helicoid_volume(15, 40, 30, 3, 2);
    EXPECT_NEAR(expected, 26333.06, 0.01);
    EXPECT_NEAR(spiral_volume_of(p), expected, 1e-6 * expected);
    EXPECT_EQ(spiral_lump_count(p->get_Body()), 3);
    EXPECT_EQ(p->get_Thickness(), 2.0);
    EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::along_normal);
    EXPECT_EQ(document.refreshes, 1);
}

// A flight no higher than one pitch needs no cut and is one piece: a whole
// turn, and a partial one that turns by the height's share of the pitch.
TEST(SpiralStrip, ASingleTurnBuildsAsOnePiece)
{
    struct Case {
        double height;
        double turns;
    };
    for (const Case& c : {Case{30, 1.0}, Case{20, 2.0 / 3.0}, Case{45, 1.5}}) {
        SCOPED_TRACE(c.height);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, 2, c.height));
        ASSERT_EQ(document.pipes().size(), 1u);
        const double expected = thickened_helicoid_volume(15, 40, 30, c.turns, 2);
        EXPECT_NEAR(spiral_volume_of(document.pipes()[0]), expected, 1e-6 * expected);
        EXPECT_EQ(spiral_lump_count(document.pipes()[0]->get_Body()), static_cast<int>(std::ceil(c.turns)));
    }
}

// The offset volume over the part of the helicoid between the bounding
// cones, whose radii grow linearly with the height z = c·θ: the same
// integrand as the closed form, integrated over r in closed form and over
// the angle by Simpson's rule.
double thickened_tapered_helicoid_volume(double bottom_inner, double top_inner, double bottom_outer,
                                         double top_outer, double p, double height, double t)
{
    const double c = p / (2.0 * std::numbers::pi);
    const auto across = [c, t](double r) {
        const double s = std::sqrt(r * r + c * c);
        return t * 0.5 * (r * s + c * c * std::log(r + s)) - t * t * t / 3.0 * r / s;
    };
    const auto radius = [height](double bottom, double top, double z) {
        return (bottom + (top - bottom) * z / height) / 2.0;
    };
    const double end = height / c;
    constexpr int steps = 20000;
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double z = c * end * i / steps;
        const double f = across(radius(bottom_outer, top_outer, z)) - across(radius(bottom_inner, top_inner, z));
        sum += f * (i == 0 || i == steps ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
    }
    return sum * end / steps / 3.0;
}

// A tapered flight keeps the strip between its cones. A cone leaning out
// of the flight (the inner one widening upward, the outer one narrowing)
// starts from a bottom diameter reduced by 2t·tan(atan2(taper, t + H)).
TEST(SpiralStrip, ATaperedFlightHoldsTheHelicoidBetweenItsCones)
{
    struct Case {
        double bottom_inner, bottom_outer, top_inner, top_outer;
        double inner_start, outer_start;  // the cones' bottom diameters
    };
    const double t = 2.0;
    const double h = 120.0;
    const double inner_cut = 40.0 - 2.0 * t * std::tan(std::atan2(10.0, t + h));
    const double outer_cut = 140.0 - 2.0 * t * std::tan(std::atan2(20.0, t + h));
    for (const Case& c : {Case{40, 100, 20, 140, 40, 100}, Case{40, 140, 60, 100, inner_cut, outer_cut}}) {
        SCOPED_TRACE(c.top_inner);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectSpiral(c.bottom_inner, c.bottom_outer, c.top_inner, c.top_outer, 40, t, h));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(spiral_lump_count(p->get_Body()), 3);
        const double expected =
            thickened_tapered_helicoid_volume(c.inner_start, c.top_inner, c.outer_start, c.top_outer, 40, h, t);
        EXPECT_NEAR(spiral_volume_of(p), expected, 1e-6 * expected);
    }
}

TEST(SpiralStrip, RefusedInputLeavesTheModelUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordingPipeDocument document;
    const int before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(80, 80, 30, 80, 30, 2, 90));
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 90, 80, 30, 2, 90));
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, -1, 90));
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, nan, 2, 90));
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 0.00005, 2, 90));
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 0.001, 2, 90000));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, 2, 90));
    EXPECT_EQ(live_entity_count(), before);
    EXPECT_TRUE(document.added.empty());
}

}  // namespace
