#pragma once

#include <atomic>
#include <vector>

#include "platform/vm/display/display_interfaces.h"

// The base of every display object: material and drawing-property stacks,
// transform, tag, display types, filters, notification sinks. Derived
// classes override Draw (and get_Box or Pick when they know better); the
// base measures the box and picks by recording what Draw draws.
//
// A derived class that offers further interfaces overrides QueryInterface,
// AddRef and Release and forwards the latter two to this base.
class vm_display_object : public IVMDisplayObject {
public:
    vm_display_object();

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override;
    unsigned long Release() override;

    void AddNotificationSink(IVMDisplayObjectNotify* sink) override;
    void RemoveNotificationSink(IVMDisplayObjectNotify* sink) override;
    void set_Transform(const vm_mat4& transform) override;
    vm_mat4 get_Transform() override { return transform_; }
    HRESULT set_Law(IUnknown* law) override;
    InterfacePtr<IUnknown> get_Law() override { return law_; }
    void Reset() override;

    void PushMaterialProps(IVMMaterialProps* material) override;
    void PopMaterialProps() override;
    void RemoveMaterialPropByTag(IVMTag* tag) override;
    void RemoveAllMaterialProps() override;
    InterfacePtr<IVMMaterialProps> get_TopMaterialProps() override;
    std::vector<InterfacePtr<IVMMaterialProps>> get_MaterialProps() override { return materials_; }

    InterfacePtr<IVMDrawingProps> get_TopDrawingProps() override;
    std::vector<InterfacePtr<IVMDrawingProps>> get_DrawingProps() override { return drawing_props_; }
    void PushDrawingProps(IVMDrawingProps* props) override;
    void PopDrawingProps() override;
    void RemoveDrawingPropByTag(IVMTag* tag) override;
    void RemoveAllDrawingProps() override;

    InterfacePtr<IVMTag> get_ObjectTag() override { return tag_; }
    void set_ObjectTag(IVMTag* tag) override { tag_.Assign(tag); }

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query& query, vm_hit_list& hits) override;
    int get_NumberofPossiblePicks() override { return 1; }

    void PushDisplayObjectFilter(IVMDisplayObjectFilter* filter) override;
    void PopDisplayObjectFilter() override;
    void RemoveAllDisplayObjectFilters() override { filters_.clear(); }
    InterfacePtr<IVMDisplayObjectFilter> get_DisplayObjectFilter() override;
    bool IsDisplayed(IVMDisplayObjectFilter* filter) override;

    void ClearDisplayTypes() override { display_types_.clear(); }
    void set_DisplayType(int display_type) override;
    std::vector<int> get_DisplayTypes() override { return display_types_; }
    void set_DisplayObjectName(const std::string& name) override { name_ = name; }
    std::string get_DisplayObjectName() override { return name_; }

    vm_box get_Box() override;
    void Redisplay() override;
    void UpdateDisplayObject() override;
    void set_RubberbandMode(bool on) override { rubberband_ = on; }
    bool get_RubberbandMode() override { return rubberband_; }
    void RemoveRenderingData() override {}
    void GenerateRenderingData() override {}

    unsigned long reference_count() const { return count_.load(); }

protected:
    virtual ~vm_display_object();
    vm_display_object(const vm_display_object&) = delete;
    vm_display_object& operator=(const vm_display_object&) = delete;

private:
    std::atomic<unsigned long> count_{0};
    std::vector<IVMDisplayObjectNotify*> sinks_;
    vm_mat4 transform_;
    InterfacePtr<IUnknown> law_;
    std::vector<InterfacePtr<IVMMaterialProps>> materials_;
    std::vector<InterfacePtr<IVMDrawingProps>> drawing_props_;
    std::vector<InterfacePtr<IVMDisplayObjectFilter>> filters_;
    InterfacePtr<IVMTag> tag_;
    std::vector<int> display_types_;
    std::string name_;
    bool rubberband_ = false;
};

// True when the filter lets an object with these display types draw: none of
// them is excluded and at least one is included.
bool vm_filter_passes_types(IVMDisplayObjectFilter* filter, const std::vector<int>& types);

// Records what the object draws for this camera and measures or picks it;
// the base class uses these, derived classes may too.
vm_box vm_box_by_drawing(IVMDisplayObject* object);
void vm_pick_by_drawing(IVMDisplayObject* object, const vm_pick_query& query, vm_hit_list& hits);
