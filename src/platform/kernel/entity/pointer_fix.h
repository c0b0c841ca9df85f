#pragma once

#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_types.h"

#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

// Turning list indices back into pointers (fix_pointers), shared by
// restore and deep copy.

// Shared sub-objects met during a deep copy: the first copy of a
// sub-object is remembered so that later users share it.
class pointer_map {
public:
    void* find(const void* original) const
    {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    void add(const void* original, void* copy) { map_[original] = copy; }

private:
    std::unordered_map<const void*, void*> map_;
};

// The array handed to fix_pointers and its length. The machinery that
// calls fix_pointers opens a fix_scope; read_array checks every index
// against it.
class fix_scope {
public:
    fix_scope(ENTITY* const* array, int count);
    ~fix_scope();
    fix_scope(const fix_scope&) = delete;
    fix_scope& operator=(const fix_scope&) = delete;
};

namespace fix_detail {
// The entity at the encoded index, checked against the open scope: an
// index out of range or a pointee of the wrong kind raises SAT_BAD_DATA.
ENTITY* entity_at(ENTITY* const array[], long long index);
[[noreturn]] void wrong_kind(long long index, const char* wanted);
}  // namespace fix_detail

// The pointer an index-carrying member stands for: read_array(array, member).
template <class T>
T* read_array(ENTITY* const array[], T* encoded)
{
    ENTITY* e = fix_detail::entity_at(array, index_from_ptr(encoded));
    if (e == nullptr)
        return nullptr;
    if constexpr (std::is_same_v<T, ENTITY>) {
        return e;
    } else {
        T* typed = dynamic_cast<T*>(e);
        if (typed == nullptr)
            fix_detail::wrong_kind(index_from_ptr(encoded), typeid(T).name());
        return typed;
    }
}

// Copies every entity of `from` together with all it points to (copy_scan),
// so that pointers among them lead to the copies. `copies` receives the
// copies of the entities of `from`, in order.
void copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies, SCAN_TYPE scan = SCAN_COPY);

// The attribute-chain link an index stands for. While a file is read,
// links to attribute records that were dropped (unknown attribute types, or
// attributes whose owner was dropped) pass on to the next kept attribute in
// the link's direction, so the chain stays connected.
ATTRIB* read_attrib_link(ENTITY* const array[], ATTRIB* encoded, bool forward);

// Link redirections for read_attrib_link, set by the reader for the time
// of a fix_scope: forward[i] / backward[i] is the index a link to record i
// leads to (i itself for kept records).
void set_fix_link_redirects(const std::vector<int>* forward, const std::vector<int>* backward);

class outcome;
// Copies of the entities of `from` (see copy_entity_list), in a transaction.
outcome api_copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies);
// The same, refused when an entity says it cannot be deep copied.
outcome api_deep_copy_entity_list(const ENTITY_LIST& from, ENTITY_LIST& copies);
