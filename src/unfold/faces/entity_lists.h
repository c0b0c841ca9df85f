#pragma once
// Membership tests on entity lists. Every list is taken by value, so the
// caller's list and its iteration position are never disturbed.

#include <vector>

#include "platform/kernel/entity/entity_list.h"

class ENTITY;

// Whether the entity is met walking the list with next().
bool entity_list_contains(ENTITY_LIST list, const ENTITY* entity);
// The same; false at once for a null entity.
bool is_entity_in_list(ENTITY_LIST list, const ENTITY* entity);
// The place among the live entries (removed ones skipped), from 0; index is
// written only when found. False for a null entity.
bool find_entity_in_list(ENTITY_LIST list, const ENTITY* entity, int& index);
// The first raw index (removed entries counted) holding the entity, else -1.
int get_entity_list_index(ENTITY_LIST list, const ENTITY* entity);
// False for a null pointer or an empty array; else a linear search.
bool pointer_array_contains(const std::vector<const void*>& pointers, const void* pointer);
// Whether any list, searched in order, holds the entity; false for null.
bool is_entity_in_any_list(const std::vector<ENTITY_LIST>& lists, const ENTITY* entity);
