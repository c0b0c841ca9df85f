/*
 * Exports a body to a STEP file through the translator, has the same program convert that file to
 * SAT text, and restores the text into new kernel entities. Each stage runs only if the one before
 * it succeeded, and a failure returns null with a message that names the stage. The working files
 * share one folder that is removed when the function returns, so the SAT text is read into memory
 * before it is restored.
 */
#include "step_round_trip.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "exchange/export/sat_export.h"
#include "exchange/run/translator_process.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

namespace {

// Removes the folder on every return path, failures included. The error code overload keeps a
// failed removal from throwing out of the destructor.
struct RemovedFolder {
    std::filesystem::path path;
    ~RemovedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

BODY* through_step_file(BODY* body, std::string& error)
{
    // One folder per run: tests running side by side never share files.
    static int runs = 0;
    // The process id separates test programs running at once, and the counter separates calls
    // within one program.
    const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                       ("unfold_step_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    std::error_code failed;
    std::filesystem::create_directories(made, failed);
    if (failed) {
        error = "no temporary folder";
        return nullptr;
    }
    const std::optional<std::filesystem::path> folder = made;
    const RemovedFolder removed{made};
    const std::filesystem::path step = *folder / "bent_plate.step";
    const std::filesystem::path sat = *folder / "bent_plate.sat";
    const std::filesystem::path log = *folder / "import.log";

    ENTITY_LIST list;
    list.add(body);
    exchange::TranslatorExport how;
    how.program = KVX_TRANS_PROGRAM;
    const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
    if (!written.ok()) {
        error = "STEP export: " + written.message();
        return nullptr;
    }
    const services::Result read = exchange::run_translator_process(
        KVX_TRANS_PROGRAM, {"-log", log.string(), "-i", step.string(), "-o", sat.string()}, log, sat);
    if (!read.ok()) {
        error = "STEP import: " + read.message();
        return nullptr;
    }
    std::ifstream in(sat, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ENTITY_LIST top;
    const outcome restored = api_restore_entity_list_from_text(text.str(), top);
    if (!restored.ok()) {
        error = "SAT restore: " + restored.message();
        return nullptr;
    }
    // The first body found is handed to the caller, who deletes it as well as the one passed in.
    for (ENTITY* e : top)
        if (is_BODY(e))
            return static_cast<BODY*>(e);
    error = "no body in the imported file";
    return nullptr;
}
