// Speed of opening documents that hold older three-body flanges.
//
// A regular plate of n edges (each 60 long, sheet 2, inner radius 3) with an
// older flange on every edge: a bend zone of 90 degrees and a second flat of
// 20 hung from its far corners, regenerated and saved as model text once.
// OpenDocument/n: the text read back into a model (every record restored,
// the pointers fixed, the model checked); goal under 0.5 s at n = 200. Run
// at 50, 200 and 800 flanges to see how it grows. The counter "records" is
// the document's record count.

#include "constant_compensation.h"
#include "polygon_plate.h"

#include "features/flange_feature.h"
#include "features/flange_outline.h"
#include "model/objects/bend_object.h"
#include "model/root/model_file.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double flat2_length = 20.0;

std::vector<EDGE*> outline_edges(const SPAposition& start, const SPAposition& end, double width)
{
    const auto local = flange_outline::object_corners((end - start).len(), 0.0, 0.0, width, 0.0, 0.0, false);
    const SPAtransf frame = flange_outline::edge_local_frame(start, end);
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(local[static_cast<std::size_t>(i)] * frame, local[static_cast<std::size_t>((i + 1) % 4)] * frame,
                       e);
        edges.push_back(e);
    }
    return edges;
}

// One older flange on the plate's edge start -> end; its bend zone gets its
// 2D body at once so that the second flat finds the zone's far corners.
bool add_old_flange(smpart* part, flat_object* plate, const SPAposition& start, const SPAposition& end)
{
    flange_feature* flange = nullptr;
    bend_object* zone = nullptr;
    const outcome zone_made = api_run([&] {
        flange = new flange_feature(part, "Flange");
        if (!api_qvl_create_bend_object(flange, 1, 90.0, flange->get_InnerRadius(), nullptr, &zone).ok())
            sys_error(KERN_BAD_ARGUMENT, "no bend zone");
        zone->set_UsePartData(false);
        zone->set_OriginReference(feature_bench::corner_reference(plate, start));
        zone->set_AxisDirectionReference(feature_bench::corner_reference(plate, end));
        zone->update_ReferenceTransf();
        double allowance = 0.0;
        flange->set_Objects(nullptr, zone, nullptr);
        (void)flange->get_BendAllowance(allowance);
        if (!zone->build_Body1D(outline_edges(start, end, allowance)).ok())
            sys_error(KERN_BAD_ARGUMENT, "no bend outline");
        zone->set_BendAxis(start, normalise(end - start), SPAunit_vector(0.0, 0.0, 1.0));
        (void)zone->regenerate_flat();
    });
    if (!zone_made.ok())
        return false;
    double allowance = 0.0;
    (void)flange->get_BendAllowance(allowance);
    const SPAvector across = normalise((end - start) * SPAvector(0.0, 0.0, 1.0));
    const SPAposition far_start = start + allowance * across;
    const SPAposition far_end = end + allowance * across;
    const outcome flat_made = api_run([&] {
        flat_object* flat2 = nullptr;
        if (!api_qvl_create_flat_object(flange, 1, true, nullptr, &flat2).ok())
            sys_error(KERN_BAD_ARGUMENT, "no second flat");
        flat2->set_OriginReference(feature_bench::corner_reference(zone, far_start));
        flat2->set_AxisDirectionReference(feature_bench::corner_reference(zone, far_end));
        flat2->update_ReferenceTransf();
        if (!flat2->build_Body1D(outline_edges(far_start, far_end, flat2_length)).ok())
            sys_error(KERN_BAD_ARGUMENT, "no second flat outline");
        flange->set_Objects(nullptr, zone, flat2);
        flange->set_UseFlags(false, true, true);
        double taken = 0.0;
        flange->set_DoubleParameter(flange_outline::flat2_length, flat2_length, taken, 0);
    });
    return flat_made.ok();
}

struct FlangeDocument {
    std::string text;
    int flanges = 0;
    int records = 0;
};

int count_records(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '#')); }

// Made once per size for the whole run.
const FlangeDocument& flange_document(int flanges)
{
    static std::map<int, FlangeDocument> made;
    if (const auto it = made.find(flanges); it != made.end())
        return it->second;
    const feature_bench::PolygonPlate polygon = feature_bench::make_polygon_plate(flanges);
    FlangeDocument document;
    flat_object* plate = polygon.plate->get_FlatObject();
    for (int i = 0; i < flanges; ++i)
        if (add_old_flange(polygon.part, plate, polygon.corners[static_cast<std::size_t>(i)],
                           polygon.corners[static_cast<std::size_t>((i + 1) % flanges)]))
            ++document.flanges;
    (void)regenerate_part(polygon.part);
    ENTITY_LIST top;
    top.add(polygon.part->get_SMPartManager());
    (void)api_save_entity_list_to_text(top, document.text);
    document.records = count_records(document.text);
    return made.emplace(flanges, std::move(document)).first->second;
}

using BenchOptions = bench_models::ConstantCompensation;

void OpenDocument(benchmark::State& state)
{
    const BenchOptions options;
    const int flanges = static_cast<int>(state.range(0));
    const FlangeDocument& document = flange_document(flanges);
    if (document.flanges != flanges)
        state.SkipWithError("not every older flange was made");
    for (auto _ : state) {
        smpart_manager* opened = nullptr;
        const outcome read = api_open_model_text(document.text, opened);
        if (!read.ok()) {
            state.SkipWithError(read.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(opened);
        state.PauseTiming();
        (void)api_del_entity(opened);
        state.ResumeTiming();
    }
    state.counters["records"] = document.records;
    state.SetComplexityN(flanges);
}
BENCHMARK(OpenDocument)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
