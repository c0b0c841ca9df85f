#pragma once
// What the document does to the display objects of bodies it read or
// imported: each object tagged with its entity, and the model material of
// the General options pushed on top.

class ENTITY;
class ENTITY_LIST;
struct IVMTag;

namespace display {

// Gives each entity's top display object that has no object tag one bound
// to the entity; the number of objects tagged.
int attach_entity_tags(const ENTITY_LIST& entities);
// The entity a tag of attach_entity_tags stands for; null for other tags.
ENTITY* entity_of_tag(IVMTag* tag);

// Pushes the General options' model material onto each entity's top display
// object; false when there is no model material (nothing pushed). The
// objects' meshes are made in model space, body transform included, so the
// transform flag puts the object's own transform back to identity rather
// than applying the body's transform a second time.
bool apply_model_material(const ENTITY_LIST& entities, bool transform);

}  // namespace display
