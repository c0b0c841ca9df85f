// Unfolding kernel-made staircases (n bends of 90 degrees, legs 20, width
// 30, t 2, inner radius 3, one hole per leg): the faces of both skins become
// Ge surfaces and the run develops and attaches them. The part is made and
// its faces located once, outside the timing.

#include <benchmark/benchmark.h>

#include <string>

#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_part_run.h"

namespace {

struct OptionsWorld {
    OptionsWorld()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 100;
    }
    ~OptionsWorld() { COptionsHolder::Destroy(); }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
};

void BM_UnfoldStaircase(benchmark::State& state)
{
    OptionsWorld world;
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    if (part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        return;
    }
    const SkinFaces skins = locate_skin_faces(part);
    static std::string error;  // outlives the run that failed
    for (auto _ : state) {
        SheetPartRun run;
        if (!prepare_sheet_part_run(skins, 2.0, run) || produce_sheet_part_flat(part, run) != 1) {
            error = run.error;
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(run.output.GetCount());
    }
    state.counters["faces"] = static_cast<double>(2 * (2 * bends + 1));
    api_delent(part.body);
}
BENCHMARK(BM_UnfoldStaircase)->Arg(2)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// The flat-pattern production alone: the skins are converted once.
void BM_ProduceStaircaseFlat(benchmark::State& state)
{
    OptionsWorld world;
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    SheetPartRun converted;
    if (part.body == nullptr || !prepare_sheet_part_run(locate_skin_faces(part), 2.0, converted)) {
        state.SkipWithError("the staircase could not be made or converted");
        return;
    }
    const std::vector<int> order = converted.unfold.GetUnfoldOrder();
    const std::vector<int> partners = converted.unfold.GetPartners();
    for (auto _ : state) {
        GeDatabase output;
        GeFlatPattern pattern;
        GeUnfold unfold;
        unfold.Prepare(&converted.input, &output, &pattern);
        unfold.SetUnfoldOrder(order);
        unfold.SetPartners(partners);
        unfold.SetThickness(2.0);
        if (unfold.ProduceFlatPatern(GePoint4(part.reference_start), GePoint4(part.reference_end)) != 1) {
            state.SkipWithError("the run failed");
            break;
        }
        benchmark::DoNotOptimize(output.GetCount());
    }
    api_delent(part.body);
}
BENCHMARK(BM_ProduceStaircaseFlat)->Arg(2)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The automatic unfold of the whole staircase body: thickness search, start
// pair, order walk and development. Every face is converted once, outside
// the timing.
void BM_AutomaticUnfoldStaircase(benchmark::State& state)
{
    OptionsWorld world;
    const int bends = static_cast<int>(state.range(0));
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    SheetPartRun converted;
    std::vector<FACE*> faces;
    if (part.body == nullptr || !prepare_whole_body_run(part.body, converted, faces)) {
        state.SkipWithError("the staircase could not be made or converted");
        return;
    }
    for (auto _ : state) {
        GeDatabase output;
        GeFlatPattern pattern;
        GeUnfold unfold;
        unfold.Prepare(&converted.input, &output, &pattern);
        if (unfold.UnfoldAutomatic(GePoint4(part.reference_start), GePoint4(part.reference_end)) != 1 ||
            unfold.ProduceFlatPatern(GePoint4(part.reference_start), GePoint4(part.reference_end)) != 1) {
            state.SkipWithError("the automatic run failed");
            break;
        }
        benchmark::DoNotOptimize(output.GetCount());
    }
    state.counters["faces"] = static_cast<double>(converted.input.GetCount());
    api_delent(part.body);
}
BENCHMARK(BM_AutomaticUnfoldStaircase)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
