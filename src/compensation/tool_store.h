#pragma once
// The small files of the press-brake tool dialogs: the tool store of named
// entries (an entry runs from its header line holding "[$TOOL$" name
// "$TOOL$]" to the next line beginning with "[$TOOL$") and the inner-radius
// list of five-line entries per lower tool. Files are named relative to the
// data folders: read from the user's copy first, written only to the user
// folder, atomically. Lines are handed over without their line ends.

#include <string>
#include <string_view>
#include <vector>

namespace compensation {

inline constexpr std::string_view tool_store_file = "tool_store.txt";
inline constexpr std::string_view inner_radius_list_file = "lower_tool_innerRadius_old.txt";

// The named entry's header and body. A missing file is created empty; false
// when the entry is not there (or the file can be neither read nor made).
bool read_tool_entry(std::string_view file_name, std::string_view entry_name, std::vector<std::string>& lines);

// The lines before the named entry, and those from the next complete
// "[$TOOL$" … "$TOOL$]" header on (a further entry of the same name is
// dropped too). Both empty when the file cannot be read.
void split_tool_file(std::string_view file_name, std::string_view entry_name, std::vector<std::string>& before,
                     std::vector<std::string>& after);

// Rewrites the file as before, entry and after.
bool write_tool_file(std::string_view file_name, const std::vector<std::string>& entry_lines,
                     const std::vector<std::string>& before, const std::vector<std::string>& after);

// Adds lines at the end of an existing file.
bool append_tool_lines(std::string_view file_name, const std::vector<std::string>& lines);

// Removes the tool's header line "\t$$<" name ">$$" and the four lines after
// it from the inner-radius list. True when the list could be read and
// rewritten (or held no such tool).
bool remove_inner_radius_entry(std::string_view tool_name);

}  // namespace compensation
