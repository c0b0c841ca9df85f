#pragma once

#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/draw/render_backend.h"

// The filter a view draws with: the types of the current filter pack, with
// the kernel edges switched off while the view's settings say so, and the
// view's background objects (gradient) held in a list of its own.
class vm_view_filter : public vm_com_object<IVMDisplayObjectFilter> {
public:
    vm_view_filter(vm_filter_pack_manager* packs, const vm_rendering_settings* settings);

    bool Passes(int display_type) override;
    bool Excludes(int display_type) override;
    bool PassesName(const std::string& name) override;
    bool PassesObject(IVMDisplayObject* object) override;
    void AddDisplayObject(IVMDisplayObject* object) override { held_->AddDisplayObject(object); }
    void RemoveDisplayObject(IVMDisplayObject* object) override { held_->RemoveDisplayObject(object); }
    bool HasDisplayObject(IVMDisplayObject* object) override { return held_->HasDisplayObject(object); }
    std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() override { return held_->objects(); }

private:
    vm_filter_pack_manager* packs_;  // owned by the view, which owns this filter
    const vm_rendering_settings* settings_;
    InterfacePtr<vm_display_list> held_;
    int edges_type_;
};
