// The parametric part of kernel-made staircases (n bends of 90 degrees,
// legs 20, width 30, t 2, inner radius 3, one hole per leg) against the
// plain part of the same unfold: pick the first leg, run the engine, then
// build once with "Create parametric part" off and once with it on, each
// from a run of its own. The staircase is made once, outside the timing.
// Counters: the seconds of the pick, of the engine run, of the plain build
// and of the parametric build, and the parametric build over the plain one.
// A parametric build that falls back to the plain part stops the benchmark.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "staircase_world.h"
#include "unfold_workflow/unfold_service.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    double pick = 0.0;
    double run = 0.0;
    double build = 0.0;
    std::string failure;  // empty when the part was built as asked
};

Timed unfold_once(FACE* first_leg, bool parametric)
{
    COptionsHolder::GetUnfolder().m_blnCreateParametricPart = parametric ? 1 : 0;
    unfold_workflow::UnfoldService service;
    Timed timed;
    const auto started = Clock::now();
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(first_leg);
    timed.pick = std::chrono::duration<double>(Clock::now() - started).count();
    if (!analysis.analysed) {
        timed.failure = analysis.message;
        return timed;
    }
    const unfold_workflow::UnfoldBuildResult built = service.Unfold();
    timed.run = service.GetLastRunSeconds();
    timed.build = service.GetLastBuildSeconds();
    if (built.part == nullptr)
        timed.failure = built.result.message();
    else if (parametric && !built.notice.empty())
        timed.failure = built.notice;
    return timed;
}

void BM_ParametricStaircase(benchmark::State& state)
{
    StaircaseWorld world;
    const int bends = static_cast<int>(state.range(0));
    const Staircase staircase(bends);
    if (staircase.part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        return;
    }
    FACE* first_leg = staircase.first_leg;
    static std::string error;  // outlives the run that failed
    Timed plain_total;
    Timed parametric_total;
    for (auto _ : state) {
        state.PauseTiming();
        StaircaseWorld::open_root();
        state.ResumeTiming();
        const Timed plain = unfold_once(first_leg, false);
        const Timed parametric = unfold_once(first_leg, true);
        state.PauseTiming();
        StaircaseWorld::close_root();
        state.ResumeTiming();
        if (!plain.failure.empty() || !parametric.failure.empty()) {
            error = plain.failure.empty() ? parametric.failure : plain.failure;
            state.SkipWithError(error.c_str());
            break;
        }
        for (auto [total, one] : {std::pair{&plain_total, &plain}, std::pair{&parametric_total, &parametric}}) {
            total->pick += one->pick;
            total->run += one->run;
            total->build += one->build;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bends"] = bends;
    state.counters["pick_s"] = parametric_total.pick / n;
    state.counters["run_s"] = parametric_total.run / n;
    state.counters["plain_build_s"] = plain_total.build / n;
    state.counters["parametric_build_s"] = parametric_total.build / n;
    state.counters["parametric_over_plain"] =
        plain_total.build > 0.0 ? parametric_total.build / plain_total.build : 0.0;
}
BENCHMARK(BM_ParametricStaircase)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
