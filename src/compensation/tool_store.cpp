/*
 * Edits small line-based text files by reading a whole file into memory, picking or dropping lines
 * and writing the whole file back. Loading goes through read_lines, which reduces the line ends to
 * one for the file, and changed texts go out through write_lines with that end. To replace an
 * entry, split_tool_file supplies the parts around it and write_tool_file joins them with the new
 * lines; nothing is remembered between the two calls.
 */
#include "compensation/tool_store.h"

#include <optional>

#include "compensation/text_lines.h"
#include "platform/services/program_files.h"

namespace compensation {

namespace {

constexpr std::string_view tool_open = "[$TOOL$";
constexpr std::string_view tool_close = "$TOOL$]";

struct FileLines {
    std::vector<std::string> texts;
    std::string line_end = "\r\n";
};

std::optional<FileLines> read_lines(std::string_view file_name)
{
    const auto bytes = services::read_program_file(file_name);
    if (!bytes)
        return std::nullopt;
    const std::vector<TextLine> lines = split_lines(*bytes);
    FileLines file;
    file.line_end = dominant_line_end(lines);
    for (const TextLine& line : lines)
        file.texts.push_back(line.text);
    return file;
}

// The last line gets line_end too, so a file with mixed ends, or with none after its last line,
// comes out uniform.
bool write_lines(std::string_view file_name, const std::vector<std::string>& texts, const std::string& line_end)
{
    std::string bytes;
    for (const std::string& text : texts)
        bytes += text + line_end;
    return services::write_user_file(file_name, bytes);
}

bool is_header_of(std::string_view line, std::string_view name)
{
    // The marks on both sides make the whole name count: "P1" does not match "[$TOOL$P10$TOOL$]".
    return line.find(std::string(tool_open) + std::string(name) + std::string(tool_close)) != std::string_view::npos;
}

bool has_complete_tag(std::string_view line)
{
    const auto open = line.find(tool_open);
    // Searching from behind the opening mark keeps the two marks from sharing characters:
    // "[$TOOL$]" contains both, yet is no complete tag.
    return open != std::string_view::npos && line.find(tool_close, open + tool_open.size()) != std::string_view::npos;
}

// The tool name of an inner-radius header "\t$$<" name ">$$".
std::optional<std::string_view> inner_radius_tool(std::string_view line)
{
    // The size test has to come first, since the unsigned subtractions here and below would wrap
    // round on a shorter line.
    if (line.size() < 7 || !starts_with_ignoring_case(line, "\t$$<") ||
        !starts_with_ignoring_case(line.substr(line.size() - 3), ">$$"))
        return std::nullopt;
    // "\t$$<A12>$$" has 10 characters, so 3 are taken from index 4: "A12". The view points into
    // line and must not outlive it.
    return line.substr(4, line.size() - 7);
}

}  // namespace

bool read_tool_entry(std::string_view file_name, std::string_view entry_name, std::vector<std::string>& lines)
{
    lines.clear();
    auto file = read_lines(file_name);
    if (!file) {
        if (!services::write_user_file(file_name, ""))
            return false;
        file = FileLines{};
    }
    bool found = false;
    for (const std::string& text : file->texts) {
        if (!found) {
            found = is_header_of(text, entry_name);
            if (found)
                lines.push_back(text);
            continue;
        }
        if (starts_with_ignoring_case(text, tool_open))
            break;
        lines.push_back(text);
    }
    return found;
}

void split_tool_file(std::string_view file_name, std::string_view entry_name, std::vector<std::string>& before,
                     std::vector<std::string>& after)
{
    before.clear();
    after.clear();
    const auto file = read_lines(file_name);
    if (!file)
        return;
    // Without the named header all lines stay in before and after is empty, so write_tool_file
    // then puts the entry at the end.
    enum class Place { before, dropping, after } place = Place::before;
    for (const std::string& text : file->texts) {
        if (is_header_of(text, entry_name)) {
            place = Place::dropping;
            continue;
        }
        // The switch comes ahead of the pushes below, so the header that ends the dropping is
        // itself the first line of after.
        if (place == Place::dropping && has_complete_tag(text))
            place = Place::after;
        if (place == Place::before)
            before.push_back(text);
        else if (place == Place::after)
            after.push_back(text);
    }
}

bool write_tool_file(std::string_view file_name, const std::vector<std::string>& entry_lines,
                     const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    // Read for its line end alone, before the write replaces the file.
    const auto old = read_lines(file_name);
    std::vector<std::string> texts = before;
    texts.insert(texts.end(), entry_lines.begin(), entry_lines.end());
    texts.insert(texts.end(), after.begin(), after.end());
    return write_lines(file_name, texts, old ? old->line_end : "\r\n");
}

bool append_tool_lines(std::string_view file_name, const std::vector<std::string>& lines)
{
    auto file = read_lines(file_name);
    if (!file)
        return false;
    file->texts.insert(file->texts.end(), lines.begin(), lines.end());
    return write_lines(file_name, file->texts, file->line_end);
}

bool remove_inner_radius_entry(std::string_view tool_name)
{
    const auto file = read_lines(inner_radius_list_file);
    if (!file)
        return false;
    std::vector<std::string> kept;
    bool removed = false;
    for (std::size_t i = 0; i < file->texts.size(); ++i) {
        const auto tool = inner_radius_tool(file->texts[i]);
        if (tool && *tool == tool_name) {
            removed = true;
            // Together with the loop's ++i this passes five lines: a header at index 10 continues
            // at 15. An entry cut short by the end of the file just ends the loop.
            i += 4;
            continue;
        }
        kept.push_back(file->texts[i]);
    }
    return !removed || write_lines(inner_radius_list_file, kept, file->line_end);
}

}  // namespace compensation
