#pragma once
// The document comment of a model file, as the File Open preview shows it:
// the text between "$$&<<" and ">>&$$", lines joined with nothing between
// them. Reading is bounded, so a damaged file cannot stall the dialog.

#include <filesystem>
#include <istream>
#include <string>

// A comment longer than this is cut here (an unended block would otherwise
// collect the whole rest of the file).
inline constexpr std::size_t preview_comment_limit = 4096;
// Lines are read in pieces of at most this many characters; a marker split
// between two pieces of one overlong line is not seen.
inline constexpr std::size_t preview_line_limit = 65536;

// The comment of the text: a line holding the start marker starts it (again);
// the line holding the end marker ends it; without an end marker it runs to
// the end of the text. Empty when there is no comment.
std::string read_document_comment(std::istream& in);
// Empty when the file cannot be opened.
std::string ReadDocumentComment(const std::filesystem::path& path);
