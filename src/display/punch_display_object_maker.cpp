/*
 * Makes and manages the display objects of punches: the punch drawing, an origin widget for flat
 * and for model views, and drag handles for the older punch kind. All of them hang on owned_, with
 * one entry per punch that fills on demand: objects_for makes the entry, and widgets_for and
 * handles_for add to it. Methods that place or show go through these three, while the lookups
 * create nothing. Each maker also lists itself in live_punch_makers, so the hook for lost entities
 * can reach it and drop the punch's entry.
 */
#include "display/punch_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/coordinate_system_display_object.h"
#include "display/display_ids.h"
#include "display/punch_owner_source.h"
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
    // Built on first use, so the list exists before the first maker adds itself, whatever the
    // order in which static objects are initialised.
    static std::vector<PunchDisplayObjectMaker*> makers;
    return makers;
}

// The flat-pattern views' widget first, then the model views'.
std::size_t widget_slot(int view_type) { return view_type == display_kind_flat ? 0 : 1; }

// A drag of one unit along a handle changes its value by one unit.
constexpr double punch_handle_scale = 1.0;

// Which way a handle drags its value up: Distance 1 and 2 away from the
// measure origin, the sizes outward from the side each handle stands on
// (the 3rd and 5th on the sides the punch's own x and y point to, the 4th
// and 6th on the opposite ones).
vm_vec3 handle_direction(int slot, const OlderPunchReader::Handle& h)
{
    // Slots count from 0, so the 4th handle is slot 3 and pulls along -x. Slots 0 and 2 take the
    // default, +x.
    switch (slot) {
    case 1:
    case 4:
        return h.y;
    case 3:
        return h.x * -1.0;
    case 5:
        return h.y * -1.0;
    default:
        return h.x;
    }
}

void let_go(InterfacePtr<EntityDisplayObject>& object)
{
    if (!object)
        return;
    // Releasing our reference may not destroy the object, since a view or list may hold another.
    // Hidden and without an entity, it no longer points to the ended punch.
    object->set_Visible(false);
    object->set_Entity(nullptr);
}

}  // namespace

PunchDisplayObjectMaker::PunchDisplayObjectMaker()
{
    // The classes must be registered before the first vm_create_instance asks for one by its class
    // id.
    register_display_object_classes();
    live_punch_makers().push_back(this);
    // The observer is a static member, as it has to be a plain function; it finds the makers
    // through the list.
    add_entity_lost_observer(&PunchDisplayObjectMaker::forget_lost_owner);
}

PunchDisplayObjectMaker::~PunchDisplayObjectMaker()
{
    // Off the list first, so that the hook cannot reach a maker that is being taken apart.
    std::erase(live_punch_makers(), this);
    // An object somebody else still holds must not read a punch it outlived.
    for (auto& [punch, objects] : owned_) {
        (void)punch;
        // Used without a test because objects_for stores an entry only with its object made.
        // Widgets and handles come later, on demand, and may still be empty.
        objects.object->set_Entity(nullptr);
        for (auto& widget : objects.widgets)
            if (widget)
                widget->set_Entity(nullptr);
        for (auto& handle : objects.handles)
            if (handle)
                handle->set_Entity(nullptr);
    }
}

void PunchDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (PunchDisplayObjectMaker* maker : live_punch_makers()) {
        // Owner may be any kind of entity, and it serves purely as a key here: it is ending, so
        // nothing is read from it. A maker without an entry for it is passed over.
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        let_go(it->second.object);
        for (auto& widget : it->second.widgets)
            let_go(widget);
        for (auto& handle : it->second.handles)
            let_go(handle);
        // Last, because this destroys the slots that the loops above go through.
        maker->owned_.erase(it);
    }
}

