/*
 * Prints entity fields as aligned, labelled lines and numbers entities within per-class lists.
 * Printing a pointer calls the entity's lookup with create set, and ENTITY's version comes back to
 * debug_list_lookup, so an entity can enter its list just by being mentioned.
 */
#include "platform/kernel/entity/debug.h"

#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"

#include <map>

namespace {

// Type id -> debug list of that class. Empty until someone asks for one, so
// that deleting entities costs nothing in the common case.
std::map<int, ENTITY_LIST>& debug_lists()
{
    static std::map<int, ENTITY_LIST> lists;
    return lists;
}

}  // namespace

int debug_list_lookup(int type_id, const ENTITY* e, bool create)
{
    auto& lists = debug_lists();
    auto it = lists.find(type_id);
    if (it == lists.end()) {
        if (!create)
            return -1;
        it = lists.emplace(type_id, ENTITY_LIST()).first;
    }
    const int index = it->second.lookup(e);
    // Without create a missing entity's negative index is passed on and the list stays as it was.
    if (index >= 0 || !create)
        return index;
    return it->second.add(const_cast<ENTITY*>(e));
}

void debug_list_forget(const ENTITY* e)
{
    // Every list is searched, so the entity's type is not needed. A stale entry could be mistaken
    // for a later entity at the same address.
    for (auto& [id, list] : debug_lists())
        list.remove(e);
}

void debug_lists_clear() { debug_lists().clear(); }

void debug_new_pointer(const char* label, const ENTITY* e, FILE* fp)
{
    if (e == nullptr)
        std::fprintf(fp, "%-24s $-1\n", label);
    else
        std::fprintf(fp, "%-24s $%d %s\n", label, e->lookup(true), e->type_name());
}

void debug_string(const char* label, const char* text, FILE* fp)
{
    std::fprintf(fp, "%-24s \"%s\"\n", label, text != nullptr ? text : "");
}

void debug_int(const char* label, long long value, FILE* fp) { std::fprintf(fp, "%-24s %lld\n", label, value); }

// Seventeen significant digits are enough to read back the identical double.
void debug_real(const char* label, double value, FILE* fp) { std::fprintf(fp, "%-24s %.17g\n", label, value); }

void debug_title(const char* title, FILE* fp) { std::fprintf(fp, "%s\n", title); }
