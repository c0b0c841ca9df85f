// Each profile builder at its millimetre defaults: outline, covered sheet,
// tool attribute and SAT file, without a picture (no windows answer here;
// the picture is the shell's and measured with the views).

#include "press_brake_tools/tool_profile_builder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_ToolProfileAtDefaults(benchmark::State& state)
{
    const auto kind = static_cast<press_brake_tools::ToolKind>(state.range(0));
    press_brake_tools::ToolProfileRequest request{press_brake_tools::default_tool_values(kind, false),
                                                  std::filesystem::temp_directory_path() / "korvane-bench-tool.lower",
                                                  false, 5.0};
    for (auto _ : state) {
        const auto outcome = press_brake_tools::create_tool_profile(request);
        if (!outcome.result.ok())
            state.SkipWithError("profile not written");
    }
    std::filesystem::remove(request.path);
}
BENCHMARK(BM_ToolProfileAtDefaults)->DenseRange(10, 15)->DenseRange(20, 25)->Unit(benchmark::kMillisecond);

}  // namespace
