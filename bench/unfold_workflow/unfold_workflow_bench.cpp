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

#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

smpart_manager* current_root = nullptr;

struct World {
    World()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 100;
        static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current_root; });
        NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    }
    ~World()
    {
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        COptionsHolder::Destroy();
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
};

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
    World world;
    vm_provide_kernel_mesh();
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    if (part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        return;
    }
    FACE* first_leg = face_at(part.body, part.left_skin_probes.front());
    static std::string error;  // outlives the run that failed
    double pick = 0.0, run = 0.0, build = 0.0, display = 0.0, pick_cpu = 0.0, unfold_cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        smpart_manager* root = nullptr;
        (void)api_qvl_create_smpart_manager(&root);
        current_root = root;
        unfold_workflow::UnfoldService service;
        state.ResumeTiming();

        const auto started = Clock::now();
        const double cpu_started = process_cpu_seconds();
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(first_leg);
        pick += std::chrono::duration<double>(Clock::now() - started).count();
        const double cpu_picked = process_cpu_seconds();
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        unfold_cpu += process_cpu_seconds() - cpu_picked;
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
        current_root = nullptr;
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
    api_delent(part.body);
}
BENCHMARK(BM_UnfoldStaircaseToPart)->Arg(10)->Arg(40)->Arg(160)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
