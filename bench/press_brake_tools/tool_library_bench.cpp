// The tool library at three sizes: scanning a folder of 100, 1,000 and 10,000
// tool files, rewriting one section of tool stores of 50, 500 and 5,000
// sections, and opening the definition dialog of the smallest (radius punch,
// 4 values), a middle (die 01, 6 values) and the largest kind (swan-neck
// punch, 10 values with its segment table) offscreen.

#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "press_brake_tools/holder_segment_store.h"
#include "press_brake_tools/tool_file_names.h"

#include "bench_application.h"

#include <benchmark/benchmark.h>

#include <QPixmap>

#include <filesystem>
#include <fstream>

namespace {

// Fills the folder once per size and keeps it for later calls and runs. The file "done" marks a
// complete folder: a filling that was cut short lacks it and is repeated over the same names.
std::filesystem::path tool_folder_of(int files)
{
    const auto folder = std::filesystem::temp_directory_path() / ("korvane-bench-tools-" + std::to_string(files));
    if (!std::filesystem::exists(folder / "done")) {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < files; ++i) {
            std::ofstream(folder / ("tool " + std::to_string(i) + ".lower")) << "x";
            // Every second tool also gets a picture, so the scan has to pass over files with
            // another extension: 100 tools make 150 files, plus the marker.
            if (i % 2 == 0)
                std::ofstream(folder / ("tool " + std::to_string(i) + ".bmp")) << "x";
        }
        // Must stay the last write, or a half-filled folder would count as complete.
        std::ofstream(folder / "done") << "";
    }
    return folder;
}

void BM_ToolFolderScan(benchmark::State& state)
{
    const auto folder = tool_folder_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto names = press_brake_tools::scan_tool_names(folder, ".lower");
        benchmark::DoNotOptimize(names.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToolFolderScan)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Times writing one section back into a store that holds many others; the store lies in the scoped
// test folders and is built anew on each call, before the timing starts.
void BM_ToolStoreSectionRewrite(benchmark::State& state)
{
    services::ScopedTestFolders folders;
    const auto folder = folders.user_folder() / "upper tool library metric" / "F";
    std::filesystem::create_directories(folder);
    const int sections = static_cast<int>(state.range(0));
    {
        // Binary mode keeps the \r\n endings as written on every platform. The enclosing block
        // closes the stream, so the whole text is on disk before the rows are read back.
        std::ofstream store(folder / "tool_store.txt", std::ios::binary);
        // Each section is a header line and three rows, so 50 sections give 200 lines.
        for (int i = 0; i < sections; ++i)
            store << "[$TOOL$P" << i << "$TOOL$]\r\n\t<TYPE>[20.00]<NUM>[0]<HOLM>[]\r\n"
                  << "\t<TYPE>[40.00]<NUM>[1]<HOLM>[]\r\n\t<TYPE>[100.00]<NUM>[2]<HOLM>[*]\r\n";
    }
    // A section from the middle, P25 of 50, has others both before and after it.
    const std::string middle = "P" + std::to_string(sections / 2);
    // Read once, outside the timing; each pass then writes these same rows.
    auto rows = press_brake_tools::read_segment_rows(folder, middle, 2);
    for (auto _ : state) {
        const auto result = press_brake_tools::write_segment_rows(folder, middle, rows);
        benchmark::DoNotOptimize(result.ok());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToolStoreSectionRewrite)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DefinitionDialogOpens(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // read only when the application is made
    bench_shell::ensure_application();
    // The scoped objects come before the options and so outlive them: Destroy runs while the
    // profile and folders are still in place.
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    const auto folder = folders.user_folder() / "upper tool library metric" / "F";
    std::filesystem::create_directories(folder);
    const auto kind = static_cast<press_brake_tools::ToolKind>(state.range(0));
    for (auto _ : state) {
        dialogs::CDialogToolDefinition dialog(kind);
        // The path below is joined as plain text, so the folder needs its closing slash: "F/" and
        // "P.upper" give "F/P.upper". Both are set before the dialog is shown.
        dialog.m_strFolder = folder.string() + "/";
        dialog.m_strToolPath = dialog.m_strFolder + "P.upper";
        dialog.show();
        // The first drawing of the kind is part of opening.
        const QPixmap drawn = dialog.grab();
        // Using the key and the values keeps the compiler from dropping the work that made them.
        benchmark::DoNotOptimize(drawn.cacheKey());
        benchmark::DoNotOptimize(dialog.m_values.values.data());
        dialog.hide();
    }
    COptionsHolder::Destroy();
}
// The arguments are tool kinds, not sizes, so no complexity is fitted here.
BENCHMARK(BM_DefinitionDialogOpens)->Arg(13)->Arg(22)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
