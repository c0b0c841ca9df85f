#include "platform/kernel/entity/entity_lost_observers.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Process-wide, like the display objects the observers look after. A plain
// vector: there are one or two observers. Never destroyed, so entities that
// end during static destruction still find it.
std::vector<entity_lost_observer>& observers()
{
    static auto* list = new std::vector<entity_lost_observer>;
    return *list;
}

}  // namespace

void add_entity_lost_observer(entity_lost_observer observer)
{
    auto& list = observers();
    if (observer != nullptr && std::find(list.begin(), list.end(), observer) == list.end())
        list.push_back(observer);
}

void remove_entity_lost_observer(entity_lost_observer observer)
{
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void notify_entity_lost(ENTITY* entity)
{
    // By index and without a copy: every deleted entity passes here, and an
    // observer added meanwhile (which may reallocate) is told as well.
    const auto& list = observers();
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i](entity);
}

namespace {

// Every live listener. The lock lets a listener come or go on another
// thread while an entity ends.
struct listener_registry {
    std::mutex mutex;
    std::vector<const std::function<void(const ENTITY*)>*> told;
};

listener_registry& listeners()
{
    static auto* registry = new listener_registry;  // lives to the end: observers may run at exit
    return *registry;
}

void tell_listeners(ENTITY* entity)
{
    listener_registry& r = listeners();
    std::lock_guard lock(r.mutex);
    for (const auto* told : r.told)
        (*told)(entity);
}

}  // namespace

entity_lost_listener::entity_lost_listener(std::function<void(const ENTITY*)> told) : told_(std::move(told))
{
    add_entity_lost_observer(&tell_listeners);
    listener_registry& r = listeners();
    std::lock_guard lock(r.mutex);
    r.told.push_back(&told_);
}

entity_lost_listener::~entity_lost_listener()
{
    listener_registry& r = listeners();
    std::lock_guard lock(r.mutex);
    r.told.erase(std::remove(r.told.begin(), r.told.end(), &told_), r.told.end());
}
