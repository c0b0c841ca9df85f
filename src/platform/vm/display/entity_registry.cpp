/*
 * Finds display objects by kernel entity through two shared indexes: bodies map to the object the
 * registry holds a reference to, faces and edges map to the body object that shows them. Creating
 * and refreshing both hand a finished mesh to the body's object and then ask for a redraw, and the
 * part index is renewed through vm_entity_parts_changed. Lookups try the body index first and the
 * part index second. vm_entity_lost takes a deleted entity out of both, so a later entity at the
 * same address does not find the old object.
 */
#include "platform/vm/display/entity_registry.h"

#include <map>
#include <unordered_map>

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/entity_display_object.h"

namespace {
// Top-level entity -> its object (the registry holds one reference).
std::map<const ENTITY*, InterfacePtr<vm_entity_display_object>>& tops()
{
    // Runs once, on the first call of tops(), even if that call is only a lookup or a count.
    static auto* map = [] {
        // From the first display object on, every entity the kernel deletes is
        // reported here, so no object outlives its owner.
        add_entity_lost_observer(&vm_entity_lost);
        // Allocated and never freed, so entities reported lost during static destruction at exit
        // still find a live map.
        return new std::map<const ENTITY*, InterfacePtr<vm_entity_display_object>>;
    }();
    return *map;
}

// Face or edge entity -> the body object that shows it, and the entities
// each object was indexed under. The kernel reports every lost entity here,
// so a lookup must not walk all bodies.
struct part_index {
    std::unordered_map<const ENTITY*, vm_entity_display_object*> owner;
    std::unordered_map<const vm_entity_display_object*, std::vector<const ENTITY*>> indexed;

    // Works from the list stored by add(), since the object's own parts may have changed by now.
    // The object serves only as a key, so this can be called while it is being destroyed.
    void remove(const vm_entity_display_object* object)
    {
        const auto it = indexed.find(object);
        if (it == indexed.end())
            return;
        for (const ENTITY* e : it->second) {
            const auto o = owner.find(e);
            // The last object to add an entity owns it. If A and then B index face F, removing A
            // must leave F pointing to B.
            if (o != owner.end() && o->second == object)
                owner.erase(o);
        }
        indexed.erase(it);
    }
    void add(vm_entity_display_object* object)
    {
        auto& entities = indexed[object];
        entities = object->part_entities();
        for (const ENTITY* e : entities)
            owner[e] = object;
    }
};
part_index& parts()
{
    static auto* index = new part_index;
    return *index;
}

vm_entity_display_object* owner_of_part(const ENTITY* entity)
{
    if (!entity)
        return nullptr;
    const auto it = parts().owner.find(entity);
    // An index entry alone is not enough: find_part confirms that the object's present mesh still
    // holds the entity.
    return it != parts().owner.end() && it->second->find_part(entity) ? it->second : nullptr;
}

InterfacePtr<IVMDisplayObject> as_display_object(IVMDisplayObject* object)
{
    return InterfacePtr<IVMDisplayObject>(object);
}
}  // namespace

void vm_entity_parts_changed(vm_entity_display_object* object)
{
    // Removing first drops the entities that the new mesh no longer has. An object that has lost
    // its own entity then stays out of the index.
    parts().remove(object);
    if (object->get_Entity())
        parts().add(object);
}

void vm_entity_display_object_gone(const vm_entity_display_object* object) { parts().remove(object); }

InterfacePtr<IVMDisplayObject> vm_create_entity_display_object(ENTITY* entity, vm_mesh mesh)
{
    if (!entity)
        return {};
    auto& map = tops();
    auto it = map.find(entity);
    // An existing object is reused, so references held by callers stay valid and show the new
    // mesh.
    if (it == map.end())
        it = map.emplace(entity, InterfacePtr<vm_entity_display_object>(new vm_entity_display_object(entity))).first;
    it->second->set_mesh(std::move(mesh));
    it->second->Redisplay();
    return as_display_object(it->second.get());
}

