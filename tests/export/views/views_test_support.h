#pragma once
// Clean-up shared by the views tests: the hidden-line segments they build or
// get back are entities of their own and must be lost before the next test.

#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"

namespace views_test {

inline void lose_all(ENTITY_LIST& list)
{
    for (ENTITY* e : list)
        e->lose();
    list.clear();
}

}  // namespace views_test
