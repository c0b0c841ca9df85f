#pragma once

#include <string>

#include "platform/vm/display/display_interfaces.h"

class ENTITY;
class vm_mesh;

// The display objects of kernel entities, one per top-level entity, found by
// entity. The kernel entity is only a key here: it is never dereferenced.

// Makes (or rebuilds) the display object of a top-level entity through the
// installed mesh provider. Empty, with why = "not available", while no
// provider is installed (the kernel's faceter plugs in there).
InterfacePtr<IVMDisplayObject> vm_create_entity_display_object(ENTITY* entity, std::string* why = nullptr);
// The same with a mesh the caller made (own tessellation, tests).
InterfacePtr<IVMDisplayObject> vm_create_entity_display_object(ENTITY* entity, vm_mesh mesh);

// The display object of a top-level entity, or of the body that holds a face
// or edge entity; empty when there is none. A new reference.
InterfacePtr<IVMDisplayObject> GetTopDOFromEntity(ENTITY* entity);
InterfacePtr<IVMDisplayObject> GetFaceDOFromEntity(ENTITY* face);
InterfacePtr<IVMDisplayObject> GetEdgeDOFromEntity(ENTITY* edge);
// The entity a display object of this layer shows; null for other objects and
// for objects whose entity was lost.
ENTITY* GetEntityFromDO(IVMDisplayObject* object);

// Rebuilds the display of one entity (or of the body holding it) from the mesh
// provider and asks its views to draw again. False when the entity has no
// display object or the provider cannot facet it.
bool vm_refresh_entity(ENTITY* entity, std::string* why = nullptr);

// The hook the kernel calls when an entity is lost for good (registered as
// its entity-lost observer when the first display object is made). A
// top-level entity's object, and its face and edge objects, leave every list
// and forget the entity; a lost face or edge leaves its body's drawing and
// picking. No display object points to the entity afterwards.
void vm_entity_lost(ENTITY* entity);

// How many top-level entities have display objects (tests, checks).
std::size_t vm_entity_display_count();
