/*
 * Cuts a file's bytes into lines at each LF; a CR joins the line end only when it stands directly
 * before that LF, and a final LF starts no further empty line. join_lines is plain concatenation,
 * which undoes split_lines exactly. The remaining helpers serve callers that add lines, look for
 * markers or report a line.
 */
#include "compensation/text_lines.h"

#include <cctype>

namespace compensation {

std::vector<TextLine> split_lines(std::string_view bytes)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        std::size_t text_end = feed;
        // For "a\r\nb" feed is 2 and text_end drops to 1, giving "a" and "\r\n". The test against
        // start keeps an LF at byte 0 from reading before the buffer.
        if (text_end > start && bytes[text_end - 1] == '\r')
            --text_end;
        lines.push_back({std::string(bytes.substr(start, text_end - start)),
                         std::string(bytes.substr(text_end, feed + 1 - text_end))});
        start = feed + 1;
    }
    return lines;
}

std::string join_lines(const std::vector<TextLine>& lines)
{
    std::string bytes;
    for (const TextLine& line : lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

std::string dominant_line_end(const std::vector<TextLine>& lines)
{
    if (!lines.empty() && !lines.front().end.empty())
        return lines.front().end;
    return "\r\n";
}

bool starts_with_ignoring_case(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // std::tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string line_message(std::size_t line_number, std::string_view text)
{
    return "line " + std::to_string(line_number) + ": " + std::string(text);
}

}  // namespace compensation
