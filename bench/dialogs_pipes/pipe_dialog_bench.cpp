// Opening a pipe dialog (profile read, pictures, fields, layout) for the
// smallest, a middle and the largest kind, and the Options' unit-change reset
// with 4, 8 and 12 of the classic dialogs registered; and the pipe chooser
// opening with its 17 pictures.

#include "dialogs/pipes/pipe_chooser_dialog.h"
#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "options/resettable_settings.h"
#include "bench_application.h"

#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <QPixmapCache>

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
        // Every opening reads its pictures from the files again.
        QPixmapCache::clear();
        PipeParameterDialog dialog(kind, PipeUnits::millimetres, builders);
        dialog.adjustSize();
        benchmark::DoNotOptimize(dialog.grab());
        benchmark::DoNotOptimize(dialog.sizeHint());
    }
    state.SetLabel(std::string(kind.class_name) + ", " + std::to_string(kind.values.size()) + " values");
}
// No01, No07, rectangle to rectangle.
BENCHMARK(BM_OpenPipeDialog)->Arg(0)->Arg(6)->Arg(14)->Unit(benchmark::kMillisecond);

void BM_UnitChangeReset(benchmark::State& state) {
    services::ScopedTestProfile profile;
    const std::size_t count = std::size_t(state.range(0));
    for (std::size_t i = 0; i < count; ++i) {
        const PipeKind& kind = pipe_kinds()[i];
        options::register_resettable_settings(kind.class_name,
                                              [&kind] { return std::make_unique<PipeDialogSettings>(kind); });
    }
    for (auto _ : state) options::reset_resettable_dialogs();
    register_pipe_dialog_resets(true);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnitChangeReset)->Arg(4)->Arg(8)->Arg(12)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_OpenPipeChooser(benchmark::State& state) {
    bench_shell::ensure_application();
    for (auto _ : state) {
        PipeChooserDialog chooser([](const ChooserPicture&) { return KindDialogOutcome::cancelled; });
        if (chooser.panel().buttons().size() != 17) state.SkipWithError("the chooser's pictures are missing");
        benchmark::DoNotOptimize(chooser.grab());
    }
}
BENCHMARK(BM_OpenPipeChooser)->Unit(benchmark::kMillisecond);

}  // namespace
