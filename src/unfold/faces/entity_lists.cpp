/*
 * Searches entity lists and pointer arrays linearly by address, so two entities with equal
 * geometry still count as different. The list tests either walk the live entries with next() or go
 * through raw indices, and the two ways can number the same entity differently.
 */
#include "unfold/faces/entity_lists.h"

#include <algorithm>

bool entity_list_contains(ENTITY_LIST list, const ENTITY* entity)
{
    // The copy may carry a position from the caller's own walk, so it is rewound first.
    list.init();
    for (ENTITY* e = list.next(); e != nullptr; e = list.next())
        if (e == entity)
            return true;
    return false;
}

bool is_entity_in_list(ENTITY_LIST list, const ENTITY* entity)
{
    return entity != nullptr && entity_list_contains(std::move(list), entity);
}

bool find_entity_in_list(ENTITY_LIST list, const ENTITY* entity, int& index)
{
    if (entity == nullptr)
        return false;
    list.init();
    int i = 0;
    // The count advances only with next(): in A, removed, B this gives 1 for B, where
    // get_entity_list_index gives 2.
    for (ENTITY* e = list.next(); e != nullptr; e = list.next(), ++i)
        if (e == entity) {
            index = i;
            return true;
        }
    return false;
}

int get_entity_list_index(ENTITY_LIST list, const ENTITY* entity)
{
    for (int i = 0; i < list.count(); ++i)
        if (list[i] == entity)
            return i;
    return -1;
}

bool pointer_array_contains(const std::vector<const void*>& pointers, const void* pointer)
{
    if (pointer == nullptr || pointers.empty())
        return false;
    return std::find(pointers.begin(), pointers.end(), pointer) != pointers.end();
}

bool is_entity_in_any_list(const std::vector<ENTITY_LIST>& lists, const ENTITY* entity)
{
    if (entity == nullptr)
        return false;
    for (const ENTITY_LIST& list : lists)
        if (entity_list_contains(list, entity))
            return true;
    return false;
}
