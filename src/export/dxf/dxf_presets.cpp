/*
 * Keeps the presets file in memory as a flat list of lines and finds blocks by scanning for header
 * lines. A value has no label: its distance from the header is its setting number, so a line too
 * many or too few would shift every value after it. Reading splits the bytes, completes older
 * blocks and rewrites the file if any changed. append, replace and remove alter only the lines in
 * memory, and write must follow to store them. Names and texts are checked before they enter the
 * list, so that none can read back as a header or span two lines.
 */
#include "export/dxf/dxf_presets.h"

#include "export/dxf/cp1252.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/string_table.h"

#include <cmath>
#include <system_error>

namespace export_dxf {

namespace {

constexpr int preset_file_in_use_message = 41537;  // "is currently in use or is read only."

constexpr double preset_spline_floor = 1e-08;
constexpr int fewest_circle_lines = 3;

// These are setting numbers, so the range must move along if the rows are ever renumbered.
bool is_floored_at_spline_tolerance(int number) { return number >= 40 && number <= 43; }

// Setting numbers start at 1 and the table at 0. There is no range check, so n must lie within the
// table.
const DxfSettingRow& row_number(int n) { return export_dxf_setting_rows()[static_cast<std::size_t>(n - 1)]; }

// Empty lines are kept because an empty text setting is one: "A", CR LF, CR LF, "B" gives "A", ""
// and "B". A line break at the very end adds no further line.
std::vector<std::string> split_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(file_text_to_utf8(line));
        start = end + 1;
    }
    return lines;
}

// The index of the header of the first block named name, or npos.
std::size_t find_block(const std::vector<std::string>& lines, std::string_view name)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (is_preset_header(lines[i]) && preset_name_of(lines[i]) == name)
            return i;
    return std::string::npos;
}

// One past the last line of the block whose header is at index header.
std::size_t block_end(const std::vector<std::string>& lines, std::size_t header)
{
    std::size_t end = header + 1;
    while (end < lines.size() && !is_preset_header(lines[end]))
        ++end;
    return end;
}

// A line break would split the header over two lines, and neither half would be recognised.
bool valid_name(std::string_view name)
{
    return !name.empty() && name.find("$$") == std::string_view::npos && name.find('\n') == std::string_view::npos &&
           name.find('\r') == std::string_view::npos;
}

// The settings are looked at only when the name passes, so refusal carries one reason. It is left
// untouched on success, and the caller may pass nullptr.
bool check_writable(std::string_view name, const ExportDxfSettings& settings, std::string* refusal)
{
    std::string why;
    if (!valid_name(name))
        why = "The preset name \"" + std::string(name) + "\" cannot be stored.";
    else if (const DxfSettingRow* row = unwritable_setting(settings))
        why = "The text of " + std::string(row->member) + " cannot be stored in a preset.";
    if (why.empty())
        return true;
    if (refusal != nullptr)
        *refusal = why;
    return false;
}

// Appends at the end, so the block must already hold exactly the values before first; otherwise
// the new ones land under wrong numbers.
void complete_values(std::vector<std::string>& block, int first, int last, const ExportDxfSettings& current)
{
    for (int n = first; n <= last; ++n)
        block.push_back(preset_value_text(current, row_number(n)));
}

// Completes an older block in place; true when it was one.
bool complete_block(std::vector<std::string>& block, ExportDxfSettings& current)
{
    bool completed = false;
    // Sizes include the header line, so 25 means 24 values. The steps run on from one another: 25
    // lines grow by 65 to 90, then by 7 to 97, then by 4 to 101. Their order must stay, or the
    // oldest blocks would stop halfway. A block of another size is left as it is.
    if (block.size() == 25) {
        complete_values(block, 25, 89, current);
        completed = true;
    }
    if (block.size() == 90) {
        complete_values(block, 90, 96, current);
        completed = true;
    }
    if (block.size() == 97) {
        // The inner contour starts out like the outer one.
        read_preset_value(current, row_number(97), block[1]);
        read_preset_value(current, row_number(98), block[2]);
        read_preset_value(current, row_number(99), block[3]);
        // Cleared to agree with the empty line that becomes value 100 of the block.
        current.m_strInnerContourText.clear();
        // push_back copes with an element of the same vector even when it has to reallocate.
        block.push_back(block[1]);
        block.push_back(block[2]);
        block.push_back(block[3]);
        block.emplace_back();
        completed = true;
    }
    return completed;
}

