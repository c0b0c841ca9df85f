// Speed of drawing shown coordinate systems: n systems (5, 20 and 80), each
// with its three arrows and ball shown, filed in one document list.
//
// PlaceShownSystems/n: every system placed again with a new size, as a
// regeneration of their parts does: each body's transform replaced and its
// drawing faceted anew (4 bodies per system).
// HighlightShownSystems/n: every system lit and put back, as the start and
// end of a reference drag do.

#include "dimensions/systems/coordinate_system3d.h"
#include "display/display_seams.h"
#include "display/system_display_object_maker.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace dimensions;

class one_list : public display::DocumentLists {
public:
    bool add_system_object(ENTITY*, IVMDisplayObject* object) override { return list->AddDisplayObject(object); }
    bool remove_system_object(IVMDisplayObject* object) override { return list->RemoveDisplayObject(object); }
    InterfacePtr<vm_display_list> list = vm_make<vm_display_list>();
};

struct shown_systems {
    one_list document;
    ScopedNeighbour<display::DocumentLists> lists{&document};
    ScopedNeighbour<vm_mesh_provider> faceter{&vm_kernel_mesh()};
    display::SystemDisplayObjectMaker maker;
    ScopedNeighbour<SystemDisplayObjects> installed{&maker};
    std::vector<coordinate_system3d*> systems;

    explicit shown_systems(int n)
    {
        for (int i = 0; i < n; ++i) {
            coordinate_system3d* system = nullptr;
            (void)api_run([&] {
                system = new coordinate_system3d;
                const SPAposition o(20.0 * i, 0, 0);
                const auto place = [&](ParameterId id, const SPAposition& p) {
                    system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
                };
                place(system_origin, o);
                place(system_major_start, o);
                place(system_major_end, o + SPAvector(1, 0, 0));
                place(system_minor_start, o);
                place(system_minor_end, o + SPAvector(0, 1, 0));
                system->set_Size(10.0);
                system->set_ShowSystem(true);
            });
            systems.push_back(system);
        }
    }
    ~shown_systems()
    {
        for (coordinate_system3d* system : systems)
            system->lose();
    }
};

void PlaceShownSystems(benchmark::State& state)
{
    shown_systems model(static_cast<int>(state.range(0)));
    double size = 10.0;
    for (auto _ : state) {
        size = size == 10.0 ? 12.0 : 10.0;
        for (coordinate_system3d* system : model.systems) {
            system->set_Size(size);
            system->update_display();
        }
        benchmark::DoNotOptimize(model.document.list->get_Count());
    }
    state.counters["bodies"] = static_cast<double>(model.document.list->get_Count());
    state.SetComplexityN(state.range(0));
}

void HighlightShownSystems(benchmark::State& state)
{
    shown_systems model(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (coordinate_system3d* system : model.systems) {
            system->highlight_System(true);
            system->highlight_System(false);
        }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(PlaceShownSystems)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(HighlightShownSystems)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
