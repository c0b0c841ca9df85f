/*
 * Vets names that are to become part of a path and lists the tools already in a folder.
 * CheckToolFileName tests the name, scans the folder and asks the user only when the same name
 * turns up, while child_of_library joins a tested name and then confirms the result with
 * lies_inside. The functions share no state, and none of them writes to disk.
 */
#include "press_brake_tools/tool_file_names.h"

#include "platform/services/messages.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <system_error>

namespace press_brake_tools {

bool is_safe_tool_name(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.front() == '.' || name.back() == '.' || name.front() == ' ' || name.back() == ' ')
        return false;
    for (const char c : name) {
        // Without the cast, a byte above 0x7f would be negative where char is signed and count as
        // a control character, so names with accented UTF-8 letters would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
        if (std::string_view("\\/:*?<>|").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::string tool_name_of_file(std::string_view file_name)
{
    const auto dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::string(file_name);
    return std::string(file_name.substr(0, dot));
}

std::vector<std::string> scan_tool_names(const std::filesystem::path& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable folder sets the error and yields an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        // The strict comparison leaves out a file called just ".lower", which has no tool name
        // before its extension.
        if (file.size() > extension.size() && file.ends_with(extension) && it->is_regular_file(error))
            names.push_back(tool_name_of_file(file));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool CheckToolFileName(std::string_view tool_name, const std::string& folder, std::string_view extension)
{
    if (!is_safe_tool_name(tool_name)) {
        services::message_box(services::load_string(invalid_file_name_string));
        return false;
    }
    if (folder.empty())
        return false;
    const std::vector<std::string> names = scan_tool_names(folder, extension);
    if (std::find(names.begin(), names.end(), tool_name) == names.end())
        return true;
    return services::message_box(replace_tool_file_question, "Korvane", services::MessageButtons::ok_cancel,
                                 services::MessageIcon::question) == services::MessageResult::ok;
}

std::filesystem::path child_of_library(const std::filesystem::path& library, std::string_view name)
{
    if (!is_safe_tool_name(name))
        return {};
    std::filesystem::path child = library / std::filesystem::path(std::string(name));
    return lies_inside(child, library) ? child : std::filesystem::path();
}

bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const std::filesystem::path inner = path.lexically_normal();
    const std::filesystem::path outer = folder.lexically_normal();
    // Works on the text of the paths, without following links: for folder "lib", "lib/a" gives
    // "a", "lib" gives "." and "other" gives "../other".
    const std::filesystem::path relative = inner.lexically_relative(outer);
    if (relative.empty() || relative == ".")
        return false;
    return *relative.begin() != "..";
}

}  // namespace press_brake_tools
