#pragma once

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_io.h"

// The pointer members of an event's record, written and read in the order
// given.
template <class... T>
void write_ptrs(ENTITY_LIST& list, const T*... members)
{
    (write_ptr(members, list), ...);
}

template <class... T>
void read_ptrs(T*&... members)
{
    (read_ptr(members), ...);
}
