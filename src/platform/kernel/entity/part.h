#pragma once

#include "platform/kernel/entity/entity_list.h"

// The entities of one document. A part does not own its entities: an
// entity that is deleted leaves its part by itself, and a part that goes
// away leaves its entities without part. Membership is not part of the
// transaction record: an entity made in a failed transaction is deleted and
// so leaves the part, but adding or removing a surviving entity is not
// undone by a rollback.
class PART {
public:
    PART() = default;
    ~PART();
    PART(const PART&) = delete;
    PART& operator=(const PART&) = delete;

    // An entity belongs to at most one part; adding moves it.
    void add(ENTITY* e);
    void remove(ENTITY* e);
    // The live entities, in the order they were added.
    void entities(ENTITY_LIST& out) const;
    int count() const { return list_.iteration_count(); }

private:
    friend void destroy_entity(ENTITY* e);
    void forget(ENTITY* e) { list_.remove(e); }

    ENTITY_LIST list_;
};
