/*
 * Keeps the display objects of sketch entities in maps keyed by the entity's address and turns
 * requests about an entity into calls on its objects. The requests that change or draw something
 * go through objects_for or dimensions_for, which first make what is missing, while
 * is_dimension_of and the const look-ups only search. The objects refer to their entity too, so a
 * static observer clears the entries of a lost entity from every live maker, and the destructor
 * detaches the objects that others may still hold.
 */
#include "display/sketch_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "display/dimension_display_object.h"
#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "display/sketch_plane_display_object.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"
#include "sketch/construction_line.h"
#include "sketch/derived_lines.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

namespace display {
namespace {

// The makers alive, told when an owner ends: the kernel's observers are plain
// functions.
std::vector<SketchDisplayObjectMaker*>& live_sketch_makers()
{
    // A function-local static exists from its first use and is destroyed after any static maker
    // whose constructor used it, so such a maker can still take itself off the list.
    static std::vector<SketchDisplayObjectMaker*> makers;
    return makers;
}

// A construction line of a type not listed here still gets its own display object, but
// dimensions_for returns null for it and each dimension request answers false.
bool has_dimensions(const ENTITY* owner)
{
    return is_type<angular_line>(owner) || is_type<construction_line_2points>(owner) || is_type<offset_line>(owner) ||
           is_type<offset_line_bend_xy>(owner);
}

// A flange's length line measures the flange standing in the model: it has
// no dimension in the flat-pattern views.
bool has_flat_pattern_dimension(const ENTITY* owner) { return !is_type<offset_line_bend_xy>(owner); }

// Turns a widget id into an index of owned_objects::dimensions. Every id other than
// construction_flat_widget gives 1, so no id can index outside the array.
int dimension_slot(int widget) { return widget == construction_flat_widget ? 0 : 1; }

}  // namespace

SketchDisplayObjectMaker::SketchDisplayObjectMaker()
{
    // The factory must know the class ids before objects_for asks for an object; registering here
    // lets a maker work without the shell's start-up call.
    register_display_object_classes();
    live_sketch_makers().push_back(this);
    // Each maker adds the same static function. Should it run more than once for an entity, the
    // later calls find the entries already gone and do nothing.
    add_entity_lost_observer(&SketchDisplayObjectMaker::forget_lost_owner);
}

SketchDisplayObjectMaker::~SketchDisplayObjectMaker()
{
    // Leaving the list comes first, so that the observer can no longer reach this maker while its
    // maps are taken down.
    std::erase(live_sketch_makers(), this);
    for (auto& [owner, objects] : owned_) {
        (void)owner;
        // Dimension slots may be empty: both for a plane or sketch, slot 0 for an
        // offset_line_bend_xy. Setting a null entity keeps an object that a view still holds from
        // reading its entity after the maker has gone.
        for (auto* o : {&objects.object, &objects.dimensions[0], &objects.dimensions[1]})
            if (*o)
                (*o)->set_Entity(nullptr);
    }
    for (auto& [line, marker] : origin_markers_) {
        (void)line;
        marker->set_Entity(nullptr);
    }
    for (auto& [dimensions, objects] : vertex_dimensions_) {
        (void)dimensions;
        release(objects);
    }
    for (auto& [sketch, objects] : sketches_) {
        (void)sketch;
        for (auto* pairs : {&objects.vertex, &objects.mid_point, &objects.centre, &objects.radius})
            release(*pairs);
    }
}

void SketchDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    // The observer is not told which maker drew the entity, so it asks them all, and each map is
    // searched separately because an entity may have entries in some and not in others.
    for (SketchDisplayObjectMaker* maker : live_sketch_makers()) {
        maker->owned_.erase(owner);
        if (const auto it = maker->sketches_.find(owner); it != maker->sketches_.end()) {
            // Release has to come before the erase: once the entry is gone, the maker has no
            // pointer left through which to hide the handles and detach them from the sketch.
            for (auto* pairs : {&it->second.vertex, &it->second.mid_point, &it->second.centre, &it->second.radius})
                release(*pairs);
            maker->sketches_.erase(it);
        }
        if (const auto it = maker->origin_markers_.find(owner); it != maker->origin_markers_.end()) {
            it->second->set_Visible(false);
            it->second->set_Entity(nullptr);
            maker->origin_markers_.erase(it);
        }
        if (const auto it = maker->vertex_dimensions_.find(owner); it != maker->vertex_dimensions_.end()) {
            release(it->second);
            maker->vertex_dimensions_.erase(it);
        }
    }
}

