// Speed of the punches of a DXF export.
//
// PunchExport/n: a 2000 x 1000 plate with n punch features' worth of
// punches, half of them Ø6 round punches from a rectangular pattern of one
// round punch, half 8 x 4 rectangles from a pattern of one rectangular
// punch: their records collected from the features, carried into the
// drawing, ordered, drawn, numbered and tabulated (mode 20, 30 rows a
// block), and the rest of the drawing's text built in memory as the export
// does before its one write. Aim under 0.3 s at n = 2,000.
// PunchOrdering/n: n round records of four diameters at scattered places
// ordered by tool and rows. Aim under 20 ms at n = 2,000.
// Both at 500, 2,000 and 8,000; growth should stay near linear.

#include "export/contours_geo/punch_record_order.h"
#include "export/dxf/dxf_export_driver.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/option_values.h"
#include "platform/kernel/ops/make_edges.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_rectangular.h"
#include "session/punch_records_of_features.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

smpart_manager* bench_root = nullptr;

std::vector<EDGE*> plate_outline(double x, double y)
{
    const SPAposition c[4] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(c[i], c[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// One punch measured from the plate's corner, copied by a pattern of
// columns x rows at the given steps.
void patterned(smpart* part, punch_feature_ver2* punch, const VERTEX_REFERENCE& corner, double x, double y,
               int columns, int rows, double step_x, double step_y)
{
    punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner));
    punch->set_Distances(x, y);
    ENTITY_LIST sources;
    sources.add(punch);
    rectangular_array_feature* pattern = nullptr;
    api_qvl_create_rectangular_array_feature(part, sources, columns, rows, step_x, step_y, 0.0, 90.0, false, false,
                                             &pattern);
}

// The plate with n punches, made once per size.
smpart* punched_plate(int n)
{
    static std::map<int, smpart*> made;
    if (made.count(n) != 0)
        return made[n];
    register_punch_feature_classes();
    if (bench_root == nullptr) {
        api_qvl_create_smpart_manager(&bench_root);
        static ActiveModelRootFunction lookup([]() -> entity_qvl* { return bench_root; });
        NeighbourSlot<ActiveModelRoot>::install(&lookup);
    }
    smpart* part = nullptr;
    api_qvl_create_smpart(bench_root, &part, 2.0, 1.0, "");
    flat_feature* plate = nullptr;
    api_qvl_create_flat_feature(part, &plate);
    plate->create_FlatObject({}, {}, 0, true, nullptr);
    plate->get_FlatObject()->build_Body1D(plate_outline(2000.0, 1000.0));
    regenerate_part(part);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex);

    // Grids of exactly n / 2 copies: 25 x 10, 40 x 25, 80 x 50 at the three sizes.
    const int half = n / 2;
    int columns = static_cast<int>(std::ceil(std::sqrt(2.0 * half)));
    while (half % columns != 0)
        ++columns;
    const int rows = half / columns;
    double taken = 0.0;
    punch_feature_circular* round = nullptr;
    api_qvl_create_punch_feature_circular(part, &round);
    round->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 6.0, taken, 0);
    patterned(part, round, corner, 10.0, 10.0, columns, rows, 1980.0 / columns, 480.0 / rows);
    punch_feature_rectangular* rectangle = nullptr;
    api_qvl_create_punch_feature_rectangular(part, &rectangle);
    rectangle->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_x_id), 8.0, taken, 0);
    rectangle->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_y_id), 4.0, taken, 0);
    patterned(part, rectangle, corner, 10.0, 510.0, columns, rows, 1980.0 / columns, 480.0 / rows);
    made[n] = part;
    return part;
}

