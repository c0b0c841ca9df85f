// The check a flange's relief is judged by before anything is built (the
// plate stays one piece, the bend stands on plate), on the outlines alone:
// what it would cost at every mouse move of the flange tool's preview. On
// a 100 x 50 rectangle and on the 200-sided outline with a sharp corner
// (the flange over the whole edge at that corner, set back 4), and on the
// C-shaped plate with a slot through its 10-wide arm (refused: two pieces).

#include <benchmark/benchmark.h>

#include <vector>

#include "features/relief_reach.h"
#include "sharp_corner_outline.h"

namespace {

struct Judged {
    std::vector<region_pieces::Loop> plate;
    SPAposition p1, p2;
    relief_profile::Sizes sizes;
};

// The whole edge p1 -> p2 set back 4 (flush at both ends), or a slot 2 wide
// and 11 deep stopping `short_of_p1` short of P1.
Judged judged_on(std::vector<SPAposition> outline, const SPAposition& p1, const SPAposition& p2,
                 double short_of_p1 = 0.0)
{
    Judged j{{std::move(outline)}, p1, p2, {}};
    j.sizes.shape = 1;
    j.sizes.align = relief_profile::distance;
    j.sizes.mode = relief_profile::two_distances;
    j.sizes.distance1 = short_of_p1;
    j.sizes.distance2 = 0.0;
    j.sizes.depth = 4.0;
    j.sizes.extra_depth = 7.0;
    return j;
}

void judge_each_time(benchmark::State& state, const Judged& j)
{
    for (auto _ : state) {
        relief_profile::Sizes sizes = j.sizes;
        const relief_reach::Sides sides = relief_reach::sides_at(j.plate, j.p1, j.p2);
        const relief_profile::Profile profile =
            relief_profile::compute(j.p1, j.p2, sizes, true, std::nullopt, 2.0, sides.start, sides.end);
        const SPAvector u = profile.along;
        const relief_reach::BendSpan bend{(profile.q[5] - j.p1) % u, (profile.q[4] - j.p1) % u};
        benchmark::DoNotOptimize(relief_reach::judge(j.plate, profile, sizes, j.p1, bend));
    }
}

void BM_OnePieceCheckRectangle(benchmark::State& state)
{
    judge_each_time(state, judged_on({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}, {100, 50, 0}, {0, 50, 0}));
}

void BM_OnePieceCheckSharpOutline(benchmark::State& state)
{
    judge_each_time(state, judged_on(flange_bench::sharp_corner_outline(), {0, 0, 0}, {100, 0, 0}));
}

void BM_OnePieceCheckCSlotThroughTheArm(benchmark::State& state)
{
    judge_each_time(
        state,
        judged_on(
            {{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {20, 10, 0}, {20, 50, 0}, {100, 50, 0}, {100, 60, 0}, {0, 60, 0}},
            {100, 60, 0}, {0, 60, 0}, 40.0));
}

}  // namespace

BENCHMARK(BM_OnePieceCheckRectangle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnePieceCheckSharpOutline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnePieceCheckCSlotThroughTheArm)->Unit(benchmark::kMicrosecond);
