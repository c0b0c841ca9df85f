/*
 * Works out, from strings and numbers alone, what an export offers and what becomes of a chosen
 * file name and SAT version. The extension that complete_export_path settles can be checked by
 * is_valid_export_extension and reduced by remembered_format_of to the short form
 * export_file_choices takes. SAT versions have two numberings: the position in stored_versions,
 * and the row in the shorter list for one kernel. Stored choices rely on the first, so the table's
 * entries must keep their positions.
 */
#include "dialogs/export_exchange/export_file_rules.h"

#include <algorithm>
#include <array>

namespace dialogs {
namespace {

// The full list stored indices count in.
constexpr std::array<std::pair<const char*, int>, 18> stored_versions{{{"2.0", 0},
                                                                       {"3.0", 0},
                                                                       {"4.0", 0},
                                                                       {"5.0", 0},
                                                                       {"6.0", 0},
                                                                       {"6.1", 0},
                                                                       {"6.2", 0},
                                                                       {"6.3", 0},
                                                                       {"7.0", 7},
                                                                       {"8.0", 8},
                                                                       {"10.0", 10},
                                                                       {"11.0", 11},
                                                                       {"12.0", 12},
                                                                       {"13.0", 13},
                                                                       {"14.0", 14},
                                                                       {"15.0", 15},
                                                                       {"16.0", 16},
                                                                       {"17.0", 17}}};

// The part of the text before its last separator or ".", when that lies
// after the first character; nothing otherwise.
bool cut_before_last(std::string& text, const char* characters)
{
    const std::size_t at = text.find_last_of(characters);
    // A match at position 0 is refused too, so the text is never cut down to nothing.
    if (at == std::string::npos || at == 0)
        return false;
    text.erase(at);
    return true;
}

}  // namespace

ExportFileChoices export_file_choices(bool hand_over, const std::string& remembered_format)
{
    ExportFileChoices c;
    c.step_offered = c.iges_offered = !hand_over;
    c.filters.push_back({"SAT - ACIS File (*.sat)", "sat"});
    if (c.step_offered)
        c.filters.push_back({"STEP Files (*.stp)", "stp"});
    if (c.iges_offered)
        c.filters.push_back({"IGES Files (*.igs)", "igs"});
    // With hand_over the SAT value is used whatever the format; without it, an unknown format
    // leaves the value empty.
    if (remembered_format == "sat" || hand_over)
        c.remembered_value = "LastExportedSATFile";
    else if (remembered_format == "stp" && c.step_offered)
        c.remembered_value = "LastExportedSTEPFile";
    else if (remembered_format == "igs" && c.iges_offered)
        c.remembered_value = "LastExportedIGESFile";
    // The numbers 2 and 3 rely on the order in which the filters were added above: SAT, STEP,
    // IGES.
    if (!hand_over && remembered_format == "stp")
        c.initial_filter = 2;
    else if (!hand_over && remembered_format == "igs")
        c.initial_filter = 3;
    return c;
}

std::string propose_export_file_name(const std::string& base_name, const std::string& remembered_file,
                                     const std::string& format)
{
    std::string proposal = base_name;
    std::string folder = remembered_file;
    // Cuts the ending, then the file name, to leave the folder: "C:/work/old.sat" becomes
    // "C:/work/old", then "C:/work", and base name "part" with format "stp" gives
    // "C:/work/part.stp". If a cut fails, the half-cut folder is dropped and the base name stands
    // alone.
    if (!folder.empty() && cut_before_last(folder, ".") && cut_before_last(folder, "/\\") && !base_name.empty())
        proposal = folder + "/" + base_name;
    return proposal + "." + format;
}

std::string file_extension(const std::string& path)
{
    // The name is split off first so that a dot in a folder does not count: "v1.2/part" has no
    // extension.
    const std::size_t name_at = path.find_last_of("/\\");
    const std::string name = name_at == std::string::npos ? path : path.substr(name_at + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

CompletedExportPath complete_export_path(const std::string& chosen, const std::string& filter_extension)
{
    CompletedExportPath done{chosen, file_extension(chosen)};
    // "plan" with filter "stp" becomes "plan.stp"; "plan.txt" keeps its ending whatever the
    // filter, and is left for is_valid_export_extension to refuse.
    if (done.extension.empty()) {
        done.path += "." + filter_extension;
        done.extension = filter_extension;
    }
    return done;
}

bool is_valid_export_extension(const std::string& extension, bool step_offered, bool iges_offered)
{
    if (extension == "sat")
        return true;
    if (extension == "stp" || extension == "step")
        return step_offered;
    if (extension == "igs" || extension == "iges")
        return iges_offered;
    return false;
}

std::string remembered_format_of(const std::string& extension)
{
    if (extension == "stp" || extension == "step")
        return "stp";
    if (extension == "igs" || extension == "iges")
        return "igs";
    // Any extension that is not STEP or IGES ends up here, unknown ones included.
    return "sat";
}

std::vector<std::string> sat_version_list(int kernel_major)
{
    std::vector<std::string> list;
    // Kernel 12 gives 7.0, 8.0, 10.0, 11.0 and 12.0. The entries with major 0 hold a position for
    // stored indices and fail the lower bound; a kernel below 7 gives an empty list.
    for (const auto& [text, major] : stored_versions)
        if (major >= 7 && major <= kernel_major)
            list.emplace_back(text);
    return list;
}

int sat_version_row_of_stored(int stored_index, int kernel_major)
{
    const std::vector<std::string> list = sat_version_list(kernel_major);
    if (list.empty())
        return -1;
    if (stored_index < 0 || stored_index >= static_cast<int>(stored_versions.size()))
        return 0;
    // Goes by the text, because row and stored index differ: for kernel 12, index 10 is "10.0" and
    // lands in row 2. Index 15 ("15.0") is beyond that kernel and falls back to row 0.
    const auto found = std::find(list.begin(), list.end(), stored_versions[stored_index].first);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

int stored_index_of_sat_version(const std::string& version)
{
    // Returns the position in the full table, not the row shown: "12.0" gives 12.
    for (std::size_t i = 0; i < stored_versions.size(); ++i)
        if (version == stored_versions[i].first)
            return static_cast<int>(i);
    return 8;  // 7.0
}

}  // namespace dialogs
