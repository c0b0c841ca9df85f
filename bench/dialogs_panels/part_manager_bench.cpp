// The Part Manager tree rebuilt from a model of 10, 50 and 200 parts with 40
// features each, every third feature suppressed: the rows read from the
// model alone, and the whole refresh of the shown panel (rows, items,
// colours).

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "dialogs/panels/part_manager_bar.h"
#include "dialogs/panels/part_tree_rows.h"
#include "model/design/feature.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "tool_harness.h"

namespace {

constexpr int features_per_part = 40;

void fill(tool_harness::ToolHarness& h, int parts)
{
    for (int p = 0; p < parts; ++p) {
        smpart* part = nullptr;
        api_qvl_create_smpart(h.root(), &part, 2.0, 1.0, "");
        for (int f = 0; f < features_per_part; ++f) {
            auto* made = new feature(part, "Feature " + std::to_string(f + 1));
            made->set_SuppressedBit(f % 3 == 2);
        }
        part->set_Expanded(true);
    }
}

void BM_PartTreeRows(benchmark::State& state)
{
    tool_harness::ToolHarness h;
    fill(h, static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto built = dialogs::feature_view_rows(*h.root());
        rows = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PartTreeRows)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PartManagerRefresh(benchmark::State& state)
{
    bench_shell::ensure_application();
    tool_harness::ToolHarness h;
    fill(h, static_cast<int>(state.range(0)));
    dialogs::CPartManagerBar bar;
    bar.Create();
    bar.resize(300, 700);
    bar.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(bar.Refresh());
    state.counters["parts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PartManagerRefresh)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
