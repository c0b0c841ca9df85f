/*
 * Converts between the text of a K-factor table file and a KFactorGrid. Reading skips the leading
 * comments, takes the next line as the header of angles and the lines up to the next comment as
 * rows, and stops at the first fault with its line number. Rewriting finds the same span with the
 * same helpers and exchanges only those lines. Nothing is kept between calls.
 */
#include "compensation/k_factor_file.h"

#include <cmath>

#include "compensation/text_lines.h"
#include "platform/services/c_locale.h"

namespace compensation {

namespace {

// Only a ";" in the first position counts. An empty line is no comment, so one standing before the
// header is taken as the header and refused for holding no angle.
bool is_comment(const TextLine& line) { return !line.text.empty() && line.text.front() == ';'; }

bool starts_number(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

std::size_t first_table_line(const std::vector<TextLine>& lines)
{
    std::size_t i = 0;
    while (i < lines.size() && is_comment(lines[i]))
        ++i;
    return i;
}

// The first comment line at or after start, or lines.size() when there is none.
std::size_t closing_line(const std::vector<TextLine>& lines, std::size_t start)
{
    std::size_t i = start;
    while (i < lines.size() && !is_comment(lines[i]))
        ++i;
    return i;
}

// Angles, ratios and K-factors are small numbers; a huge one is a damaged
// file, and could not be written back with its digits intact.
bool all_in_range(const std::vector<double>& values)
{
    for (double v : values) {
        // The negated comparison also refuses not-a-number, which compares false with everything.
        if (!(std::fabs(v) < 1e9))
            return false;
    }
    return true;
}

// Equal neighbours pass: the grid's search needs ascending order only, and its blend handles two
// equal ends.
bool never_falls(const std::vector<double>& values)
{
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] < values[i - 1])
            return false;
    }
    return true;
}

}  // namespace

// Each position is tested in turn, and the later digits of a number are passed over because no
// blank stands before them. For example, "90 $0.5 x7" gives 90 and 0.5; the 7 follows an "x" and
// is not seen.
std::vector<double> parse_number_line(std::string_view line, std::size_t max_count)
{
    std::vector<double> numbers;
    // Position -1 stands for the blank put in front of the line.
    const auto char_at = [&](std::ptrdiff_t i) { return i < 0 ? ' ' : line[static_cast<std::size_t>(i)]; };
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    for (std::ptrdiff_t i = 0; i < size && numbers.size() < max_count; ++i) {
        const char before = char_at(i - 1);
        if (before != ' ' && before != '\t')
            continue;
        std::ptrdiff_t start = i;
        if (line[static_cast<std::size_t>(i)] == '$')
            ++start;
        if (start >= size || !starts_number(line[static_cast<std::size_t>(start)]))
            continue;
        // The piece handed over may run past the number into the rest of the line, up to 99
        // characters; the conversion has to stop at the number's end.
        numbers.push_back(services::c_atof(line.substr(static_cast<std::size_t>(start), 99)));
    }
    return numbers;
}

std::optional<KFactorGrid> read_k_factor_table(std::string_view bytes, FileError* error)
{
    const std::vector<TextLine> lines = split_lines(bytes);
    const std::size_t header = first_table_line(lines);
    // The reported line is one past the last, where the header was still expected.
    if (header == lines.size()) {
        refuse(error, lines.size() + 1, "the file ends before the header line of bend angles");
        return std::nullopt;
    }
    KFactorGrid grid;
    grid.columns = parse_number_line(lines[header].text, max_k_factor_columns);
    if (grid.columns.empty()) {
        refuse(error, header + 1, "the header line holds no bend angle");
        return std::nullopt;
    }
    if (!all_in_range(grid.columns) || !never_falls(grid.columns)) {
        refuse(error, header + 1, "the bend angles must be numbers below 1e9 that never fall");
        return std::nullopt;
    }
    const std::size_t close = closing_line(lines, header + 1);
    if (close == lines.size()) {
        refuse(error, lines.size() + 1, "the rows end without the closing line beginning with \";\"");
        return std::nullopt;
    }
    if (close == header + 1) {
        refuse(error, close + 1, "the table holds no rows");
        return std::nullopt;
    }
    // A row is its ratio followed by one K-factor per angle, so three angles need four numbers.
    // Further numbers on the line are ignored, while a blank line between rows counts as a short
    // row.
    const std::size_t wanted = grid.columns.size() + 1;
    grid.cells.assign(grid.columns.size(), {});
    for (std::size_t i = header + 1; i < close; ++i) {
        const std::vector<double> numbers = parse_number_line(lines[i].text, wanted);
        if (numbers.size() < wanted) {
            refuse(error, i + 1,
                   "the row holds " + std::to_string(numbers.size()) + " of the " + std::to_string(wanted) +
                       " numbers it needs");
            return std::nullopt;
        }
        // The test for an empty list comes first because back() needs an element.
        if (!all_in_range(numbers) || (!grid.rows.empty() && numbers.front() < grid.rows.back())) {
            refuse(error, i + 1, "the row holds a number that is not below 1e9, or its ratio falls below the last");
            return std::nullopt;
        }
        grid.rows.push_back(numbers.front());
        // Cells are stored by column, so a row is spread over them: "1.0 0.4 0.5" adds 1.0 to the
        // ratios, 0.4 to column 0 and 0.5 to column 1. All columns grow together, which keeps the
        // grid complete.
        for (std::size_t k = 0; k + 1 < wanted; ++k)
            grid.cells[k].push_back(numbers[k + 1]);
    }
    return grid;
}

std::optional<std::string> rewrite_k_factor_table(std::string_view old_bytes, const KFactorGrid& grid, FileError* error)
{
    if (!grid.is_complete()) {
        refuse(error, 0, "the table to write has missing cells");
        return std::nullopt;
    }
    std::vector<TextLine> lines = split_lines(old_bytes);
    const std::size_t header = first_table_line(lines);
    // With no header, a search from header + 1 would start beyond the end and return lines.size()
    // + 1, which the test below would not catch.
    const std::size_t close = header == lines.size() ? header : closing_line(lines, header + 1);
    if (close == lines.size()) {
        refuse(error, lines.size() + 1, "the file has no table ending in a closing line beginning with \";\"");
        return std::nullopt;
    }
    const std::string end = lines[header].end.empty() ? dominant_line_end(lines) : lines[header].end;
    std::vector<TextLine> table;
    std::string header_text;
    for (double angle : grid.columns)
        header_text += services::c_format("  %g", angle);
    table.push_back({header_text, end});
    for (std::size_t i = 0; i < grid.row_count(); ++i) {
        // Three decimals are kept, so a ratio of 0.4996 is read back as 0.5.
        std::string row = services::c_format("%.3f", grid.rows[i]);
        for (std::size_t k = 0; k < grid.column_count(); ++k)
            row += services::c_format("  %.3f", grid.cells[k][i]);
        table.push_back({row, end});
    }
    // The closing line at close is not erased. The position is worked out again for the insertion
    // because erasing invalidates iterators, while the index header still marks the right place.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(close));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header), table.begin(), table.end());
    return join_lines(lines);
}

}  // namespace compensation
