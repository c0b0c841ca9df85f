// Speed of trimming a pipe with another.
//
// TrimTube/f: a polygonal tube of f faces (n sides outside and in, two
// ring ends: f = 2 n + 2; 300 long, 100 across, wall 2) crossed upright by
// a round tube of 60 across, cut into its closed pieces. Goal: 96 faces
// under 0.5 s; run 24, 96, 384 to see the growth.
//
// The cut and the part within the cutter come from one intersection of the
// two bodies. Instructions of one trim (callgrind), 24 / 96 / 384 faces:
// 0.90 / 2.35 / 8.31 G with a subtract and an intersect each intersecting
// anew, 0.64 / 1.76 / 6.27 G sharing it. What is left: each of the two
// results still builds the split faces and solids itself (over half), the
// intersection a third.

#include "bench_pipe_document.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/trim/pipe_trim.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// An n-sided prism along x from -150 to 150 about the x axis.
BODY* prism(int n, double radius)
{
    std::vector<SPAposition> corners;
    for (double x : {-150.0, 150.0})
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * std::numbers::pi * i / n;
            corners.emplace_back(x, radius * std::cos(a), radius * std::sin(a));
        }
    std::vector<std::vector<int>> faces;
    std::vector<int> low, high;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        faces.push_back({i, j, n + j, n + i});
        low.push_back(n - 1 - i);
        high.push_back(n + i);
    }
    faces.push_back(low);
    faces.push_back(high);
    BODY* body = nullptr;
    (void)api_make_polyhedron(corners, faces, body);
    return body;
}

pipes::pipe* pipe_of(BODY* body, BenchPipeDocument& document)
{
    pipes::pipe* made = nullptr;
    pipes::pipe_segment* segment = nullptr;
    (void)pipes::api_qvl_create_pipe(&made);
    (void)pipes::api_qvl_create_pipe_segment(made, body, &segment);
    made->set_Thickness(2.0);
    document.add_to_active_part(made);
    return made;
}

void TrimTube(benchmark::State& state)
{
    BenchPipeDocument document;
    const int sides = (static_cast<int>(state.range(0)) - 2) / 2;
    BODY* tube = prism(sides, 50.0);
    (void)api_subtract(prism(sides, 48.0), tube);
    pipes::pipe* source = pipe_of(tube, document);
    BODY* round = nullptr;
    BODY* bore = nullptr;
    (void)api_solid_cylinder_cone(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30, 30, 30, nullptr, round);
    (void)api_solid_cylinder_cone(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 28, 28, 28, nullptr, bore);
    (void)api_subtract(bore, round);
    pipes::pipe* cutter = pipe_of(round, document);
    for (auto _ : state) {
        std::vector<pipes::pipe*> pieces;
        if (!pipes::trim_pipe_with_pipe(source, cutter, pieces))
            state.SkipWithError("the trim failed");
        state.PauseTiming();
        for (pipes::pipe* piece : pieces) {
            for (ENTITY* body : piece->get_Bodies())
                document.remove_from_active_part(body);
            document.remove_from_active_part(piece);
            piece->erase();
        }
        state.ResumeTiming();
    }
    document.erase_pipes();
}
BENCHMARK(TrimTube)->Arg(24)->Arg(96)->Arg(384)->Unit(benchmark::kMillisecond);

}  // namespace
