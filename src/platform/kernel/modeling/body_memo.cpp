/*
 * Finds, stores and erases body-keyed values under one mutex. Fingerprints are worked out with the
 * mutex released; erasing needs only the pointer, so it also serves a body that is ending.
 */
#include "platform/kernel/modeling/body_memo.h"

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/faceter/facet_cache.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <vector>

body_memo_table::body_memo_table() : lost_([this](const ENTITY* entity) { forget(entity); }) {}

body_memo_table::~body_memo_table() = default;

std::shared_ptr<const void> body_memo_table::find(const BODY* body) const
{
    {
        std::lock_guard lock(mutex_);
        if (entries_.find(body) == entries_.end())
            return nullptr;
    }
    const std::uint64_t now = body_fingerprint(body);
    // The entry is looked up afresh: it may have been erased or replaced while the lock was
    // released.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(body);
    return it != entries_.end() && it->second.fingerprint == now ? it->second.value : nullptr;
}

void body_memo_table::remember(const BODY* body, std::shared_ptr<const void> value)
{
    // The body must still be as it was when value was worked out.
    const std::uint64_t now = body_fingerprint(body);
    std::lock_guard lock(mutex_);
    entries_[body] = {now, std::move(value)};
}

void body_memo_table::forget_body(const BODY* body) { forget(body); }

void body_memo_table::forget(const ENTITY* entity)
{
    std::lock_guard lock(mutex_);
    entries_.erase(entity);
}
