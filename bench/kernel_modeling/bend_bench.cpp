// Bending plates: a plain strip, and a plate whose holes cross the bend
// zone (their walls become ruled faces between helical edges).
#include "bench_shapes.h"

#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

void bend_plate(benchmark::State& state, const TopoDS_Shape& shape, double x0)
{
    BODY* flat = to_body(shape);
    // Plates lie between z = 0 and z = t; bend upwards about y at x0 with
    // inner radius 2 and the neutral surface at mid-thickness.
    const double t = 2, inner = 2;
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = nullptr;
        api_copy_body(flat, body);
        state.ResumeTiming();
        if (!api_bend_entity(body, {x0, 0, t / 2}, SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1), inner + t / 2,
                             std::numbers::pi / 2)
                 .ok())
            state.SkipWithError("bend failed");
        state.PauseTiming();
        api_delent(body);
        state.ResumeTiming();
    }
    api_delent(flat);
}

void bend_strip(benchmark::State& state) { bend_plate(state, plate(100, 20, 2), 50); }

// Ten rows of holes; the zone (x 47 .. 51.7) cuts through a column of them.
void bend_holed_plate(benchmark::State& state) { bend_plate(state, plate_with_holes(10, 10), 47); }

}  // namespace

BENCHMARK(bend_strip)->Unit(benchmark::kMillisecond);
BENCHMARK(bend_holed_plate)->Unit(benchmark::kMillisecond);
