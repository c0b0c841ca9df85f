#include "dimensions/systems/secant_solve.h"
#include "dimensions/systems/system_frame.h"
#include "dimensions/systems/system_solving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace dimensions {
namespace {

// A plate whose length is driven; its far corner (length, 0, 0) is measured
// in a frame at the model origin turned by `frame_angle` about z, so the
// measured x is length × cos(angle) — a linear relation of known slope.
struct plate_corner : solve_target {
    double length = 100.0;
    double frame_angle = 0.0;
    bool reacts = true;
    int changes = 0;

    bool has_driven_value() const override { return true; }
    double driven_value() const override { return length; }
    void set_driven_value(double value) override
    {
        length = value;
        ++changes;
    }
    double measured_value() override
    {
        if (!reacts) return 5.0;
        const system_axes axes = build_system_axes(
            0, 1, SPAunit_vector(std::cos(frame_angle), std::sin(frame_angle), 0.0),
            SPAunit_vector(-std::sin(frame_angle), std::cos(frame_angle), 0.0), {});
        const SPAtransf frame = system_frame_transform(SPAposition(0.0, 0.0, 0.0), axes);
        return measure_in_frame(frame, SPAposition(length, 0.0, 0.0)).value.x();
    }
};

// What the part's regeneration does for a stored system: begin, then a
// step after each pass while the step asks for another pass.
int regenerate_with(solve_target& target, secant_solve& solve, double wanted)
{
    solve.begin(target, true);
    int passes = 0;
    while (passes < 100) {
        ++passes;
        if ((solve.step(target, wanted) & solve_run_again) == 0) break;
    }
    return passes;
}

TEST(SecantSolve, AHalfSlopeRelationIsReachedOnTheSecondChange)
{
    plate_corner plate;
    plate.frame_angle = std::numbers::pi / 3.0;  // measured x = length / 2
    secant_solve solve;
    const int passes = regenerate_with(plate, solve, 30.0);

    EXPECT_EQ(plate.changes, 2);
    EXPECT_EQ(solve.steps(), 3);
    EXPECT_EQ(passes, 3);
    EXPECT_NEAR(plate.length, 60.0, 1e-9);
    EXPECT_NEAR(plate.measured_value(), 30.0, 1e-9);
    EXPECT_FALSE(solve.solving());
    EXPECT_FALSE(solve.gave_up());
}

TEST(SecantSolve, AValueThatNeverReactsIsRestoredAfterElevenChanges)
{
    plate_corner plate;
    plate.reacts = false;
    secant_solve solve;
    regenerate_with(plate, solve, 80.0);

    EXPECT_EQ(plate.changes, secant_solve::max_changes + 1);  // eleven tries and the restore
    EXPECT_EQ(plate.length, 100.0);
    EXPECT_TRUE(solve.gave_up());
    EXPECT_EQ(solve.steps(), 13);
}

TEST(SecantSolve, ADrivenValueStartingAtZeroConverges)
{
    plate_corner plate;
    plate.length = 0.0;
    secant_solve solve;
    regenerate_with(plate, solve, 30.0);

    EXPECT_NEAR(plate.length, 30.0, 1e-9);
    EXPECT_EQ(plate.changes, 1);
    EXPECT_FALSE(solve.gave_up());
}

struct sign_case {
    double from;
    double change;
    double expected;
};

TEST(SecantSolve, AStepThatWouldCrossZeroGoesTheOtherWayButZeroTakesEitherSign)
{
    const sign_case cases[] = {
        {10.0, -30.0, 40.0},  // would cross to -20
        {-10.0, 30.0, -40.0},
        {0.0, 50.0, 50.0},    // zero matches a positive result
        {0.0, -50.0, -50.0},  // and a negative one
        {10.0, -10.0, 0.0},   // landing on zero is no crossing
        {10.0, 5.0, 15.0},
    };
    for (const sign_case& c : cases) {
        EXPECT_EQ(secant_solve::next_driven_value(c.from, c.change), c.expected) << c.from << " by " << c.change;
    }
}

TEST(SecantSolve, ASingularFrameIsToldOncePerSolve)
{
    plate_corner plate;
    secant_solve solve;
    solve.begin(plate, true);
    EXPECT_TRUE(solve.note_singular_frame());
    EXPECT_FALSE(solve.note_singular_frame());
    EXPECT_FALSE(solve.note_singular_frame());
    solve.begin(plate, true);
    EXPECT_TRUE(solve.note_singular_frame());
}

free_solve_hooks hooks_for(plate_corner& plate, secant_solve& solve, double wanted, int& regenerations)
{
    free_solve_hooks hooks;
    hooks.regenerate_solving = [&plate, &solve, wanted, &regenerations] {
        ++regenerations;
        regenerate_with(plate, solve, wanted);
    };
    hooks.regenerate_plain = [&regenerations] { ++regenerations; };
    return hooks;
}

TEST(SolveFreeSystem, SucceedsWhenTheWantedValueIsReached)
{
    plate_corner plate;
    plate.frame_angle = std::numbers::pi / 3.0;
    secant_solve solve;
    int regenerations = 0;
    EXPECT_TRUE(solve_free_system(plate, solve, 30.0, hooks_for(plate, solve, 30.0, regenerations)));
    EXPECT_NEAR(plate.measured_value(), 30.0, 1e-9);
    EXPECT_NEAR(plate.length, 60.0, 1e-9);
    EXPECT_EQ(regenerations, 1);
    EXPECT_FALSE(solve.solving());
}

TEST(SolveFreeSystem, ASolveOutOfStepsFailsAndRestoresTheValueEvenThoughItMoved)
{
    // A measure that grows as exp(length / 10), wanted far away: the secant
    // moves the value but does not get there in eleven changes.
    struct slow_plate : plate_corner {
        double measured_value() override { return std::exp(length / 10.0); }
    } plate;
    plate.length = 1.0;
    secant_solve solve;
    int regenerations = 0;
    free_solve_hooks hooks;
    hooks.regenerate_solving = [&] {
        ++regenerations;
        regenerate_with(plate, solve, 1e6);
    };
    hooks.regenerate_plain = [&] { ++regenerations; };
    EXPECT_FALSE(solve_free_system(plate, solve, 1e6, hooks));
    EXPECT_EQ(plate.length, 1.0);
    EXPECT_EQ(regenerations, 2);
}

TEST(SolveFreeSystem, ASystemAlreadyAtItsWantedValueIsNudgedAndSolvedBack)
{
    plate_corner plate;  // measured x = length = 100
    secant_solve solve;
    int regenerations = 0;
    EXPECT_TRUE(solve_free_system(plate, solve, 100.0, hooks_for(plate, solve, 100.0, regenerations)));
    EXPECT_NEAR(plate.length, 100.0, 1e-9);
    EXPECT_GE(plate.changes, 2);  // the nudge to 101 and the way back
    EXPECT_EQ(regenerations, 2);
}

TEST(RegeneratingParts, APartAlreadyRegeneratingIsSkippedAndReportedOnce)
{
    regenerating_parts::clear_skipped();
    int a = 0;
    int b = 0;
    int inner_runs = 0;
    // Two systems driving each other's parts: regenerating A regenerates B,
    // whose solve would regenerate A again.
    const bool ran = regenerating_parts::regenerate_guarded(&a, [&] {
        regenerating_parts::regenerate_guarded(&b, [&] {
            ++inner_runs;
            EXPECT_FALSE(regenerating_parts::regenerate_guarded(&a, [&] { ++inner_runs; }));
            EXPECT_FALSE(regenerating_parts::regenerate_guarded(&a, [&] { ++inner_runs; }));
        });
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(inner_runs, 1);
    ASSERT_EQ(regenerating_parts::skipped().size(), 1u);
    EXPECT_EQ(regenerating_parts::skipped().front(), &a);
    EXPECT_FALSE(regenerating_parts::contains(&a));
    regenerating_parts::clear_skipped();
}

}  // namespace
}  // namespace dimensions
