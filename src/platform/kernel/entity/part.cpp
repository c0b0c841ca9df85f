/*
 * Keeps an entity's part_ pointer and the part's list in step, so that adding an entity moves it
 * between parts.
 */
#include "platform/kernel/entity/part.h"

#include "platform/kernel/entity/entity.h"

PART::~PART()
{
    for (ENTITY* e : list_)
        e->part_ = nullptr;
}

void PART::add(ENTITY* e)
{
    if (e == nullptr)
        return;
    // Without this the old part's list would still hold the entity.
    if (e->part_ != nullptr && e->part_ != this)
        e->part_->remove(e);
    e->part_ = this;
    list_.add(e);
}

void PART::remove(ENTITY* e)
{
    if (e == nullptr || e->part_ != this)
        return;
    e->part_ = nullptr;
    list_.remove(e);
}

void PART::entities(ENTITY_LIST& out) const
{
    for (ENTITY* e : list_)
        if (!e->is_lost())
            out.add(e);
}
