#include "display/feature_dimension_object_maker.h"

#include <algorithm>

#include "display/dimension_display_object.h"
#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"

namespace display {
namespace {

// The makers alive, told when an owner ends: the kernel's observers are
// plain functions.
std::vector<FeatureDimensionObjectMaker*>& live_dimension_makers()
{
    static std::vector<FeatureDimensionObjectMaker*> makers;
    return makers;
}

SPAvector unit_or_zero(const SPAvector& v)
{
    const double length = v.len();
    return length > 1e-12 ? v / length : SPAvector(0.0, 0.0, 0.0);
}

// The dimension set up from the row: a linear one drags its value along
// the measured direction, an angle about its legs' meeting point; a derived
// one gets no drag direction, so a drag moves only its line.
void set_up(IQVLDimension& dimension, const FeatureDimension& d)
{
    dimension.set_Offset(d.offset);
    const vm_vec3 normal = vm_from_spa(d.plane_normal);
    const vm_vec3 offset = vm_from_spa(d.offset_direction);
    if (d.angular) {
        const vm_vec3 first = vm_from_spa(unit_or_zero(d.first_leg.end - d.first_leg.start));
        const vm_vec3 second = vm_from_spa(unit_or_zero(d.second_leg.end - d.second_leg.start));
        const vm_vec3 origin = vm_from_spa(d.from);
        dimension.SetAngular(vm_from_spa(d.first_leg.start), first, vm_from_spa(d.second_leg.start), second, offset,
                             origin, normal, &origin, d.derived ? nullptr : &second, d.parameter, 0, d.view_type);
        return;
    }
    const vm_vec3 origin = vm_from_spa(d.from);
    const vm_vec3 along = vm_from_spa(unit_or_zero(d.to - d.from));
    dimension.SetLinear(origin, vm_from_spa(d.to), offset, origin, normal, &origin, d.derived ? nullptr : &along,
                        d.parameter, 0, d.view_type);
}

}  // namespace

FeatureDimensionObjectMaker::FeatureDimensionObjectMaker()
{
    register_display_object_classes();
    live_dimension_makers().push_back(this);
    add_entity_lost_observer(&FeatureDimensionObjectMaker::forget_lost_owner);
}

FeatureDimensionObjectMaker::~FeatureDimensionObjectMaker()
{
    std::erase(live_dimension_makers(), this);
    // An object somebody else still holds must not read an owner it outlived.
    for (auto& [owner, drawn] : owned_) {
        (void)owner;
        for (Drawn& d : drawn)
            d.object->set_Entity(nullptr);
    }
}

void FeatureDimensionObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (FeatureDimensionObjectMaker* maker : live_dimension_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        for (Drawn& d : it->second) {
            d.object->set_Visible(false);
            d.object->set_Entity(nullptr);
        }
        maker->owned_.erase(it);
    }
}

bool FeatureDimensionObjectMaker::show(ENTITY* owner, const FeatureDimension& dimension, bool visible)
{
    if (owner == nullptr)
        return false;
    // Nothing to take away from an owner that never drew one.
    if (!visible && !owned_.contains(owner))
        return true;
    std::vector<Drawn>& drawn = owned_[owner];
    auto it = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) {
        return d.view_type == dimension.view_type && d.parameter == dimension.parameter && d.copy == dimension.copy;
    });
    if (it == drawn.end()) {
        // Nothing to take away that was never drawn.
        if (!visible)
            return true;
        Drawn made{dimension.view_type, dimension.parameter, dimension.copy,
                   vm_create_instance<EntityDisplayObject>(CLSID_qvl_dimension)};
        made.object->set_Entity(owner);
        made.object->set_DisplayKind(dimension.view_type);
        drawn.push_back(std::move(made));
        it = std::prev(drawn.end());
    }
    if (visible) {
        if (InterfacePtr<IQVLDimension> shape = it->object.query<IQVLDimension>())
            set_up(*shape, dimension);
    }
    it->object->set_Visible(visible);
    if (visible)
        it->object->Refresh();
    return true;
}

bool FeatureDimensionObjectMaker::parameter_of(ENTITY* owner, IVMDisplayObject* object, int& parameter)
{
    const auto it = owned_.find(owner);
    if (it == owned_.end() || object == nullptr)
        return false;
    for (const Drawn& d : it->second)
        if (d.object.query<IVMDisplayObject>().get() == object) {
            parameter = d.parameter;
            return true;
        }
    return false;
}

EntityDisplayObject* FeatureDimensionObjectMaker::object_of(const ENTITY* owner, int view_type, int parameter,
                                                            int copy) const
{
    const auto it = owned_.find(owner);
    if (it == owned_.end())
        return nullptr;
    for (const Drawn& d : it->second)
        if (d.view_type == view_type && d.parameter == parameter && d.copy == copy)
            return d.object.get();
    return nullptr;
}

}  // namespace display
