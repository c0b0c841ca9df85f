#include "display/owner_registry.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "display/entity_display_interface.h"
#include "display/qvl_display_object.h"
#include "platform/kernel/entity/entity_lost_observers.h"

namespace display {
namespace {
// Not counted: an object takes itself out in its destructor.
std::unordered_map<ENTITY*, std::vector<vm_qvl_display_object*>>& objects_by_owner()
{
    static std::unordered_map<ENTITY*, std::vector<vm_qvl_display_object*>> map;
    return map;
}

bool is_entity(ENTITY* owner) { return owner && owner != tool_owned_marker; }
}  // namespace

void remember_owner(ENTITY* owner, vm_qvl_display_object* object)
{
    if (!is_entity(owner))
        return;
    add_entity_lost_observer(&owner_entity_lost);
    objects_by_owner()[owner].push_back(object);
}

void forget_owner(ENTITY* owner, vm_qvl_display_object* object)
{
    if (!is_entity(owner))
        return;
    auto& map = objects_by_owner();
    const auto it = map.find(owner);
    if (it == map.end())
        return;
    std::erase(it->second, object);
    if (it->second.empty())
        map.erase(it);
}

void owner_entity_lost(ENTITY* entity)
{
    auto& map = objects_by_owner();
    const auto it = map.find(entity);
    if (it == map.end())
        return;
    // Hold every object first: leaving the lists may release the last
    // reference, and each object's destructor edits the map.
    std::vector<InterfacePtr<IVMDisplayObject>> held;
    const std::vector<vm_qvl_display_object*> objects = std::move(it->second);
    map.erase(it);
    for (vm_qvl_display_object* o : objects)
        held.emplace_back(static_cast<IVMDisplayObject*>(o));
    for (vm_qvl_display_object* o : objects)
        o->owner_lost();
}

}  // namespace display
