// Speed of the model's file round trip and of undo and redo.
//
// SaveModel / OpenModel: 50 parts of 40 features each (2,000), gathered in
// groups, with 10,000 recorded events in the history. Goal: open < 0.5 s.
// UndoRedoGroup: undo then redo of one group of 500 value changes.
// Goal: undo < 50 ms.

#include "feature_model.h"
#include "model/framework/active_model_root.h"
#include "model/framework/model_version.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/services/messages.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// At file scope because the lookup function in make_model captures nothing and reads it at each
// call. The latest model made is therefore the active one.
smpart_manager* active_root = nullptr;

smpart_manager* make_model(int parts, int features_per_part, int events)
{
    smpart_manager* root = nullptr;
    api_qvl_create_smpart_manager(&root);
    active_root = root;
    // Static because its address is installed and must stay valid after make_model returns. Later
    // calls reuse the same object and only change active_root.
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active_root; });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    bench_models::FeatureModelSize size;
    size.parts = parts;
    size.features_per_part = features_per_part;
    size.events = events;
    // Filling comes last, when the active root can already be looked up.
    bench_models::fill_feature_model(root, size);
    return root;
}

// Only the root goes into the list; the rest of the model gets into the text by being saved along
// with it.
std::string save(smpart_manager* root)
{
    ENTITY_LIST list;
    list.add(root);
    std::string text;
    api_save_entity_list_to_text(list, text);
    return text;
}

void SaveModel(benchmark::State& state)
{
    smpart_manager* root = make_model(50, 40, 10000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = save(root);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveModel)->Unit(benchmark::kMillisecond);

void OpenModel(benchmark::State& state)
{
    const std::string text = save(make_model(50, 40, 10000));
    int records = 0;
    for (auto _ : state) {
        // The version and the whole-model switch must be set before the restore. The switch is
        // turned off again right after it, ahead of the error check, so it does not stay on when a
        // restore fails.
        set_file_model_version(159);
        set_whole_model_io(true);
        ENTITY_LIST top;
        sat_restore_report report;
        const outcome result = api_restore_entity_list_from_text(text, top, &report);
        records = report.all.iteration_count();
        set_whole_model_io(false);
        if (!result.ok())
            state.SkipWithError(result.message().c_str());
        benchmark::DoNotOptimize(top);
    }
    state.counters["records"] = records;
}
BENCHMARK(OpenModel)->Unit(benchmark::kMillisecond);

void UndoRedoGroup(benchmark::State& state)
{
    services::ScopedMessageRecorder quiet;
    smpart_manager* root = make_model(50, 10, 0);
    // Opens the group: the 500 changes recorded after this one mark are taken back together by a
    // single undo_last_group.
    record_delta_state_event();
    for (int e = 0; e < 500; ++e) {
        // Walks e % 50 steps from the first part, which stays within the 50 parts. e = 73 takes 23
        // steps to the 24th part. Each part gets 10 changes in all.
        smpart* part = root->get_FirstSMPart();
        for (int i = 0; i < e % 50; ++i)
            part = part->get_NextSMPart();
        const double old_value = part->get_Thickness();
        part->set_Thickness(old_value + 1.0);
        // The value is set first and the event then recorded with both the old and the new value,
        // which undo and redo need.
        record_change_double_event(part, PARAMETER_THICKNESS, old_value, old_value + 1.0);
    }
    history_manager* history = root->get_HistoryManager();
    for (auto _ : state) {
        // The redo brings the changes back, so every iteration starts from the same state. If the
        // undo fails, the redo is not tried.
        if (!history->undo_last_group() || !history->redo_last_group())
            state.SkipWithError("undo or redo failed");
    }
}
BENCHMARK(UndoRedoGroup)->Unit(benchmark::kMillisecond);

}  // namespace
