#pragma once
// The holder segments of the swan-neck punches of a punch folder, kept in the
// folder's "tool_store.txt": a section per tool, headed "[$TOOL$" name
// "$TOOL$]", with one line per segment length, its count and a free mark.
// A rewrite replaces one section in place and leaves every other line as it
// was; a length the user did not touch keeps the exact text it was stored
// with, so repeated rewrites never round it.

#include "platform/services/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace press_brake_tools {

inline constexpr std::string_view holder_store_file = "tool_store.txt";
inline constexpr std::string_view not_a_real_number_message = " not a real number ";

struct SegmentRow {
    std::string length;  // as the table shows it (or as typed for a new row)
    std::string count;
    std::string mark;
    // The length's text in the file; empty for a row added in the table.
    std::string stored_length;
};

// One entry line's three tags ("<TYPE>[", "<NUM>[", "<HOLM>["), each up to the
// next "]"; a missing tag leaves its cell empty; nothing when none is there.
std::optional<SegmentRow> parse_segment_line(std::string_view line);

// The store of a punch folder named as the user data files are (relative to
// the user data folder); nothing when the folder lies outside it.
std::optional<std::string> holder_store_name(const std::filesystem::path& folder);

// Writes the default section (20, 40, 100 millimetres or 1, 2, 4 inches, the
// last marked "*") when the folder has no store at all.
bool create_default_holder_store(const std::filesystem::path& folder, std::string_view tool_name, bool inches);

// The rows of the tool's section, lengths shown with length_decimals and
// without trailing zeros; empty when the store has no such section.
std::vector<SegmentRow> read_segment_rows(const std::filesystem::path& folder, std::string_view tool_name,
                                          int length_decimals);

// A segment's entry line, without its line end; nothing when the count is
// not a whole number.
std::optional<std::string> segment_entry_line(const SegmentRow& row);

// Replaces the tool's section (every section of that name; the new one stands
// where the first stood) or appends it when there is none. A count that is
// not a whole number fails with " not a real number " and the store is left
// untouched.
services::Result write_segment_rows(const std::filesystem::path& folder, std::string_view tool_name,
                                    const std::vector<SegmentRow>& rows);

// Where a new length goes among rows sorted by length: before the first row
// whose length is not smaller; nothing when a row already shows exactly that
// text or the text is no number (a decimal comma is made a point).
std::optional<std::size_t> segment_insert_position(const std::vector<SegmentRow>& rows, std::string& length_text);

}  // namespace press_brake_tools
