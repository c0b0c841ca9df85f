#pragma once
// STEP and IGES files reach the model through the separate translator program
// (kvx_trans beside korvane), which writes a SAT file. Paths go to it as
// separate arguments, never through a shell.

#include <filesystem>

#include "exchange/run/translator_process.h"
#include "platform/services/result.h"

namespace session {

// The translator start_layers() was given, else kvx_trans in the folder of
// the running program.
std::filesystem::path translator_program();
// Used by start_layers(); empty goes back to the one beside the program.
void set_translator_program(const std::filesystem::path& program);

// Converts input (STEP or IGES) into the SAT file output. Only exit code 0
// with the output written counts as success. while_waiting, when given, is
// asked as the translator works and may stop it: the run is then cancelled
// (see translator_process.h). The translator's log is kept at kept_log
// when that is given, else written beside the output and removed.
services::Result run_translator(const std::filesystem::path& program, const std::filesystem::path& input,
                                const std::filesystem::path& output,
                                const exchange::TranslatorWaiting& while_waiting = {},
                                const std::filesystem::path& kept_log = {});

// The import's log when the user keeps one ("WriteImportLogFile" in "Open
// And SaveAs Settings", on unless set to 0): "import.log" in the user's data
// folder, beside the export's "export.log"; empty when it is off.
std::filesystem::path kept_import_log();

}  // namespace session
