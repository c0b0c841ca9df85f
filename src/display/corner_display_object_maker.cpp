#include "display/corner_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "features/chamfer_attributes.h"
#include "features/fillet_attributes.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"

namespace display {
namespace {

// The makers alive, told when a corner ends: the kernel's observers are
// plain functions.
std::vector<CornerDisplayObjectMaker*>& live_corner_makers()
{
    static std::vector<CornerDisplayObjectMaker*> makers;
    return makers;
}

}  // namespace

CornerDisplayObjectMaker::CornerDisplayObjectMaker()
{
    register_display_object_classes();
    live_corner_makers().push_back(this);
    add_entity_lost_observer(&CornerDisplayObjectMaker::forget_lost_owner);
}

CornerDisplayObjectMaker::~CornerDisplayObjectMaker()
{
    std::erase(live_corner_makers(), this);
    // An object somebody else still holds must not read a corner it outlived.
    for (auto& [corner, object] : owned_) {
        (void)corner;
        object->set_Entity(nullptr);
    }
}

void CornerDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (CornerDisplayObjectMaker* maker : live_corner_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        it->second->set_Visible(false);
        it->second->set_Entity(nullptr);
        maker->owned_.erase(it);
    }
}

EntityDisplayObject* CornerDisplayObjectMaker::object_for(ENTITY* corner)
{
    const bool fillet = is_ATTRIB_FILLETDATA(corner);
    if (!fillet && !is_ATTRIB_CHAMFERDATA(corner))
        return nullptr;
    if (const auto it = owned_.find(corner); it != owned_.end())
        return it->second.get();
    InterfacePtr<EntityDisplayObject> made =
        vm_create_instance<EntityDisplayObject>(fillet ? CLSID_qvl_fillet : CLSID_qvl_chamfer);
    made->set_Entity(corner);
    return owned_.emplace(corner, std::move(made)).first->second.get();
}

bool CornerDisplayObjectMaker::create(ENTITY* corner) { return object_for(corner) != nullptr; }

bool CornerDisplayObjectMaker::set_shown(ENTITY* corner, bool on)
{
    EntityDisplayObject* object = object_for(corner);
    if (object == nullptr)
        return false;
    object->set_Visible(on);
    if (on)
        object->Refresh();
    return true;
}

bool CornerDisplayObjectMaker::show_again(ENTITY* corner)
{
    EntityDisplayObject* object = object_for(corner);
    if (object == nullptr)
        return false;
    object->set_HiddenByUser(false);
    return true;
}

EntityDisplayObject* CornerDisplayObjectMaker::object_of(const ENTITY* corner) const
{
    const auto it = owned_.find(corner);
    return it == owned_.end() ? nullptr : it->second.get();
}

}  // namespace display