// The pointer returned leads into owned_. An unordered_map keeps its elements in place when others
// are added, so it stays valid until the owner's entry is erased.
SketchDisplayObjectMaker::owned_objects* SketchDisplayObjectMaker::objects_for(ENTITY* owner)
{
    if (owner == nullptr)
        return nullptr;
    if (const auto it = owned_.find(owner); it != owned_.end())
        return &it->second;
    vm_guid clsid;
    // The type is settled before the map is touched, so an unsupported entity leaves no empty
    // entry behind.
    if (is_sketch_plane(owner))
        clsid = CLSID_qvl_sketch_plane;
    else if (is_construction_line(owner))
        clsid = CLSID_qvl_construction_line;
    else if (is_sketch_feature(owner))
        clsid = CLSID_qvl_sketch;
    else
        return nullptr;
    // Only the main object is made here; both dimension slots stay empty until dimensions_for
    // fills them.
    owned_objects made;
    made.object = vm_create_instance<EntityDisplayObject>(clsid);
    made.object->set_Entity(owner);
    return &owned_.emplace(owner, std::move(made)).first->second;
}

SketchDisplayObjectMaker::owned_objects* SketchDisplayObjectMaker::dimensions_for(ENTITY* line)
{
    if (!has_dimensions(line))
        return nullptr;
    owned_objects* objects = objects_for(line);
    if (objects == nullptr)
        return nullptr;
    for (int widget : {construction_flat_widget, construction_model_widget}) {
        InterfacePtr<EntityDisplayObject>& d = objects->dimensions[dimension_slot(widget)];
        // Skips a slot that is already filled, so repeated calls make nothing new. For an
        // offset_line_bend_xy the flat widget is passed over every time and only slot 1 is made,
        // which is why callers test each slot for null.
        if (d || (widget == construction_flat_widget && !has_flat_pattern_dimension(line)))
            continue;
        d = vm_create_instance<EntityDisplayObject>(CLSID_qvl_dimension);
        d->set_Entity(line);
        // The flat-pattern view's dimension and the one of the other views.
        d->set_DisplayKind(widget);
    }
    return objects;
}

// Makes the main object only; a dimensioned line gets its dimensions at the first dimension
// request.
bool SketchDisplayObjectMaker::create(ENTITY* owner) { return objects_for(owner) != nullptr; }

bool SketchDisplayObjectMaker::set_shown(ENTITY* owner, bool on)
{
    owned_objects* objects = objects_for(owner);
    if (objects == nullptr)
        return false;
    objects->object->set_Visible(on);
    // Refresh is called only when showing, after the object is made visible. Hiding an owner that
    // has no object yet still makes one, which then starts out hidden.
    if (on)
        objects->object->Refresh();
    return true;
}

bool SketchDisplayObjectMaker::clear_hidden_by_user(ENTITY* owner)
{
    owned_objects* objects = objects_for(owner);
    if (objects == nullptr)
        return false;
    // The user's own hiding is a flag apart from Visible, and set_shown leaves it as it is.
    objects->object->set_HiddenByUser(false);
    return true;
}

bool SketchDisplayObjectMaker::set_highlighted(ENTITY* owner, bool on)
{
    owned_objects* objects = objects_for(owner);
    if (objects == nullptr)
        return false;
    objects->object->set_Highlighted(on);
    return true;
}

bool SketchDisplayObjectMaker::refresh(ENTITY* owner)
{
    owned_objects* objects = objects_for(owner);
    if (objects == nullptr)
        return false;
    objects->object->Refresh();
    return true;
}

bool SketchDisplayObjectMaker::set_plane_axes(ENTITY* plane, const SPAposition& origin, const SPAvector& x_axis)
{
    owned_objects* objects = objects_for(plane);
    if (objects == nullptr)
        return false;
    // objects_for accepts lines and sketches as well as planes, so the query decides whether the
    // object can take axes.
    auto axes = objects->object.query<IQVLSketchPlaneDisplayObject>();
    if (!axes)
        return false;
    axes->set_Axes({origin.x(), origin.y(), origin.z()}, {x_axis.x(), x_axis.y(), x_axis.z()});
    return true;
}

