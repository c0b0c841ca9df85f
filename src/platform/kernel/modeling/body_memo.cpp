#include "platform/kernel/modeling/body_memo.h"

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/faceter/facet_cache.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <vector>

namespace {

// Every live table, told when an entity ends.
struct table_registry {
    std::mutex mutex;
    std::vector<body_memo_table*> tables;
};

table_registry& registry()
{
    static table_registry* r = new table_registry;  // lives to the end: observers may run at exit
    return *r;
}

void entity_lost(ENTITY* entity)
{
    table_registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (body_memo_table* t : r.tables)
        t->forget(entity);
}

}  // namespace

body_memo_table::body_memo_table()
{
    add_entity_lost_observer(&entity_lost);
    table_registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tables.push_back(this);
}

body_memo_table::~body_memo_table()
{
    table_registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tables.erase(std::remove(r.tables.begin(), r.tables.end(), this), r.tables.end());
}

std::shared_ptr<const void> body_memo_table::find(const BODY* body) const
{
    {
        std::lock_guard lock(mutex_);
        if (entries_.find(body) == entries_.end())
            return nullptr;
    }
    const std::uint64_t now = body_fingerprint(body);
    std::lock_guard lock(mutex_);
    auto it = entries_.find(body);
    return it != entries_.end() && it->second.fingerprint == now ? it->second.value : nullptr;
}

void body_memo_table::remember(const BODY* body, std::shared_ptr<const void> value)
{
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
