// A flat part with many round and some rectangular holes, half of them made
// by written punches: matching the recognised holes against the records,
// ordering the punch list, and drawing every outline. Sizes 1, 2 and 4
// times 2,000 round + 200 rectangular holes; time should grow linearly.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "export/contours_geo/punch_outline_points.h"
#include "export/contours_geo/punch_outlines.h"
#include "export/contours_geo/punch_record_sets.h"

namespace {

GeLoopShape hole(int shape, double x, double y)
{
    GeLoopShape record;
    record.shape = shape;
    record.kind = shape;
    record.centre = SPAposition(x, y, 0);
    record.diameter = 5.0 + (static_cast<int>(x) % 3);
    record.length = 20.0;
    record.width = 8.0;
    return record;
}

void BM_HoleMatchingAndPunchList(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const int rounds = 2000 * scale;
    const int rectangles = 200 * scale;
    for (auto _ : state) {
        GeoPunchRecordSets sets;
        // Every other hole was punched by a written punch.
        for (int i = 0; i < rounds; i += 2)
            sets.Append(1, std::make_unique<GeLoopShape>(hole(ge_shape_round, i % 100 * 10.0, i / 100 * 10.0)));
        for (int i = 0; i < rectangles; i += 2)
            sets.Append(3,
                        std::make_unique<GeLoopShape>(hole(ge_shape_rectangle, i % 20 * 30.0, -50.0 - i / 20 * 15.0)));
        for (int i = 0; i < rounds; ++i) {
            auto recognised = std::make_unique<GeLoopShape>(hole(ge_shape_round, i % 100 * 10.0, i / 100 * 10.0));
            if (!sets.MatchRecognisedHole(*recognised))
                sets.AddRecognisedHole(std::move(recognised));
        }
        for (int i = 0; i < rectangles; ++i) {
            auto recognised =
                std::make_unique<GeLoopShape>(hole(ge_shape_rectangle, i % 20 * 30.0, -50.0 - i / 20 * 15.0));
            if (!sets.MatchRecognisedHole(*recognised))
                sets.AddRecognisedHole(std::move(recognised));
        }
        std::vector<SPAposition> points;
        AddPunchOutlinePoints(sets.WrittenRecords(), true, points);
        sets.BuildPunchList();
        ContourOutline outline;
        std::string message;
        for (const GeLoopShape* record : sets.PunchList())
            BuildPunchOutline(*record, true, outline, message);
        benchmark::DoNotOptimize(points.data());
        state.counters["records"] = static_cast<double>(sets.PunchList().size());
    }
    state.SetComplexityN(rounds + rectangles);
}
BENCHMARK(BM_HoleMatchingAndPunchList)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
