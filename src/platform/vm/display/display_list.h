#pragma once

#include <vector>

#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_interfaces.h"

// An ordered list of display objects holding one reference each: the host of
// a view, the display list of a document, the objects of a filter. Every list
// of the process is known, so that vm_remove_from_all_lists() reaches them.
class vm_display_list : public vm_com_object<IVMDisplayObjectHost> {
public:
    vm_display_list();

    bool AddDisplayObject(IVMDisplayObject* object) override;
    bool RemoveDisplayObject(IVMDisplayObject* object) override;
    void RemoveAllDisplayObjects() override;
    bool HasDisplayObject(IVMDisplayObject* object) override;
    std::size_t get_Count() override { return objects_.size(); }
    InterfacePtr<IVMDisplayObject> get_DisplayObject(std::size_t index) override;
    InterfacePtr<IVMTag> get_Tag() override { return tag_; }

    // Objects in the list tell this sink when they redisplay, and the list
    // tells it when objects come and go (a view's host points it at the view,
    // which then draws again).
    void set_sink(IVMDisplayObjectNotify* sink) { sink_ = sink; }
    // A copy, so that callers may change the list while walking it.
    std::vector<InterfacePtr<IVMDisplayObject>> objects() const { return objects_; }

protected:
    ~vm_display_list() override;

private:
    std::vector<InterfacePtr<IVMDisplayObject>> objects_;
    InterfacePtr<IVMTag> tag_;
    IVMDisplayObjectNotify* sink_ = nullptr;
};

// Takes the object out of every list of the process; returns how many held it.
std::size_t vm_remove_from_all_lists(IVMDisplayObject* object);
// How many lists of the process hold the object (tests and checks).
std::size_t vm_count_lists_holding(IVMDisplayObject* object);
