#pragma once
// Names of tool files and tool folders. A name the user types becomes part of
// a path, so it must not lead out of its folder or name something the file
// system treats specially: "." and "..", separators and the characters
// \ / : * ? < > |, control characters, and leading or trailing dots or blanks
// are refused.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace press_brake_tools {

// The string-table ids of the two refusals ("Invalid file name !",
// "Invalid directory name !").
inline constexpr int invalid_file_name_string = 62007;
inline constexpr int invalid_directory_name_string = 62008;
inline constexpr std::string_view replace_tool_file_question = "File exists, do you want to replace the old file";

// Whether the name can stand for one file or folder inside a folder.
bool is_safe_tool_name(std::string_view name);

// A file name up to its last "." (the whole name when that dot is its first
// character or there is none): "a.b.lower" gives "a.b".
std::string tool_name_of_file(std::string_view file_name);

// The names of the folder's files ending in the extension, in name order.
std::vector<std::string> scan_tool_names(const std::filesystem::path& folder, std::string_view extension);

// Whether a definition dialog may write folder / name + extension: an unsafe
// name gives "Invalid file name !", an empty folder refuses without a word,
// and an existing tool of exactly that name (case included) is replaced only
// when the user answers OK.
bool CheckToolFileName(std::string_view tool_name, const std::string& folder, std::string_view extension);

// The folder of a library joined with a checked name; empty when the name is
// not safe, so nothing can be made or removed outside the library.
std::filesystem::path child_of_library(const std::filesystem::path& library, std::string_view name);

// Whether path lies strictly inside folder (after resolving "." and "..").
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace press_brake_tools
