#include "display/punch_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/coordinate_system_display_object.h"
#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"

namespace display {
namespace {

// The makers alive, told when a punch ends: the kernel's observers are plain
// functions.
std::vector<PunchDisplayObjectMaker*>& live_punch_makers()
{
    static std::vector<PunchDisplayObjectMaker*> makers;
    return makers;
}

// The flat-pattern views' widget first, then the model views'.
std::size_t widget_slot(int view_type) { return view_type == display_kind_flat ? 0 : 1; }

}  // namespace

PunchDisplayObjectMaker::PunchDisplayObjectMaker()
{
    register_display_object_classes();
    live_punch_makers().push_back(this);
    add_entity_lost_observer(&PunchDisplayObjectMaker::forget_lost_owner);
}

PunchDisplayObjectMaker::~PunchDisplayObjectMaker()
{
    std::erase(live_punch_makers(), this);
    // An object somebody else still holds must not read a punch it outlived.
    for (auto& [punch, objects] : owned_) {
        (void)punch;
        objects.object->set_Entity(nullptr);
        for (auto& widget : objects.widgets)
            if (widget)
                widget->set_Entity(nullptr);
    }
}

void PunchDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (PunchDisplayObjectMaker* maker : live_punch_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        it->second.object->set_Visible(false);
        it->second.object->set_Entity(nullptr);
        for (auto& widget : it->second.widgets)
            if (widget) {
                widget->set_Visible(false);
                widget->set_Entity(nullptr);
            }
        maker->owned_.erase(it);
    }
}

PunchDisplayObjectMaker::owned_objects* PunchDisplayObjectMaker::objects_for(ENTITY* punch)
{
    if (!is_punch_feature_ver2(punch) && !is_punch_feature(punch))
        return nullptr;
    if (const auto it = owned_.find(punch); it != owned_.end())
        return &it->second;
    owned_objects made;
    made.object = vm_create_instance<EntityDisplayObject>(CLSID_qvl_punch);
    made.object->set_Entity(punch);
    return &owned_.emplace(punch, std::move(made)).first->second;
}

PunchDisplayObjectMaker::owned_objects* PunchDisplayObjectMaker::widgets_for(ENTITY* punch)
{
    owned_objects* objects = objects_for(punch);
    if (objects == nullptr)
        return nullptr;
    for (int view_type : {display_kind_flat, display_kind_model}) {
        InterfacePtr<EntityDisplayObject>& widget = objects->widgets[widget_slot(view_type)];
        if (widget)
            continue;
        widget = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        widget->set_Entity(punch);
        widget->set_DisplayKind(view_type);
        // The punch centre is a point to drag, not an axis.
        widget.query<IQVLWidget>()->set_Size(0.0);
    }
    return objects;
}

bool PunchDisplayObjectMaker::create(ENTITY* punch) { return objects_for(punch) != nullptr; }

bool PunchDisplayObjectMaker::set_shown(ENTITY* punch, bool on)
{
    owned_objects* objects = objects_for(punch);
    if (objects == nullptr)
        return false;
    objects->object->set_Visible(on);
    if (on)
        objects->object->Refresh();
    return true;
}

bool PunchDisplayObjectMaker::place_origin_widget(ENTITY* punch, int view_type, const SPAposition& centre,
                                                  const SPAvector& normal)
{
    if (view_type != display_kind_flat && view_type != display_kind_model)
        return false;
    owned_objects* objects = widgets_for(punch);
    if (objects == nullptr)
        return false;
    auto widget = objects->widgets[widget_slot(view_type)].query<IQVLWidget>();
    widget->SetDragFrame(vm_from_spa(centre), vm_from_spa(normal), 1.0, punch_feature_ver2::origin_id,
                         widget_drag_position, view_type);
    return true;
}

bool PunchDisplayObjectMaker::set_origin_widgets_shown(ENTITY* punch, bool on)
{
    owned_objects* objects = widgets_for(punch);
    if (objects == nullptr)
        return false;
    for (auto& widget : objects->widgets)
        widget->set_Visible(on);
    return true;
}

bool PunchDisplayObjectMaker::is_origin_widget(ENTITY* punch, IVMDisplayObject* object)
{
    const auto it = owned_.find(punch);
    if (it == owned_.end() || object == nullptr)
        return false;
    for (const auto& widget : it->second.widgets)
        if (widget && widget.query<IVMDisplayObject>().get() == object)
            return true;
    return false;
}

bool PunchDisplayObjectMaker::clear_hidden_by_user(ENTITY* punch)
{
    owned_objects* objects = widgets_for(punch);
    if (objects == nullptr)
        return false;
    objects->object->set_HiddenByUser(false);
    for (auto& widget : objects->widgets)
        widget->set_HiddenByUser(false);
    return true;
}

int PunchDisplayObjectMaker::parameter_of(ENTITY* punch, IVMDisplayObject* object)
{
    return is_origin_widget(punch, object) ? punch_feature_ver2::origin_id : 0;
}

EntityDisplayObject* PunchDisplayObjectMaker::object_of(const ENTITY* punch) const
{
    const auto it = owned_.find(punch);
    return it == owned_.end() ? nullptr : it->second.object.get();
}

EntityDisplayObject* PunchDisplayObjectMaker::origin_widget_of(const ENTITY* punch, int view_type) const
{
    const auto it = owned_.find(punch);
    return it == owned_.end() ? nullptr : it->second.widgets[widget_slot(view_type)].get();
}

}  // namespace display
