// The Reference Dimension dialog: opening it (settings read, controls,
// layout, shown), one live edit of the current dimension's text (written
// into the dimension, its display updated, the tool refreshed), and the
// display update of 5, 20 and 80 dimension systems, each placing and
// showing its four dimension lines.

#include <QLineEdit>

#include <memory>
#include <vector>

#include "bench_application.h"
#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "dimensions/systems/dimension_system3d.h"
#include "display/system_display_object_maker.h"
#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

namespace {

using namespace dimensions;

// Measures the dialog alone, then the dialog bound to a real dimension, then the display systems
// with no dialog at all. The last two depend on program-wide neighbour slots: the set-up puts its
// own objects into them before the dimension or the systems are made, and the slots must let go of
// those objects before they die. The opening benchmark needs only the application and a test
// profile, and its time includes constructing and destroying the dialog.
void BM_OpenReferenceDimensionDialog(benchmark::State& state)
{
    bench_shell::ensure_application();
    services::ScopedTestProfile profile;
    for (auto _ : state) {
        dialogs::CDialogReferenceDimension dialog;
        dialog.show();
        benchmark::DoNotOptimize(dialog.IsNewDimension());
        dialog.hide();
    }
}
BENCHMARK(BM_OpenReferenceDimensionDialog)->Unit(benchmark::kMillisecond);

// An active model holding one horizontal dimension 100 long.
struct ModelWithDimension {
    ModelWithDimension()
    {
        dimensions::register_dimension_classes();
        NeighbourSlot<DimensionsNeighbour>::install(&model_dimensions);
        (void)api_qvl_create_smpart_manager(&root);
        // The create call below is given no root, so this one has to be active, and the lookup
        // installed, before the dimension is made.
        active() = root;
        NeighbourSlot<ActiveModelRoot>::install(&lookup);
        (void)create_reference_dimension({10, 5, 0}, {110, 45, 0}, {50, 60, 0}, horizontal_dimension, 0, 0.0, "<>");
        // The root is new, so its last dimension is the one just created. It measures along x
        // only, 110 - 10 = 100, although the two points lie about 107.7 apart.
        dimension = dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager())
                        ->get_LastReferenceDimension();
    }
    ~ModelWithDimension()
    {
        // The slots hold addresses of this object's members. A destructor body runs before the
        // members are destroyed, so emptying the slots here leaves none of them dangling.
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        active() = nullptr;
        NeighbourSlot<DimensionsNeighbour>::install(nullptr);
    }
    // Static because the lookup lambda captures nothing and cannot reach one particular object.
    // The value is shared by the whole program, so only one ModelWithDimension may live at a time:
    // the first to be destroyed would clear the root and slots of the other.
    static smpart_manager*& active()
    {
        static smpart_manager* root = nullptr;
        return root;
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    ActiveModelRootFunction lookup{[]() -> entity_qvl* { return active(); }};
    dimensions::DimensionsOfModel model_dimensions;
    smpart_manager* root = nullptr;
    reference_dimension* dimension = nullptr;
};

void BM_LiveTextEdit(benchmark::State& state)
{
    bench_shell::ensure_application();
    ModelWithDimension model;
    // Declared after the model so that it is destroyed first, while the dimension it was given
    // still exists.
    dialogs::CDialogReferenceDimension dialog;
    dialog.show();
    dialog.SetDimension(model.dimension);
    auto* text = dialog.findChild<QLineEdit*>("text");
    // Counts passes so that the two texts alternate, starting with the plain "<>". QLineEdit
    // reports no change when it is set to the text it already has, so repeating one text would
    // time nothing.
    int i = 0;
    for (auto _ : state)
        text->setText(++i % 2 == 0 ? "L = <>" : "<>");
    benchmark::DoNotOptimize(model.dimension->get_Text());
    dialog.hide();
}
BENCHMARK(BM_LiveTextEdit)->Unit(benchmark::kMicrosecond);

// Free systems at turned frames, each measuring its own point.
void BM_SystemsDisplayUpdate(benchmark::State& state)
{
    display::SystemDisplayObjectMaker maker;
    ScopedNeighbour<SystemDisplayObjects> installed(&maker);
    std::vector<dimension_system3d*> systems;
    (void)api_run([&] {
        for (int n = 0; n < state.range(0); ++n) {
            auto* s = new dimension_system3d(dimension_system_name);
            const double k = n;
            const auto place = [s](ParameterId id, const SPAposition& p) {
                s->set_SnapPointParameter(id, new snap_point_position(s, nullptr, false, p), 0);
            };
            place(system_origin, SPAposition(k, 0, 0));
            // The major direction is (1, 1, 0) and the minor (-1, 1, 0): perpendicular, and turned
            // 45 degrees from the x and y axes.
            place(system_major_start, SPAposition(k, 0, 0));
            place(system_major_end, SPAposition(k + 1, 1, 0));
            place(system_minor_start, SPAposition(k, 0, 0));
            place(system_minor_end, SPAposition(k - 1, 1, 0));
            // The offset from the origin is the same for every system, about 49.5 along the major
            // direction, 7.1 along the minor and 5 out of their plane, so the systems differ only
            // by their shift k in x.
            place(system_measure_point, SPAposition(k + 30, 40, 5));
            s->set_ShowDisplayObjects(true);
            systems.push_back(s);
        }
    });
    // One pass updates all the systems, so the reported time is for the whole set and has to be
    // divided by the argument to get the cost of one.
    for (auto _ : state)
        for (dimension_system3d* s : systems)
            s->update_display();
    state.SetComplexityN(state.range(0));
    for (dimension_system3d* s : systems)
        s->lose();
}
BENCHMARK(BM_SystemsDisplayUpdate)->Arg(5)->Arg(20)->Arg(80)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
