/*
 * Reads and rewrites one tool's section of segment rows in a folder's store. Each entry point that
 * touches the store first turns the folder into a name relative to the user data folder, and gives
 * up when that fails. Rows carry the length twice, as shown and as stored, and the stored text is
 * preferred on writing. Counts and marks stay text while in a row; a count is checked only when
 * its entry line is built.
 */
#include "press_brake_tools/holder_segment_store.h"

#include "compensation/tool_store.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"
#include "platform/services/program_files.h"

#include <cmath>
#include <cstdlib>

namespace press_brake_tools {

namespace {

// The tag includes its opening bracket, so the value starts right behind it: "<NUM>[" in
// "<NUM>[3]" gives "3". An empty pair of brackets gives an empty string, which differs from no
// value at all.
std::optional<std::string> segment_tag_value(std::string_view line, std::string_view tag)
{
    const auto at = line.find(tag);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto start = at + tag.size();
    const auto close = line.find(']', start);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(start, close - start));
}

std::string segment_header(std::string_view tool_name) { return "[$TOOL$" + std::string(tool_name) + "$TOOL$]"; }

// Two decimals as the store has always written them, more when the typed
// value needs them.
std::string segment_length_text(const std::string& typed)
{
    // The two-decimal text is kept only if it reads back as the same number: 12.5 gives "12.50",
    // while 12.345 would change and is written as "12.345".
    const double value = std::atof(typed.c_str());
    const std::string two = services::c_format("%.2f", value);
    if (std::atof(two.c_str()) == value)
        return two;
    return services::c_format("%.15g", value);
}

}  // namespace

std::optional<SegmentRow> parse_segment_line(std::string_view line)
{
    const auto length = segment_tag_value(line, "<TYPE>[");
    const auto count = segment_tag_value(line, "<NUM>[");
    const auto mark = segment_tag_value(line, "<HOLM>[");
    // One tag is enough to make a row; only a line with none of them is passed over.
    if (!length && !count && !mark)
        return std::nullopt;
    SegmentRow row;
    row.stored_length = length.value_or("");
    row.count = count.value_or("");
    row.mark = mark.value_or("");
    return row;
}

std::optional<std::string> holder_store_name(const std::filesystem::path& folder)
{
    // Both paths are normalized first, so that ".." parts inside them are resolved before the
    // comparison. The work is purely lexical and does not need the folder to exist. A result that
    // starts with ".." has left the user data folder, and an empty one means no relative path
    // could be formed.
    const std::filesystem::path relative = (folder / std::string(holder_store_file))
                                               .lexically_normal()
                                               .lexically_relative(services::user_data_folder().lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative.generic_string();
}

bool create_default_holder_store(const std::filesystem::path& folder, std::string_view tool_name, bool inches)
{
    const auto name = holder_store_name(folder);
    if (!name)
        return false;
    // An existing store counts as success and is left as it is, even if it has no section for this
    // tool.
    if (std::filesystem::exists(folder / std::string(holder_store_file)))
        return true;
    const double lengths[] = {inches ? 1.0 : 20.0, inches ? 2.0 : 40.0, inches ? 4.0 : 100.0};
    const char* marks[] = {"", "", "*"};
    std::string bytes = segment_header(tool_name) + "\r\n";
    for (int i = 0; i < 3; ++i)
        bytes += services::c_format("\t<TYPE>[%.2f]<NUM>[%d]<HOLM>[%s]\r\n", lengths[i], 0, marks[i]);
    return services::write_user_file(*name, bytes);
}

std::vector<SegmentRow> read_segment_rows(const std::filesystem::path& folder, std::string_view tool_name,
                                          int length_decimals)
{
    std::vector<SegmentRow> rows;
    const auto name = holder_store_name(folder);
    std::vector<std::string> lines;
    if (!name || !compensation::read_tool_entry(*name, tool_name, lines))
        return rows;
    for (const std::string& line : lines) {
        auto row = parse_segment_line(line);
        if (!row)
            continue;
        // Only the shown length is reformatted; stored_length keeps the file's text for
        // segment_entry_line to write back.
        if (!row->stored_length.empty())
            row->length = services::format_number(std::atof(row->stored_length.c_str()), length_decimals, true);
        rows.push_back(*row);
    }
    return rows;
}

std::optional<std::string> segment_entry_line(const SegmentRow& row)
{
    // Checked on a copy, because is_number_text may turn a decimal comma into a point in the text
    // it is given.
    std::string count = row.count;
    if (!services::is_number_text(count))
        return std::nullopt;
    const double value = std::atof(count.c_str());
    // "3.0" passes and is written as 3, while "2.5" is refused. The limit of 2e9 lies below the
    // largest 32-bit int, so the cast further down cannot overflow.
    if (value != std::floor(value) || std::fabs(value) > 2e9)
        return std::nullopt;
    // The stored text wins over the shown one, so a changed length reaches the file only if
    // stored_length has been emptied.
    const std::string length = !row.stored_length.empty() ? row.stored_length : segment_length_text(row.length);
    return "\t<TYPE>[" + length + "]<NUM>[" + services::c_format("%d", static_cast<int>(value)) + "]<HOLM>[" +
           row.mark + "]";
}

services::Result write_segment_rows(const std::filesystem::path& folder, std::string_view tool_name,
                                    const std::vector<SegmentRow>& rows)
{
    const auto name = holder_store_name(folder);
    if (!name)
        return services::Result::failure("The tool store lies outside the tool library.");
    // All lines are built before the store is touched, so one bad count fails the whole call with
    // nothing written.
    std::vector<std::string> section{segment_header(tool_name)};
    for (const SegmentRow& row : rows) {
        const auto line = segment_entry_line(row);
        if (!line)
            return services::Result::failure(std::string(not_a_real_number_message));
        section.push_back(*line);
    }
    std::vector<std::string> existing;
    // Only the presence of the section matters here; the lines read are not used. It decides
    // between replacing in place and appending.
    const bool had_section = compensation::read_tool_entry(*name, tool_name, existing);
    bool written = false;
    if (had_section) {
        std::vector<std::string> before, after;
        compensation::split_tool_file(*name, tool_name, before, after);
        written = compensation::write_tool_file(*name, section, before, after);
    } else {
        written = compensation::append_tool_lines(*name, section);
    }
    if (!written)
        return services::Result::failure("The tool store " + *name + " could not be written.");
    return services::Result::success();
}

std::optional<std::size_t> segment_insert_position(const std::vector<SegmentRow>& rows, std::string& length_text)
{
    for (const SegmentRow& row : rows)
        if (row.length == length_text)
            return std::nullopt;
    if (!services::is_number_text(length_text))
        return std::nullopt;
    const double value = std::atof(length_text.c_str());
    // With rows 20, 40 and 100, a new 30 goes to index 1 and 150 to index 3, the end. The rows
    // must already be in ascending order for the first match to be the right place.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!(std::atof(rows[i].length.c_str()) < value))
            return i;
    return rows.size();
}

}  // namespace press_brake_tools
