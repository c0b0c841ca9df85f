// Speed of the stretched formed punch bodies, each built and dropped again
// at the values of the usual tools on a 1 mm sheet, the length scaled by 1,
// 4 and 16 so that a growth with size would show. A punch cache builds a
// body once per tool and thickness; aim under 50 ms a body.

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "punch/forms/stretched_forms.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

void build_and_drop_stretched(benchmark::State& state, const std::function<void(double scale, BODY*& out)>& build)
{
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

void DimpleObroundForm(benchmark::State& state)
{
    build_and_drop_stretched(state, [](double s, BODY*& out) {
        punch::forms::build_dimple_obround_form(30.0 * s, 10.0, 3.0, 1.0, true, true, out);
    });
}

void Louver1Form(benchmark::State& state)
{
    build_and_drop_stretched(
        state, [](double s, BODY*& out) { punch::forms::build_louver_1_form(30.0 * s, 10.0, 3.0, 1.0, true, out); });
}

void Louver2Form(benchmark::State& state)
{
    build_and_drop_stretched(state, [](double s, BODY*& out) {
        punch::forms::build_louver_2_form(30.0 * s, 10.0, 45.0, 3.0, 1.0, true, out);
    });
}

BENCHMARK(DimpleObroundForm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Louver1Form)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(Louver2Form)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
