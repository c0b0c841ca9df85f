#include "display/punch_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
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
    for (auto& [punch, object] : owned_) {
        (void)punch;
        object->set_Entity(nullptr);
    }
}

void PunchDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (PunchDisplayObjectMaker* maker : live_punch_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        it->second->set_Visible(false);
        it->second->set_Entity(nullptr);
        maker->owned_.erase(it);
    }
}

EntityDisplayObject* PunchDisplayObjectMaker::object_for(ENTITY* punch)
{
    if (!is_punch_feature_ver2(punch))
        return nullptr;
    if (const auto it = owned_.find(punch); it != owned_.end())
        return it->second.get();
    InterfacePtr<EntityDisplayObject> made = vm_create_instance<EntityDisplayObject>(CLSID_qvl_punch);
    made->set_Entity(punch);
    return owned_.emplace(punch, std::move(made)).first->second.get();
}

bool PunchDisplayObjectMaker::create(ENTITY* punch) { return object_for(punch) != nullptr; }

bool PunchDisplayObjectMaker::set_shown(ENTITY* punch, bool on)
{
    EntityDisplayObject* object = object_for(punch);
    if (object == nullptr)
        return false;
    object->set_Visible(on);
    if (on)
        object->Refresh();
    return true;
}

EntityDisplayObject* PunchDisplayObjectMaker::object_of(const ENTITY* punch) const
{
    const auto it = owned_.find(punch);
    return it == owned_.end() ? nullptr : it->second.get();
}

}  // namespace display
