// Speed of the branched pipe builders.
//
// SquareTee/D: the tee of cylinders (main D by 1.6 D, branch 0.4 D level
// at the main's mid height, t 2) built whole. Goal: D 250 under 0.5 s.
// SquareTeeImprint/D: only the cut of the two raw sheets against each
// other, and SquareTeeThicken/D only the thickening of the cut main and
// branch: together they give the share of the build those two steps take.

#include "bench_pipe_document.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const pipes::RoundSplitFlags bench_seam_at_180{false, false, true, false};

struct RawTeeSheets {
    BODY* main = nullptr;
    BODY* branch = nullptr;
};

// The two raw sheets of the square tee of main diameter d.
RawTeeSheets skin_square_tee(double d)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const double h = 1.6 * d;
    const SPAposition junction(0, 0, h / 2.0);
    const SPAposition top(d, 0, h / 2.0);
    RawTeeSheets sheets;
    sheets.main =
        pipes::skin_between_circles(coordinate_transf(SPAposition(0, 0, 0), x, y),
                                    coordinate_transf(SPAposition(0, 0, h), x, y), d, d, 3.14159265358979, false);
    sheets.branch =
        pipes::skin_between_circles(coordinate_transf(junction, SPAunit_vector(0, 0, 1), SPAunit_vector(0, -1, 0)),
                                    coordinate_transf(top, SPAunit_vector(0, 0, 1), SPAunit_vector(0, -1, 0)), 0.4 * d,
                                    0.4 * d, 3.14159265358979, false);
    return sheets;
}

void SquareTee(benchmark::State& state)
{
    BenchPipeDocument document;
    const double d = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObject03(0, 90, d, d, 0.4 * d, 0, d, 1.6 * d, 0.8 * d, 0, 2,
                                                     bench_seam_at_180, bench_seam_at_180, 0, 4, 0);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(SquareTee)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void SquareTeeImprint(benchmark::State& state)
{
    const double d = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RawTeeSheets sheets = skin_square_tee(d);
        state.ResumeTiming();
        benchmark::DoNotOptimize(api_imprint(sheets.branch, sheets.main).ok());
        state.PauseTiming();
        (void)api_del_entity(sheets.main);
        (void)api_del_entity(sheets.branch);
        state.ResumeTiming();
    }
}
BENCHMARK(SquareTeeImprint)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void SquareTeeThicken(benchmark::State& state)
{
    const double d = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RawTeeSheets sheets = skin_square_tee(d);
        (void)api_imprint(sheets.branch, sheets.main);
        std::vector<BODY*> main = pipes::keep_pieces_holding(sheets.main, SPAposition(-d / 2.0, 0, 1.6 * d));
        std::vector<BODY*> branch = pipes::keep_pieces_holding(sheets.branch, SPAposition(d, 0, 0.8 * d - 0.2 * d));
        state.ResumeTiming();
        for (BODY* b : main)
            benchmark::DoNotOptimize(pipes::thicken_sheet(b, 2, pipes::thicken_sides::against_normal));
        for (BODY* b : branch)
            benchmark::DoNotOptimize(pipes::thicken_sheet(b, 2, pipes::thicken_sides::against_normal));
        state.PauseTiming();
        for (BODY* b : main)
            (void)api_del_entity(b);
        for (BODY* b : branch)
            (void)api_del_entity(b);
        state.ResumeTiming();
    }
}
BENCHMARK(SquareTeeThicken)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
