#include "display/flange_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/coordinate_system_display_object.h"
#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "features/flange_feature.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"

namespace display {
namespace {

// The makers alive, told when a flange ends: the kernel's observers are
// plain functions.
std::vector<FlangeDisplayObjectMaker*>& live_flange_makers()
{
    static std::vector<FlangeDisplayObjectMaker*> makers;
    return makers;
}

// A drag of one unit along the handle changes its value by one unit.
constexpr double handle_scale = 1.0;

}  // namespace

FlangeDisplayObjectMaker::FlangeDisplayObjectMaker()
{
    register_display_object_classes();
    live_flange_makers().push_back(this);
    add_entity_lost_observer(&FlangeDisplayObjectMaker::forget_lost_owner);
}

FlangeDisplayObjectMaker::~FlangeDisplayObjectMaker()
{
    std::erase(live_flange_makers(), this);
    // An object somebody else still holds must not read a flange it outlived.
    for (auto& [flange, objects] : owned_) {
        (void)flange;
        objects.outline->set_Entity(nullptr);
        for (auto& handle : objects.handles)
            handle->set_Entity(nullptr);
    }
}

void FlangeDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (FlangeDisplayObjectMaker* maker : live_flange_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        it->second.outline->set_Visible(false);
        it->second.outline->set_Entity(nullptr);
        for (auto& handle : it->second.handles) {
            handle->set_Visible(false);
            handle->set_Entity(nullptr);
        }
        maker->owned_.erase(it);
    }
}

FlangeDisplayObjectMaker::Objects* FlangeDisplayObjectMaker::objects_for(ENTITY* flange)
{
    if (!is_flange_feature(flange))
        return nullptr;
    if (const auto it = owned_.find(flange); it != owned_.end())
        return &it->second;
    Objects made;
    made.outline = vm_create_instance<EntityDisplayObject>(CLSID_qvl_flange);
    made.outline->set_Entity(flange);
    for (auto& handle : made.handles) {
        handle = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        handle->set_DisplayKind(display_kind_flat);
        handle->set_Entity(flange);
    }
    return &owned_.emplace(flange, std::move(made)).first->second;
}

void FlangeDisplayObjectMaker::place(ENTITY* flange, Objects& objects)
{
    const auto& handles = static_cast<const flange_feature*>(flange)->get_Handles();
    for (std::size_t i = 0; i < handle_count; ++i) {
        const flange_feature::Handle& h = handles[i];
        EntityDisplayObject* object = objects.handles[i].get();
        if (h.parameter == 0) {
            object->set_Visible(false);
            continue;
        }
        if (InterfacePtr<IQVLWidget> widget = objects.handles[i].query<IQVLWidget>())
            widget->SetDragFrame(vm_from_spa(h.position), vm_from_spa(h.direction), handle_scale, h.parameter,
                                 widget_drag_length, h.view_type == 3 ? display_kind_model : display_kind_flat);
        object->set_Visible(objects.shown);
        if (objects.shown)
            object->Refresh();
    }
    objects.outline->set_Visible(objects.shown);
    if (objects.shown)
        objects.outline->Refresh();
}

bool FlangeDisplayObjectMaker::set_shown(ENTITY* flange, bool on)
{
    Objects* objects = objects_for(flange);
    if (objects == nullptr)
        return false;
    objects->shown = on;
    place(flange, *objects);
    return true;
}

bool FlangeDisplayObjectMaker::refresh(ENTITY* flange)
{
    Objects* objects = objects_for(flange);
    if (objects == nullptr)
        return false;
    place(flange, *objects);
    return true;
}

bool FlangeDisplayObjectMaker::show_all(ENTITY* flange)
{
    Objects* objects = objects_for(flange);
    if (objects == nullptr)
        return false;
    objects->outline->set_HiddenByUser(false);
    for (auto& handle : objects->handles)
        handle->set_HiddenByUser(false);
    return true;
}

EntityDisplayObject* FlangeDisplayObjectMaker::outline_of(const ENTITY* flange) const
{
    const auto it = owned_.find(flange);
    return it == owned_.end() ? nullptr : it->second.outline.get();
}

EntityDisplayObject* FlangeDisplayObjectMaker::handle_of(const ENTITY* flange, std::size_t index) const
{
    const auto it = owned_.find(flange);
    return it == owned_.end() || index >= handle_count ? nullptr : it->second.handles[index].get();
}

}  // namespace display
