/*
 * Highlights an entity by pushing a tagged material onto its display object, trying face, edge and
 * top-level object in turn.
 */
#include "shell/view_highlight.h"

#include "display/gradient_background.h"
#include "options/options_holder.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props.h"

namespace shell {

ViewHighlighter::ViewHighlighter() : tag_(vm_make<vm_tag>())
{
    auto material = vm_make<vm_material_props>();
    rgb_color colour{1.0, 0.85, 0.0};
    // The option is read once, here; a highlighter that already exists keeps its colour when the
    // option changes.
    if (COptionsHolder::HasGeneral()) {
        const options::RgbColor option = COptionsHolder::GetGeneral().GetHighlightColor();
        colour = {option.red, option.green, option.blue};
    }
    material->set_BaseColor(colour);
    material->set_NumSides(2);
    material->set_Tag(tag_.get());
    material_ = InterfacePtr<IVMMaterialProps>(material.get());
}

ViewHighlighter::~ViewHighlighter() = default;

void ViewHighlighter::highlight_entity(ENTITY* entity, bool on)
{
    InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(entity);
    if (!object)
        object = GetEdgeDOFromEntity(entity);
    if (!object)
        object = GetTopDOFromEntity(entity);
    if (!object)
        return;
    // Removed even when switching on, so repeated calls do not stack the material and one call
    // with off clears it.
    object->RemoveMaterialPropByTag(tag_.get());
    if (on)
        object->PushMaterialProps(material_.get());
    object->Redisplay();
}

}  // namespace shell
