// The pick and run of the two trays of testdata/trays, made by another CAD
// program and opened as the program opens a STEP file: the layers started
// once with a settings profile of their own (a constant K-factor of 100),
// the file translated by the translator program into SAT and read back
// through session::open_part. The tray is opened once, outside the timing,
// and unfolded from its bottom face (the lowest face looking down).
//
// BM_ImportedTray/0 is the plain tray, /1 the one with round corner reliefs.
// Counters: the seconds of the pick and of the run, their processor seconds
// together (and those of the first pick and run after the open, timed
// apart), and the flat (its two extents, its area: each face's outer loop
// less its holes, its number of faces), so that a faster road shows it left
// the flat as it was. BM_ImportedTrayRoundOverPlain unfolds the two trays
// in turn in each iteration and reports the round-relief tray's processor
// time over the plain one's, which a loaded machine skews less than two
// runs apart.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "imported_tray.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/unfold_service.h"

namespace {

using imported_tray::OpenedTray;
using imported_tray::tray_file;

double process_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct FlatMeasure {
    double area = 0.0;
    double long_side = 0.0;
    double short_side = 0.0;
    int faces = 0;
};

FlatMeasure measure_flat(const GeDatabase& flat)
{
    FlatMeasure m;
    GePoint4 low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    for (int i = 0; i < flat.GetCount(); ++i) {
        const GeSurface* surface = flat.GetAt(i);
        for (int l = 0; l < surface->GetLoopCount(); ++l) {
            const double loop = std::fabs(surface->GetLoop(l)->GetArea({0, 0, 1}));
            m.area += l == 0 ? loop : -loop;
        }
        GePoint4 lo, hi;
        surface->GetLoopsBoundingBox(lo, hi);
        low = GePoint4(std::min(low.x, lo.x), std::min(low.y, lo.y), std::min(low.z, lo.z));
        high = GePoint4(std::max(high.x, hi.x), std::max(high.y, hi.y), std::max(high.z, hi.z));
    }
    double sides[3] = {high.x - low.x, high.y - low.y, high.z - low.z};
    std::sort(sides, sides + 3);
    m.long_side = sides[2];
    m.short_side = sides[1];
    m.faces = flat.GetCount();
    return m;
}

// One pick and run from the bottom face; false when it did not unfold.
struct Unfolded {
    double pick = 0.0;
    double run = 0.0;
    double cpu = 0.0;
    FlatMeasure flat;
    bool ok = false;
};

Unfolded unfold_once(const OpenedTray& tray)
{
    unfold_workflow::UnfoldService service;
    service.SetModelRoot(tray.root());
    Unfolded u;
    const double cpu_started = process_cpu_seconds();
    const auto started = std::chrono::steady_clock::now();
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(tray.bottom());
    const auto picked = std::chrono::steady_clock::now();
    const services::Result result = service.Run();
    const auto ran = std::chrono::steady_clock::now();
    u.cpu = process_cpu_seconds() - cpu_started;
    u.pick = std::chrono::duration<double>(picked - started).count();
    u.run = std::chrono::duration<double>(ran - picked).count();
    u.ok = analysis.analysed && result.ok() && service.GetFlatOutput() != nullptr;
    if (u.ok)
        u.flat = measure_flat(*service.GetFlatOutput());
    return u;
}

void BM_ImportedTray(benchmark::State& state)
{
    const OpenedTray tray(tray_file(static_cast<int>(state.range(0))));
    if (!tray.failure().empty()) {
        state.SkipWithError(tray.failure().c_str());
        return;
    }
    // The first unfold after the open also sets up what the kernel keeps
    // with the tray's surfaces (the search grids of its spline surfaces);
    // it is timed on its own.
    const Unfolded first = unfold_once(tray);
    if (!first.ok) {
        state.SkipWithError("the tray did not unfold");
        return;
    }
    double pick = 0.0, run = 0.0, cpu = 0.0;
    FlatMeasure flat = first.flat;
    for (auto _ : state) {
        const Unfolded u = unfold_once(tray);
        if (!u.ok) {
            state.SkipWithError("the tray did not unfold");
            break;
        }
        pick += u.pick;
        run += u.run;
        cpu += u.cpu;
        flat = u.flat;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pick_s"] = pick / n;
    state.counters["run_s"] = run / n;
    state.counters["pick_run_cpu_s"] = cpu / n;
    state.counters["first_pick_run_cpu_s"] = first.cpu;
    state.counters["flat_long"] = flat.long_side;
    state.counters["flat_short"] = flat.short_side;
    state.counters["flat_area"] = flat.area;
    state.counters["flat_faces"] = flat.faces;
}
BENCHMARK(BM_ImportedTray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportedTrayRoundOverPlain(benchmark::State& state)
{
    const OpenedTray plain(tray_file(0));
    const OpenedTray round(tray_file(1));
    for (const OpenedTray* tray : {&plain, &round})
        if (!tray->failure().empty()) {
            state.SkipWithError(tray->failure().c_str());
            return;
        }
    for (const OpenedTray* tray : {&plain, &round})
        (void)unfold_once(*tray);  // the kernel's set-up, as above
    double plain_cpu = 0.0, round_cpu = 0.0;
    for (auto _ : state) {
        const Unfolded p = unfold_once(plain);
        const Unfolded r = unfold_once(round);
        if (!p.ok || !r.ok) {
            state.SkipWithError("a tray did not unfold");
            break;
        }
        plain_cpu += p.cpu;
        round_cpu += r.cpu;
    }
    state.counters["round_over_plain"] = plain_cpu > 0.0 ? round_cpu / plain_cpu : 0.0;
}
BENCHMARK(BM_ImportedTrayRoundOverPlain)->Unit(benchmark::kMillisecond);

}  // namespace
