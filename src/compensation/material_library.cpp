/*
 * Splits a material library into blocks, each holding a record of values beside the text lines it
 * came from. Parsing first gathers the lines of each block, then reads the values by searching
 * those lines for known tags. Output joins the stored lines and does not look at the records, so
 * an edit must change both together, as the replacing and appending methods do. Blocks are
 * addressed by position, and removing one shifts those after it.
 */
#include "compensation/material_library.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace compensation {

namespace {

constexpr std::string_view name_open = "[$M$";
constexpr std::string_view name_close = "$M$]";

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A whole text that is one finite number (blanks around it allowed).
bool parse_exact_number(std::string_view text, double& value)
{
    // Blank text is refused here, so an empty value is reported as not a number and does not pass
    // for 0.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    const auto last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
    // std::from_chars takes a leading "-" but no "+".
    if (text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be used up: "2.5mm" stops at the "m" and is refused. The finite test is
    // needed because std::from_chars accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Either field is set, or bend_field together with bend; read_block_values tells the two kinds
// apart by whether field is null.
struct TagTarget {
    std::string_view tag;
    double MaterialRecord::*field = nullptr;
    double TestBend::*bend_field = nullptr;
    int bend = 0;  // 1 or 2 for test-bend values
};

// Every value a block carries, by tag.
const std::vector<TagTarget>& tag_targets()
{
    static const std::vector<TagTarget> targets = [] {
        std::vector<TagTarget> list = {
            {"RI", &MaterialRecord::RI},   {"KF", &MaterialRecord::KF},     {"RM", &MaterialRecord::RM},
            {"RE", &MaterialRecord::RE},   {"RC1", &MaterialRecord::RC1},   {"RC2", &MaterialRecord::RC2},
            {"RC3", &MaterialRecord::RC3}, {"WEFF", &MaterialRecord::WEFF}, {"KC", &MaterialRecord::KC},
        };
        static const std::pair<std::string_view, double TestBend::*> bend_values[] = {
            {"W", &TestBend::W},   {"Aw", &TestBend::Aw}, {"Rd", &TestBend::Rd}, {"F1", &TestBend::F1},
            {"F2", &TestBend::F2}, {"Ri", &TestBend::Ri}, {"t", &TestBend::t},   {"UL", &TestBend::UL},
            {"H", &TestBend::H},   {"D", &TestBend::D},
        };
        // The targets hold only views of their tags, so these built names must live as long as the
        // list, hence static. The vector is complete before a view is taken, as growing it could
        // move the characters.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> all;
            for (const char* suffix : {"_01", "_02"}) {
                for (const auto& [tag, field] : bend_values)
                    all.push_back(std::string(tag) + suffix);
            }
            return all;
        }();
        std::size_t n = 0;
        for (int bend = 1; bend <= 2; ++bend) {
            // The loops run in the order in which the names were built, so n pairs them correctly:
            // 0 to 9 are the "_01" names for bend 1, and names[10], "W_02", goes to W of bend 2.
            for (const auto& [tag, field] : bend_values)
                list.push_back({names[n++], nullptr, field, bend});
        }
        return list;
    }();
    return targets;
}

bool read_block_values(const std::vector<TextLine>& lines, std::size_t first_line_number, MaterialRecord& record,
                       FileError* error)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is searched for every tag, so a value may stand on any line of its block. If a
        // tag occurs on two lines, the later one wins.
        for (const TagTarget& target : tag_targets()) {
            double value = 0;
            const TagState state = read_tag_value(lines[i].text, target.tag, value);
            if (state == TagState::absent)
                continue;
            if (state != TagState::found) {
                return refuse(error, first_line_number + i,
                              "the value of " + std::string(target.tag) +
                                  (state == TagState::unclosed ? " is not closed" : " is not a number"));
            }
            if (target.field != nullptr) {
                record.*target.field = value;
            } else {
                // Bound to a named reference first: the compiler copies a
                // conditional expression's object before applying ".*".
                TestBend& bend = target.bend == 1 ? record.bend1 : record.bend2;
                bend.*target.bend_field = value;
            }
        }
    }
    return true;
}

}  // namespace

TagState read_tag_value(std::string_view line, std::string_view tag, double& value)
{
    // The delimiters are part of the search, so "t" does not match inside "t_01". In
    // "[$KF$0.5$KF$]" the value starts at position 5, the closing mark is found at 8, and "0.5" is
    // converted.
    const std::string open = "[$" + std::string(tag) + "$";
    const auto start = line.find(open);
    if (start == std::string_view::npos)
        return TagState::absent;
    const std::string close = "$" + std::string(tag) + "$]";
    const auto text_start = start + open.size();
    const auto end = line.find(close, text_start);
    if (end == std::string_view::npos)
        return TagState::unclosed;
    return parse_exact_number(line.substr(text_start, end - text_start), value) ? TagState::found
                                                                                : TagState::not_a_number;
}

