#pragma once
// Library text files split into lines that remember their own line ends, so a
// file read and written back unchanged keeps its exact bytes, and lines the
// program adds take the file's own line end.

#include <string>
#include <string_view>
#include <vector>

namespace compensation {

struct TextLine {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or empty (a last line without one)
};

std::vector<TextLine> split_lines(std::string_view bytes);
std::string join_lines(const std::vector<TextLine>& lines);
// The line end of the file's first line, or CR LF (the files' own convention).
std::string dominant_line_end(const std::vector<TextLine>& lines);

// Whether line begins with prefix, letters compared without regard to case.
bool starts_with_ignoring_case(std::string_view line, std::string_view prefix);

// The 1-based line number in a message: "line 12: " + text.
std::string line_message(std::size_t line_number, std::string_view text);

}  // namespace compensation
