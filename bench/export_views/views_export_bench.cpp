// The views export of a punched plate (1000 x 1000 x 5 with an n x n grid of
// holes of diameter 10; n = 10, 16 and 22, the last about 500 holes) in four
// views, top, front, right and isometric: the hidden-line computation, the
// joining of the chords and the writing of the file, each timed on its own.
// Reports a `size` counter (holes).

#include <benchmark/benchmark.h>

#include "../editing_loop/punched_plate.h"
#include "export/views/hidden_line_joining.h"
#include "export/views/views_drawing.h"
#include "export/views/views_dxf_writer.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace {

using namespace export_views;

// The cell index decides the order in which compute_views places the views: isometric (2), top
// (4), right (5), front (7).
std::array<ViewCell, layout_cells> four_views()
{
    std::array<ViewCell, layout_cells> cells;
    // Scales (1, 1, 1) to unit length, as SPAunit_vector expects.
    const double r = 1 / std::sqrt(3.0);
    cells[4] = {2, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
    cells[7] = {4, SPAunit_vector(0, -1, 0), SPAunit_vector(0, 0, 1)};
    cells[5] = {1, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1)};
    cells[2] = {8, SPAunit_vector(r, r, r), SPAunit_vector(0, 0, 1)};
    return cells;
}

// Keeps one body per grid size for the whole run, shared by the three benchmarks. Callers must
// neither change nor release it.
BODY* plate(int n)
{
    static std::map<int, BODY*> plates;
    // A new key starts as a null pointer, and the reference lets the assignment below fill the map
    // entry itself.
    auto& body = plates[n];
    if (body == nullptr)
        body = body_of(punched_plate(n));
    return body;
}

// All four views' segments, placed side by side.
void compute_views(int n, ENTITY_LIST& segments)
{
    ENTITY_LIST bodies;
    bodies.add(plate(n));
    double x = 0;
    for (const ViewCell& cell : four_views()) {
        if (cell.icon == empty_icon)
            continue;
        ENTITY_LIST view;
        ComputeHiddenLines(bodies, SPAposition(0, 0, 0) + cell.direction, view);
        const HiddenLineBox box = GetHiddenLineSegmentsBox(view);
        // Moves the view's lower left corner to (x, 0). If the first view is 1000 wide, the second
        // starts at 1050.
        TranslateHiddenLineSegments(view, x - box.min_x, -box.min_y);
        x += box.width() + 50;
        // The segments outlive the local list; the caller has to dispose of them.
        for (ENTITY* e : view)
            segments.add(e);
    }
}

void BM_ViewsHiddenLine(benchmark::State& state)
{
    api_initialize_interactive_hidden_line();
    const int n = static_cast<int>(state.range(0));
    // Builds the plate before the loop, so that the first iteration does not pay for modelling it.
    plate(n);
    for (auto _ : state) {
        ENTITY_LIST segments;
        compute_views(n, segments);
        state.PauseTiming();
        state.counters["segments"] = segments.iteration_count();
        LoseListEntities(segments);
        state.ResumeTiming();
    }
    state.counters["size"] = n * n;
}

void BM_ViewsJoining(benchmark::State& state)
{
    api_initialize_interactive_hidden_line();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Joining needs a fresh set of segments each round, so the hidden-line computation is
        // repeated with the clock stopped.
        state.PauseTiming();
        ENTITY_LIST segments, drawing;
        compute_views(n, segments);
        state.ResumeTiming();
        JoinHiddenLineSegments(segments, drawing);
        state.PauseTiming();
        LoseListEntities(drawing);
        state.ResumeTiming();
    }
    state.counters["size"] = n * n;
}

// Computes and joins once before the loop; each iteration then writes the same drawing to the same
// path.
void BM_ViewsWriting(benchmark::State& state)
{
    api_initialize_interactive_hidden_line();
    const int n = static_cast<int>(state.range(0));
    ENTITY_LIST segments, drawing;
    compute_views(n, segments);
    JoinHiddenLineSegments(segments, drawing);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "views_bench.dxf";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteHiddenLineDxf(drawing, file.string(), true));
    // The grid has n holes each way, so 22 reports 484.
    state.counters["size"] = n * n;
    state.counters["elements"] = drawing.iteration_count();
    LoseListEntities(drawing);
    std::filesystem::remove(file);
}

BENCHMARK(BM_ViewsHiddenLine)->Arg(10)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(2);
// The count is fixed because the library judges by timed work alone and would otherwise repeat the
// long untimed preparation many times.
BENCHMARK(BM_ViewsJoining)->Arg(10)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewsWriting)->Arg(10)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond);

}  // namespace
