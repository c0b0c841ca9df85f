// The inner loops of every unfold: intersections of lines with lines and
// arcs, and tessellation of arcs and splines, each at three sizes so the
// growth shows (items per second should stay flat).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Lines through the unit square at spread angles, all crossing the others.
std::vector<GeLine> make_lines(int n)
{
    // Reserved up front, so the lines are built in place without the vector moving them as it
    // grows. No random numbers are used: line i depends on i alone, and a longer list starts with
    // the lines of a shorter one.
    std::vector<GeLine> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The fractional part spreads the angles from 0.05 to just under 3.05, less than half a
        // turn. For i = 1 the angle is 0.618034 * 3 + 0.05 = 1.904 and the midpoint is about
        // (1.657, 2.928).
        const double a = std::fmod(i * 0.618034, 1.0) * 3.0 + 0.05;
        const GePoint4 c(std::fmod(i * 0.414214, 1.0) * 4.0, std::fmod(i * 0.732051, 1.0) * 4.0, 0.0);
        lines.emplace_back(c.AddVector({-8 * std::cos(a), -8 * std::sin(a), 0}),
                           c.AddVector({8 * std::cos(a), 8 * std::sin(a), 0}));
    }
    return lines;
}

// Takes its centres from the same formula as make_lines, so arc i is centred on the midpoint of
// line i. The radius runs from 1 to just under 3: i = 6 gives 2.8, and i = 7 wraps round to 1.1.
std::vector<GeArc> make_arcs(int n)
{
    std::vector<GeArc> arcs;
    arcs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        arcs.emplace_back(GePoint4(std::fmod(i * 0.414214, 1.0) * 4.0, std::fmod(i * 0.732051, 1.0) * 4.0, 0.0),
                          1.0 + std::fmod(i * 0.3, 2.0), GeVector3(0, 0, 1), -0.5, 2.5);
    return arcs;
}

void BM_LineLineIntersection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // One line more than the pairs, because pair i reads line i + 1. Neighbours differ in angle by
    // 1.854 or 1.146 radians and their midpoints lie at most about 3.75 apart, so they cross
    // within about 4.2 of either midpoint, well inside the half length of 8.
    const std::vector<GeLine> lines = make_lines(n + 1);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < n; ++i) {
            GePoint4 x;
            hits += lines[static_cast<std::size_t>(i)].GetIntersection(lines[static_cast<std::size_t>(i + 1)], x);
        }
        // Using the sum keeps the compiler from dropping the calls whose results nothing else
        // reads.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LineLineIntersection)->Arg(1000)->Arg(10000)->Arg(100000);

// The exact crossing of a segment with the circle of an arc.
void BM_LineCircleIntersection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<GeLine> lines = make_lines(n);
    std::vector<GeCircle> circles;
    // Each circle takes the centre and radius of its arc. Line i runs through that centre and
    // reaches 8 to either side, beyond the largest radius, so it cuts circle i at two opposite
    // points.
    for (const GeArc& a : make_arcs(n))
        circles.emplace_back(a.GetCentre(), a.GetRadius(), GeVector3(0, 0, 1));
    GePointArray out;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < n; ++i)
            hits +=
                circles[static_cast<std::size_t>(i)].IntersectWithLine(&lines[static_cast<std::size_t>(i)], out, true);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LineCircleIntersection)->Arg(1000)->Arg(10000)->Arg(100000);

// A ray against an arc through the arc's 7.5 degree chords.
void BM_RayArcIntersection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<GeLine> lines = make_lines(n);
    const std::vector<GeArc> arcs = make_arcs(n);
    GePointArray out;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < n; ++i) {
            const GeLine& l = lines[static_cast<std::size_t>(i)];
            // The ray starts 8 from the arc's centre, outside even the largest radius, and heads
            // through that centre.
            hits += arcs[static_cast<std::size_t>(i)].IntersectLine(l.GetStart(), l.GetDirection(), out);
        }
        // Emptied once per pass, inside the timing, so that no points are carried from one pass
        // into the next.
        out.RemoveAll();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RayArcIntersection)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_ArcTessellation(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<GeArc> arcs = make_arcs(n);
    for (auto _ : state) {
        std::size_t points = 0;
        for (const GeArc& a : arcs)
            points += static_cast<std::size_t>(a.Tessellate(0.1).GetSize());
        benchmark::DoNotOptimize(points);
    }
    // An item is a whole arc, not a point, so a change in the points per arc shows up as a change
    // in the rate.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArcTessellation)->Arg(100)->Arg(1000)->Arg(10000);

// Splines sampled with 24 points each, from their own B-spline data.
void BM_SplineTessellation(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    services::ScopedTestProfile profile;
    GeTolerances tolerances;
    tolerances.save_original_spline_points = false;
    // Opened before the spline curve is built and kept open through the timed loop, so that
    // construction and sampling run under the same tolerances.
    const GeToleranceScope run(tolerances);
    const SPAposition pts[] = {{0, 0, 0}, {3, 2, 0}, {6, -1, 1}, {9, 1, 0}, {12, 0, 2}, {15, 3, 0}, {18, 0, 0}};
    EDGE* edge = nullptr;
    if (!api_curve_spline(7, pts, nullptr, nullptr, edge).ok()) {
        state.SkipWithError("no spline edge");
        return;
    }
    const GeSplineCurve spline(edge, 24, false);
    // The copies are made outside the timing. They are held as GeCurve, and the cast back in the
    // loop is valid because each one is cloned from a GeSplineCurve.
    std::vector<std::unique_ptr<GeCurve>> splines;
    for (int i = 0; i < n; ++i)
        splines.push_back(spline.CloneCurve());
    for (auto _ : state) {
        std::size_t points = 0;
        for (const auto& s : splines)
            points += static_cast<std::size_t>(static_cast<const GeSplineCurve&>(*s).GetPointsByCount(24).GetSize());
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * n);
    edge->lose();
}
BENCHMARK(BM_SplineTessellation)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
