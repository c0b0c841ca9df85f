// Developing a quarter bend (outer radius 100, t 2, 200 high) across the
// cut, with n small windows in it: the completion compares every developed
// line with every other, so time grows with the square of the curve count.

#include <benchmark/benchmark.h>

#include <cmath>

#include "cylinder_faces.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

std::unique_ptr<GeConicalSurface> bend_with_windows(int windows)
{
    const double quarter = M_PI / 2;
    auto face = cylinder_faces::patch(100.0, -quarter / 2, quarter / 2, 0.0, 200.0);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(windows))));
    const double da = quarter / (2 * columns + 1);
    const double dz = 200.0 / (2 * columns + 1);
    for (int i = 0; i < windows; ++i) {
        const double a0 = -quarter / 2 + da * (2 * (i % columns) + 1);
        const double z0 = dz * (2 * (i / columns) + 1);
        face->AddLoop(cylinder_faces::patch_loop(100.0, a0, a0 + da, z0, z0 + dz));
    }
    return face;
}

void BM_CylinderUnfoldWithWindows(benchmark::State& state)
{
    const auto face = bend_with_windows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GePointArray mapped;
        GePointArray pair;
        GeVector3 direction;
        bool full_turn = false;
        double sweep = 0.0;
        auto flat = face->Unfold({}, mapped, {}, pair, direction, nullptr, 2.0, 1,
                                 cylinder_faces::on_cylinder(100.0, 0.0, 0.0), false, full_turn, sweep);
        benchmark::DoNotOptimize(flat);
    }
}
BENCHMARK(BM_CylinderUnfoldWithWindows)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
