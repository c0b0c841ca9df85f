/*
 * Converts between the text of a string table file and a map from id to text. Parsing cuts the
 * input into lines, reads the leading number as the id and passes the rest through unescape.
 * Formatting writes one entry and applies the same three escapes in the other direction.
 */
#include "platform/services/string_table_format.h"

#include <charconv>

namespace services {
namespace {

std::string unescape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape, so it is kept as an ordinary
        // character.
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case '\\':
            result += '\\';
            break;
        default:  // an unknown escape keeps both characters
            result += '\\';
            result += text[i];
        }
    }
    return result;
}

}  // namespace

StringTable parse_string_table(std::string_view file_text)
{
    StringTable table;
    while (!file_text.empty()) {
        const std::size_t line_end = file_text.find('\n');
        std::string_view line = file_text.substr(0, line_end);
        // The last line may lack a line break; consuming all that is left then ends the loop.
        file_text.remove_prefix(line_end == std::string_view::npos ? file_text.size() : line_end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        int id = 0;
        const auto [id_end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        // The end check must come before the read of *id_end, which would otherwise lie past the
        // line. An id outside the range of int, or one with a space before it, fails here too.
        if (error != std::errc() || id_end == line.data() + line.size() || *id_end != '\t')
            continue;
        // In "12<tab>Open" the id ends at offset 2 and the text begins at 3. A later line with the
        // same id replaces the earlier text.
        table[id] = unescape(line.substr(static_cast<std::size_t>(id_end - line.data()) + 1));
    }
    return table;
}

std::string format_string_table_line(int id, std::string_view text)
{
    std::string line = std::to_string(id) + '\t';
    for (const char character : text) {
        switch (character) {
        case '\n':
            line += "\\n";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\\':
            line += "\\\\";
            break;
        default:
            line += character;
        }
    }
    return line;
}

}  // namespace services
