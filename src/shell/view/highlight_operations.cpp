#include "shell/view/highlight_operations.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props.h"
#include "shell/view/view_highlight.h"

namespace shell {

void highlight_part(smpart* part, bool on)
{
    if (part == nullptr)
        return;
    ViewHighlighter highlighter;
    for (ENTITY* body : part->get_Bodies2D())
        highlighter.highlight_entity(body, on);
    for (ENTITY* body : part->get_Bodies3D())
        highlighter.highlight_entity(body, on);
}

bool is_highlighted(ENTITY* entity)
{
    if (entity == nullptr)
        return false;
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(entity);
    if (!object)
        return false;
    InterfacePtr<IVMMaterialProps> top = object->get_TopMaterialProps();
    if (!top)
        return false;
    IVMTag* tag = shared_highlight_tag();
    return tag != nullptr && top->get_Tag().get() == tag;
}

void tint_feature_bodies(std::vector<feature*> features)
{
    auto tint = vm_make<vm_material_props>();
    tint->set_BaseColor({feature_tint_red, feature_tint_green, feature_tint_blue});
    if (COptionsHolder::HasGeneral()) {
        tint->set_Transparency(COptionsHolder::GetGeneral().GetTransparency());
        tint->set_NumSides(COptionsHolder::GetGeneral().GetNumberOfSides());
    }
    for (feature* f : features) {
        if (f == nullptr)
            continue;
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = dynamic_cast<flat_object*>(o);
            if (flat == nullptr || flat->get_Body3D() == nullptr)
                continue;
            if (InterfacePtr<IVMDisplayObject> shown = GetTopDOFromEntity(flat->get_Body3D())) {
                shown->PushMaterialProps(tint.get());
                shown->Redisplay();
            }
        }
    }
}

}  // namespace shell