InterfacePtr<IVMDisplayObject> vm_create_entity_display_object(ENTITY* entity, std::string* why)
{
    vm_mesh_provider* provider = vm_get_mesh_provider();
    if (!provider) {
        if (why)
            *why = "not available";
        return {};
    }
    vm_mesh mesh;
    std::string reason;
    // The mesh is built before any object is touched, so a failure leaves an existing display as
    // it was. A null entity skips BuildMesh, leaves reason empty and so reports the general text.
    if (!entity || !provider->BuildMesh(entity, mesh, &reason)) {
        if (why)
            *why = reason.empty() ? "the entity cannot be faceted" : reason;
        return {};
    }
    return vm_create_entity_display_object(entity, std::move(mesh));
}

InterfacePtr<IVMDisplayObject> GetTopDOFromEntity(ENTITY* entity)
{
    if (!entity)
        return {};
    const auto it = tops().find(entity);
    if (it != tops().end())
        return as_display_object(it->second.get());
    if (auto* owner = owner_of_part(entity))
        return as_display_object(owner);
    return {};
}

namespace {
InterfacePtr<IVMDisplayObject> part_object(ENTITY* entity, vm_entity_part kind)
{
    vm_entity_display_object* owner = owner_of_part(entity);
    auto* part = owner ? owner->find_part(entity) : nullptr;
    // The kind must match too: asking for the face object of an edge entity gives an empty
    // pointer.
    return part && part->get_Part() == kind ? as_display_object(part) : InterfacePtr<IVMDisplayObject>();
}
}  // namespace

InterfacePtr<IVMDisplayObject> GetFaceDOFromEntity(ENTITY* face) { return part_object(face, vm_entity_part::face); }
InterfacePtr<IVMDisplayObject> GetEdgeDOFromEntity(ENTITY* edge) { return part_object(edge, vm_entity_part::edge); }

ENTITY* GetEntityFromDO(IVMDisplayObject* object)
{
    const auto entity_object = vm_query<IVMEntityDisplayObject>(object);
    return entity_object ? entity_object->get_Entity() : nullptr;
}

bool vm_refresh_entity(ENTITY* entity, std::string* why)
{
    auto top = GetTopDOFromEntity(entity);
    if (!top) {
        if (why)
            *why = "the entity has no display object";
        return false;
    }
    // The entity may be a face or edge, but meshes are built for whole bodies, so the body is
    // taken from the top object.
    ENTITY* body = GetEntityFromDO(top.get());
    vm_mesh_provider* provider = vm_get_mesh_provider();
    if (!provider) {
        if (why)
            *why = "not available";
        return false;
    }
    vm_mesh mesh;
    std::string reason;
    if (!provider->BuildMesh(body, mesh, &reason)) {
        if (why)
            *why = reason;
        return false;
    }
    auto& object = tops().at(body);
    object->set_mesh(std::move(mesh));
    object->Redisplay();
    return true;
}

void vm_entity_lost(ENTITY* entity)
{
    auto& map = tops();
    // Every entity the kernel deletes passes here; most never had a display.
    if (!entity || map.empty())
        return;
    const auto it = map.find(entity);
    if (it != map.end()) {
        // Hold the object until it has left every list, then let it go.
        const InterfacePtr<vm_entity_display_object> object = it->second;
        // Erased before the calls below, so a lookup made during them no longer finds the body.
        map.erase(it);
        object->Redisplay();  // the views that showed it draw once more without it
        vm_remove_from_all_lists(static_cast<IVMDisplayObject*>(object.get()));
        // Clears the face and edge entries as well: a face reported lost after its body finds no
        // owner and nothing happens.
        parts().remove(object.get());
        object->detach_entities();
        return;
    }
    if (auto* owner = owner_of_part(entity)) {
        owner->drop_part(entity);
        // The object's list in indexed may still name this entity. That does no harm, because
        // remove() skips entities without an owner entry or with another owner.
        parts().owner.erase(entity);
        owner->Redisplay();
    }
}

std::size_t vm_entity_display_count() { return tops().size(); }
