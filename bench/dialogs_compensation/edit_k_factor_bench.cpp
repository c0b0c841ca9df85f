// Edit K-Factor on square tables of 10, 40 and 80 bend angles (the most a
// table file holds) by as many ratios: opening (the file read, the grid
// filled and sized) and OK after one edit (every cell read back, the file
// rewritten and renamed into place).

#include "bench_application.h"
#include "dialogs/compensation/dialog_edit_k_factor.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"

#include <benchmark/benchmark.h>

#include <QTableWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds a square K-factor table as text, stores it once in the test user folder and times the
// dialog on that file. The text is a comment line, a line of angles, then one line per ratio that
// starts with the ratio itself. Both benchmarks keep the scoped folders and the message recorder
// alive for the whole run and make a new dialog in each pass.
std::string square_table(int size)
{
    std::string text = "; bench table\n";
    char number[64];
    for (int c = 0; c < size; ++c) {
        // Integer division keeps the angles whole and rising: size 10 gives 1, 18, 36 and so on to
        // 162, size 80 ends at 177. They stay distinct as long as size is at most 179.
        std::snprintf(number, sizeof number, "  %d", 1 + c * 179 / size);
        text += number;
    }
    text += "\n";
    for (int r = 0; r < size; ++r) {
        std::snprintf(number, sizeof number, "%.3f", 0.25 + r * 0.25);
        text += number;
        for (int c = 0; c < size; ++c) {
            // The value depends on the row alone: at size 10 the first row holds 0.370 and the
            // last 1.000.
            std::snprintf(number, sizeof number, "  %.3f", 0.3 + 0.7 * (r + 1) / size);
            text += number;
        }
        text += "\n";
    }
    return text + "; end\n";
}

std::string write_table(const services::ScopedTestFolders& folders, int size)
{
    const std::string path = (folders.user_folder() / "bench.kkf").string();
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before a dialog opens the path.
    std::ofstream(path, std::ios::binary) << square_table(size);
    return path;
}

void BM_OpenKFactorTable(benchmark::State& state)
{
    bench_shell::ensure_application();
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    const std::string path = write_table(folders, int(state.range(0)));
    for (auto _ : state) {
        dialogs::CDialogEditKFactor dialog;
        dialog.SetFileName(path);
        dialog.OnInitDialog();
        benchmark::DoNotOptimize(dialog.Grid().rowCount());
    }
    state.counters["cells"] = double(state.range(0) * state.range(0));
}
BENCHMARK(BM_OpenKFactorTable)->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_EditAndSaveKFactorTable(benchmark::State& state)
{
    bench_shell::ensure_application();
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    const std::string path = write_table(folders, int(state.range(0)));
    for (auto _ : state) {
        // Opening is left out of this timing. The table is written only once, before the loop, so
        // later passes open the file as the previous accept left it.
        state.PauseTiming();
        dialogs::CDialogEditKFactor dialog;
        dialog.SetFileName(path);
        dialog.OnInitDialog();
        state.ResumeTiming();
        dialog.Grid().item(1, 1)->setText("55");
        dialog.accept();
        benchmark::DoNotOptimize(dialog.result());
    }
    state.counters["cells"] = double(state.range(0) * state.range(0));
}
BENCHMARK(BM_EditAndSaveKFactorTable)->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
