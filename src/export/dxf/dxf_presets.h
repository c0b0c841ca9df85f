#pragma once
// The DXF settings presets file: blocks of a header line "$$" + name + "$$"
// followed by the 100 settings in preset order, one per line (integers and
// flags "%d", doubles "%.16f", texts as they are). Blocks of 24, 89 and 96
// values are older forms, completed when the file is read. The file is kept
// in memory as its lines (UTF-8) and written whole, atomically, in
// Windows-1252 with CR LF line ends.

#include "model/root/export_dxf_settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace export_dxf {

inline constexpr std::string_view default_settings_name = "Korvane";

// A line is a header when its first two and last two characters are "$$"
// ("$$$$" is the header of the empty name).
bool is_preset_header(std::string_view line);
std::string_view preset_name_of(std::string_view header);
std::string preset_header_line(std::string_view name);

// One setting as its preset line.
std::string preset_value_text(const ExportDxfSettings& settings, const DxfSettingRow& row);
// One preset line into its setting: integers and flags as atoi (flags: not 0
// is 1), doubles as atof, texts as they are. A number that is not finite
// keeps the value in force; the spline tolerances and the largest arc radius
// are at least 1e-8, a circle at least 3 segments.
void read_preset_value(ExportDxfSettings& settings, const DxfSettingRow& row, std::string_view text);

// The first setting whose text cannot stand on a line of its own in the file
// (a line break, or "$$" at both ends, which would read back as a header);
// nullptr when every text can be written.
const DxfSettingRow* unwritable_setting(const ExportDxfSettings& settings);

enum class PresetsFileState { read, missing, unreadable };

class DxfPresets {
public:
    const std::vector<std::string>& lines() const { return lines_; }
    void set_lines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    std::vector<std::string> names() const;

    // Splits the file's bytes into lines and completes older blocks: values
    // 25 to 96 from `current`, values 97 to 99 from the block's own 1 to 3
    // (which `current` takes over too) and 100 empty. True when any block was
    // completed. Lines before the first header are dropped.
    bool parse(std::string_view bytes, ExportDxfSettings& current);
    // Reads the file (the user's copy first when it lies in the program
    // folder) and rewrites it when a block was completed. The lines are left
    // empty unless the file was read.
    PresetsFileState read(const std::filesystem::path& file, ExportDxfSettings& current);

    // Applies the first block named `name` (exact case): its value lines, up
    // to 100 and never past the next header; settings behind a short block's
    // last line keep their values. default_exists tells whether a block has
    // the default name.
    bool apply(std::string_view name, ExportDxfSettings& settings, bool& default_exists) const;
    // A new block at the end. False, and nothing added, for an empty name, a
    // name the header cannot hold, or a setting the file cannot hold
    // (refusal names it).
    bool append(std::string_view name, const ExportDxfSettings& settings, std::string* refusal = nullptr);
    // Overwrites the values of the first block named `name`; false when there
    // is none or a setting cannot be written.
    bool replace(std::string_view name, const ExportDxfSettings& settings, std::string* refusal = nullptr);
    // Drops the first block named `name` with its lines, unless nothing would
    // be left.
    void remove(std::string_view name);

    // The file's bytes; characters Windows-1252 lacks become "?" and are
    // listed in unmapped.
    std::string file_bytes(std::vector<std::string>* unmapped = nullptr) const;
    // Writes the file atomically (to the user's copy for a file of the program
    // folder). On failure shows "<path> is currently in use or is read only."
    // and leaves the file as it was. Unmapped characters are warned about.
    bool write(const std::filesystem::path& file) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace export_dxf
