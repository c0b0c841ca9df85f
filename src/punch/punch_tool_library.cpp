/*
 * Keeps an owned list of punch tools, fills it from library text and writes the shown ones back.
 * Each line read becomes a tool and goes through add_Tool, which finds its place or shows an equal
 * tool again; find_Cache inserts the same way when no listed tool has the wanted values. A flag on
 * the tool, not removal from the list, decides what the file gets, so a hidden tool still answers
 * cache lookups.
 */
#include "punch/punch_tool_library.h"

#include "punch/punch_cache.h"
#include "punch/punch_library_numbers.h"

#include "options/units_in_force.h"
#include "platform/services/program_files.h"

namespace punch {

std::string punch_tool_library_file_name(int units_type)
{
    return units_type != 0 ? "tools/PunchTools_mm.txt" : "tools/PunchTools_in.txt";
}

punch_tool_library::~punch_tool_library() = default;

punch_tool* punch_tool_library::add_Tool(std::unique_ptr<punch_tool> tool)
{
    if (!tool)
        return nullptr;
    const int group = tool->get_SortGroup();
    auto place = tools_.begin();
    // With listed groups 0, 0, 2, a new tool of group 1 passes both 0s and stops at the 2, so it
    // goes in at index 2. Within a group, equality is tested before size.
    for (auto it = tools_.begin(); it != tools_.end(); ++it) {
        punch_tool& listed = **it;
        const int listed_group = listed.get_SortGroup();
        if (group < listed_group)
            break;
        if (group == listed_group && listed.is_SameTool(*tool)) {
            listed.set_NotInLibrary(false);
            return &listed;
        }
        if (group == listed_group && listed.is_LargerThan(*tool))
            break;
        place = it + 1;
    }
    tool->set_PunchToolLibrary(this);
    return tools_.insert(place, std::move(tool))->get();
}

std::unique_ptr<punch_tool> punch_tool_library::detach_Tool(const punch_tool* tool)
{
    for (auto it = tools_.begin(); it != tools_.end(); ++it) {
        if (it->get() != tool)
            continue;
        // Ownership moves out first; erasing the entry while it still owned the tool would destroy
        // the tool.
        std::unique_ptr<punch_tool> taken = std::move(*it);
        tools_.erase(it);
        return taken;
    }
    return nullptr;
}

bool punch_tool_library::erase_Tool(const punch_tool* tool)
{
    std::unique_ptr<punch_tool> taken = detach_Tool(tool);
    if (!taken)
        return false;
    taken->erase_Caches();
    return true;
}

// Unlike add_Tool, this neither sorts nor merges equal tools. With A, B, C listed and `after` = B,
// the tool lands at index 2, before C.
punch_tool* punch_tool_library::attach_Tool(std::unique_ptr<punch_tool> tool, const punch_tool* after, bool at_place)
{
    if (!tool)
        return nullptr;
    tool->set_PunchToolLibrary(this);
    auto place = tools_.end();
    if (at_place) {
        if (after == nullptr)
            place = tools_.begin();
        for (auto it = tools_.begin(); after != nullptr && it != tools_.end(); ++it)
            if (it->get() == after) {
                place = it + 1;
                break;
            }
    }
    return tools_.insert(place, std::move(tool))->get();
}

// Inserting a tool leaves these pointers valid, since only the owning pointers move; erase_Tool
// ends the one it removes.
std::vector<punch_tool*> punch_tool_library::tools() const
{
    std::vector<punch_tool*> list;
    list.reserve(tools_.size());
    for (const auto& tool : tools_)
        list.push_back(tool.get());
    return list;
}

void punch_tool_library::mark_all_NotInLibrary()
{
    for (const auto& tool : tools_)
        tool->set_NotInLibrary(true);
}

int punch_tool_library::read_library_text(std::string_view text)
{
    int read = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is still read: the rest becomes empty and the loop stops
        // after it.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const long long code = leading_library_integer(line);
        if (!is_punch_tool_kind_code(code))
            continue;
        const std::size_t blank = line.find(' ');
        const std::string_view rest =
            without_leading_white_space(blank == std::string_view::npos ? line : line.substr(blank));
        auto tool = std::make_unique<punch_tool>(static_cast<PunchToolKind>(code));
        if (!tool->parse_LibraryLine(rest))
            continue;
        tool->set_NotInLibrary(false);
        add_Tool(std::move(tool));
        // Counts lines, not new tools: two lines with equal tools add 2, while the list grows by
        // one at most.
        ++read;
    }
    return read;
}

std::string punch_tool_library::library_text() const
{
    std::string text;
    for (const auto& tool : tools_) {
        if (tool->is_NotInLibrary())
            continue;
        text += tool->library_line();
        text += "\r\n";
    }
    return text;
}

bool punch_tool_library::read_punch_tool_library()
{
    const std::optional<std::string> text =
        services::read_program_file(punch_tool_library_file_name(options::units_in_force()));
    if (!text)
        return false;
    // Adds to the list without clearing it or hiding what is there, so tools missing from the file
    // keep their flag.
    read_library_text(*text);
    return true;
}

services::Result punch_tool_library::write_punch_tool_library() const
{
    const std::string name = punch_tool_library_file_name(options::units_in_force());
    std::string error;
    if (!services::write_user_file(name, library_text(), &error))
        return services::Result::failure("The punch tool library \"" + name + "\" could not be written: " + error +
                                         ". The previous library file is unchanged.");
    return services::Result::success();
}

punch_cache* punch_tool_library::find_Cache(PunchToolKind kind, std::span<const double> values, double thickness)
{
    const punch_tool wanted(kind, values);
    // Hidden tools are compared too, so a size made for an earlier punch is found again instead of
    // being made twice.
    for (auto it = tools_.rbegin(); it != tools_.rend(); ++it)
        if ((*it)->is_SameTool(wanted))
            return (*it)->get_Cache(thickness);
    if (!punch_tool_enters_library(kind, values))
        return nullptr;
    punch_tool* made = add_Tool(std::make_unique<punch_tool>(kind, values));
    return made->get_Cache(thickness);
}

}  // namespace punch
