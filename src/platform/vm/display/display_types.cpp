/*
 * Maps type names to small integer ids and back under one mutex. Entries are only added, never
 * removed, so an id stays good for the life of the process.
 */
#include "platform/vm/display/display_types.h"

#include <map>
#include <mutex>
#include <vector>

namespace {
struct registry {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names{""};  // id 0 is "no type"
};
registry& types()
{
    // Created on first use, so static initialisers elsewhere may register names.
    static registry r;
    return r;
}
}  // namespace

int vm_register_display_type(std::string_view name)
{
    auto& r = types();
    std::lock_guard lock(r.mutex);
    const auto it = r.ids.find(name);
    if (it != r.ids.end())
        return it->second;
    // The vector starts with one entry, so the first name gets id 1, the next 2.
    const int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

int vm_find_display_type(std::string_view name)
{
    auto& r = types();
    std::lock_guard lock(r.mutex);
    const auto it = r.ids.find(name);
    return it == r.ids.end() ? 0 : it->second;
}

std::string vm_display_type_name(int type)
{
    auto& r = types();
    std::lock_guard lock(r.mutex);
    return type > 0 && type < static_cast<int>(r.names.size()) ? r.names[static_cast<std::size_t>(type)]
                                                               : std::string();
}
