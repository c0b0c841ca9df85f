// Speed of the revolved formed punch bodies, each built and dropped again
// at the values of the usual tools on a 1 mm sheet, the diameter scaled by
// 1, 4 and 16 so that a growth with size would show. A punch cache builds
// a body once per tool and thickness; aim under 50 ms a body.

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/settings_profile.h"
#include "punch/forms/revolved_forms.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

void build_and_drop(benchmark::State& state, const std::function<void(double scale, BODY*& out)>& build)
{
    services::ScopedTestProfile profile;
    const double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        BODY* body = nullptr;
        build(scale, body);
        if (body == nullptr) {
            state.SkipWithError("no body was built");
            break;
        }
        (void)api_delent(body);
    }
    state.SetComplexityN(state.range(0));
}

void DimpleCircularForm(benchmark::State& state)
{
    build_and_drop(state, [](double s, BODY*& out) {
        punch::forms::build_dimple_circular_form(20.0 * s, 90.0, 5.0, true, 10.0 * s, 1.0, true, out);
    });
}

void AnchorageForm(benchmark::State& state)
{
    build_and_drop(state, [](double s, BODY*& out) { punch::forms::build_anchorage_form(20.0 * s, 1.0, true, out); });
}

void BallImprintForm(benchmark::State& state)
{
    build_and_drop(state,
                   [](double s, BODY*& out) { punch::forms::build_ball_imprint_form(20.0 * s, 3.0, 1.0, true, out); });
}

void CountersinkForm(benchmark::State& state)
{
    build_and_drop(state, [](double s, BODY*& out) {
        punch::forms::build_countersink_form(10.0 * s, 20.0 * s, 90.0, 1.0, true, out);
    });
}

BENCHMARK(DimpleCircularForm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(AnchorageForm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BallImprintForm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(CountersinkForm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
