#pragma once

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_types.h"

// Small helpers for the copy and restore code of the B-rep classes.

// A pointer member of a copy: the index of the original's pointee in the
// copy list, fixed up later by fix_pointers.
template <class T>
T* copy_link(const ENTITY_LIST& list, T* original)
{
    return ptr_from_index<T>(list.lookup(original));
}

// Adds the non-null pointees to a copy scan.
inline void scan_links(ENTITY_LIST& list, std::initializer_list<const ENTITY*> links)
{
    for (const ENTITY* e : links)
        if (e != nullptr)
            list.add(const_cast<ENTITY*>(e));
}

// Walks a ring or chain linked through next(), calling f on each member
// once. A chain ends at null or at a member linked to itself (the free end
// of an open wire); a broken ring cannot loop forever.
template <class T, class F>
void for_each_in_ring(T* first, F&& f)
{
    long long guard = 0;
    for (T* x = first; x != nullptr; x = x->next()) {
        f(x);
        if (x->next() == first || x->next() == x || ++guard > 100'000'000)
            break;
    }
}
