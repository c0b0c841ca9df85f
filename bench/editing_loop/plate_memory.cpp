// Peak memory of the editing loop's heavy steps on the 30 x 30 plate:
//   editing_loop_memory FILE.sat [open|facet|export]
// writes the plate when FILE.sat is missing; else opens it, then facets it
// and exports it as STEP (or only the step named), printing the process's
// peak resident size after each step. Run once per step for the peak of
// each step on its own.
#include "punched_plate.h"

#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/sat_bridge.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

double peak_megabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void report(const char* step) { std::printf("%-8s peak %.1f MB\n", step, peak_megabytes()); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE.sat [open|facet|export]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const std::string only = argc == 3 ? argv[2] : "";
    if (!std::filesystem::exists(path)) {
        ENTITY_LIST list;
        list.add(body_of(punched_plate(30)));
        if (!api_save_entity_list(path, list).ok())
            return 1;
        std::printf("wrote %s\n", path.c_str());
        return 0;
    }
    report("start");
    ENTITY_LIST bodies;
    if (!api_restore_entity_list(path, bodies).ok() || bodies.iteration_count() != 1)
        return 1;
    report("open");
    std::shared_ptr<const body_facets> facets;
    if (only.empty() || only == "facet") {
        if (!api_facet_body(static_cast<BODY*>(bodies.first()), 0, facets).ok())
            return 1;
        report("facet");
    }
    if (!only.empty() && only != "export")
        return 0;
    std::vector<TranslatedBody> out;
    const std::string step = path + ".step";
    if (!entities_to_bodies(bodies, out).ok || !write_exchange_file(out, step, FileKind::step).ok)
        return 1;
    std::filesystem::remove(step);
    report("export");
    return 0;
}
