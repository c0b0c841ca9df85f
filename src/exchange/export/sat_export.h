#pragma once
// Writing entity lists as SAT files, and STEP or IGES files through the
// translator program, which only ever exchanges SAT text with us.

#include "exchange/run/translator_process.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

struct SatVersion {
    int major = 7;
    int minor = 0;
};

// The save version a version text ("6.1", "14.0") asks for. Empty gives
// 7.0, and so do the old versions 2.0 to 6.x that stored choices may still
// name: the kernel writes 7.0 to 14.0 only. Anything else has no value.
std::optional<SatVersion> sat_version_from_text(std::string_view text);

enum class TranslatedKind { none, step, iges };
// ".stp"/".step" and ".igs"/".iges" in any letter case.
TranslatedKind translated_kind_of(const std::filesystem::path& path);

// What goes into the header of every file written here.
struct ExportHeader {
    bool inches = false;  // the document's units: 25.4 mm per unit, else 1
};

// Writes the list as a SAT text file of the version text's save version.
// The process-wide save version is restored afterwards, so later model
// saves keep their own. Fails with a reason, writing nothing, for an empty
// list ("No part to export"), a version outside 7.0 to 14.0 or a file that
// cannot be written.
outcome api_qvl_export_sat(const ENTITY_LIST& list, const std::filesystem::path& output, std::string_view version,
                           const ExportHeader& header = {});

struct TranslatorExport {
    std::filesystem::path program;   // the kvx_trans to run
    std::filesystem::path log_path;  // kept when set; else a temporary log, removed after the run
    int step_schema = 0;             // 1 and 2 are the two AP214 schemas
    ExportHeader header;
    // Asked about every 50 ms while the translator runs; answering false
    // stops the export, which then fails with KERN_INTERRUPTED. Without it
    // the call blocks until the translator ends.
    TranslatorWaiting while_waiting;
};

// Saves the list as a temporary SAT file (always removed) and lets the
// translator convert it into output. Success needs the translator's exit
// code 0 and the output file; else the reason is the log's "ERROR:" line.
// The translator writes into a private folder beside output and only a
// complete file is renamed onto output: a failed or stopped export leaves no
// partial or temporary file, and an older file of that name as it was.
// Endings other than STEP and IGES fail.
outcome api_qvl_export_with_translator(const ENTITY_LIST& list, const std::filesystem::path& output,
                                       const TranslatorExport& how);

// CATIA V4 files are recognised on open but cannot be read here.
outcome api_qvl_import_catia_v4(const std::filesystem::path& input);

// The product id written into exported files.
const char* exported_product_id();

}  // namespace exchange
