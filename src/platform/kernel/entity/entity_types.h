#pragma once

#include <cstdint>

// Small types shared by the entity classes and the machinery around them.

class ENTITY;
class ATTRIB;
class ENTITY_LIST;
class pointer_map;
class METHOD_ID;
class METHOD_ARGS;
class PART;

// Why a deep-copy scan runs: a copy sharing sub-objects or a fully
// independent one.
enum SCAN_TYPE { SCAN_COPY, SCAN_DEEP_COPY };

// What the registration knows about one class: its SAT name, its level
// (ENTITY is 0, ATTRIB 1, ...), the identifier handed out at registration,
// its parent and its type chain as written in files ("attrib_qvl-attrib").
struct entity_type_info {
    const char* name;
    int level;
    int id;
    const entity_type_info* parent;
    const char* chain;
};

// Builds the info of a class from its name and parent; gives out the next
// free identifier. Called once per class (from the class's type_info()).
entity_type_info make_entity_type_info(const char* name, const entity_type_info* parent);

// Pointers are kept as list indices between reading (or copying) and
// fix_pointers. An index travels in the pointer member itself, offset by
// one so that the null index -1 is the null pointer.
template <class T>
T* ptr_from_index(int index)
{
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(index) + 1);
}

template <class T>
long long index_from_ptr(const T* encoded)
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(encoded)) - 1;
}
