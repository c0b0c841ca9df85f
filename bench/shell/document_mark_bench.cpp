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

#include "bench_application.h"
#include "model/groups/tree_edits.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/view/view_seams.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

constexpr int plates = 80;

// Create Sketch answered with a 100 x 60 x 2 plate.
struct PlateChoice : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = {};
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100.0;
        choices.width = 60.0;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The application's windows as the model reaches them, the mark left out.
struct WindowsWithoutMark : shell::ShellOfWindows {
    void history_changed(const smpart_manager*) override {}
};

// The running application with one document holding the part of 80 plates.
struct PlatesDocument {
    bench_shell::ApplicationSetting setting;
    CPlakenorApp app;
    CPlakenorView* view = nullptr;
    smpart* part = nullptr;

    bool start()
    {
        if (!app.InitInstance({}))
            return false;
        view = app.active_view() != nullptr ? app.active_view() : app.new_document();
        if (view == nullptr)
            return false;
        PlateChoice plate;
        ScopedNeighbour<CreateSketchDialog> chosen{&plate};
        if (!view->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH))
            return false;
        part = view->document().root()->get_FirstSMPart();
        sketch_feature* first = nullptr;
        for (feature* f = part != nullptr ? part->get_FirstFeature() : nullptr; f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                first = static_cast<sketch_feature*>(f);
        if (first == nullptr)
            return false;
        for (int i = 1; i < plates; ++i)
            if (!add_square(first->get_SketchPlane(), SPAposition(120.0 + 30.0 * (i - 1), 0.0, 0.0)))
                return false;
        return !regenerate_part(part).status.is_error();
    }

    // A square of 20 sketched on the plane at corner, recorded as the
    // sketch tool records a sketch it finishes.
    bool add_square(ENTITY* plane, const SPAposition& corner)
    {
        sketch_feature* square = nullptr;
        if (!api_qvl_create_sketch_feature(part, plane, &square).ok())
            return false;
        const outcome drawn = api_run([&] {
            square->reset_Vertices();
            square->set_VertexCount(4);
            const SPAvector steps[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
            for (int i = 0; i < 4; ++i)
                square->move_Vertex(i, corner + steps[i]);
            square->create_VertexDimensions(4);
        });
        if (!drawn.ok() || !square->rebuild_Wire(true).ok())
            return false;
        record_delta_state_event();
        record_create_entity_event(square);
        return true;
    }
};

// Made once, and kept to the end of the process (the application's
// statics must outlive it).
PlatesDocument* plates_document()
{
    static PlatesDocument* document = [] {
        auto* made = new PlatesDocument;
        return made->start() ? made : nullptr;
    }();
    return document;
}

// Arg 1: with the mark; 0: without.
void run_changes(benchmark::State& state, bool regenerate)
{
    PlatesDocument* document = plates_document();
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
