#include "shell/view/highlight_operations.h"

#include <set>

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_lost_observers.h"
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

namespace {

// One tag marks every tint, so that it comes off a body whatever else was
// pushed on top of it since.
IVMTag* feature_tint_tag()
{
    static InterfacePtr<IVMTag> tag = vm_make<vm_tag>();
    return tag.get();
}

// The features tinted now, kept by address only: a part's rebuild asks for
// each of its own features, and nothing here follows a pointer of the set.
// A feature that ends for good leaves it, so that no later feature made at
// its address is taken for it.
void forget_tinted_feature(ENTITY* lost);

std::set<const ENTITY*>& tinted_features()
{
    static std::set<const ENTITY*> tinted;
    static const bool observed = (add_entity_lost_observer(&forget_tinted_feature), true);
    (void)observed;
    return tinted;
}

void forget_tinted_feature(ENTITY* lost)
{
    tinted_features().erase(lost);
}

// The top display objects of the 3D bodies of the features' objects.
template <class Visit>
void for_each_feature_body(const std::vector<feature*>& features, Visit visit)
{
    for (feature* f : features) {
        if (f == nullptr)
            continue;
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = dynamic_cast<flat_object*>(o);
            if (flat == nullptr || flat->get_Body3D() == nullptr)
                continue;
            if (InterfacePtr<IVMDisplayObject> shown = GetTopDOFromEntity(flat->get_Body3D()))
                visit(shown.get());
        }
    }
}

}  // namespace

void tint_feature_bodies(std::vector<feature*> features)
{
    for (const feature* f : features)
        if (f != nullptr)
            tinted_features().insert(f);
    auto tint = vm_make<vm_material_props>();
    tint->set_BaseColor({feature_tint_red, feature_tint_green, feature_tint_blue});
    tint->set_Tag(feature_tint_tag());
    if (COptionsHolder::HasGeneral()) {
        tint->set_Transparency(COptionsHolder::GetGeneral().GetTransparency());
        tint->set_NumSides(COptionsHolder::GetGeneral().GetNumberOfSides());
    }
    for_each_feature_body(features, [&tint](IVMDisplayObject* shown) {
        shown->RemoveMaterialPropByTag(feature_tint_tag());
        shown->PushMaterialProps(tint.get());
        shown->Redisplay();
    });
}

void untint_feature_bodies(std::vector<feature*> features)
{
    for (const feature* f : features)
        tinted_features().erase(f);
    for_each_feature_body(features, [](IVMDisplayObject* shown) {
        shown->RemoveMaterialPropByTag(feature_tint_tag());
        shown->Redisplay();
    });
}

void tint_feature_bodies_again(smpart* part)
{
    if (part == nullptr || tinted_features().empty())
        return;
    std::vector<feature*> again;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (tinted_features().contains(f))
            again.push_back(f);
    if (!again.empty())
        tint_feature_bodies(again);
}

}  // namespace shell