// Uses the error-code form of exists, which reports a failure as false instead of throwing. A file
// of the program data folder also counts as existing when the program file lookup finds it
// elsewhere.
bool file_exists(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::exists(file, error))
        return true;
    return file.parent_path() == services::program_data_folder() &&
           services::find_program_file(file.filename().string()).has_value();
}

}  // namespace

bool is_preset_header(std::string_view line)
{
    // The length test keeps the two pairs from overlapping: "$$$" begins and ends with "$$" but
    // has no room for both, and the length preset_name_of computes would wrap around.
    return line.size() >= 4 && line.substr(0, 2) == "$$" && line.substr(line.size() - 2) == "$$";
}

// Call it only on a line that passed is_preset_header. The result is a view into that line and is
// valid no longer than the line is.
std::string_view preset_name_of(std::string_view header) { return header.substr(2, header.size() - 4); }

std::string preset_header_line(std::string_view name) { return "$$" + std::string(name) + "$$"; }

std::string preset_value_text(const ExportDxfSettings& settings, const DxfSettingRow& row)
{
    // The row holds a pointer to a member, and the member's type picks the form: 0.5 becomes
    // "0.5000000000000000", true becomes "1".
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = settings.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, double>)
                return services::c_format("%.16f", value);
            else
                return services::c_format("%d", static_cast<int>(value));
        },
        row.field);
}

void read_preset_value(ExportDxfSettings& settings, const DxfSettingRow& row, std::string_view text)
{
    std::visit(
        [&](auto member) {
            auto& value = settings.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                value = std::string(text);
            } else if constexpr (std::is_same_v<T, double>) {
                const double read = services::c_atof(text);
                if (!std::isfinite(read))
                    return;
                // With the floor, a text of "0" or "-1" gives 1e-08 in settings 40 to 43; other
                // doubles take the number as read.
                value = is_floored_at_spline_tolerance(row.number) && !(read > preset_spline_floor)
                            ? preset_spline_floor
                            : read;
            } else if constexpr (std::is_same_v<T, bool>) {
                value = services::c_atoi(text) != 0;
            } else {
                const int read = services::c_atoi(text);
                // The circle setting is recognised by its member pointer, not its number. A text
                // of "2" gives 3.
                value = member == &ExportDxfSettings::m_intCircleLines && read < fewest_circle_lines
                            ? fewest_circle_lines
                            : read;
            }
        },
        row.field);
}

const DxfSettingRow* unwritable_setting(const ExportDxfSettings& settings)
{
    for (const DxfSettingRow& row : export_dxf_setting_rows()) {
        // Numbers and flags cannot form a header or contain a line break, so texts alone are
        // tested.
        if (row.kind != DxfSettingKind::text)
            continue;
        const std::string text = preset_value_text(settings, row);
        // A text such as "$$x$$" would start a new block when read back and cut this one short.
        if (is_preset_header(text) || text.find_first_of("\r\n") != std::string::npos)
            return &row;
    }
    return nullptr;
}

// Names come in file order, and a name used by two blocks appears twice.
std::vector<std::string> DxfPresets::names() const
{
    std::vector<std::string> names;
    for (const std::string& line : lines_)
        if (is_preset_header(line))
            names.emplace_back(preset_name_of(line));
    return names;
}

bool DxfPresets::parse(std::string_view bytes, ExportDxfSettings& current)
{
    lines_.clear();
    const std::vector<std::string> all = split_lines(bytes);
    bool completed = false;
    std::size_t i = 0;
    while (i < all.size() && !is_preset_header(all[i]))
        ++i;
    // Here i is at a header each time, and block_end returns at least i + 1, so the loop moves on
    // even for a block without values.
    while (i < all.size()) {
        const std::size_t end = block_end(all, i);
        std::vector<std::string> block(all.begin() + static_cast<std::ptrdiff_t>(i),
                                       all.begin() + static_cast<std::ptrdiff_t>(end));
        // The call stands before the "or" on purpose: the other way round, the first completed
        // block would keep all later ones from being completed.
        completed = complete_block(block, current) || completed;
        lines_.insert(lines_.end(), block.begin(), block.end());
        i = end;
    }
    return completed;
}