bool SketchDisplayObjectMaker::place_dimension(ENTITY* line, const construction_line_dimension& d)
{
    owned_objects* objects = dimensions_for(line);
    if (objects == nullptr)
        return false;
    // A flat-pattern placement for an offset_line_bend_xy finds slot 0 empty and returns false,
    // while its model view placement goes through.
    const InterfacePtr<EntityDisplayObject>& object = objects->dimensions[dimension_slot(d.widget)];
    if (!object)
        return false;
    auto dimension = object.query<IQVLDimension>();
    if (!dimension)
        return false;
    // Named locals, because SetLinear takes these two by address and they must live until the call
    // returns.
    const vm_vec3 reference = vm_from_spa(d.reference);
    const vm_vec3 measured = vm_from_spa(d.measured_direction);
    dimension->SetLinear(vm_from_spa(d.first), vm_from_spa(d.second), vm_from_spa(d.set_off), vm_from_spa(d.anchor),
                         vm_from_spa(d.normal), &reference, &measured, d.parameter, 0, d.widget);
    return true;
}

bool SketchDisplayObjectMaker::set_dimensions_shown(ENTITY* line, bool on)
{
    owned_objects* objects = dimensions_for(line);
    if (objects == nullptr)
        return false;
    for (auto& d : objects->dimensions)
        if (d)
            d->set_Visible(on);
    return true;
}

bool SketchDisplayObjectMaker::clear_dimensions_hidden_by_user(ENTITY* line)
{
    owned_objects* objects = dimensions_for(line);
    if (objects == nullptr)
        return false;
    for (auto& d : objects->dimensions)
        if (d)
            d->set_HiddenByUser(false);
    return true;
}

bool SketchDisplayObjectMaker::set_dimensions_highlighted(ENTITY* line, bool on)
{
    owned_objects* objects = dimensions_for(line);
    if (objects == nullptr)
        return false;
    for (auto& d : objects->dimensions)
        if (d)
            d->set_Highlighted(on);
    return true;
}

bool SketchDisplayObjectMaker::is_dimension_of(ENTITY* line, IVMDisplayObject* object)
{
    // Searches without making anything, so asking about a line that was never drawn is simply
    // answered with false.
    const auto it = owned_.find(line);
    if (it == owned_.end() || object == nullptr)
        return false;
    for (const auto& d : it->second.dimensions)
        if (d && d.query<IVMDisplayObject>().get() == object)
            return true;
    return false;
}

bool SketchDisplayObjectMaker::drag_dimension(ENTITY* line, IVMInputPosition* event, int stage)
{
    owned_objects* objects = dimensions_for(line);
    if (objects == nullptr || event == nullptr)
        return false;
    // Any active view other than the flat pattern counts as a model view. In the flat-pattern view
    // an offset_line_bend_xy has no dimension to drag, and the call returns false.
    const int widget =
        active_view_display_type() == construction_flat_widget ? construction_flat_widget : construction_model_widget;
    EntityDisplayObject* dimension = objects->dimensions[dimension_slot(widget)].get();
    if (dimension == nullptr)
        return false;
    switch (stage) {
    case dimension_drag_begin:
        return dimension->OnBeginDrag(event);
    case dimension_drag_move:
        return dimension->OnDrag(event);
    // Every stage other than begin and move ends the drag.
    default:
        return dimension->OnEndDrag(event);
    }
}

EntityDisplayObject* SketchDisplayObjectMaker::object_of(const ENTITY* owner) const
{
    // A plain search that makes nothing. The pointer is borrowed: the map keeps the reference, and
    // it is dropped when the owner is lost.
    const auto it = owned_.find(owner);
    return it == owned_.end() ? nullptr : it->second.object.get();
}

EntityDisplayObject* SketchDisplayObjectMaker::dimension_of(const ENTITY* owner, int widget) const
{
    const auto it = owned_.find(owner);
    return it == owned_.end() ? nullptr : it->second.dimensions[dimension_slot(widget)].get();
}

}  // namespace display
