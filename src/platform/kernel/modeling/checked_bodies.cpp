#include "platform/kernel/modeling/checked_bodies.h"

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/faceter/facet_cache.h"
#include "platform/kernel/topology/body.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

struct checked_table {
    std::mutex mutex;
    std::unordered_map<const ENTITY*, std::uint64_t> fingerprints;
};

void body_lost(ENTITY* entity);

checked_table& table()
{
    static checked_table* t = [] {
        add_entity_lost_observer(&body_lost);
        return new checked_table;  // lives to the end: observers may run at exit
    }();
    return *t;
}

void body_lost(ENTITY* entity)
{
    checked_table& t = table();
    std::lock_guard lock(t.mutex);
    t.fingerprints.erase(entity);
}

}  // namespace

bool passed_input_check(const BODY* body)
{
    checked_table& t = table();
    const std::uint64_t now = body_fingerprint(body);
    std::lock_guard lock(t.mutex);
    auto it = t.fingerprints.find(body);
    return it != t.fingerprints.end() && it->second == now;
}

void remember_input_check(const BODY* body)
{
    checked_table& t = table();
    const std::uint64_t now = body_fingerprint(body);
    std::lock_guard lock(t.mutex);
    t.fingerprints[body] = now;
}

void forget_input_check(const BODY* body)
{
    checked_table& t = table();
    std::lock_guard lock(t.mutex);
    t.fingerprints.erase(body);
}
