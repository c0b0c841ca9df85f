// The judgement the lip and cutout tool runs on every keystroke in the
// Create Lip/Cutout dialog: lip_cutout::corners_for on the outline taken
// when the side was picked (the corners on the side, the changes to the
// profile, the changed profile with its arcs following their moved ends,
// whether it stays one plate, and whether the new corners stand apart).
// The outlines: a plate of n sides round a circle of radius 1000, every
// other side an arc bulging out; the lip goes into the middle of a
// straight side, and a cutout flush with the arc after the side (a corner
// goes in beside the arc, whose tangent there turns off the notch's flank).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "tools/lip_cutout_outline.h"

namespace {

lip_cutout::Outline outline_with_arcs(int sides)
{
    lip_cutout::Outline outline;
    SketchProfile& p = outline.profile;
    const double ring = 1000.0;
    for (int k = 0; k < sides; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / sides;
        p.P.emplace_back(ring * std::cos(angle), ring * std::sin(angle), 0.0);
    }
    for (int k = 0; k < sides; ++k) {
        const SPAposition& a = p.P[static_cast<std::size_t>(k)];
        const SPAposition& b = p.P[static_cast<std::size_t>((k + 1) % sides)];
        const SPAposition middle = a + 0.5 * (b - a);
        if (k % 2 == 0) {
            p.R.push_back(0.0);
            p.C.push_back(middle);
            p.M.push_back(middle);
            continue;
        }
        // An arc of twice the chord's length as radius, bulging outwards:
        // its centre lies towards the ring's centre.
        const double chord = (b - a).len();
        const double radius = 2.0 * chord;
        const double apart = std::sqrt(radius * radius - 0.25 * chord * chord);
        const SPAvector inward(-(b.y() - a.y()) / chord, (b.x() - a.x()) / chord, 0.0);
        p.R.push_back(radius);
        p.C.push_back(middle + apart * inward);
        p.M.push_back(middle + (apart - radius) * inward);
    }
    outline.side = 0;
    return outline;
}

void judge(benchmark::State& state, double length, double distance1_share, double distance2_share)
{
    const lip_cutout::Outline outline = outline_with_arcs(static_cast<int>(state.range(0)));
    const double side = (outline.end() - outline.start()).len();
    lip_cutout::Values values;
    values.length = length * side;
    values.distance1 = distance1_share * side;
    values.distance2 = distance2_share * side;
    values.mode = lip_cutout::two_distances;
    bool valid = true;
    for (auto _ : state) {
        const lip_cutout::Corners corners = lip_cutout::corners_for(outline, values);
        valid = valid && corners.valid;
        benchmark::DoNotOptimize(corners);
    }
    if (!valid)
        state.SkipWithError("the lip was refused");
    state.SetComplexityN(state.range(0));
}

void BM_LipCutoutJudgementLipInsideTheSide(benchmark::State& state) { judge(state, 0.2, 0.25, 0.25); }
void BM_LipCutoutJudgementCutFlushWithTheArc(benchmark::State& state) { judge(state, -0.2, 0.25, 0.0); }

}  // namespace

BENCHMARK(BM_LipCutoutJudgementLipInsideTheSide)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_LipCutoutJudgementCutFlushWithTheArc)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
