#pragma once
// A group's option-set block, derived from its table: the rows with a block
// key, in table order, each as one key line.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/option_set_file.h"
#include "options/option_table.h"

namespace options {

// The block's rows in block order.
template <class Page>
std::vector<const OptionRow<Page>*> block_rows(std::span<const OptionRow<Page>> rows)
{
    std::vector<const OptionRow<Page>*> block;
    for (const auto& row : rows)
        if (row.in_set_block())
            block.push_back(&row);
    return block;
}

template <class Page>
void write_block_rows(const Page& page, std::span<const OptionRow<Page>> rows, std::vector<std::string>& lines)
{
    for (const auto& row : rows)
        if (row.in_set_block())
            lines.push_back(option_key_line(row.block_key, row_block_text(page, row)));
}

// The first block row (in block order) whose key line this is, with the
// line's value; null when the line holds none of them.
template <class Page>
const OptionRow<Page>* find_block_row(std::span<const OptionRow<Page>> rows, std::string_view line, std::string& value)
{
    for (const auto& row : rows)
        if (row.in_set_block() && read_option_value(line, row.block_key, value))
            return &row;
    return nullptr;
}

}  // namespace options
