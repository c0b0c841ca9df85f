#pragma once
// The links to a running Autodesk Inventor or SolidWorks session. Their
// automation interfaces exist only on the platform those programs run on,
// so here neither program is ever available: the shell's send and retrieve
// commands show their "requires ... to be installed" messages and the
// hand-over exports never start.

#include <filesystem>
#include <string>

namespace exchange {

bool is_inventor_available();
bool is_inventor_running();
bool is_inventor_apprentice_available();
bool is_solidworks_available();
bool is_solidworks_running();

// Each answers false: nothing is sent or retrieved.
bool send_file_to_inventor(const std::filesystem::path& file);
bool send_file_to_solidworks(const std::filesystem::path& file);
bool retrieve_part_from_inventor(std::filesystem::path& temporary_sat, std::string& part_name);
bool retrieve_part_from_solidworks(std::filesystem::path& temporary_sat, std::string& part_name);

}  // namespace exchange
