#pragma once

class ENTITY;
class vm_qvl_display_object;

namespace display {

// Which display objects each owner has, so that a lost owner's objects leave
// every list. Registration starts the kernel's entity-lost observer.
void remember_owner(ENTITY* owner, vm_qvl_display_object* object);
void forget_owner(ENTITY* owner, vm_qvl_display_object* object);
// The hook the kernel calls when an entity ends for good.
void owner_entity_lost(ENTITY* entity);

}  // namespace display
