// Writes, for each of the two trays of testdata/trays opened as the program
// opens them, the flat and bent bodies of the part the unfold service builds
// from the bottom face as SAT files, and the flat pattern's extents and area
// to 17 digits as a text file, into the folder given on the command line.
// Two builds of the system are compared by running this with each and
// diffing the files (their header lines carry the date, the rest must
// match): a speed change to the pick or the run must not change a single
// saved number.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "imported_tray.h"
#include "model/part/smpart.h"
#include "platform/kernel/sat/sat_file.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/unfold_service.h"

namespace {

bool write_measures(const std::string& path, const GeDatabase& flat)
{
    double area = 0.0;
    GePoint4 low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    for (int i = 0; i < flat.GetCount(); ++i) {
        const GeSurface* surface = flat.GetAt(i);
        for (int l = 0; l < surface->GetLoopCount(); ++l) {
            const double loop = std::fabs(surface->GetLoop(l)->GetArea({0, 0, 1}));
            area += l == 0 ? loop : -loop;
        }
        GePoint4 lo, hi;
        surface->GetLoopsBoundingBox(lo, hi);
        low = GePoint4(std::min(low.x, lo.x), std::min(low.y, lo.y), std::min(low.z, lo.z));
        high = GePoint4(std::max(high.x, hi.x), std::max(high.y, hi.y), std::max(high.z, hi.z));
    }
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fprintf(out, "faces %d\narea %.17g\nextent x %.17g\nextent y %.17g\nextent z %.17g\n", flat.GetCount(),
                 area, high.x - low.x, high.y - low.y, high.z - low.z);
    return std::fclose(out) == 0;
}

bool write_tray(const std::string& folder, int which)
{
    const imported_tray::OpenedTray tray(imported_tray::tray_file(which));
    if (!tray.failure().empty()) {
        std::fprintf(stderr, "%s\n", tray.failure().c_str());
        return false;
    }
    unfold_workflow::UnfoldService service;
    service.SetModelRoot(tray.root());
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(tray.bottom());
    if (!analysis.analysed || !service.Run().ok() || service.GetFlatOutput() == nullptr)
        return false;
    const std::string stem = folder + (which == 0 ? "/tray_plain" : "/tray_round_reliefs");
    if (!write_measures(stem + "_flat_pattern.txt", *service.GetFlatOutput()))
        return false;
    const unfold_workflow::UnfoldBuildResult built = service.Build();
    return built.part != nullptr && api_save_entity_list(stem + "_flat.sat", built.part->get_Bodies2D()).ok() &&
           api_save_entity_list(stem + "_bent.sat", built.part->get_Bodies3D()).ok();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const int which : {0, 1})
        if (!write_tray(argv[1], which)) {
            std::fprintf(stderr, "tray %d: no part\n", which);
            ++failures;
        }
    return failures == 0 ? 0 : 1;
}
