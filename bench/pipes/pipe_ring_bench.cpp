// Speed of the pipe undo ring.
//
// RingSaveAndUndo/n: n pipes of two block segments each saved into a slot
// and read back in their place (erase and add included). Goal: 200 pipes
// under 300 ms; run 50, 200, 800 to see the growth.

#include "bench_pipe_document.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include <benchmark/benchmark.h>

namespace {

void add_block_pipes(BenchPipeDocument& document, int count)
{
    for (int i = 0; i < count; ++i) {
        pipes::pipe* made = nullptr;
        (void)pipes::api_qvl_create_pipe(&made);
        for (int k = 0; k < 2; ++k) {
            BODY* block = nullptr;
            (void)api_solid_block(SPAposition(3.0 * i, 3.0 * k, 0), SPAposition(3.0 * i + 2, 3.0 * k + 2, 2), block);
            pipes::pipe_segment* segment = nullptr;
            (void)pipes::api_qvl_create_pipe_segment(made, block, &segment);
        }
        made->set_Thickness(2.0);
        document.add_to_active_part(made);
        made->on_created(1);
    }
}

void RingSaveAndUndo(benchmark::State& state)
{
    services::ScopedMessageRecorder messages;
    BenchPipeDocument document;
    add_block_pipes(document, static_cast<int>(state.range(0)));
    pipes::PipeUndoRing ring;
    for (auto _ : state) {
        if (!ring.save() || !ring.undo())
            state.SkipWithError("the ring refused");
        messages->clear();
    }
    document.erase_pipes();
}
BENCHMARK(RingSaveAndUndo)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
