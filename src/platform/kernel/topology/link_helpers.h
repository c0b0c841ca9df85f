#pragma once

#include "platform/kernel/entity/entity_links.h"

// Small helpers for the links of the B-rep classes.

// A link to geometry shared by use count (surface, curve, point, parameter
// curve): the fix-up counts the use of the linked entity, as a new link does.
struct counted_link_rule : kernel_link_rule {
    template <class T>
    static T* fix(ENTITY* const array[], T* encoded)
    {
        T* target = read_array(array, encoded);
        if (target != nullptr)
            target->add_use();
        return target;
    }
};

template <class M>
auto counted_link(M member, const char* label)
{
    return make_link<counted_link_rule>(member, label);
}

// The setter of such a link: the owner backs up, the new geometry gains a
// use and the old one loses one (and goes with its last use).
template <class T>
void set_counted_link(ENTITY& owner, T*& link, T* value)
{
    if (value == link)
        return;
    owner.backup();
    if (value != nullptr)
        value->add_use();
    T* old = link;
    link = value;
    if (old != nullptr)
        old->remove_use();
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
