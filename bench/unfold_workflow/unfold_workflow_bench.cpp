// The whole unfold road on kernel-made staircases (n bends of 90 degrees,
// legs 20, width 30, t 2, inner radius 3, one hole per leg): pick the first
// leg, analyse, produce the flat pattern and build the new part. The
// staircase is made once, outside the timing, as an opened document would
// hold it. Counters: the seconds of the pick (face conversion and the
// automatic analysis), of the engine run and of the build, and the engine's
// and the build's shares of the whole; the processor seconds of the pick and
// of the unfold (run and build), which a loaded machine inflates less.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "model/part/smpart.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "staircase_world.h"
#include "unfold_workflow/unfold_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the whole process, every thread of the engine's included.
double process_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_UnfoldStaircaseToPart(benchmark::State& state)
{
    StaircaseWorld world;
    vm_provide_kernel_mesh();
    const int bends = static_cast<int>(state.range(0));
    const Staircase staircase(bends);
    if (staircase.part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        return;
    }
    FACE* first_leg = staircase.first_leg;
    static std::string error;  // outlives the run that failed
    double pick = 0.0, run = 0.0, build = 0.0, display = 0.0, pick_cpu = 0.0, unfold_cpu = 0.0, run_cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        StaircaseWorld::open_root();
        unfold_workflow::UnfoldService service;
        state.ResumeTiming();

        const auto started = Clock::now();
        const double cpu_started = process_cpu_seconds();
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(first_leg);
        pick += std::chrono::duration<double>(Clock::now() - started).count();
        const double cpu_picked = process_cpu_seconds();
        // Run, then Build, as Unfold does, timed apart.
        const services::Result ran = service.Run();
        const double cpu_ran = process_cpu_seconds();
        unfold_workflow::UnfoldBuildResult built;
        if (ran.ok())
            built = service.Build();
        else
            built.result = ran;
        unfold_cpu += process_cpu_seconds() - cpu_picked;
        run_cpu += cpu_ran - cpu_picked;
        pick_cpu += cpu_picked - cpu_started;
        run += service.GetLastRunSeconds();
        build += service.GetLastBuildSeconds();
        if (!analysis.analysed || built.part == nullptr) {
            error = analysis.analysed ? built.result.message() : analysis.message;
            state.SkipWithError(error.c_str());
            break;
        }

        // What showing the new part costs the windows: the display objects
        // (their meshes) of its flat and bent bodies.
        const auto shown = Clock::now();
        for (const ENTITY_LIST& bodies : {built.part->get_Bodies2D(), built.part->get_Bodies3D()})
            for (ENTITY* body : bodies)
                benchmark::DoNotOptimize(vm_create_entity_display_object(body));
        display += std::chrono::duration<double>(Clock::now() - shown).count();

        state.PauseTiming();
        StaircaseWorld::close_root();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const double whole = pick + run + build + display;
    state.counters["bends"] = bends;
    state.counters["pick_s"] = pick / n;
    state.counters["run_s"] = run / n;
    state.counters["build_s"] = build / n;
    state.counters["engine_share"] = whole > 0.0 ? (pick + run) / whole : 0.0;
    state.counters["build_share"] = whole > 0.0 ? build / whole : 0.0;
    state.counters["display_s"] = display / n;
    state.counters["display_share"] = whole > 0.0 ? display / whole : 0.0;
    state.counters["pick_cpu_s"] = pick_cpu / n;
    state.counters["unfold_cpu_s"] = unfold_cpu / n;
    state.counters["pick_run_cpu_s"] = (pick_cpu + run_cpu) / n;
    state.counters["build_cpu_s"] = (unfold_cpu - run_cpu) / n;
}
BENCHMARK(BM_UnfoldStaircaseToPart)->Arg(10)->Arg(40)->Arg(160)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
