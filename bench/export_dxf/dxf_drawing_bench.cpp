// The DXF text of one flat part: a 2000 x 1000 plate with n round holes
// (each drawn as a circle and dimensioned at its centre) and 20 bend lines,
// dimensions and bend texts on. The text is built in memory as the export
// does before its one write. The united pattern body is not part of this
// measure (its union is timed with the model). Reports a `size` counter
// (holes) for bench/editing_loop/exponents.py.

#include "export/dxf/dxf_export_driver.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace export_dxf;

class HoledPlate : public DxfPatternSource {
public:
    explicit HoledPlate(int holes) : holes_(holes) {}
    bool Collect(const ExportDxfSettings&, DxfPatternCollection& c, std::string&) override
    {
        c.low = SPAposition(0, 0, 0);
        c.high = SPAposition(2000, 1000, 0);
        c.corners = {c.low, SPAposition(2000, 0, 0), c.high, SPAposition(0, 1000, 0)};
        std::vector<BendLineSource> bends;
        for (int i = 0; i < 20; ++i) {
            BendLineSource b;
            b.p1 = SPAposition(50 + 95.0 * i, 0, 0);
            b.p2 = SPAposition(50 + 95.0 * i, 1000, 0);
            b.up = i % 2 == 0;
            b.angle_radians = std::acos(-1.0) / 2;
            b.radius = 2;
            b.k_factor = 0.4;
            bends.push_back(b);
        }
        c.bend_lines = CollectBendLineTable(true, bends, 2.0, false);
        c.thickness = 2.0;
        return true;
    }
    std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) override
    {
        DxfR12Writer& w = drawing.writer;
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
        const int columns = static_cast<int>(std::ceil(std::sqrt(2.0 * holes_)));
        for (int k = 0; k < holes_; ++k) {
            const double x = 10 + (1980.0 / columns) * (k % columns);
            const double y = 10 + (980.0 / columns) * 2 * (k / columns);
            const SPAposition c = SPAposition(x, y, 0) * drawing.m_trfDrawing;
            out += w.WriteDxfCircle(c, 4, SPAunit_vector(0, 0, 1), s.m_intInnerContourColor,
                                    s.m_strInnerContourLineType, s.m_strInnerContourLayer);
            drawing.elements.push_back({c, c, c, "CIRCLE", true, c - SPAvector(4, 4, 0), c + SPAvector(4, 4, 0)});
        }
        return out;
    }

private:
    int holes_;
};

void BM_DxfTextOfHoledPlate(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    DxfSettingsHolder holder;
    HoledPlate source(static_cast<int>(state.range(0)));
    DxfPatternCollection collection;
    std::string why;
    source.Collect(holder.settings, collection, why);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::string> warnings;
        GeoPunchRecordSets punches;  // a plate without punch features: only its recognised holes
        const std::string text = BuildDxfText(holder, collection, source, punches, warnings);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["size"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DxfTextOfHoledPlate)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