PresetsFileState DxfPresets::read(const std::filesystem::path& file, ExportDxfSettings& current)
{
    lines_.clear();
    const std::optional<std::string> bytes = services::read_data_file(file);
    // When no bytes come back, the existence check separates a file that cannot be read from one
    // that is not there.
    if (!bytes)
        return file_exists(file) ? PresetsFileState::unreadable : PresetsFileState::missing;
    // The state is read whether or not the rewrite succeeds; the completed lines are in memory
    // either way.
    if (parse(*bytes, current))
        write(file);
    return PresetsFileState::read;
}

// default_exists is only ever raised to true, and the search ends at the matching block, so the
// caller has to give it a starting value.
bool DxfPresets::apply(std::string_view name, ExportDxfSettings& settings, bool& default_exists) const
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!is_preset_header(lines_[i]))
            continue;
        const std::string_view block_name = preset_name_of(lines_[i]);
        if (block_name == default_settings_name)
            default_exists = true;
        if (block_name != name)
            continue;
        const std::size_t end = block_end(lines_, i);
        // Both limits are needed: the count stops at the last known setting in a long block, and
        // end keeps a short block from taking the next header as a value. A header with 3 values
        // sets settings 1 to 3.
        for (int n = 1; n <= export_dxf_setting_count && i + static_cast<std::size_t>(n) < end; ++n)
            read_preset_value(settings, row_number(n), lines_[i + static_cast<std::size_t>(n)]);
        return true;
    }
    return false;
}

// The check comes before the first push_back, so a refusal leaves no partial block. A name already
// in use is accepted, but apply, replace and remove reach the first block of that name.
bool DxfPresets::append(std::string_view name, const ExportDxfSettings& settings, std::string* refusal)
{
    if (!check_writable(name, settings, refusal))
        return false;
    lines_.push_back(preset_header_line(name));
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        lines_.push_back(preset_value_text(settings, row));
    return true;
}

bool DxfPresets::replace(std::string_view name, const ExportDxfSettings& settings, std::string* refusal)
{
    const std::size_t header = find_block(lines_, name);
    // A missing block ends the test before check_writable, so refusal then stays unset.
    if (header == std::string::npos || !check_writable(name, settings, refusal))
        return false;
    // A short block grows to the full 100 values; a longer one keeps its tail.
    const std::size_t end = block_end(lines_, header);
    const std::size_t values = end - header - 1;
    std::vector<std::string> fresh;
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        fresh.push_back(preset_value_text(settings, row));
    // With 96 values, 96 lines are overwritten and 4 inserted behind them. With 103, the first 100
    // are overwritten, the inserted range is empty and the last 3 lines stay.
    const std::size_t kept = std::min(values, fresh.size());
    for (std::size_t k = 0; k < kept; ++k)
        lines_[header + 1 + k] = fresh[k];
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(header + 1 + kept),
                  fresh.begin() + static_cast<std::ptrdiff_t>(kept), fresh.end());
    return true;
}

void DxfPresets::remove(std::string_view name)
{
    const std::size_t header = find_block(lines_, name);
    if (header == std::string::npos)
        return;
    // The remaining lines are gathered separately, so lines_ is still whole if the block turns out
    // to be the only one.
    std::vector<std::string> kept(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(header));
    kept.insert(kept.end(), lines_.begin() + static_cast<std::ptrdiff_t>(block_end(lines_, header)), lines_.end());
    if (!kept.empty())
        lines_ = std::move(kept);
}

std::string DxfPresets::file_bytes(std::vector<std::string>* unmapped) const
{
    std::string bytes;
    for (const std::string& line : lines_) {
        bytes += utf8_to_cp1252(line, unmapped);
        // The last line gets its line end too, which split_lines reads back without adding an
        // empty line.
        bytes += "\r\n";
    }
    return bytes;
}

bool DxfPresets::write(const std::filesystem::path& file) const
{
    std::vector<std::string> unmapped;
    const std::string bytes = file_bytes(&unmapped);
    std::string error;
    // A failed write returns before the warnings, so "?" replacements are reported only for a file
    // that was really written, with one box for each entry in unmapped.
    if (!services::write_data_file(file, bytes, &error)) {
        services::message_box(services::c_format("%s %s", file.string().c_str(),
                                                 services::load_string(preset_file_in_use_message).c_str()),
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return false;
    }
    for (const std::string& character : unmapped)
        services::message_box("The character \"" + character + "\" cannot be stored in " + file.string() +
                                  " and was written as \"?\".",
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return true;
}

}  // namespace export_dxf
