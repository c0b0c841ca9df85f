// SAT export of a flat-pattern view: a sheet 2 thick with n round holes
// (diameter 10) and 10 bend lines, gathered as one solid with the bend
// lines as thin cylinders (flats, sweep, unions) and written as SAT. Three
// sizes: 125, 250 and 500 holes; the goal is under 2 s at 500.

#include "exchange/export/sat_export.h"
#include "exchange/export/view_bodies.h"

#include "model/design/feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

constexpr double width = 1000.0;
constexpr double height = 500.0;
constexpr int bend_lines = 10;

class plate_feature : public feature {
public:
    plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override
    {
        for (ENTITY* o : objects)
            list.add(o);
    }
    std::vector<ENTITY*> objects;
};

smpart_manager*& active()
{
    static smpart_manager* root = nullptr;
    return root;
}

void check(const outcome& result, const char* what)
{
    if (!result.ok())
        throw std::runtime_error(std::string(what) + ": " + result.message());
}

flat_object* add_flat(plate_feature* owner, bool plate, std::vector<EDGE*> outline)
{
    flat_object* flat = nullptr;
    check(api_qvl_create_flat_object(owner, 0, plate, nullptr, &flat), "flat");
    check(flat->build_Body1D(outline), "outline");
    owner->objects.push_back(flat);
    return flat;
}

// The part: the sheet, its holes in a grid between the bend lines, and the
// bend lines across the sheet.
smpart* make_part(int holes)
{
    check(api_qvl_create_smpart_manager(&active()), "root");
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active(); });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    smpart* part = nullptr;
    check(api_qvl_create_smpart(active(), &part, 2.0, 1.0, ""), "part");
    auto* plates = new plate_feature(part, "Plates");
    const SPAposition corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    std::vector<EDGE*> outline;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        check(api_curve_line(corners[i], corners[(i + 1) % 4], e), "side");
        outline.push_back(e);
    }
    flat_object* sheet = add_flat(plates, true, outline);
    auto* punched = new plate_feature(part, "Holes");
    const int columns = 50;
    const int rows = (holes + columns - 1) / columns;
    for (int i = 0; i < holes; ++i) {
        const double x = 10.0 + (i % columns) * 20.0;
        const double y = 15.0 + (i / columns) * (height - 30.0) / std::max(rows, 1);
        EDGE* circle = nullptr;
        check(api_curve_arc(SPAposition(x, y, 0), 5.0, 0.0, 2.0 * std::numbers::pi, circle), "hole");
        add_flat(punched, false, {circle});
    }
    for (int b = 0; b < bend_lines; ++b) {
        const double x = 50.0 + b * 100.0;  // between hole columns
        auto* bend = new bend_line(sheet);
        bend->set_EndPositions(SPAposition(x, 0, 0), SPAposition(x, height, 0));
        bend->set_Angle(std::numbers::pi / 2);
        bend->set_InnerRadius(1.0);
        bend->set_KFactor(0.5);
    }
    regenerate_part(part);
    return part;
}

// What the gathering does, stage by stage: 0 the flat sheet (union of the
// flats), 1 also swept to a solid, 2 also the bend- and radius-line
// cylinders united in (the whole export body), 3 the whole export with the
// SAT file, 4 as 2 without radius lines.
void BM_FlatPartAsSatSolid(benchmark::State& state)
{
    services::ScopedMessageRecorder quiet;
    const int holes = static_cast<int>(state.range(0));
    const int stage = static_cast<int>(state.range(1));
    smpart* part = make_part(holes);
    exchange::ViewBodiesSettings settings;
    settings.flat_pattern_mode = stage >= 1 ? 1 : 0;
    settings.draw_bend_lines = stage >= 2;
    settings.draw_radius_lines = stage >= 2 && stage != 4;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "flat_part_export_bench.sat";
    for (auto _ : state) {
        exchange::ViewBodies bodies;
        std::string why;
        if (!exchange::gather_view_bodies({part}, settings, bodies, why))
            state.SkipWithError(why.c_str());
        if (stage == 3 && !exchange::api_qvl_export_sat(bodies.export_list(), file, "").ok())
            state.SkipWithError("the SAT file was not written");
    }
    std::filesystem::remove(file);
    state.counters["size"] = holes;
    active()->lose();
    active() = nullptr;
}
BENCHMARK(BM_FlatPartAsSatSolid)
    ->ArgsProduct({{125, 250, 500}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