// Takes punches of both generations and answers null for other entities. The result points into
// owned_, so it is meant for immediate use and is not to be kept past the loss of the punch.
PunchDisplayObjectMaker::owned_objects* PunchDisplayObjectMaker::objects_for(ENTITY* punch)
{
    if (!is_punch_feature_ver2(punch) && !is_punch_feature(punch))
        return nullptr;
    if (const auto it = owned_.find(punch); it != owned_.end())
        return &it->second;
    // Completed before it goes into the map, so no entry exists without its punch object.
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
        // Each slot is tested on its own, so repeated calls fill only what is missing and keep
        // widgets that are already placed.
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

PunchDisplayObjectMaker::owned_objects* PunchDisplayObjectMaker::handles_for(ENTITY* punch)
{
    // Only the older kind passes. place_handles casts the entity to punch_feature and relies on
    // this test.
    if (!is_punch_feature(punch))
        return nullptr;
    owned_objects* objects = objects_for(punch);
    // All handles are made in one pass, so the first one tells whether the set exists.
    if (objects == nullptr || objects->handles[0])
        return objects;
    for (std::size_t k = 0; k < objects->handles.size(); ++k) {
        InterfacePtr<EntityDisplayObject>& handle = objects->handles[k];
        handle = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        handle->set_Entity(punch);
        // The first handles_per_view entries belong to the flat views and the rest to the model
        // views. place_handles and handle_of index by the same split, so the three must change
        // together.
        handle->set_DisplayKind(k < handles_per_view ? display_kind_flat : display_kind_model);
        // Hidden until place_handles has given the handle a frame and a parameter.
        handle->set_Visible(false);
    }
    return objects;
}

void PunchDisplayObjectMaker::place_handles(ENTITY* punch, owned_objects& objects)
{
    // The punch is read anew on each call, so after a change of its values another call brings the
    // handles up to date.
    const OlderPunchReader reader(*static_cast<const punch_feature*>(punch));
    for (int view_type : {display_kind_flat, display_kind_model}) {
        const auto handles = reader.handles(view_type);
        const std::size_t first = view_type == display_kind_flat ? 0 : handles_per_view;
        for (int slot = 0; slot < handles_per_view; ++slot) {
            const OlderPunchReader::Handle& h = handles[static_cast<std::size_t>(slot)];
            InterfacePtr<EntityDisplayObject>& handle = objects.handles[first + static_cast<std::size_t>(slot)];
            // Parameter 0 is what parameter_of answers for "no handle", so a handle carrying it
            // could not be told apart and stays hidden.
            if (!h.placed || h.parameter == 0) {
                handle->set_Visible(false);
                continue;
            }
            handle.query<IQVLWidget>()->SetDragFrame(h.position, handle_direction(slot, h), punch_handle_scale,
                                                     h.parameter, widget_drag_length, view_type);
            // Visibility is set again from the stored wish, so a handle hidden earlier for want of
            // a place returns once it has one.
            handle->set_Visible(objects.handles_shown);
            if (objects.handles_shown)
                handle->Refresh();
        }
    }
}

bool PunchDisplayObjectMaker::place_handles(ENTITY* punch)
{
    owned_objects* objects = handles_for(punch);
    if (objects == nullptr)
        return false;
    place_handles(punch, *objects);
    return true;
}

bool PunchDisplayObjectMaker::set_handles_shown(ENTITY* punch, bool on)
{
    owned_objects* objects = handles_for(punch);
    if (objects == nullptr)
        return false;
    // Stored before placing, because place_handles reads the flag to decide what to show.
    // Switching handles on therefore also moves them to the punch's current values.
    objects->handles_shown = on;
    place_handles(punch, *objects);
    return true;
}

bool PunchDisplayObjectMaker::create(ENTITY* punch) { return objects_for(punch) != nullptr; }

bool PunchDisplayObjectMaker::set_shown(ENTITY* punch, bool on)
{
    // Makes the object if the punch has none yet, even when it is only to be hidden; false means
    // the entity is not a punch.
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
    // widget_slot sends everything that is not flat to the model slot, so another view type has to
    // be turned away here.
    if (view_type != display_kind_flat && view_type != display_kind_model)
        return false;
    owned_objects* objects = widgets_for(punch);
    if (objects == nullptr)
        return false;
    auto widget = objects->widgets[widget_slot(view_type)].query<IQVLWidget>();
    // The widget reports the origin's parameter id and drags a position, while the handles drag a
    // length. Its visibility is left as it was.
    widget->SetDragFrame(vm_from_spa(centre), vm_from_spa(normal), 1.0, punch_feature_ver2::origin_id,
                         widget_drag_position, view_type);
    return true;
}

bool PunchDisplayObjectMaker::set_origin_widgets_shown(ENTITY* punch, bool on)
{
    owned_objects* objects = widgets_for(punch);
    if (objects == nullptr)
        return false;
    // widgets_for has filled both slots, so no test for an empty one is needed.
    for (auto& widget : objects->widgets)
        widget->set_Visible(on);
    return true;
}

bool PunchDisplayObjectMaker::is_origin_widget(ENTITY* punch, IVMDisplayObject* object)
{
    const auto it = owned_.find(punch);
    if (it == owned_.end() || object == nullptr)
        return false;
    // Matches the widget of either view, compared through the same interface on both sides.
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
    // Origin widgets are made by the call above if missing, but handles are not: a punch without
    // them stays without them.
    for (auto& handle : objects->handles)
        if (handle)
            handle->set_HiddenByUser(false);
    return true;
}

int PunchDisplayObjectMaker::parameter_of(ENTITY* punch, IVMDisplayObject* object)
{
    // The widgets of both views stand for the same parameter, so they are settled first; a handle
    // answers with its own id. The result 0 means the object is neither a widget nor a handle of
    // this punch, which includes the punch drawing itself.
    if (is_origin_widget(punch, object))
        return punch_feature_ver2::origin_id;
    const auto it = owned_.find(punch);
    if (it == owned_.end() || object == nullptr)
        return 0;
    for (const auto& handle : it->second.handles)
        if (handle && handle.query<IVMDisplayObject>().get() == object)
            return handle->get_ParameterId();
    return 0;
}

EntityDisplayObject* PunchDisplayObjectMaker::object_of(const ENTITY* punch) const
{
    const auto it = owned_.find(punch);
    return it == owned_.end() ? nullptr : it->second.object.get();
}

EntityDisplayObject* PunchDisplayObjectMaker::origin_widget_of(const ENTITY* punch, int view_type) const
{
    const auto it = owned_.find(punch);
    // Null also when the punch has an entry but its widgets have not been made yet.
    return it == owned_.end() ? nullptr : it->second.widgets[widget_slot(view_type)].get();
}

EntityDisplayObject* PunchDisplayObjectMaker::handle_of(const ENTITY* punch, int view_type, int slot) const
{
    const auto it = owned_.find(punch);
    // The slot counts within one view, from 0 to handles_per_view - 1, and is checked before it
    // becomes an index: slot 0 of a model view is entry handles_per_view.
    if (it == owned_.end() || slot < 0 || slot >= handles_per_view)
        return nullptr;
    const std::size_t first = view_type == display_kind_flat ? 0 : handles_per_view;
    return it->second.handles[first + static_cast<std::size_t>(slot)].get();
}

}  // namespace display
