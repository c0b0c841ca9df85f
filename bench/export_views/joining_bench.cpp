// Joining the chords of a views drawing with many holes: 500, 1,000 and 2,000
// circles of 24 chords each (2,000 circles: 48,000 segments), laid out on a
// grid in shuffled order, plus one straight edge per circle. Time should grow
// linearly with the count; reports a `size` counter (circles).

#include <benchmark/benchmark.h>

#include "export/views/hidden_line_joining.h"
#include "platform/kernel/hlr/ihl_segment.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<IHL_SEGMENT*> drawing(int circles)
{
    constexpr int chords = 24;
    constexpr double step = 2 * std::numbers::pi / chords;
    std::vector<IHL_SEGMENT*> segments;
    for (int c = 0; c < circles; ++c) {
        const double cx = (c % 50) * 30.0;
        const double cy = (c / 50) * 30.0;
        const double r = 5.0 + (c % 7);
        for (int k = 0; k < chords; ++k)
            segments.push_back(new IHL_SEGMENT(
                SPAposition(cx + r * std::cos(k * step), cy + r * std::sin(k * step), 0),
                SPAposition(cx + r * std::cos((k + 1) * step), cy + r * std::sin((k + 1) * step), 0), 1));
        segments.push_back(new IHL_SEGMENT(SPAposition(cx - 14, cy - 14, 0), SPAposition(cx + 14, cy - 14, 0), 1));
    }
    std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
    return segments;
}

void BM_JoinCircleChords(benchmark::State& state)
{
    const int circles = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ENTITY_LIST in, out;
        for (IHL_SEGMENT* s : drawing(circles))
            in.add(s);
        state.ResumeTiming();
        JoinHiddenLineSegments(in, out);
        state.PauseTiming();
        for (ENTITY* e : out)
            e->lose();
        state.ResumeTiming();
    }
    state.counters["size"] = circles;
}

BENCHMARK(BM_JoinCircleChords)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
