/*
 * Collects the text between two markers from a stream, piece by piece, with limits on both the
 * piece and the result. Pieces before a start marker are skipped, and collecting stops at an end
 * marker, at the size limit or at the end of the input.
 */
#include "model/root/model_file_comment.h"

#include <fstream>
#include <string_view>

namespace {

constexpr std::string_view comment_start = "$$&<<";
constexpr std::string_view comment_end = ">>&$$";

// The next line, or its next piece when it is longer than the line limit.
bool read_line_piece(std::istream& in, std::string& piece)
{
    piece.clear();
    char c;
    // The size is tested before get, so at the limit no character is lost and the next call
    // continues there.
    while (piece.size() < preview_line_limit && in.get(c)) {
        if (c == '\n')
            return true;
        piece.push_back(c);
    }
    // Keeps a last line without a line end; blank lines have already returned true above.
    return !piece.empty();
}

void append_bounded(std::string& comment, std::string_view text)
{
    // The subtraction cannot wrap, as the caller stops at the limit. With 4000 characters
    // collected, at most 96 more are added.
    comment.append(text.substr(0, preview_comment_limit - comment.size()));
}

}  // namespace

std::string read_document_comment(std::istream& in)
{
    std::string comment;
    bool started = false;
    std::string line;
    while (read_line_piece(in, line)) {
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (const std::size_t start = text.find(comment_start); start != std::string_view::npos) {
            started = true;
            comment.clear();
            text.remove_prefix(start + comment_start.size());
        } else if (!started) {
            continue;
        }
        // Searched after the start marker is cut off, so an end marker ahead of it on the same
        // line does not count.
        const std::size_t end = text.find(comment_end);
        append_bounded(comment, text.substr(0, end));
        if (end != std::string_view::npos || comment.size() >= preview_comment_limit)
            break;
    }
    return comment;
}

std::string ReadDocumentComment(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return read_document_comment(in);
}
