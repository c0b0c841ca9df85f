// The automatic unfold of staircases that went out through a STEP file and
// came back the way the application imports one (the translator's STEP
// reader, then SAT text): the faces are the importer's, not the kernel's
// own. Export, import and face conversion happen once, outside the timing.

#include <benchmark/benchmark.h>

#include <string>

#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_part_run.h"
#include "step_round_trip.h"
#include "unfold/engine/ge_unfold.h"

namespace {

void BM_AutomaticUnfoldStepStaircase(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    static std::string error;  // outlives the run that failed
    BODY* imported = part.body != nullptr ? through_step_file(part.body, error) : nullptr;
    SheetPartRun converted;
    std::vector<FACE*> faces;
    if (imported == nullptr || !prepare_whole_body_run(imported, converted, faces)) {
        error = "the staircase did not come back from STEP: " + error;
        state.SkipWithError(error.c_str());
    } else {
        for (auto _ : state) {
            GeDatabase output;
            GeFlatPattern pattern;
            GeUnfold unfold;
            unfold.Prepare(&converted.input, &output, &pattern);
            if (unfold.UnfoldAutomatic(GePoint4(part.reference_start), GePoint4(part.reference_end)) != 1 ||
                unfold.ProduceFlatPatern(GePoint4(part.reference_start), GePoint4(part.reference_end)) != 1) {
                error = unfold.GetErrorText();
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(output.GetCount());
        }
        state.counters["faces"] = static_cast<double>(converted.input.GetCount());
    }
    if (imported != nullptr)
        api_delent(imported);
    if (part.body != nullptr)
        api_delent(part.body);
    COptionsHolder::Destroy();
}
// 40 bends make a part of about 200 faces.
BENCHMARK(BM_AutomaticUnfoldStepStaircase)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
