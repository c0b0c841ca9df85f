#include "display/model_display_helpers.h"

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/vm/com/com_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props_interfaces.h"

namespace display {
namespace {

class entity_tag final : public vm_com_object<IVMTag> {
public:
    explicit entity_tag(ENTITY* entity) : entity_(entity) {}
    long get_Value() override { return value_; }
    void set_Value(long value) override { value_ = value; }
    ENTITY* entity() const { return entity_; }

private:
    ENTITY* entity_;
    long value_ = 1;
};

}  // namespace

int attach_entity_tags(const ENTITY_LIST& entities)
{
    int tagged = 0;
    for (ENTITY* e : entities) {
        InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(e);
        if (!object || object->get_ObjectTag())
            continue;
        auto tag = vm_make<entity_tag>(e);
        object->set_ObjectTag(tag.get());
        ++tagged;
    }
    return tagged;
}

ENTITY* entity_of_tag(IVMTag* tag)
{
    const auto* bound = dynamic_cast<entity_tag*>(tag);
    return bound != nullptr ? bound->entity() : nullptr;
}

bool apply_model_material(const ENTITY_LIST& entities, bool transform)
{
    if (entities.count() == 0)
        return false;
    const options::MaterialProps* material =
        COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetModelMaterial() : nullptr;
    IVMMaterialProps* props = material != nullptr ? material->vm_material() : nullptr;
    for (ENTITY* e : entities) {
        InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(e);
        if (!object)
            continue;
        if (transform)
            object->set_Transform(vm_mat4::identity());
        if (props != nullptr)
            object->PushMaterialProps(props);
    }
    return props != nullptr;
}

}  // namespace display
