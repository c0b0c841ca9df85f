// Whole developments through GeSplineSurface::Unfold (strip, boundary and
// result): a 90 degree bend given as a B-spline cylinder patch of radius 5,
// 20 and 80 (through its ruling strip, and handed to the cylinder developer
// when recognised) and a twisted ruled strip of 10, 40 and 160 poles.

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

#include "cylinder_faces.h"
#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Develops the same face with the same request in each pass, so face and request must be complete
// before the call. Only the result is made anew, and its release is timed too. A failed
// development ends the run with the face's own error text.
void run_unfold(benchmark::State& state, GeSplineSurface& face, const SplineDevelopmentRequest& request)
{
    int lines = 0;
    for (auto _ : state) {
        SplineDevelopment developed;
        if (!face.Unfold(request, developed)) {
            state.SkipWithError(face.GetErrorText().c_str());
            break;
        }
        // Read inside the loop because the development is gone after each pass. The counter
        // therefore shows the first loop of the last flat made, or 0 if none succeeded.
        lines = developed.flat->GetLoop(0)->GetCurveCount();
    }
    state.counters["flat_lines"] = lines;
}

SplineDevelopmentRequest bend_request(double radius, bool recognised)
{
    SplineDevelopmentRequest request;
    request.thickness = 2.0;
    request.measure_side = 1;
    request.reference_given = true;
    request.reference_point = cylinder_faces::on_cylinder(radius, 0.0, 0.0);
    // Left unset unless asked for, and this is the one difference between the two bend benchmarks.
    // The third value carries the radius as its length, (20, 0, 0) for radius 20, and the last is
    // the z axis crossed with its direction.
    if (recognised)
        request.cylinder =
            RecognisedCylinder{GePoint4(), GeVector3(0, 0, 1), GeVector3(radius, 0, 0), 1.0, GeVector3(0, 1, 0)};
    return request;
}

void run_bend(benchmark::State& state, bool recognised)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const double radius = static_cast<double>(state.range(0));
    // The face is given the address of this spline, so the spline is declared first and is
    // destroyed after the face.
    const spline s = spline_test_faces::cylinder_patch(radius);
    GeSplineSurface face;
    face.SetSpline(&s, false);
    face.AddLoop(cylinder_faces::patch_loop(radius, 0.0, std::numbers::pi / 2, 0.0, 20.0));
    run_unfold(state, face, bend_request(radius, recognised));
}

void BM_UnfoldBSplineBend(benchmark::State& state) { run_bend(state, false); }
BENCHMARK(BM_UnfoldBSplineBend)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_UnfoldRecognisedBSplineBend(benchmark::State& state) { run_bend(state, true); }
BENCHMARK(BM_UnfoldRecognisedBSplineBend)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_UnfoldTwistedStrip(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const spline s = spline_test_faces::twisted_strip(static_cast<int>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    // The end at y = 0 is level while the end at y = 100 climbs from -10 to 10 over a width of 50,
    // so the four corners do not lie in one plane. The boundary stays the same for each pole
    // count.
    const std::vector<GePoint4> corners = {{0, 0, 0}, {50, 0, 0}, {50, 100, 10}, {0, 100, -10}};
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < corners.size(); ++i)
        loop->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % corners.size()]));
    face.AddLoop(std::move(loop));
    SplineDevelopmentRequest request;
    request.thickness = 2.0;
    request.measure_side = 3;
    // The corners are also passed as points to map, so their mapping is part of the measured work.
    for (const GePoint4& p : corners)
        request.points_to_map.Add(p);
    run_unfold(state, face, request);
}
BENCHMARK(BM_UnfoldTwistedStrip)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
