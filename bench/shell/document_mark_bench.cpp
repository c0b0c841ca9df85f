// The cost of the modified mark, which follows the model's history: every
// recorded event tells the document holding the model
// (ShellNeighbour::history_changed), which reads the history's position
// and shows the "*" when it moved. Times one change in the running
// application (its main window, one document window) on a part of 80
// plates (a 100 x 60 plate made through Create Sketch and 79 squares of 20
// sketched beside it, each recorded as the sketch tool records it), with
// the mark (the application's own ShellNeighbour) and without it (the same
// seam with history_changed doing nothing):
//   RenameStep:           a rename in the tree (one undo step, no
//                         regeneration), the road of the Part Manager;
//   RenameAndRegenerate:  the same step followed by the part's regeneration,
//                         as an edit of a plate records and then rebuilds.
// Run offscreen (QT_QPA_PLATFORM=offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "model/groups/tree_edits.h"
#include "plates_document.h"
#include "shell/view/view_seams.h"

namespace {

constexpr int plates = 80;

// The application's windows as the model reaches them, the mark left out.
struct WindowsWithoutMark : shell::ShellOfWindows {
    void history_changed(const smpart_manager*) override {}
};

// Made once, and kept to the end of the process (the application's
// statics must outlive it).
bench_shell::PlatesDocument* plates_document()
{
    static bench_shell::PlatesDocument* document = [] {
        auto* made = new bench_shell::PlatesDocument;
        return made->start(plates) ? made : nullptr;
    }();
    return document;
}

// Arg 1: with the mark; 0: without.
void run_changes(benchmark::State& state, bool regenerate)
{
    bench_shell::PlatesDocument* document = plates_document();
    if (document == nullptr || document->part == nullptr) {
        state.SkipWithError("the part of 80 plates could not be made");
        return;
    }
    WindowsWithoutMark without;
    without.app = &document->app;
    std::unique_ptr<ScopedNeighbour<ShellNeighbour>> unmarked;
    if (state.range(0) == 0)
        unmarked = std::make_unique<ScopedNeighbour<ShellNeighbour>>(&without);
    int step = 0;
    for (auto _ : state) {
        rename_in_tree(document->part, "Plates " + std::to_string(++step));
        if (regenerate)
            benchmark::DoNotOptimize(regenerate_part(document->part).status.is_error());
    }
    // The loop's timing has ended: the next run starts from a clean document.
    QApplication::processEvents();
    document->view->document().set_modified(false);
    state.counters["marked"] = static_cast<double>(state.range(0));
}

void RenameStep(benchmark::State& state) { run_changes(state, false); }
void RenameAndRegenerate(benchmark::State& state) { run_changes(state, true); }

}  // namespace

BENCHMARK(RenameStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenameAndRegenerate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
