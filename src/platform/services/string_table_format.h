#pragma once
// The text format of the string table files in data/strings/: UTF-8, one entry
// a line as "<id><tab><text>"; in the text, \n, \t and \\ stand for a line
// break, a tab and a backslash. Blank lines and lines starting with # are
// skipped, and so are lines that do not start with an id and a tab.

#include <map>
#include <string>
#include <string_view>

namespace services {

using StringTable = std::map<int, std::string>;

StringTable parse_string_table(std::string_view file_text);
// The line that holds id and text (without its line end), escapes applied.
std::string format_string_table_line(int id, std::string_view text);

}  // namespace services
