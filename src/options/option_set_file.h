#pragma once
// Named option-set files: a text file of sets, each opened by a name line
// "$$" + name + "$$" and holding four blocks ("// General :",
// "// Compensation :", "// Designer :", "// Unfolder :") of key lines
// "[" + key + "]" + tab + value. Lines end with CR LF.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace options {

inline constexpr std::string_view general_block_header = "// General :";
inline constexpr std::string_view compensation_block_header = "// Compensation :";
inline constexpr std::string_view designer_block_header = "// Designer :";
inline constexpr std::string_view unfolder_block_header = "// Unfolder :";

// When line contains "[" + key + "]\t", value is the rest of the line after
// that pattern's length (a key line starts at the line's first character).
bool read_option_value(std::string_view line, std::string_view key, std::string& value);
// "[" + key + "]\t" + text.
std::string option_key_line(std::string_view key, std::string_view text);

std::string option_set_name_line(std::string_view name);
// The name of a name line (begins and ends with "$$"), else nothing.
std::optional<std::string_view> option_set_name(std::string_view line);
// A name a set may be saved under: not empty, without "$$" (it would end the
// name line early) and without line breaks (they would split it).
bool is_valid_option_set_name(std::string_view name);

// The file's lines without their line ends; nothing when it cannot be read.
// A file in the program folder is read from the user's copy when there is one.
std::optional<std::vector<std::string>> read_option_set_lines(const std::string& file);
// Writes every line followed by CR LF, atomically; a file in the program
// folder goes to the user's copy. False with error filled on failure.
bool write_option_set_lines(const std::string& file, const std::vector<std::string>& lines,
                            std::string* error = nullptr);

// The common framing of the four block readers: finds the first set named
// set_name (exact case); within it, from the first line containing header,
// every line holding "[", "]" and a tab goes to on_key_line. on_header runs
// when the header is met. False when the file cannot be read or lacks the set.
bool read_option_set_block(const std::string& file, std::string_view set_name, std::string_view header,
                           const std::function<void()>& on_header,
                           const std::function<void(std::string_view line)>& on_key_line);

}  // namespace options
