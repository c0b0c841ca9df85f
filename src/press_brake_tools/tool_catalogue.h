#pragma once
// Punch ("*.pun") and die ("*.die") catalogue files: named records of a
// header line "$$name$$" followed by value lines (punch: radius; die: radius,
// width, angle), kept as the file's lines in file order so that a file read
// and saved again keeps every line the user or another program put there:
// lines before the first header, empty names, duplicate names. Value lines
// are the text as typed, never reformatted. Files are written with CR LF
// line ends, through a temporary file, so a failed save keeps the old file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace press_brake_tools {

// The value lines of a record of each catalogue kind.
inline constexpr std::size_t punch_record_values = 1;  // radius Rp
inline constexpr std::size_t die_record_values = 3;    // radius Rd, width W, angle A (degrees)

// A line whose first two and last two characters are "$$" ("$$" and "$$$"
// count, with an empty name).
bool is_catalogue_header(std::string_view line);
// The name of a header line (the line without its first and last two
// characters; empty for "$$" and "$$$").
std::string catalogue_entry_name(std::string_view header);
std::string catalogue_header(std::string_view name);

// The text's lines without their line ends (CR LF or LF). A final line end
// ends the last line and starts no new one.
std::vector<std::string> split_catalogue_lines(std::string_view text);
// Every line followed by CR LF.
std::string join_catalogue_lines(const std::vector<std::string>& lines);

// The file's lines, or nothing when it cannot be read.
std::optional<std::vector<std::string>> read_catalogue_file(const std::filesystem::path& path);
// Writes the lines atomically: on failure the file is as it was and error
// (when given) says why.
bool write_catalogue_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                          std::string* error = nullptr);

// The names of the headers in file order, duplicates and empty names included.
std::vector<std::string> catalogue_entry_names(const std::vector<std::string>& lines);

// The value lines of the first record of the name, at most count of them,
// stopping at the next header: a short record never hands a header over as
// a value. Nothing when no header of the name exists.
std::optional<std::vector<std::string>> catalogue_record_values(const std::vector<std::string>& lines,
                                                                std::string_view name, std::size_t count);

// The record's values read as numbers (a number text, a decimal comma
// counting as a point), with the file's name for the user. problem is empty
// when the record holds count numbers; else it names the file and the line
// of the first value that is not a number, or says how many values the short
// record has. numbers holds what was read, a value that is no number as 0.
struct CatalogueRecordNumbers {
    std::vector<double> numbers;
    std::string problem;
};
std::optional<CatalogueRecordNumbers> catalogue_record_numbers(const std::vector<std::string>& lines,
                                                               std::string_view name, std::size_t count,
                                                               std::string_view file_name);

// Appends a record at the end of the lines (the list shown sorts; the file
// keeps the order in which records were added).
void append_catalogue_record(std::vector<std::string>& lines, std::string_view name,
                             const std::vector<std::string>& values);

// Drops every record of the name (each header and its lines up to the next
// header). Answers how many records were dropped.
int remove_catalogue_records(std::vector<std::string>& lines, std::string_view name);

// The file title shown beside a group's caption: the file name without its
// extension when the path ends in the extension (".pun" or ".die", any
// case) and has a folder; empty otherwise.
std::string catalogue_file_title(std::string_view path, std::string_view extension);

}  // namespace press_brake_tools
