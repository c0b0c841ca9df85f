// Laying a plate with many holes flat and rebuilding its loops, at three
// hole counts (the time per loop should stay flat).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// A tilted plate with a grid of square holes (four lines each) and, every
// fourth hole, a round one instead.
std::unique_ptr<GePlaneSurface> plate_with_holes(int holes)
{
    // The normal is tilted away from the z axis, so its cross product with z is not zero and can
    // be normalised. With v = n x u, the vectors u, v and n form a right-handed frame of unit
    // vectors.
    const GeVector3 n = GeVector3(1, 2, 3).Normalized();
    const GeVector3 u = GeVector3(0, 0, 1).Cross(n).Normalized();
    const GeVector3 v = n.Cross(u);
    const GePoint4 origin(3, -7, 11);
    const auto at = [&](double a, double b) { return origin.AddVector(u.Scaled(a)).AddVector(v.Scaled(b)); };
    const auto square = [&](double a, double b, double side) {
        auto loop = std::make_unique<GeBoundedCurve>();
        const GePoint4 p[4] = {at(a, b), at(a + side, b), at(a + side, b + side), at(a, b + side)};
        // The modulo joins the last corner to the first and closes the loop. Outline and square
        // holes all run the same way round, anticlockwise seen against the normal.
        for (int i = 0; i < 4; ++i)
            loop->AddCurve(std::make_unique<GeLine>(p[i], p[(i + 1) % 4]));
        return loop;
    };
    // Rounded up so that the grid has room for all the holes: 1000 holes give 32 columns and an
    // outline of side 330. The last column starts at 320 and ends at 325, which leaves a margin of
    // 5.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(holes))));
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal(n);
    s->AddLoop(square(0, 0, 10.0 * columns + 10.0));
    for (int i = 0; i < holes; ++i) {
        const double a = 10.0 + 10.0 * (i % columns), b = 10.0 + 10.0 * (i / columns);
        if (i % 4 == 3) {
            auto loop = std::make_unique<GeBoundedCurve>();
            // The circle fills the place of a 5 by 5 square. For i = 3 in a grid of 10 columns the
            // cell starts at (40, 10), so the centre is at (42.5, 12.5).
            loop->AddCurve(std::make_unique<GeCircle>(at(a + 2.5, b + 2.5), 2.5, n));
            s->AddLoop(std::move(loop));
        } else {
            s->AddLoop(square(a, b, 5.0));
        }
    }
    return s;
}

void BM_PlaneUnfoldWithLoopRebuild(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const auto face = plate_with_holes(static_cast<int>(state.range(0)));
    GePointArray mapped;
    for (auto _ : state) {
        auto flat = face->Unfold({}, mapped, 0.0);
        std::string error;
        if (!flat->RebuildLoops(false, false, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(flat->GetLoopCount());
    }
    // The added one is the outline, which is laid flat and rebuilt along with the holes.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_PlaneUnfoldWithLoopRebuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Times the same plate without RebuildLoops, so the difference from the benchmark above is mainly
// the cost of rebuilding the loops.
void BM_PlaneUnfoldOnly(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const auto face = plate_with_holes(static_cast<int>(state.range(0)));
    GePointArray mapped;
    for (auto _ : state)
        benchmark::DoNotOptimize(face->Unfold({}, mapped, 0.0));
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_PlaneUnfoldOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
