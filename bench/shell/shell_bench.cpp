// Opening model files: the pre-scan and the whole document open of saved
// models with 10, 100 and 1,000 parts, and the old-file rewrite of their text.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/document/document.h"
#include "model/root/model_file_conversions.h"
#include "model/root/model_prescan.h"

namespace {

// A saved model with parts parts; the file stays for the process's lifetime.
std::filesystem::path saved_model(int parts)
{
    // The part count is in the name, so the sizes keep separate files (100 parts:
    // korvane_shell_bench_100.krv); a repeated call with one size saves to the same path again.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korvane_shell_bench_" + std::to_string(parts) + ".krv");
    // Made on the first call, before any document, and kept to process exit, so the opens timed
    // after this function returns still run under it.
    static services::ScopedTestProfile profile;
    CPlakenorDoc document;
    document.OnNewDocument("Korvane1");
    for (int i = 0; i < parts; ++i) {
        smpart* part = nullptr;
        api_qvl_create_smpart(document.root(), &part, 2.0, 3.0, "Steel");
    }
    document.OnSaveDocument(path);
    return path;
}

std::string text_of(const std::filesystem::path& path)
{
    // Binary mode keeps line ends untranslated, so the string's size is the file's size in bytes;
    // a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_PrescanModelText(benchmark::State& state)
{
    // Saving and reading come before the loop, so only the scan of text in memory is timed.
    const std::string text = text_of(saved_model(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(prescan_model_text(text, true));
    // Total over all iterations, from which the library derives bytes per second: 200 passes over
    // 5,000 bytes count as 1,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrescanModelText)->Arg(10)->Arg(100)->Arg(1000);

void BM_RewriteOldTypeNames(benchmark::State& state)
{
    const std::string text = text_of(saved_model(static_cast<int>(state.range(0))));
    // The text is const, so each pass rewrites the same saved input, never an earlier result.
    for (auto _ : state)
        benchmark::DoNotOptimize(rewrite_old_type_names(text, 117));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RewriteOldTypeNames)->Arg(10)->Arg(100)->Arg(1000);

void BM_OpenDocument(benchmark::State& state)
{
    const std::filesystem::path path = saved_model(static_cast<int>(state.range(0)));
    services::ScopedMessageRecorder messages;
    for (auto _ : state) {
        // A fresh document each pass: its construction and destruction are timed along with the
        // open.
        CPlakenorDoc document;
        if (!document.OnOpenDocument(path))
            state.SkipWithError("the model did not open");
    }
}
BENCHMARK(BM_OpenDocument)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
