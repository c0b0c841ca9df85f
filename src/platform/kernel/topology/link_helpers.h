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

// How a chain linked through next() ends, found in constant memory and
// linear time (Brent's cycle finding), so that neither a reader nor a walk
// has to trust the links it follows.
enum class chain_end {
    open,         // the last member's next is null
    closed,       // the last member's next is the first: a ring
    self_linked,  // the last member is linked to itself (free end of an open wire)
    broken,       // the chain runs into a circle that does not pass the first
};

struct chain_shape {
    chain_end end = chain_end::open;
    long long members = 0;  // distinct members reachable from the first
};

// The chain is followed through step(member), by default through next().
template <class T, class Step>
chain_shape shape_of_chain(const T* first, Step step)
{
    if (first == nullptr)
        return {};
    // Find the length of a cycle, if there is one.
    long long power = 1, cycle = 1, steps = 1;
    const T* mark = first;
    const T* ahead = step(first);
    while (ahead != nullptr && ahead != mark) {
        if (power == cycle) {
            mark = ahead;
            power *= 2;
            cycle = 0;
        }
        ahead = step(ahead);
        ++cycle;
        ++steps;
    }
    if (ahead == nullptr)
        return {chain_end::open, steps};
    // Find where the cycle starts: one walker leads by the cycle length.
    const T* lead = first;
    for (long long i = 0; i < cycle; ++i)
        lead = step(lead);
    const T* trail = first;
    long long tail = 0;
    while (trail != lead) {
        trail = step(trail);
        lead = step(lead);
        ++tail;
    }
    if (tail == 0)
        return {chain_end::closed, cycle};
    if (cycle == 1)
        return {chain_end::self_linked, tail + 1};
    return {chain_end::broken, tail + cycle};
}

template <class T>
chain_shape shape_of_chain(const T* first)
{
    return shape_of_chain(first, [](const T* x) { return x->next(); });
}

// Walks a ring or chain linked through next(), calling f on each member
// once. A chain ends at null, back at the first member or at a member
// linked to itself (the free end of an open wire). A broken ring, whose
// links lead into a circle that misses the first member, still visits each
// distinct member exactly once: no body in memory can make a walk endless.
template <class T, class F>
void for_each_in_ring(T* first, F&& f)
{
    const long long members = shape_of_chain(first).members;
    T* x = first;
    for (long long i = 0; i < members && x != nullptr; ++i) {
        f(x);
        x = x->next();
    }
}
