#pragma once

#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/entity_pattern.h"

// The first attribute of class A (or derived from it) on the entity; none
// for none.
template <class A>
A* find_first_attrib(const ENTITY* e)
{
    if (e == nullptr)
        return nullptr;
    for (ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        if (is_type<A>(a))
            return static_cast<A*>(a);
    return nullptr;
}

// The next attribute of class A after the given one on the same owner; none
// for none. Walks on from `after`, so a loop over an owner's attributes of
// one class costs one pass.
template <class A>
A* find_following_attrib(const A* after)
{
    if (after == nullptr)
        return nullptr;
    for (ATTRIB* a = after->next(); a != nullptr; a = a->next())
        if (is_type<A>(a))
            return static_cast<A*>(a);
    return nullptr;
}
