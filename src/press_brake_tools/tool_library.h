#pragma once
// The tool library on disk: two libraries (punches, dies) per unit system in
// the user data folder, each holding folders of tool profile files (".upper",
// ".lower") with their pictures (".bmp"). A new folder is seeded with the
// standard set shipped in the program data folder under the same library
// names. Every path made here from a name lies inside its library.

#include "press_brake_tools/tool_outlines.h"
#include "platform/services/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace press_brake_tools {

// "upper tool library metric", "lower tool library inch", ...
std::string_view tool_library_name(bool punches, bool inches);
std::string_view tool_side_extension(bool punches);

// The names of a library's folders, in name order.
std::vector<std::string> list_tool_folders(const std::filesystem::path& library);

// Makes the folder and copies the standard set of the side and unit system
// (tool files and their pictures) from standard_library into it.
services::Result create_tool_folder(const std::filesystem::path& library, std::string_view name,
                                    const std::filesystem::path& standard_library, std::string_view extension);

// Removes a tool's file and picture; for a die also its entry in the
// inner-radius list (keyed by the tool's path without extension). The
// failure names what stayed.
services::Result delete_tool_files(const std::filesystem::path& tool_path_without_extension,
                                   std::string_view extension);

// The tool of a profile file: the kind and values its tool attribute holds.
struct ToolFileReading {
    std::optional<ToolValues> values;
    std::string error;  // why there are none
};
ToolFileReading read_tool_file(const std::filesystem::path& path);
// The same from the file's SAT text (the fuzzed part).
ToolFileReading read_tool_text(const std::string& text, const std::string& file_name);

// The standard set: one tool of every kind of the side at its defaults,
// named after the kind's title ("Die 01"), written by the profile builder
// into library_root / tool_library_name(...).
std::string standard_tool_name(ToolKind kind);
services::Result write_standard_tool_set(const std::filesystem::path& library_root, bool inches);

}  // namespace press_brake_tools
