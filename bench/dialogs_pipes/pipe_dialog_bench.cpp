// Opening a pipe dialog (profile read, fields, layout) for the smallest, a
// middle and the largest kind, and the unit-change reset over 4, 8 and 12
// kinds.

#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "bench_application.h"

#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pipe_dialogs;

class NoBuild final : public PipeBuilders {
public:
    bool build(const PipeBuilderCall&) override { return false; }
};

void BM_OpenPipeDialog(benchmark::State& state) {
    bench_shell::ensure_application();
    services::ScopedTestProfile profile;
    const PipeKind& kind = pipe_kinds()[std::size_t(state.range(0))];
    save_pipe_values(load_pipe_values(kind, PipeUnits::millimetres));
    NoBuild builders;
    for (auto _ : state) {
        PipeParameterDialog dialog(kind, PipeUnits::millimetres, builders);
        dialog.adjustSize();
        benchmark::DoNotOptimize(dialog.sizeHint());
    }
    state.SetLabel(std::string(kind.class_name) + ", " + std::to_string(kind.values.size()) + " values");
}
// No01, No07, rectangle to rectangle.
BENCHMARK(BM_OpenPipeDialog)->Arg(0)->Arg(6)->Arg(14)->Unit(benchmark::kMillisecond);

void BM_UnitChangeReset(benchmark::State& state) {
    services::ScopedTestProfile profile;
    const std::size_t count = std::size_t(state.range(0));
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            const PipeKind& kind = pipe_kinds()[i];
            save_pipe_values(load_pipe_values(kind, PipeUnits::inches, true));
            clear_pipe_dialog_position(kind);
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnitChangeReset)->Arg(4)->Arg(8)->Arg(12)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
