/*
 * Answers every query and transfer for the two CAD programs with a fixed false, without looking at
 * the system or the given file.
 */
#include "exchange/export/cad_links.h"

namespace exchange {

bool is_inventor_available() { return false; }
bool is_inventor_running() { return false; }
bool is_inventor_apprentice_available() { return false; }
bool is_solidworks_available() { return false; }
bool is_solidworks_running() { return false; }

bool send_file_to_inventor(const std::filesystem::path&) { return false; }
bool send_file_to_solidworks(const std::filesystem::path&) { return false; }

bool retrieve_part_from_inventor(std::filesystem::path& temporary_sat, std::string& part_name)
{
    // Both outputs are emptied, so a caller reusing its variables cannot mistake an earlier path
    // or name for a result.
    temporary_sat.clear();
    part_name.clear();
    return false;
}

bool retrieve_part_from_solidworks(std::filesystem::path& temporary_sat, std::string& part_name)
{
    temporary_sat.clear();
    part_name.clear();
    return false;
}

}  // namespace exchange
