/*
 * Sorts the command line into partner start, AutoCAD start and files to open, and puts new DXF
 * settings in place of the current ones. The argument functions each read the same list on their
 * own, so a change to a partner switch has to be made in both parse_partner_start and
 * files_to_open. The settings hand-over uses copy_over for the backup and rename_over for the
 * final switch, and both report a failed file operation as false.
 */
#include "shell/frame/startup_steps.h"

#include <algorithm>
#include <cctype>

#include "platform/services/atomic_file.h"

namespace shell {
namespace {

std::string upper(std::string text)
{
    // toupper is defined only for unsigned char values and EOF, so the lambda takes its character
    // as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool is_safe_user_name(std::string_view name) { return !name.empty() && is_safe_partner_text(name); }

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Copies from over to through a temporary file, so to is either the old file
// or the whole copy.
bool copy_over(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The temporary lies in the target's own folder, which keeps the later rename within one
    // directory.
    const std::optional<std::filesystem::path> temporary =
        services::create_unique_file(to.parent_path(), to.stem().string(), ".tmp");
    if (!temporary)
        return false;
    std::error_code error;
    std::filesystem::copy_file(from, *temporary, std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        std::filesystem::rename(*temporary, to, error);
    if (error) {
        std::filesystem::remove(*temporary, error);
        return false;
    }
    return true;
}

bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

}  // namespace

bool is_safe_partner_text(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '"' || c == '\'';
    });
}

PartnerStart parse_partner_start(const std::vector<std::string>& arguments)
{
    PartnerStart start;
    if (arguments.empty() || upper(arguments[0]) != "/DREVANTA" || arguments.size() < 2)
        return start;
    const std::string& second = arguments[1];
    // The prefix has six characters, so seven is the shortest form with a name: "/user=Ann" gives
    // "Ann", while "/USER=" alone or another second word makes the start invalid.
    const std::string name = second.size() >= 7 ? second.substr(6) : std::string();
    if (second.size() < 7 || upper(second.substr(0, 6)) != "/USER=" || !is_safe_user_name(name)) {
        start.valid = false;
        return start;
    }
    start.user = name;
    return start;
}

bool is_autocad_start(const std::vector<std::string>& arguments)
{
    return arguments.size() == 2 && upper(arguments[1]) == "/AUTOCAD";
}

std::vector<std::string> files_to_open(const std::vector<std::string>& arguments)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string word = upper(arguments[i]);
        // Position matters: "/drevanta /USER=Ann a.x" leaves only "a.x", but a "/USER=" word in
        // third place is kept as a file.
        const bool partner_switch =
            i < 2 &&
            (word == "/DREVANTA" || (i == 1 && word.starts_with("/USER=") && upper(arguments[0]) == "/DREVANTA"));
        if (partner_switch || word == "/AUTOCAD" || arguments[i].starts_with('-') || arguments[i].empty())
            continue;
        files.push_back(arguments[i]);
    }
    return files;
}

bool take_new_dxf_settings(const std::filesystem::path& folder,
                           services::MessageResult (*ask)(std::string_view question))
{
    const char* units[] = {"mm", "in"};
    auto file = [&](const char* unit, const char* suffix) {
        return folder / (std::string("dxfset_") + unit + suffix + ".txt");
    };
    // The new files count only as a pair; with either one absent there is nothing to do, which is
    // success.
    if (!is_file(file("mm", "_temp")) || !is_file(file("in", "_temp")))
        return true;
    // One current file alone is not a set: ask is then not called and the new pair takes the
    // names.
    const bool have_current = is_file(file("mm", "")) && is_file(file("in", ""));
    if (have_current) {
        const services::MessageResult answer =
            ask("New DXF Setting files are available.\nDo you want to replace your old settings?");
        if (answer == services::MessageResult::cancel)
            return true;
        if (answer == services::MessageResult::no) {
            std::error_code error;
            bool removed = true;
            // remove stands before && so that the second file is tried even when the first could
            // not be removed.
            for (const char* unit : units)
                removed = std::filesystem::remove(file(unit, "_temp"), error) && removed;
            return removed;
        }
        // The current files are copied to "_old" first; only when both are
        // kept do the new files take the current names.
        for (const char* unit : units)
            if (!copy_over(file(unit, ""), file(unit, "_old")))
                return false;
    }
    bool moved = true;
    for (const char* unit : units)
        moved = rename_over(file(unit, "_temp"), file(unit, "")) && moved;
    return moved;
}

}  // namespace shell