// The name is returned as it stands, with its blanks, and may be empty, as in "[$M$$M$]".
std::optional<std::string> material_name_of(std::string_view line)
{
    const auto start = line.find(name_open);
    if (start == std::string_view::npos)
        return std::nullopt;
    const auto end = line.find(name_close, start + name_open.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(start + name_open.size(), end - start - name_open.size()));
}

MaterialLibrary MaterialLibrary::from_records(const std::vector<MaterialRecord>& records)
{
    MaterialLibrary library;
    for (const MaterialRecord& record : records)
        library.append(record);
    return library;
}

std::optional<MaterialLibrary> MaterialLibrary::parse(std::string_view bytes, FileError* error)
{
    const std::vector<TextLine> lines = split_lines(bytes);
    MaterialLibrary library;
    // Taken from the file so that blocks written later end their lines as the others do.
    library.line_end_ = dominant_line_end(lines);
    std::vector<std::size_t> first_lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        const bool opens_block = starts_with_ignoring_case(text, name_open);
        // A name tag further along a line also enters this branch, only to be refused. The opening
        // is matched ignoring case but the name is not, so "[$m$Steel$M$]" is refused too and not
        // added to the block before.
        if (opens_block || text.find(name_open) != std::string::npos) {
            auto name = material_name_of(text);
            if (!opens_block || !name) {
                refuse(error, i + 1, "a material's name must open its line between \"[$M$\" and \"$M$]\"");
                return std::nullopt;
            }
            library.blocks_.push_back({MaterialRecord{}, {}});
            library.blocks_.back().record.name = std::move(*name);
            first_lines.push_back(i + 1);
        } else if (library.blocks_.empty()) {
            if (!is_blank(text)) {
                refuse(error, i + 1, "text stands before the first material");
                return std::nullopt;
            }
            library.preamble_.push_back(lines[i]);
            // Skips the push below, which needs a block to exist.
            continue;
        }
        library.blocks_.back().lines.push_back(lines[i]);
    }
    for (std::size_t b = 0; b < library.blocks_.size(); ++b) {
        Block& block = library.blocks_[b];
        // The main line counts as one of the four. More are accepted: blank lines between two
        // materials belong to the block before them.
        if (block.lines.size() < 4) {
            refuse(error, first_lines[b],
                   "the material \"" + block.record.name + "\" has " + std::to_string(block.lines.size()) +
                       " of its four lines");
            return std::nullopt;
        }
        if (!read_block_values(block.lines, first_lines[b], block.record, error))
            return std::nullopt;
    }
    return library;
}

std::string MaterialLibrary::bytes() const
{
    std::string text = join_lines(preamble_);
    for (const Block& block : blocks_)
        text += join_lines(block.lines);
    return text;
}

std::optional<std::size_t> MaterialLibrary::find(std::string_view name) const
{
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].record.name == name)
            return i;
    }
    return std::nullopt;
}

std::vector<TextLine> MaterialLibrary::block_lines(const std::vector<std::string>& texts) const
{
    std::vector<TextLine> lines;
    for (const std::string& text : texts)
        lines.push_back({text, line_end_});
    return lines;
}

void MaterialLibrary::replace(std::size_t index, const MaterialRecord& record, bool whole_strengths)
{
    // at() throws for an index out of range, before anything is changed.
    Block& block = blocks_.at(index);
    block.record = record;
    // The whole list of lines is exchanged, so lines beyond the four, such as blank separators, go
    // too.
    block.lines = block_lines({material_main_line(record, whole_strengths), material_coefficient_line(record),
                               test_bend_line(record.bend1, "01"), test_bend_line(record.bend2, "02")});
}

void MaterialLibrary::replace_main_line(std::size_t index, const MaterialRecord& record)
{
    Block& block = blocks_.at(index);
    const std::string end = block.lines.front().end.empty() ? line_end_ : block.lines.front().end;
    block.lines.front() = {material_main_line(record), end};
    // Only these members are copied; the others must go on matching the lines that were kept.
    block.record.name = record.name;
    block.record.RI = record.RI;
    block.record.KF = record.KF;
    block.record.RM = record.RM;
    block.record.RE = record.RE;
}

void MaterialLibrary::append(const MaterialRecord& record)
{
    // A last line without its line end must not run into the new block.
    std::vector<TextLine>& last = blocks_.empty() ? preamble_ : blocks_.back().lines;
    if (!last.empty() && last.back().end.empty())
        last.back().end = line_end_;
    blocks_.push_back({record, {}});
    // The block was added without lines; replace writes them, so both ways of storing a record
    // share one layout.
    replace(blocks_.size() - 1, record);
}

// The index must be below size(), since erase does not check it. Positions found earlier for later
// blocks are then one too high.
void MaterialLibrary::remove(std::size_t index) { blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index)); }

}  // namespace compensation
