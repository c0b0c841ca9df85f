/*
 * Copies entity graphs and turns list indices back into pointers, using a per-thread record of the
 * array in use. copy_entity_list gathers the reachable entities, copies each with its pointers
 * held as indices, then opens a fix_scope so that fix_pointers can resolve them. Resolving a
 * non-null index needs that scope open on the same thread and array.
 */
#include "platform/kernel/entity/pointer_fix.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/entity_list.h"

#include <string>

namespace {

struct fix_state {
    ENTITY* const* array = nullptr;
    long long count = 0;
    const std::vector<int>* forward = nullptr;
    const std::vector<int>* backward = nullptr;
};

fix_state& pointer_fix_state()
{
    thread_local fix_state s;
    return s;
}

}  // namespace

fix_scope::fix_scope(ENTITY* const* array, int count)
{
    pointer_fix_state().array = array;
    pointer_fix_state().count = count;
}

// Clears the redirects along with the array and brings back no earlier scope, so scopes must not
// nest on one thread.
fix_scope::~fix_scope() { pointer_fix_state() = fix_state{}; }

void set_fix_link_redirects(const std::vector<int>* forward, const std::vector<int>* backward)
{
    pointer_fix_state().forward = forward;
    pointer_fix_state().backward = backward;
}

namespace fix_detail {

ENTITY* entity_at(ENTITY* const array[], long long index)
{
    if (index < 0)
        return nullptr;
    const fix_state& s = pointer_fix_state();
    // With no scope open the count is 0, so every non-null index fails here.
    if (array != s.array || index >= s.count)
        sys_error(SAT_BAD_DATA, "pointer $" + std::to_string(index) + " leads past the last record");
    return array[index];
}

void wrong_kind(long long index, const char* /*wanted*/)
{
    sys_error(SAT_BAD_DATA, "pointer $" + std::to_string(index) + " leads to a record of the wrong kind");
}

}  // namespace fix_detail

ATTRIB* read_attrib_link(ENTITY* const array[], ATTRIB* encoded, bool forward)
{
    long long index = index_from_ptr(encoded);
    const fix_state& s = pointer_fix_state();
    const std::vector<int>* redirect = forward ? s.forward : s.backward;
    // If forward[4] is 7, a forward link to record 4 resolves to record 7; an entry of -1 ends the
    // chain with null.
    if (redirect != nullptr && index >= 0 && index < static_cast<long long>(redirect->size()))
        index = (*redirect)[static_cast<std::size_t>(index)];
    return read_array(array, ptr_from_index<ATTRIB>(static_cast<int>(index)));
}

void copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies, SCAN_TYPE scan)
{
    ENTITY_LIST scanned;
    for (ENTITY* e : from)
        if (!e->is_lost())
            scanned.add(e);
    // The list grows while it is scanned: pointees are scanned in turn.
    for (int i = 0; i < scanned.count(); ++i)
        scanned[i]->copy_scan(scanned, scan, false);
    // Checked before the first copy_data call, so a refusal leaves no copies behind.
    if (scan == SCAN_DEEP_COPY)
        for (ENTITY* e : scanned)
            if (!e->is_deepcopyable())
                sys_error(KERN_BAD_ARGUMENT,
                          std::string("an entity of type ") + e->type_name() + " cannot be deep copied");

    const int n = scanned.count();
    std::vector<ENTITY*> array(static_cast<std::size_t>(n), nullptr);
    pointer_map pm;
    for (int i = 0; i < n; ++i)
        array[static_cast<std::size_t>(i)] = scanned[i]->copy_data(scanned, &pm, false, scan);
    // Fixing waits until the array is full, since a pointer may lead to an entity copied later.
    fix_scope scope(array.data(), n);
    for (ENTITY* copy : array)
        copy->fix_pointers(array.data(), scan);
    // Slot i holds the copy of scanned[i], so an entity's position in scanned finds its copy.
    for (ENTITY* e : from)
        if (!e->is_lost())
            copies.add(array[static_cast<std::size_t>(scanned.lookup(e))]);
}

outcome api_copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies)
{
    return api_run([&] { copy_entity_list(from, copies, SCAN_COPY); });
}

outcome api_deep_copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies)
{
    return api_run([&] { copy_entity_list(from, copies, SCAN_DEEP_COPY); });
}
