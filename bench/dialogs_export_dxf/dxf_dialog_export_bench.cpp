// The Export DXF dialog's export, from the press of "Export..." to the file
// written: a plate with n bend lines across it (fitted to the bounding box,
// which is drawn) and n round holes, bend texts and dimensions on. The
// pattern source stands in for the parts' united flat body, whose union is
// timed with the model; everything after it (tables, box, drawing, text,
// the atomic write) is the dialog's own path. Reports a `size` counter
// (bend lines = holes) for bench/editing_loop/exponents.py.

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using namespace export_dxf;

// Feeds the export dialog a synthetic plate and times OnExport from call to finished file. The
// dialog gets its pattern from a source factory and its path from a file chooser, both replaced
// here, so no model and no user are needed. The source first collects the box, the bend line table
// and the thickness, and separately writes the outline and holes as DXF text. Bend lines and holes
// are spaced by the same pitch, which keeps them apart at every size.
constexpr double plate_width = 4000;
constexpr double plate_height = 1000;

class BentHoledPlate : public DxfPatternSource {
public:
    explicit BentHoledPlate(int count) : count_(count) {}
    bool Collect(const ExportDxfSettings& s, DxfPatternCollection& c, std::string&) override
    {
        c.low = SPAposition(0, 0, 0);
        c.high = SPAposition(plate_width, plate_height, 0);
        c.corners = box_corners(c.low, c.high, SPAposition(0, 0, 0), SPAvector(1, 0, 0), SPAvector(0, 1, 0));
        std::vector<BendLineSource> bends;
        // Dividing by count + 1 keeps the lines off the plate's short edges: 10 bends stand about
        // 363.6 apart, from x = 363.6 to 3636.4.
        const double pitch = plate_width / (count_ + 1);
        for (int i = 0; i < count_; ++i) {
            BendLineSource b;
            // The line stops 10 short of both long edges, which leaves the extension to the
            // bounding box real work at each end.
            b.p1 = SPAposition(pitch * (i + 1), 10, 0);
            b.p2 = SPAposition(pitch * (i + 1), plate_height - 10, 0);
            b.up = i % 2 == 0;
            b.angle_radians = std::numbers::pi / 2;
            b.radius = 2;
            b.k_factor = 0.4;
            bends.push_back(b);
        }
        c.bend_lines = CollectBendLineTable(s.m_blnIncludeBendLines, bends, 2.0, false);
        const BendLineTolerances tolerances;
        // The lines are parallel at different x, so no two share an axis. The merge has to come
        // before the extension, which takes its orientation result.
        c.orientation_ok = MergeCoaxialBendLines(c.bend_lines, SPAvector(1, 0, 0), true, true, tolerances);
        ExtendBendLinesToBoundingBox(c.bend_lines, c.corners, SPAvector(1, 0, 0), c.orientation_ok, tolerances);
        c.thickness = 2.0;
        return true;
    }
    std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) override
    {
        DxfR12Writer& w = drawing.writer;
        const ExportDxfSettings& s = w.settings;
        const SPAposition corners[4] = {SPAposition(0, 0, 0), SPAposition(plate_width, 0, 0),
                                        SPAposition(plate_width, plate_height, 0), SPAposition(0, plate_height, 0)};
        std::string out;
        for (int i = 0; i < 4; ++i) {
            // Corners are transformed before use, so the DXF text and the element list hold the
            // same drawing coordinates. Every entity written needs its matching element.
            const SPAposition a = corners[i] * drawing.m_trfDrawing;
            // The remainder closes the outline: after corner 3 comes corner 0.
            const SPAposition b = corners[(i + 1) % 4] * drawing.m_trfDrawing;
            out += w.WriteDxfLine(a, b, s.m_intContourColor, s.m_strContourLineType, s.m_strContourLayer);
            drawing.elements.push_back({a, b, SPAposition(0, 0, 0), "LINE", false, {}, {}});
        }
        const double pitch = plate_width / (count_ + 1);
        for (int k = 0; k < count_; ++k) {
            // Half a pitch puts each hole midway between bend lines. At 1000 holes the pitch is
            // about 4, so a hole of radius 1 still clears the lines by about 1.
            const SPAposition c = SPAposition(pitch * (k + 0.5), plate_height / 2, 0) * drawing.m_trfDrawing;
            out += w.WriteDxfCircle(c, 1, SPAunit_vector(0, 0, 1), s.m_intInnerContourColor,
                                    s.m_strInnerContourLineType, s.m_strInnerContourLayer);
            // The last two points are opposite corners of the circle's bounding square, one radius
            // either way from the centre.
            drawing.elements.push_back({c, c, c, "CIRCLE", true, c - SPAvector(1, 1, 0), c + SPAvector(1, 1, 0)});
        }
        return out;
    }

private:
    int count_;
};

void BM_ExportDxfDialogExport(benchmark::State& state)
{
    // Qt reads the platform when the application is constructed, so this has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dxf_dialog_bench";
    static char* argv[] = {name, nullptr};
    // The benchmark library calls this function several times, but a process may hold only one
    // QApplication, hence the static. It keeps references to argc and argv, so they are static
    // too.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    services::ScopedMessageRecorder messages;
    const int count = static_cast<int>(state.range(0));
    const std::filesystem::path file = folders.user_folder() / "pattern.dxf";

    dialogs::CDialogExportDXF dialog;
    dialog.LoadSettings(false);
    // Set after LoadSettings, so that the loaded values do not replace these two.
    dialog.m_holder.settings.m_blnIncludeBoundingBox = true;
    dialog.m_holder.settings.m_blnExtendBendLines = true;
    // Each call makes a new source and ignores the parts passed in; count is captured by value.
    dialog.set_source_factory([count](const std::vector<smpart*>&) { return std::make_unique<BentHoledPlate>(count); });
    dialog.set_file_chooser([&](QWidget*, const std::string&) { return std::optional<std::string>(file.string()); });
    dialog.OnInitDialog();
    for (auto _ : state) {
        dialog.OnExport();
        if (dialog.result() != QDialog::Accepted)
            state.SkipWithError("the export failed");
        // Clears the accepted result, so that the check in the next pass sees only that pass's own
        // export.
        dialog.setResult(0);
    }
    state.counters["size"] = count;
    // Every pass writes to the same path, so this is the size of one file, the last one written.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_ExportDxfDialogExport)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
