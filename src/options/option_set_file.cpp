/*
 * Reads and writes option-set files as lists of lines and picks single sets, blocks and key values
 * out of them. read_option_set_block loads the whole file, looks for the set's name line and hands
 * key lines to a callback, which can take them apart with read_option_value. option_key_line and
 * option_set_name_line build the lines that these readers recognise.
 */
#include "options/option_set_file.h"

#include <filesystem>

#include "platform/services/program_files.h"

namespace options {

namespace fs = std::filesystem;

bool read_option_value(std::string_view line, std::string_view key, std::string& value)
{
    if (line.empty() || key.empty())
        return false;
    // The brackets and the tab belong to the match, so key "Width" does not hit "[Width2]". For
    // key "Key" the pattern has 6 characters, and "[Key]", a tab and "5" give the value "5".
    const std::string pattern = "[" + std::string(key) + "]\t";
    if (line.find(pattern) == std::string_view::npos)
        return false;
    value = pattern.size() <= line.size() ? std::string(line.substr(pattern.size())) : std::string();
    return true;
}

std::string option_key_line(std::string_view key, std::string_view text)
{
    return "[" + std::string(key) + "]\t" + std::string(text);
}

std::string option_set_name_line(std::string_view name) { return "$$" + std::string(name) + "$$"; }

std::optional<std::string_view> option_set_name(std::string_view line)
{
    // The minimum of 4 keeps the two marks from overlapping: "$$$" would pass both other tests.
    // "$$Steel$$" has 9 characters and gives the 5 from position 2, while "$$$$" gives an empty
    // name.
    if (line.size() < 4 || !line.starts_with("$$") || !line.ends_with("$$"))
        return std::nullopt;
    return line.substr(2, line.size() - 4);
}

bool is_valid_option_set_name(std::string_view name)
{
    return !name.empty() && name.find("$$") == std::string_view::npos &&
           name.find_first_of("\r\n") == std::string_view::npos;
}

std::optional<std::vector<std::string>> read_option_set_lines(const std::string& file)
{
    auto bytes = services::read_data_file(fs::path(file));
    if (!bytes)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        // The last line may lack its line feed. A file that ends with one yields no extra empty
        // line, because start then equals the size and the loop stops.
        const bool last = end == std::string::npos;
        if (last)
            end = bytes->size();
        std::string line = bytes->substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = last ? end : end + 1;
    }
    return lines;
}

bool write_option_set_lines(const std::string& file, const std::vector<std::string>& lines, std::string* error)
{
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // A program file is written to the user's copy: the program folder is read-only.
    return services::write_data_file(fs::path(file), bytes, error);
}

bool read_option_set_block(const std::string& file, std::string_view set_name, std::string_view header,
                           const std::function<void()>& on_header,
                           const std::function<void(std::string_view line)>& on_key_line)
{
    const auto lines = read_option_set_lines(file);
    if (!lines)
        return false;
    std::size_t i = 0;
    for (; i < lines->size(); ++i) {
        const auto name = option_set_name((*lines)[i]);
        if (name && *name == set_name)
            break;
    }
    if (i == lines->size())
        return false;
    bool in_block = false;
    // Starts after the set's own name line, which would otherwise end the search at once.
    for (++i; i < lines->size(); ++i) {
        // Points into lines, which is gone after the return, so a callback that keeps the text has
        // to copy it.
        const std::string_view line = (*lines)[i];
        if (option_set_name(line))
            break;
        if (!in_block) {
            if (line.find(header) != std::string_view::npos) {
                in_block = true;
                if (on_header)
                    on_header();
            }
            continue;
        }
        // in_block is not reset by a later header, so key lines of the set's following blocks
        // arrive here too. Unlike on_header, on_key_line is called untested and must be set.
        if (line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos &&
            line.find('\t') != std::string_view::npos)
            on_key_line(line);
    }
    // Also the result when the set exists but the header was never met; only on_header tells the
    // two apart.
    return true;
}

}  // namespace options
