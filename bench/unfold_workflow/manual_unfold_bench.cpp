// The manual unfold of kernel-made staircases (n bends of 90 degrees, legs
// 20, width 30, t 2, inner radius 3), face by face along one skin, as the
// user picks them: each pick steps the walk and recomputes its flat pattern
// to check that the new face does not lie over it. The staircase is made
// once, outside the timing. Counters: the mean and the last step's seconds
// (the last develops the whole walk).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ManualStaircaseStep(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
    COptionsHolder::GetCompensation().m_intConstantKFactor = 100;
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    if (part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        COptionsHolder::Destroy();
        return;
    }
    const std::vector<FACE*> walk = faces_at(part.body, part.left_skin_probes);
    static std::string error;  // outlives the run that failed
    double total = 0.0, last = 0.0;
    long steps = 0;
    for (auto _ : state) {
        unfold_workflow::UnfoldService service;
        for (FACE* face : walk) {
            const auto started = Clock::now();
            const unfold_workflow::ManualFaceAnswer answer = service.AddManualFace(face);
            last = std::chrono::duration<double>(Clock::now() - started).count();
            total += last;
            ++steps;
            if (!answer.taken) {
                error = answer.message;
                state.SkipWithError(error.c_str());
                break;
            }
        }
    }
    state.counters["bends"] = bends;
    state.counters["faces"] = static_cast<double>(walk.size());
    state.counters["step_ms"] = steps > 0 ? 1000.0 * total / static_cast<double>(steps) : 0.0;
    state.counters["last_step_ms"] = 1000.0 * last;
    api_delent(part.body);
    COptionsHolder::Destroy();
}
BENCHMARK(BM_ManualStaircaseStep)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
