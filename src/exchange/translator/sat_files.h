#pragma once

#include "exchange/translator/exit_codes.h"

#include <string>
#include <vector>

class ENTITY_LIST;

struct SatFileResult {
    bool ok = false;
    ExitCode code = ExitCode::success;
    std::string message;                // why it failed
    std::vector<std::string> warnings;  // e.g. records of types the kernel does not know, skipped
};

// Restores a SAT text file's top-level entities with the kernel's reader.
// A file the kernel refuses, or one holding no records at all, is corrupt.
SatFileResult read_sat_file(const std::string& path, ENTITY_LIST& top_level);

// Writes the entities as a SAT text file of the given save version
// (100 * major + minor) with millimetre units.
SatFileResult write_sat_file(const ENTITY_LIST& entities, const std::string& path, int save_version);

// Product id in the header of the SAT files kvx_trans writes.
inline constexpr const char* translator_product_id = "Korvane kvx_trans";
