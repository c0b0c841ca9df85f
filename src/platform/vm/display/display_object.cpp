/*
 * Holds the state common to drawable objects, with vectors used as stacks whose last entry is the
 * top, and answers box and pick requests from what Draw draws. The setters notify nobody: a caller
 * changes transform, materials or filters and then calls Redisplay(), which passes the request to
 * the sinks. Pushing null and popping an empty stack do nothing.
 */
#include "platform/vm/display/display_object.h"

#include <algorithm>

#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/pick/pick.h"

// The object carries this type from the start; after ClearDisplayTypes() it has none, and then no
// filter lets it pass.
vm_display_object::vm_display_object() { display_types_.push_back(vm_register_display_type(vm_type_display_object)); }

vm_display_object::~vm_display_object() = default;

HRESULT vm_display_object::QueryInterface(const vm_guid& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::iid || iid == IVMDisplayObject::iid) {
        *out = static_cast<IVMDisplayObject*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

unsigned long vm_display_object::AddRef() { return ++count_; }

unsigned long vm_display_object::Release()
{
    // A release at zero, as on an object nobody has referenced yet, returns 0 instead of wrapping
    // the unsigned count.
    if (count_.load() == 0)
        return 0;
    // The new count is kept in a local because the member is gone after the delete.
    const unsigned long left = --count_;
    if (left == 0)
        delete this;
    return left;
}

void vm_display_object::AddNotificationSink(IVMDisplayObjectNotify* sink)
{
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void vm_display_object::RemoveNotificationSink(IVMDisplayObjectNotify* sink) { std::erase(sinks_, sink); }

void vm_display_object::set_Transform(const vm_mat4& transform) { transform_ = transform; }

HRESULT vm_display_object::set_Law(IUnknown* law)
{
    law_.Assign(law);
    return S_OK;
}

// Sinks, tag, display types and name stay as they are, and no redisplay is sent.
void vm_display_object::Reset()
{
    transform_ = vm_mat4{};
    law_.reset();
    materials_.clear();
    drawing_props_.clear();
    filters_.clear();
    rubberband_ = false;
}

void vm_display_object::PushMaterialProps(IVMMaterialProps* material)
{
    if (material)
        materials_.emplace_back(material);
}
void vm_display_object::PopMaterialProps()
{
    if (!materials_.empty())
        materials_.pop_back();
}
void vm_display_object::RemoveMaterialPropByTag(IVMTag* tag)
{
    if (!tag)
        return;
    // Tags match by identity, not by content. Without the null test above, a null tag would match
    // materials that carry none.
    std::erase_if(materials_, [tag](const InterfacePtr<IVMMaterialProps>& m) { return m->get_Tag().get() == tag; });
}
void vm_display_object::RemoveAllMaterialProps() { materials_.clear(); }
InterfacePtr<IVMMaterialProps> vm_display_object::get_TopMaterialProps()
{
    return materials_.empty() ? InterfacePtr<IVMMaterialProps>() : materials_.back();
}

InterfacePtr<IVMDrawingProps> vm_display_object::get_TopDrawingProps()
{
    return drawing_props_.empty() ? InterfacePtr<IVMDrawingProps>() : drawing_props_.back();
}
void vm_display_object::PushDrawingProps(IVMDrawingProps* props)
{
    if (props)
        drawing_props_.emplace_back(props);
}
void vm_display_object::PopDrawingProps()
{
    if (!drawing_props_.empty())
        drawing_props_.pop_back();
}
void vm_display_object::RemoveDrawingPropByTag(IVMTag* tag)
{
    if (!tag)
        return;
    std::erase_if(drawing_props_, [tag](const InterfacePtr<IVMDrawingProps>& d) { return d->get_Tag().get() == tag; });
}
void vm_display_object::RemoveAllDrawingProps() { drawing_props_.clear(); }

void vm_display_object::Draw(IVMDraw3D*, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) {}

void vm_display_object::Pick(const vm_pick_query& query, vm_hit_list& hits) { vm_pick_by_drawing(this, query, hits); }

void vm_display_object::PushDisplayObjectFilter(IVMDisplayObjectFilter* filter)
{
    if (filter)
        filters_.emplace_back(filter);
}
void vm_display_object::PopDisplayObjectFilter()
{
    if (!filters_.empty())
        filters_.pop_back();
}
InterfacePtr<IVMDisplayObjectFilter> vm_display_object::get_DisplayObjectFilter()
{
    return filters_.empty() ? InterfacePtr<IVMDisplayObjectFilter>() : filters_.back();
}

// Both the caller's filter and the top filter of this object must agree; filters lower in the
// stack have no say.
bool vm_display_object::IsDisplayed(IVMDisplayObjectFilter* filter)
{
    if (filter && !vm_filter_passes_types(filter, display_types_))
        return false;
    return filters_.empty() || vm_filter_passes_types(filters_.back().get(), display_types_);
}

void vm_display_object::set_DisplayType(int display_type)
{
    // Adds to the types already there. Id 0 means no type, so it and negative ids are ignored, as
    // are duplicates.
    if (display_type > 0 &&
        std::find(display_types_.begin(), display_types_.end(), display_type) == display_types_.end())
        display_types_.push_back(display_type);
}

vm_box vm_display_object::get_Box() { return vm_box_by_drawing(this); }

void vm_display_object::Redisplay()
{
    // A sink may unregister itself while being told; walk a copy.
    const auto sinks = sinks_;
    for (auto* sink : sinks)
        sink->OnRedisplay(this);
}

void vm_display_object::UpdateDisplayObject()
{
    // The data is rebuilt before the sinks are told, so a view that draws at once gets the new
    // state.
    RemoveRenderingData();
    GenerateRenderingData();
    Redisplay();
}

// One excluded type outweighs any number of included ones. With types {1, 5} and a filter that
// includes 5, the object passes; if the filter also excludes 1, it does not. An empty type list
// gives false, a null filter true.
bool vm_filter_passes_types(IVMDisplayObjectFilter* filter, const std::vector<int>& types)
{
    if (!filter)
        return true;
    bool included = false;
    for (int t : types) {
        if (filter->Excludes(t))
            return false;
        included = included || filter->Passes(t);
    }
    return included;
}

namespace {
// A camera that sees everything, for measuring the box by drawing.
vm_camera& neutral_camera()
{
    static vm_camera* camera = new vm_camera;
    return *camera;
}

// Pushes the object's transform around Draw, so Draw itself works in the object's own coordinates.
// The null filter means no display type is left out.
void draw_object(IVMDisplayObject* object, vm_draw_recorder& recorder)
{
    recorder.set_CurrentObject(object);
    recorder.PushTransform(object->get_Transform());
    object->Draw(&recorder, &recorder, &recorder, nullptr, nullptr);
    recorder.PopTransform();
}
}  // namespace

vm_box vm_box_by_drawing(IVMDisplayObject* object)
{
    // The camera and the 100 by 100 size only serve to construct the recorder; the box is taken
    // from the recorded points. Flat 2D primitives are passed over below, so an object that draws
    // only those has an empty box.
    vm_draw_recorder recorder(neutral_camera(), 100, 100, true);
    draw_object(object, recorder);
    vm_box box;
    for (const auto& p : recorder.primitives()) {
        switch (p.kind) {
        case vm_primitive_kind::lines_2d:
        case vm_primitive_kind::polyline_2d:
        case vm_primitive_kind::polygon_2d:
        case vm_primitive_kind::text_2d:
            break;
        default:
            for (const auto& q : p.points)
                box.extend(q);
        }
    }
    return box;
}
