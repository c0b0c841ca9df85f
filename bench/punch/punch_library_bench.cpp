// Speed of the punch tool library file: n shuffled lines of the plain kinds
// read (each tool put into its sorted place), then written back to the
// user's file. Aim under 50 ms at 1,000 lines; run at 250, 1,000 and 4,000.

#include "platform/services/program_files.h"
#include "punch/punch_tool_library.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

std::string shuffled_library_text(int lines)
{
    std::mt19937 random(20261214u);
    std::uniform_real_distribution<double> size(1.0, 100.0);
    std::string text;
    char line[160];
    for (int i = 0; i < lines; ++i) {
        switch (i % 4) {
        case 0:
            std::snprintf(line, sizeof line, "0 %.16f round %d\r\n", size(random), i);
            break;
        case 1:
            std::snprintf(line, sizeof line, "1 %.16f %.16f square %d\r\n", size(random), size(random), i);
            break;
        case 2:
            std::snprintf(line, sizeof line, "2 %.16f %.16f slot %d\r\n", size(random), size(random), i);
            break;
        default:
            std::snprintf(line, sizeof line, "3 %.16f %d 1 polygon %d\r\n", size(random), 3 + i % 22, i);
            break;
        }
        text += line;
    }
    return text;
}

void LibraryReadSortWrite(benchmark::State& state)
{
    services::ScopedTestFolders folders;
    const std::string text = shuffled_library_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        punch::punch_tool_library library;
        const int read = library.read_library_text(text);
        if (read != state.range(0))
            state.SkipWithError("not every line was read");
        if (!library.write_punch_tool_library().ok())
            state.SkipWithError("the library could not be written");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LibraryReadSortWrite)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
