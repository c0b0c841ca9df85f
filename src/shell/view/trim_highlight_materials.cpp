/*
 * Puts a role's coloured material on the top display object of an entity, or takes it off. The
 * constructor pairs one tag with one material for each role, and show uses the tag to find that
 * material on an object again. An entity without a display object is passed over.
 */
#include "shell/view/trim_highlight_materials.h"

#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props.h"

namespace shell {
namespace {

InterfacePtr<IVMMaterialProps> highlight_material(IVMTag* tag, const rgb_color& colour)
{
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor(colour);
    material->set_NumSides(2);
    material->set_Tag(tag);
    return InterfacePtr<IVMMaterialProps>(material.get());
}

}  // namespace

TrimHighlightMaterials::TrimHighlightMaterials()
{
    source_.tag = vm_make<vm_tag>();
    source_.material = highlight_material(source_.tag.get(), trim_source_highlight_colour);
    cutter_.tag = vm_make<vm_tag>();
    cutter_.material = highlight_material(cutter_.tag.get(), trim_cutter_highlight_colour);
}

TrimHighlightMaterials::~TrimHighlightMaterials() = default;

void TrimHighlightMaterials::show(ENTITY* entity, TrimRole role, bool on)
{
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(entity);
    if (!object)
        return;
    const Role& r = role == TrimRole::source ? source_ : cutter_;
    // Removed even when switching on, so that repeated calls for the same entity do not stack the
    // material twice.
    object->RemoveMaterialPropByTag(r.tag.get());
    if (on)
        object->PushMaterialProps(r.material.get());
    object->Redisplay();
}

}  // namespace shell
