#pragma once
// The rules of the Export File dialog that need no window: which formats
// and filters are offered, the proposed file name, how a chosen name gets
// its extension and which extensions are accepted, and the SAT versions.

#include <string>
#include <vector>

namespace dialogs {

struct ExportFileFilter {
    std::string text;       // "SAT - ACIS File (*.sat)"
    std::string extension;  // "sat"
};

// What the file dialog offers: SAT always, STEP and IGES unless the export
// hands the file over to another program.
struct ExportFileChoices {
    bool step_offered = false;
    bool iges_offered = false;
    std::vector<ExportFileFilter> filters;
    int initial_filter = 1;        // 1-based, as the file dialog counts
    std::string remembered_value;  // the profile value of the remembered file; empty: none
};
ExportFileChoices export_file_choices(bool hand_over, const std::string& remembered_format);

// The proposed name: the remembered file's folder and the base name when
// both are known, else the base name; then "." and the format.
std::string propose_export_file_name(const std::string& base_name, const std::string& remembered_file,
                                     const std::string& format);

// The extension of a file name (after the last "." of its last part), or "".
std::string file_extension(const std::string& path);

// A chosen name without an extension gets the chosen filter's one.
struct CompletedExportPath {
    std::string path;
    std::string extension;
};
CompletedExportPath complete_export_path(const std::string& chosen, const std::string& filter_extension);

// Exact, case-sensitive: "sat" always; "stp"/"step" and "igs"/"iges" only
// when offered.
bool is_valid_export_extension(const std::string& extension, bool step_offered, bool iges_offered);

// The format remembered for an extension: "sat", "stp" or "igs".
std::string remembered_format_of(const std::string& extension);

// The SAT versions offered: those the kernel writes (7.0 up to its major
// version, no 9.0). Stored choices index the older list that began with
// 2.0 ... 6.3; an index naming one of those selects 7.0.
std::vector<std::string> sat_version_list(int kernel_major);
int sat_version_row_of_stored(int stored_index, int kernel_major);
int stored_index_of_sat_version(const std::string& version);

}  // namespace dialogs
