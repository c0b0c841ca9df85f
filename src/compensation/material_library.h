#pragma once
// A material library file held in memory: its blocks of four tagged lines,
// one block per material, with each block's lines kept as read, so blocks the
// program does not change are written back byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compensation/file_error.h"
#include "compensation/material_record.h"
#include "compensation/text_lines.h"

namespace compensation {

class MaterialLibrary {
public:
    // A library of the records, each written as a block of four lines.
    static MaterialLibrary from_records(const std::vector<MaterialRecord>& records);
    // Refuses, naming the line, text before the first material, a name tag
    // without its end, a block of fewer than four lines (a truncated file) and
    // a value that is unclosed or not a number. Missing tags leave 0.
    static std::optional<MaterialLibrary> parse(std::string_view bytes, FileError* error = nullptr);

    std::string bytes() const;

    std::size_t size() const { return blocks_.size(); }
    const MaterialRecord& at(std::size_t index) const { return blocks_.at(index).record; }
    // The index of the first block of that exact name.
    std::optional<std::size_t> find(std::string_view name) const;

    // Writes the record's four lines in place of the block's lines.
    void replace(std::size_t index, const MaterialRecord& record, bool whole_strengths = false);
    // Writes a new main line and keeps the block's other lines as they are.
    void replace_main_line(std::size_t index, const MaterialRecord& record);
    void append(const MaterialRecord& record);
    void remove(std::size_t index);

private:
    struct Block {
        MaterialRecord record;
        std::vector<TextLine> lines;
    };
    std::vector<TextLine> block_lines(const std::vector<std::string>& texts) const;

    std::vector<TextLine> preamble_;  // blank lines before the first material
    std::vector<Block> blocks_;
    std::string line_end_ = "\r\n";
};

// The value between "[$" + tag + "$" and "$" + tag + "$]" on a line.
enum class TagState { absent, found, unclosed, not_a_number };
TagState read_tag_value(std::string_view line, std::string_view tag, double& value);
// The name of a main line ("[$M$" name "$M$]"), or nothing.
std::optional<std::string> material_name_of(std::string_view line);

}  // namespace compensation