// The plate's outline as the pattern, the part's punches as its punches.
class PunchedPlateSource : public export_dxf::DxfPatternSource {
public:
    explicit PunchedPlateSource(smpart* part) : part_(part) {}
    bool Collect(const ExportDxfSettings&, export_dxf::DxfPatternCollection& c, std::string&) override
    {
        c.low = SPAposition(0, 0, 0);
        c.high = SPAposition(2000, 1000, 0);
        c.corners = {c.low, SPAposition(2000, 0, 0), c.high, SPAposition(0, 1000, 0)};
        c.thickness = 2.0;
        return true;
    }
    std::string WriteFlatPatternGeometry(export_dxf::DxfFlatPatternDrawing& drawing) override
    {
        export_dxf::DxfR12Writer& w = drawing.writer;
        const ExportDxfSettings& s = w.settings;
        const SPAposition corners[4] = {SPAposition(0, 0, 0), SPAposition(2000, 0, 0), SPAposition(2000, 1000, 0),
                                        SPAposition(0, 1000, 0)};
        std::string out;
        for (int i = 0; i < 4; ++i) {
            const SPAposition a = corners[i] * drawing.m_trfDrawing;
            const SPAposition b = corners[(i + 1) % 4] * drawing.m_trfDrawing;
            out += w.WriteDxfLine(a, b, s.m_intContourColor, s.m_strContourLineType, s.m_strContourLayer);
            drawing.elements.push_back({a, b, SPAposition(0, 0, 0), "LINE", false, {}, {}});
        }
        return out;
    }
    bool CollectPunchRecords(const PunchCollectionSwitches& switches, GeoPunchRecordSets& punches,
                             std::string& message) override
    {
        PunchRecordArrays collected;
        const bool ok = collector_.collect_with(*part_, switches, collected, message);
        for (int i = 0; i < geo_punch_array_count; ++i)
            for (GeLoopShape* record : collected[static_cast<std::size_t>(i)])
                punches.Append(i + 1, std::unique_ptr<GeLoopShape>(record));
        return ok;
    }

private:
    smpart* part_;
    session::PunchRecordsOfFeatures collector_;
};

void PunchExport(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    PunchedPlateSource source(punched_plate(n));
    export_dxf::DxfSettingsHolder holder;
    holder.settings.set_defaults(options::units_millimeters);
    holder.settings.m_intPunchTableLengthMode = 20;
    holder.settings.m_intPunchTableMaxRows = 30;
    export_dxf::DxfPatternCollection collection;
    std::string why;
    source.Collect(holder.settings, collection, why);
    std::size_t records = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        GeoPunchRecordSets punches;
        std::string message;
        if (!source.CollectPunchRecords({true, true}, punches, message))
            state.SkipWithError("the punches were not collected");
        records = punches.WrittenRecords().size();
        std::vector<std::string> warnings;
        const std::string text = export_dxf::BuildDxfText(holder, collection, source, punches, warnings);
        benchmark::DoNotOptimize(text.data());
        bytes = text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    if (records != static_cast<std::size_t>(n))
        state.SkipWithError("not one record per punch");
    state.counters["size"] = n;
    state.SetComplexityN(n);
}
BENCHMARK(PunchExport)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

void PunchOrdering(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<GeLoopShape> records(static_cast<std::size_t>(n));
    GeLoopShapeArray source;
    for (int i = 0; i < n; ++i) {
        GeLoopShape& r = records[static_cast<std::size_t>(i)];
        r.shape = ge_shape_round;
        r.kind = 0;
        r.diameter = 5.0 + (i * 7919 % 4);
        // Scattered, with many sharing a row.
        r.centre = SPAposition((i * 104729 % 1999) * 1.0, (i * 7 % 97) * 10.0, 0.0);
        source.push_back(&r);
    }
    for (auto _ : state) {
        GeLoopShapeArray ordered;
        if (!SortPunchRecords(source, ordered, SPAposition(0, 0, 0), punch_rows_top_first))
            state.SkipWithError("the records were not ordered");
        benchmark::DoNotOptimize(ordered.data());
    }
    state.counters["size"] = n;
    state.SetComplexityN(n);
}
BENCHMARK(PunchOrdering)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
