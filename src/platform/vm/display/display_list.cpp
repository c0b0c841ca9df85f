/*
 * Keeps an ordered set of counted display objects and a process-wide register of the lists
 * themselves, through which an object can be taken out of all of them. A sink is attached to an
 * object at the moment it is added, so set_sink() belongs before the first AddDisplayObject().
 */
#include "platform/vm/display/display_list.h"

#include <algorithm>

#include "platform/vm/props/props.h"

namespace {
std::vector<vm_display_list*>& all_lists()
{
    // Never freed, so a list destroyed during process exit can still unregister.
    static auto* lists = new std::vector<vm_display_list*>;
    return *lists;
}
}  // namespace

vm_display_list::vm_display_list() : tag_(vm_make<vm_tag>()) { all_lists().push_back(this); }

vm_display_list::~vm_display_list()
{
    // Unregistered first, so that nothing reaches this list through the register while it empties.
    std::erase(all_lists(), this);
    RemoveAllDisplayObjects();
}

bool vm_display_list::AddDisplayObject(IVMDisplayObject* object)
{
    // Null and duplicates are refused, so one removal is enough to take an object out.
    if (!object || HasDisplayObject(object))
        return false;
    objects_.emplace_back(object);
    if (sink_) {
        object->AddNotificationSink(sink_);
        sink_->OnRedisplay(object);
    }
    return true;
}

bool vm_display_list::RemoveDisplayObject(IVMDisplayObject* object)
{
    const auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it == objects_.end())
        return false;
    // Keep the object alive until the sink is detached.
    const InterfacePtr<IVMDisplayObject> held = *it;
    objects_.erase(it);
    if (sink_) {
        held->RemoveNotificationSink(sink_);
        sink_->OnRedisplay(held.get());
    }
    return true;
}

void vm_display_list::RemoveAllDisplayObjects()
{
    // Moved out first: the list is already empty when the sink hears of it, and one null notice
    // stands for all the objects.
    auto objects = std::move(objects_);
    objects_.clear();
    if (sink_ && !objects.empty()) {
        for (auto& o : objects)
            o->RemoveNotificationSink(sink_);
        sink_->OnRedisplay(nullptr);
    }
}

bool vm_display_list::HasDisplayObject(IVMDisplayObject* object)
{
    return object && std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

InterfacePtr<IVMDisplayObject> vm_display_list::get_DisplayObject(std::size_t index)
{
    return index < objects_.size() ? objects_[index] : InterfacePtr<IVMDisplayObject>();
}

std::size_t vm_remove_from_all_lists(IVMDisplayObject* object)
{
    std::size_t removed = 0;
    // Removing may release the last reference of a list that held it; copy first.
    const auto lists = all_lists();
    for (auto* list : lists)
        if (list->RemoveDisplayObject(object))
            ++removed;
    return removed;
}

std::size_t vm_count_lists_holding(IVMDisplayObject* object)
{
    return static_cast<std::size_t>(std::count_if(
        all_lists().begin(), all_lists().end(), [object](vm_display_list* l) { return l->HasDisplayObject(object); }));
}
