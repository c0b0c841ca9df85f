/*
 * Maps a type chain to the function that restores its class. make_entity_type_info extends the
 * parent's chain, so the parent's info must exist first; restore_def files the result for
 * find_restore_def. The shared statics are built on first call, because registrations run during
 * static initialization of other files.
 */
#include "platform/kernel/entity/restore_def.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace {

struct restore_entry_registry {
    std::deque<restore_entry> entries;  // stable addresses
    // The keys view info.chain without copying, so those characters must outlive the map.
    std::unordered_map<std::string_view, const restore_entry*> by_chain;
};

restore_entry_registry& the_registry()
{
    static restore_entry_registry r;
    return r;
}

int& next_type_id()
{
    static int next = 0;
    return next;
}

}  // namespace

entity_type_info make_entity_type_info(const char* name, const entity_type_info* parent)
{
    // The chain is kept for the life of the program; ENTITY's own chain is
    // empty because the root is never written.
    std::string chain = name;
    // "attrib_qvl" under a parent with chain "attrib" gives "attrib_qvl-attrib"; directly under
    // the root it stays "attrib_qvl".
    if (parent != nullptr && parent->chain[0] != '\0')
        chain += std::string("-") + parent->chain;
    if (parent == nullptr)
        chain.clear();
    char* stored = new char[chain.size() + 1];
    std::memcpy(stored, chain.c_str(), chain.size() + 1);
    return entity_type_info{name, parent ? parent->level + 1 : 0, next_type_id()++, parent, stored};
}

restore_def::restore_def(const entity_type_info& info, restore_fn fn)
{
    restore_entry_registry& r = the_registry();
    if (r.by_chain.count(std::string_view(info.chain)) != 0)
        return;
    // Keeps the address of info, which must therefore outlive the registry.
    r.entries.push_back(restore_entry{&info, fn});
    r.by_chain[std::string_view(info.chain)] = &r.entries.back();
}

const restore_entry* find_restore_def(std::string_view chain)
{
    const restore_entry_registry& r = the_registry();
    auto it = r.by_chain.find(chain);
    return it == r.by_chain.end() ? nullptr : it->second;
}

namespace restore_registry_detail {
int registered_count() { return static_cast<int>(the_registry().entries.size()); }
// Unchecked: i must lie in 0 to registered_count() - 1.
const restore_entry* registered_at(int i) { return &the_registry().entries[static_cast<std::size_t>(i)]; }
}  // namespace restore_registry_detail
