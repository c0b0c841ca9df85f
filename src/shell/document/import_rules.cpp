/*
 * Maps an imported file to a format name and keeps the last choice in the settings profile. The
 * format name links the two halves: saving stores it and files the path under that format's own
 * value, and reading takes the stored name to find which value holds the path. A path saved for
 * one format therefore leaves the paths of the others in place.
 */
#include "shell/document/import_rules.h"

#include <array>
#include <string_view>

#include "platform/services/settings_profile.h"
#include "platform/services/file_kinds.h"

namespace shell {
namespace {

constexpr std::array import_filter_table{
    OpenFilter{"All Files (*.sat; *.stp; *.step; *.igs; *.iges)", "*.sat *.stp *.step *.igs *.iges"},
    OpenFilter{"ACIS Files (*.sat)", "*.sat"},
    OpenFilter{"STEP Files (*.stp; *.step)", "*.stp *.step"},
    OpenFilter{"IGES Files (*.igs; *.iges)", "*.igs *.iges"},
};

constexpr const char* import_settings_section = "Open And SaveAs Settings";

struct FormatFile {
    std::string_view format;
    const char* value;
};
constexpr std::array last_files{
    FormatFile{"SAT", "LastImportSatFile"},          FormatFile{"STEP", "LastImportStepFile"},
    FormatFile{"IGES", "LastImportIgesFile"},        FormatFile{"IPT", "LastImportAutodeskInventorPartFile"},
    FormatFile{"CATIA_V4", "LastImportCatiaV4File"},
};

// Gives null for a name the table lacks, the empty one included, and both callers then skip the
// path. The pointer leads to a literal in the table, so it stays valid after the string passed in
// is gone.
const char* last_file_value(std::string_view format)
{
    for (const FormatFile& entry : last_files)
        if (entry.format == format)
            return entry.value;
    return nullptr;
}

}  // namespace

std::span<const OpenFilter> import_filters() { return import_filter_table; }

std::string import_format(const std::filesystem::path& path)
{
    const std::string extension = lowercase_extension(path);
    if (extension == ".sat")
        return "SAT";
    if (extension == ".stp" || extension == ".step")
        return "STEP";
    if (extension == ".igs" || extension == ".iges")
        return "IGES";
    if (extension == ".ipt")
        return "IPT";
    return {};
}

OpenChoice remembered_import_choice()
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    OpenChoice choice;
    const int index = profile.get_int(import_settings_section, "LastImportedFileFilterIndex", 1);
    // The stored index may lie outside the table, and anything below 1 or past its size falls back
    // to the first filter.
    choice.filter_index = index >= 1 && index <= static_cast<int>(import_filter_table.size()) ? index : 1;
    if (const char* value = last_file_value(profile.get_string(import_settings_section, "LastImportedFileFormat", "")))
        choice.path = profile.get_string(import_settings_section, value, "");
    return choice;
}

void remember_import_choice(const OpenChoice& choice)
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // For "a.step" this is "STEP", so the path goes to "LastImportStepFile". An extension that
    // import_format does not know stores an empty format and no path, and the next read then gives
    // an empty path.
    const std::string format = import_format(choice.path);
    profile.set_int(import_settings_section, "LastImportedFileFilterIndex", choice.filter_index);
    profile.set_string(import_settings_section, "LastImportedFileFormat", format);
    if (const char* value = last_file_value(format))
        profile.set_string(import_settings_section, value, choice.path.string());
}

}  // namespace shell
