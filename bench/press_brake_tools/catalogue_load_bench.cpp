// Loading punch and die catalogues of 1,000, 10,000 and 100,000 records:
// the file read into lines with the list's names, and the Tools Settings
// dialog opening on such a die catalogue (lines, sorted list, title).

#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "press_brake_tools/tool_catalogue.h"

#include "bench_application.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Writes the catalogue once per size and leaves it in the temp folder, so repeated calls and later
// runs reuse it. Only existence is checked: after a change to the records below, files already
// there must be deleted to take effect.
std::filesystem::path die_catalogue_of(int records)
{
    const auto path = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(records) + ".die");
    if (!std::filesystem::exists(path)) {
        std::vector<std::string> lines{"Bench catalogue"};
        // 7919 is a prime that divides none of the sizes used, so the numbers after V are a
        // shuffled 0 to records - 1 without repeats: with 1,000 records they run 0, 919, 838. At
        // 100,000 records the largest product, about 792 million, still fits an int.
        for (int i = 0; i < records; ++i)
            press_brake_tools::append_catalogue_record(
                lines, "V" + std::to_string((i * 7919) % records) + " 88",
                {std::to_string(0.1 * (i % 50 + 1)), std::to_string(i % 200 + 4), "88"});
        press_brake_tools::write_catalogue_file(path, lines);
    }
    return path;
}

void BM_CatalogueReadWithNames(benchmark::State& state)
{
    const auto path = die_catalogue_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto lines = press_brake_tools::read_catalogue_file(path);
        auto names = press_brake_tools::catalogue_entry_names(*lines);
        // The sort is timed too, and the shuffled numbering keeps its input from arriving in
        // order.
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CatalogueReadWithNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ToolsSettingsOpensOnCatalogue(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // read only when the application is made
    bench_shell::ensure_application();
    // Declared before the options are created, so the scoped profile and folders are still in
    // place when Destroy runs at the end.
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    // Set after LoadAll, so that loading does not replace the path; a missing catalogue is also
    // written here, outside the timing.
    COptionsHolder::GetGeneral().SetBendToolsDieToolsFile(die_catalogue_of(static_cast<int>(state.range(0))).string());
    for (auto _ : state) {
        // A new dialog for each pass, so its construction and destruction are timed along with
        // show and hide.
        dialogs::CDialogBendToolsSettings dialog;
        dialog.show();
        benchmark::DoNotOptimize(dialog.die_lines().size());
        dialog.hide();
    }
    COptionsHolder::Destroy();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToolsSettingsOpensOnCatalogue)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
