#pragma once

#include <string>
#include <vector>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/math/box.h"
#include "platform/vm/math/mat4.h"
#include "platform/vm/props/props_interfaces.h"

class ENTITY;
struct IVMDraw3D;
struct IVMDraw2D;
struct IVMDrawContext;
struct IVMDisplayObject;
struct vm_pick_query;
class vm_hit_list;

// Told when a display object it watches asks to be drawn again, and by a
// list it watches when objects come or go (null when a list is emptied).
struct IVMDisplayObjectNotify {
    virtual ~IVMDisplayObjectNotify() = default;
    virtual void OnRedisplay(IVMDisplayObject* object) = 0;
};

// Decides which display types, and so which objects, are drawn. It may also
// hold display objects of its own (backgrounds) that are drawn first.
struct IVMDisplayObjectFilter : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{3E6F9A23-5B84-4C1D-A0E2-7D19C4B80A11}");
    // Whether the type is included; Excludes() whether it is excluded. A type
    // may be neither (not listed).
    virtual bool Passes(int display_type) = 0;
    virtual bool Excludes(int display_type) = 0;
    virtual bool PassesName(const std::string& display_type_name) = 0;
    // None of the object's types excluded and at least one included.
    virtual bool PassesObject(IVMDisplayObject* object) = 0;
    virtual void AddDisplayObject(IVMDisplayObject* object) = 0;
    virtual void RemoveDisplayObject(IVMDisplayObject* object) = 0;
    virtual bool HasDisplayObject(IVMDisplayObject* object) = 0;
    virtual std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() = 0;
};

// An ordered, counted list of display objects: a view's host, a document's
// display list. Every host is known to the layer, so that a lost owner's
// objects leave all of them.
struct IVMDisplayObjectHost : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B079-7BF7-11D1-BFB8-0060089483BD}");
    // False (and nothing added) when the object is held already.
    virtual bool AddDisplayObject(IVMDisplayObject* object) = 0;
    virtual bool RemoveDisplayObject(IVMDisplayObject* object) = 0;
    virtual void RemoveAllDisplayObjects() = 0;
    virtual bool HasDisplayObject(IVMDisplayObject* object) = 0;
    virtual std::size_t get_Count() = 0;
    virtual InterfacePtr<IVMDisplayObject> get_DisplayObject(std::size_t index) = 0;
    // The host's tag, under which pickers push and remove their highlight.
    virtual InterfacePtr<IVMTag> get_Tag() = 0;
};

// The operations every drawable object offers, in the order of the platform.
struct IVMDisplayObject : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B08A-7BF7-11D1-BFB8-0060089483BD}");

    virtual void AddNotificationSink(IVMDisplayObjectNotify* sink) = 0;
    virtual void RemoveNotificationSink(IVMDisplayObjectNotify* sink) = 0;
    virtual void set_Transform(const vm_mat4& transform) = 0;
    virtual vm_mat4 get_Transform() = 0;
    // A law (parametric deformation) is kept for callers but not evaluated.
    virtual HRESULT set_Law(IUnknown* law) = 0;
    virtual InterfacePtr<IUnknown> get_Law() = 0;
    // Back to the state of a new object: no materials, drawing properties,
    // filters or transform.
    virtual void Reset() = 0;

    virtual void PushMaterialProps(IVMMaterialProps* material) = 0;
    virtual void PopMaterialProps() = 0;
    // Removes every material carrying that tag, wherever it stands in the stack.
    virtual void RemoveMaterialPropByTag(IVMTag* tag) = 0;
    virtual void RemoveAllMaterialProps() = 0;
    virtual InterfacePtr<IVMMaterialProps> get_TopMaterialProps() = 0;
    virtual std::vector<InterfacePtr<IVMMaterialProps>> get_MaterialProps() = 0;  // bottom first

    virtual InterfacePtr<IVMDrawingProps> get_TopDrawingProps() = 0;
    virtual std::vector<InterfacePtr<IVMDrawingProps>> get_DrawingProps() = 0;
    virtual void PushDrawingProps(IVMDrawingProps* props) = 0;
    virtual void PopDrawingProps() = 0;
    virtual void RemoveDrawingPropByTag(IVMTag* tag) = 0;
    virtual void RemoveAllDrawingProps() = 0;

    virtual InterfacePtr<IVMTag> get_ObjectTag() = 0;
    virtual void set_ObjectTag(IVMTag* tag) = 0;

    virtual void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
                      IVMDisplayObjectHost* host) = 0;
    // Adds this object's hits for the query to hits.
    virtual void Pick(const vm_pick_query& query, vm_hit_list& hits) = 0;
    virtual int get_NumberofPossiblePicks() = 0;

    virtual void PushDisplayObjectFilter(IVMDisplayObjectFilter* filter) = 0;
    virtual void PopDisplayObjectFilter() = 0;
    virtual void RemoveAllDisplayObjectFilters() = 0;
    virtual InterfacePtr<IVMDisplayObjectFilter> get_DisplayObjectFilter() = 0;
    // Whether the filter (and this object's own filter) lets the object draw.
    virtual bool IsDisplayed(IVMDisplayObjectFilter* filter) = 0;

    virtual void ClearDisplayTypes() = 0;
    virtual void set_DisplayType(int display_type) = 0;
    virtual std::vector<int> get_DisplayTypes() = 0;
    virtual void set_DisplayObjectName(const std::string& name) = 0;
    virtual std::string get_DisplayObjectName() = 0;

    // Bounds in model coordinates (transform applied); empty when nothing is drawn.
    virtual vm_box get_Box() = 0;
    // Asks every view holding the object to draw again.
    virtual void Redisplay() = 0;
    // Rebuilds what the object draws from its source, then redisplays.
    virtual void UpdateDisplayObject() = 0;
    // A rubber-band object is drawn last, over everything, without depth test.
    virtual void set_RubberbandMode(bool on) = 0;
    virtual bool get_RubberbandMode() = 0;
    virtual void RemoveRenderingData() = 0;
    virtual void GenerateRenderingData() = 0;
};
