#pragma once
// The export step both model-export dialogs share: writing the gathered
// bodies as SAT, or as STEP or IGES through the translator, and telling the
// user why when it fails (unless the export operation already did).

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

#include <filesystem>
#include <string>

class QWidget;

namespace dialogs {

// kvx_trans beside the program.
std::filesystem::path default_translator_program();

// The translator's log when the user keeps one: "export.log" in the user's
// data folder (never the program folder, which the user may not write).
std::filesystem::path kept_export_log();

struct ExchangeExportRequest {
    std::filesystem::path path;
    std::string sat_version;  // SAT only
    bool write_log = false;   // STEP and IGES
    int step_schema = 0;
    bool inches = false;
    // Every path goes to the translator (a STEP-only export): a ".sat"
    // ending is then refused instead of written as SAT.
    bool through_translator = false;
    std::filesystem::path translator = default_translator_program();
    // Owner of the progress window a long translator run shows.
    QWidget* progress_parent = nullptr;
};

// Writes the list by the path's extension: ".sat" directly, STEP and IGES
// endings through the translator, which keeps the windows painting and,
// once it takes a moment, shows a progress window with Cancel. Every failure
// reaches the user once: the operation's own message, else an error box
// with its reason. A cancelled export (KERN_INTERRUPTED) shows nothing.
outcome run_exchange_export(const ENTITY_LIST& list, const ExchangeExportRequest& request);

}  // namespace dialogs
