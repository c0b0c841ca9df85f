#pragma once

#include "platform/kernel/entity/entity_types.h"

#include <string_view>

using restore_fn = ENTITY* (*)();

// Registers a class for restore: its type chain ("attrib_qvl-attrib") maps
// to the function that makes a default object and reads its record.
// Registering a class again changes nothing. Each class registers from a
// static restore_def in its own file (entity_pattern.h), which a static
// link drops with the file when the program refers to nothing in it; so
// each layer also registers its classes by name from one start call
// (initialize_kernel, which the SAT entry points make, for the kernel).
class restore_def {
public:
    restore_def(const entity_type_info& info, restore_fn fn);
};

// Registers C by name (naming it keeps its file in the program).
template <class C>
void register_for_restore()
{
    const restore_def def(C::type_info(), &C::restore_new);
}

struct restore_entry {
    const entity_type_info* info;
    restore_fn fn;
};

// The registered class of a full type chain, or nullptr.
const restore_entry* find_restore_def(std::string_view chain);

// Calls visit for every registered class (in no particular order).
template <class Visit>
void for_each_restore_def(Visit&& visit);

namespace restore_registry_detail {
int registered_count();
const restore_entry* registered_at(int i);
}  // namespace restore_registry_detail

template <class Visit>
void for_each_restore_def(Visit&& visit)
{
    const int n = restore_registry_detail::registered_count();
    for (int i = 0; i < n; ++i)
        visit(*restore_registry_detail::registered_at(i));
}
