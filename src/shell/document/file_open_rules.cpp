/*
 * Decides what File Open offers and where a chosen path leads. The filter table also sets the
 * range of valid filter indices, and a remembered index is checked against it when it is read
 * back, not when it is stored. Routing goes by the extension alone and does not look into the
 * file.
 */
#include "shell/document/file_open_rules.h"

#include <array>

#include "platform/services/settings_profile.h"
#include "platform/services/file_kinds.h"

namespace shell {
namespace {

constexpr std::array file_open_filters{
    OpenFilter{"Korvane Files (*.krv)", "*.krv"},
    OpenFilter{"ACIS Files (*.sat)", "*.sat"},
    OpenFilter{"STEP Files (*.stp)", "*.stp"},
    OpenFilter{"STEP Files (*.step)", "*.step"},
    OpenFilter{"IGES Files(*.igs)", "*.igs"},
    OpenFilter{"IGES Files(*.iges)", "*.iges"},
};

constexpr const char* open_and_save_section = "Open And SaveAs Settings";

}  // namespace

std::span<const OpenFilter> open_filters() { return file_open_filters; }

// Indices count from 1, so with the table's six entries 1 to 6 pass unchanged, while 0, -1 or 7
// give 1.
int usable_filter_index(int stored)
{
    return stored >= 1 && stored <= static_cast<int>(file_open_filters.size()) ? stored : 1;
}

OpenRoute open_route(const std::filesystem::path& path)
{
    const std::string extension = lowercase_extension(path);
    // The strings compared keep their dot and are in small letters to match the lowered extension:
    // "Part.STP" is compared as ".stp" and gives import_new.
    for (const char* imported : {".sat", ".stp", ".step", ".igs", ".iges", ".ipt"})
        if (extension == imported)
            return OpenRoute::import_new;
    return extension == ".krv" ? OpenRoute::open_model : OpenRoute::ignore;
}

OpenChoice remembered_open_choice()
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    OpenChoice choice;
    choice.path = profile.get_string(open_and_save_section, "LastOpenFile", "");
    choice.filter_index = usable_filter_index(profile.get_int(open_and_save_section, "LastOpenFileFilterIndex", 1));
    return choice;
}

void remember_open_choice(const OpenChoice& choice)
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    profile.set_string(open_and_save_section, "LastOpenFile", choice.path.string());
    profile.set_int(open_and_save_section, "LastOpenFileFilterIndex", choice.filter_index);
}

std::filesystem::path imported_document_path(const std::filesystem::path& imported)
{
    // replace_extension changes the path it is called on, hence the copy. Only the last extension
    // goes: "lid.v2.stp" becomes "lid.v2.krv".
    std::filesystem::path named = imported;
    return named.replace_extension(".krv");
}

}  // namespace shell
