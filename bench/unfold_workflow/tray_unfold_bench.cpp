// The pick and run of kernel-made open trays (base 80 x 50, walls 20, t 2,
// inner radius 3): the plain tray with square corner reliefs beside the
// same tray with round ones of radius 6 and 8 (a cylinder about the base's
// normal at each corner, whose edges in the bend zones are splines). The
// tray is made once, outside the timing. Counters: the seconds of the pick
// and of the run, the flat pattern's area (each face's outer loop less its
// holes) and its number of faces, so that a faster run shows it left the
// flat as it was.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_metal_parts.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/unfold_service.h"

namespace {

struct TrayWorld {
    TrayWorld()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
    }
    ~TrayWorld() { COptionsHolder::Destroy(); }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
};

double flat_area(const GeDatabase& flat)
{
    double area = 0.0;
    for (int i = 0; i < flat.GetCount(); ++i) {
        const GeSurface* surface = flat.GetAt(i);
        for (int l = 0; l < surface->GetLoopCount(); ++l) {
            const double loop = std::fabs(surface->GetLoop(l)->GetArea({0, 0, 1}));
            area += l == 0 ? loop : -loop;
        }
    }
    return area;
}

double flat_chords(const GeDatabase& flat)
{
    double length = 0.0;
    for (int i = 0; i < flat.GetCount(); ++i) {
        const GeSurface* surface = flat.GetAt(i);
        for (int l = 0; l < surface->GetLoopCount(); ++l)
            for (int c = 0; c < surface->GetLoop(l)->GetCurveCount(); ++c) {
                const GeCurve* curve = surface->GetLoop(l)->GetCurve(c);
                GePointArray points = curve->Tessellate(0.1);
                if (points.GetSize() < 2) {
                    GePoint4 start, end;
                    points.RemoveAll();
                    if (curve->GetStartPoint(start) && curve->GetEndPoint(end)) {
                        points.Add(start);
                        points.Add(end);
                    }
                }
                for (int k = 1; k < points.GetSize(); ++k)
                    length += points[k].DistanceTo(points[k - 1]);
            }
    }
    return length;
}

// Argument: the round reliefs' radius, 0 for the plain tray.
void BM_UnfoldTray(benchmark::State& state)
{
    TrayWorld world;
    TrayShape shape;
    if (state.range(0) > 0) {
        shape.round_reliefs = true;
        shape.corner_relief = static_cast<double>(state.range(0));
    }
    const SheetPart part = make_open_tray(shape);
    if (part.body == nullptr) {
        state.SkipWithError("the kernel did not make the tray");
        return;
    }
    FACE* base = face_at(part.body, part.right_skin_probes.at(0));
    double pick = 0.0, run = 0.0, area = 0.0, chords = 0.0, faces = 0.0;
    for (auto _ : state) {
        unfold_workflow::UnfoldService service;
        const auto started = std::chrono::steady_clock::now();
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(base);
        const auto picked = std::chrono::steady_clock::now();
        const services::Result result = service.Run();
        run += std::chrono::duration<double>(std::chrono::steady_clock::now() - picked).count();
        pick += std::chrono::duration<double>(picked - started).count();
        if (!analysis.analysed || !result.ok() || service.GetFlatOutput() == nullptr) {
            state.SkipWithError("the tray did not unfold");
            break;
        }
        area = flat_area(*service.GetFlatOutput());
        chords = flat_chords(*service.GetFlatOutput());
        faces = service.GetFlatOutput()->GetCount();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pick_s"] = pick / n;
    state.counters["run_s"] = run / n;
    state.counters["flat_area"] = area;
    state.counters["flat_chords"] = chords;
    state.counters["flat_faces"] = faces;
    api_delent(part.body);
}
BENCHMARK(BM_UnfoldTray)->Arg(0)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
