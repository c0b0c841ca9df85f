/*
 * Handles catalogues as plain lists of lines, where a "$$name$$" header opens a record and the
 * lines up to the next header are its values. A file is split into lines, searched or edited in
 * memory by name, and joined again for writing, so edits reach the disk only through
 * write_catalogue_file. Values carry no labels: their position after the header is their meaning,
 * which is why blank lines are kept and bad numbers still take a place.
 */
#include "press_brake_tools/tool_catalogue.h"

#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace press_brake_tools {

bool is_catalogue_header(std::string_view line)
{
    // A bare "$$" also counts as a header, since both tests may look at the same two characters;
    // catalogue_entry_name gives it an empty name.
    return line.size() >= 2 && line.substr(0, 2) == "$$" && line.substr(line.size() - 2) == "$$";
}

std::string catalogue_entry_name(std::string_view header)
{
    // Four characters are the two markers alone. The check also keeps the subtraction below from
    // wrapping around for shorter text.
    if (header.size() <= 4)
        return {};
    return std::string(header.substr(2, header.size() - 4));
}

std::string catalogue_header(std::string_view name)
{
    std::string header = "$$";
    header.append(name);
    header.append("$$");
    return header;
}

std::vector<std::string> split_catalogue_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end does not add an empty line, but a last line without one is kept: "a\r\nb"
    // and "a\r\nb\r\n" both give "a" and "b".
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Every line gets CRLF, the last included, so a file that had bare LF ends changes to CRLF when it
// is written back.
std::string join_catalogue_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::optional<std::vector<std::string>> read_catalogue_file(const std::filesystem::path& path)
{
    // Opened as binary so that line ends arrive unchanged and are handled in split_catalogue_lines
    // alone. An empty file gives an empty list, not the missing result that marks a failed read.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return split_catalogue_lines(text);
}

bool write_catalogue_file(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string* error)
{
    return services::write_file_atomically(path, join_catalogue_lines(lines), error);
}

std::vector<std::string> catalogue_entry_names(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (is_catalogue_header(line))
            names.push_back(catalogue_entry_name(line));
    return names;
}

std::optional<std::vector<std::string>> catalogue_record_values(const std::vector<std::string>& lines,
                                                                std::string_view name, std::size_t count)
{
    const std::string header = catalogue_header(name);
    // The whole line must equal the header, case included, and the first record of that name is
    // the one used.
    const auto found = std::find(lines.begin(), lines.end(), header);
    if (found == lines.end())
        return std::nullopt;
    std::vector<std::string> values;
    // A record shorter than count gives fewer values, so the caller has to check the size before
    // indexing.
    for (auto it = std::next(found); it != lines.end() && values.size() < count; ++it) {
        if (is_catalogue_header(*it))
            break;
        values.push_back(*it);
    }
    return values;
}

std::optional<CatalogueRecordNumbers> catalogue_record_numbers(const std::vector<std::string>& lines,
                                                               std::string_view name, std::size_t count,
                                                               std::string_view file_name)
{
    const std::string header = catalogue_header(name);
    const auto found = std::find(lines.begin(), lines.end(), header);
    if (found == lines.end())
        return std::nullopt;
    CatalogueRecordNumbers read;
    const std::string file = "The catalogue file \"" + std::string(file_name) + "\"";
    for (auto it = std::next(found); it != lines.end() && read.numbers.size() < count; ++it) {
        if (is_catalogue_header(*it))
            break;
        // The check runs on a copy because it may rewrite a decimal comma; the message below
        // quotes the line as it stands in the file.
        std::string text = *it;
        const bool number = services::is_number_text(text);
        // A bad value is entered as 0 so that the ones after it keep their positions.
        read.numbers.push_back(number ? services::c_atof(text) : 0.0);
        if (!number && read.problem.empty())
            read.problem = file + ", line " + std::to_string(it - lines.begin() + 1) + ": \"" + *it +
                           "\" is not a number.";
    }
    // Too few values are reported only if no bad number was found before.
    if (read.problem.empty() && read.numbers.size() < count)
        read.problem = file + ": the record \"" + std::string(name) + "\" has " +
                       std::to_string(read.numbers.size()) + " of its " + std::to_string(count) + " values.";
    return read;
}

// No check is made for an existing record of that name. Lookups take the first match, so to
// replace a record, call remove_catalogue_records first.
void append_catalogue_record(std::vector<std::string>& lines, std::string_view name,
                             const std::vector<std::string>& values)
{
    lines.push_back(catalogue_header(name));
    lines.insert(lines.end(), values.begin(), values.end());
}

int remove_catalogue_records(std::vector<std::string>& lines, std::string_view name)
{
    const std::string header = catalogue_header(name);
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    int removed = 0;
    // The flag changes only at headers, so a record's values share the fate of its header, and
    // lines before the first header are kept. Removing A from A, 1, 2, B, 3 leaves B, 3 and
    // returns 1.
    bool dropping = false;
    for (std::string& line : lines) {
        if (is_catalogue_header(line)) {
            dropping = line == header;
            if (dropping)
                ++removed;
        }
        if (!dropping)
            kept.push_back(std::move(line));
    }
    lines = std::move(kept);
    return removed;
}

std::string catalogue_file_title(std::string_view path, std::string_view extension)
{
    if (path.size() < extension.size())
        return {};
    const std::string_view tail = path.substr(path.size() - extension.size());
    const bool same_extension =
        std::equal(tail.begin(), tail.end(), extension.begin(), extension.end(), [](char a, char b) {
            // The casts are needed because tolower is undefined for negative char values, which
            // non-ASCII letters can have.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    if (!same_extension)
        return {};
    const std::string_view stem = path.substr(0, path.size() - extension.size());
    // Either kind of slash ends the folder part: "tools\Punch.TXT" with extension ".txt" gives
    // "Punch". A path without a slash gives an empty title.
    const std::size_t slash = stem.find_last_of("\\/");
    if (slash == std::string_view::npos)
        return {};
    return std::string(stem.substr(slash + 1));
}

}  // namespace press_brake_tools
