// What a sketch's handles cost the views: placing every handle pair (vertex,
// mid point, centre) and radius dimension pair of the profile, as each
// update of the display does, and the drag notification that follows each
// mouse move of a vertex handle (commit with the part's regeneration, the
// undo clean-up, the display update). Profiles of 20, 60 and 200 vertices
// round a circle, ten of whose sides are arcs.

#include <benchmark/benchmark.h>

#include "display/sketch_display_object_maker.h"
#include "platform/services/messages.h"
#include "platform/vm/display/display_interfaces.h"
#include "sketched_circle_part.h"

namespace {

struct ShownSketch {
    display::SketchDisplayObjectMaker maker;
    ScopedNeighbour<SketchDisplayObjects> installed{&maker};
    // The drag tip would otherwise ask on every step.
    services::ScopedMessageRecorder messages;
    sketch_bench::SketchedPart made;

    explicit ShownSketch(int vertices) : made(sketch_bench::make_part(vertices))
    {
        if (made.sketch != nullptr)
            made.sketch->set_ShowDisplayObjects(true);
    }
    bool ready(int vertices) const
    {
        return made.sketch != nullptr &&
               maker.sketch_handle_pair_count(made.sketch) == static_cast<std::size_t>(3 * vertices);
    }
};

void BM_SketchHandlesUpdateDisplay(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    ShownSketch shown(vertices);
    if (!shown.ready(vertices)) {
        state.SkipWithError("the sketch has no handles");
        return;
    }
    for (auto _ : state)
        shown.made.sketch->update_display();
    state.SetComplexityN(vertices);
}

void BM_SketchHandleDragNotification(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    ShownSketch shown(vertices);
    if (!shown.ready(vertices)) {
        state.SkipWithError("the sketch has no handles");
        return;
    }
    sketch_feature* sketch = shown.made.sketch;
    IVMDisplayObject* handle = vm_query<IVMDisplayObject>(shown.maker.sketch_handle_of(sketch, 0, 0)).get();
    for (auto _ : state) {
        const bool done = api_run([&] { (void)sketch->on_widget_drag(nullptr, handle); }).ok();
        if (!done) {
            state.SkipWithError("a drag notification failed");
            return;
        }
    }
    state.SetComplexityN(vertices);
}

BENCHMARK(BM_SketchHandlesUpdateDisplay)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_SketchHandleDragNotification)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
