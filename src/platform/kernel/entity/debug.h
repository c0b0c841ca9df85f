#pragma once

#include "platform/kernel/entity/entity_types.h"

#include <cstdio>

// Debug output of entities (debug_ent) and the per-class debug lists.

// The index of e in the debug list of its class (type id); the list is
// made on the first lookup with create set, and e added to it then. Without
// create, -1 when the list or e is not there.
int debug_list_lookup(int type_id, const ENTITY* e, bool create);
// Forgets e in every debug list (called when an entity is deleted).
void debug_list_forget(const ENTITY* e);
void debug_lists_clear();

// One labelled line each.
void debug_new_pointer(const char* label, const ENTITY* e, FILE* fp);
void debug_string(const char* label, const char* text, FILE* fp);
void debug_int(const char* label, long long value, FILE* fp);
void debug_real(const char* label, double value, FILE* fp);
void debug_title(const char* title, FILE* fp);
