// The dimension objects and the marker of a selected sketch vertex, kept by
// the sketch display object maker: made once per vertex dimensions entity,
// set up as linear or angular dimensions where the entity places them, and
// found again by the object the views report.

#include "display/sketch_display_object_maker.h"

#include "display/dimension_display_object.h"
#include "display/display_ids.h"
#include "display/sketch_display_objects.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"
#include "sketch/sketch_vertex_dimensions.h"

namespace display {
namespace {

// The two widget constants index an object_pair, and vertex_widget_kinds is read with the same
// index, so its order must follow them: flat pattern first, model second.
constexpr int vertex_flat_widget = 0;
constexpr int vertex_model_widget = 1;
constexpr int vertex_widget_kinds[2] = {display_kind_flat, display_kind_model};
constexpr int vertex_flat_view_type = 2;

// Asks the kept object for its IVMDisplayObject before comparing, because a pointer to another
// interface of the same object need not have the same address. An empty pointer matches nothing.
bool is_vertex_dimension_object(const InterfacePtr<EntityDisplayObject>& o, IVMDisplayObject* object)
{
    return o && o.query<IVMDisplayObject>().get() == object;
}

}  // namespace

// Leaves the entry itself to the caller. Whoever still holds one of the objects is left with one
// that no longer refers to the dimensions entity.
void SketchDisplayObjectMaker::release(vertex_objects& objects)
{
    for (object_pair& pair : objects.dimensions)
        for (auto& o : pair)
            if (o) {
                o->set_Visible(false);
                o->set_Entity(nullptr);
            }
    if (objects.marker) {
        objects.marker->set_Visible(false);
        objects.marker->set_Entity(nullptr);
    }
}

// Succeeds without any change when the entity already has its objects, so line_distance counts
// just on the first call for an entity.
bool SketchDisplayObjectMaker::create_vertex_dimensions(ENTITY* dimensions, double line_distance)
{
    if (!is_sketch_vertex_dimensions(dimensions))
        return false;
    if (vertex_dimensions_.contains(dimensions))
        return true;
    // Filled as a local and moved into the map at the end, so an exception on the way leaves no
    // half-filled entry that the contains test would take for a finished one.
    vertex_objects made;
    for (object_pair& pair : made.dimensions)
        for (int w : {vertex_flat_widget, vertex_model_widget}) {
            pair[w] = vm_create_instance<EntityDisplayObject>(CLSID_qvl_dimension);
            pair[w]->set_Entity(dimensions);
            pair[w]->set_DisplayKind(vertex_widget_kinds[w]);
            if (InterfacePtr<IQVLDimension> d = pair[w].query<IQVLDimension>())
                d->set_Offset(line_distance);
        }
    made.marker = vm_create_instance<EntityDisplayObject>(CLSID_qvl_sketch_vertex_dimensions);
    made.marker->set_Entity(dimensions);
    vertex_dimensions_.emplace(dimensions, std::move(made));
    return true;
}

bool SketchDisplayObjectMaker::place_vertex_dimension(ENTITY* dimensions, const sketch_vertex_dimension_placement& p)
{
    const auto it = vertex_dimensions_.find(dimensions);
    // Placing needs an earlier create_vertex_dimensions and makes nothing itself. The slot is an
    // index below, so anything but 0 and 1 is refused first.
    if (it == vertex_dimensions_.end() || p.slot < 0 || p.slot > 1)
        return false;
    const int w = p.view_type == vertex_flat_view_type ? vertex_flat_widget : vertex_model_widget;
    InterfacePtr<IQVLDimension> d = it->second.dimensions[p.slot][w].query<IQVLDimension>();
    if (!d)
        return false;
    // Kept per slot and not per view: placing either the flat or the model object replaces the
    // value that vertex_dimension_parameter returns for both.
    it->second.parameters[p.slot] = p.parameter;
    const vm_vec3 from = vm_from_spa(p.from);
    const vm_vec3 normal = vm_from_spa(p.normal);
    if (p.angular) {
        d->SetAngular(from, vm_from_spa(p.start_direction), from, vm_from_spa(p.end_direction),
                      vm_from_spa(p.end_direction), from, normal, nullptr, nullptr, p.parameter, 0,
                      vertex_widget_kinds[w]);
    } else {
        // Only the part of the offset along the measured direction counts.
        const SPAvector along = p.measured_direction;
        // The % is the dot product, so the end is p.to projected on the line through p.from. With
        // from (0,0,0), to (3,4,0) and along (1,0,0) the product is 3 and the end (3,0,0). This
        // needs a unit vector: a length of 2 would give (12,0,0).
        const SPAposition to = p.from + along * ((p.to - p.from) % along);
        d->SetLinear(from, vm_from_spa(to), vm_from_spa(p.set_off), from, normal, nullptr, nullptr, p.parameter, 0,
                     vertex_widget_kinds[w]);
    }
    return true;
}

bool SketchDisplayObjectMaker::place_vertex_marker(ENTITY* dimensions, const SPAposition& sketch_position)
{
    const auto it = vertex_dimensions_.find(dimensions);
    if (it == vertex_dimensions_.end())
        return false;
    InterfacePtr<IQVLSketchVertexDisplayObject> marker = it->second.marker.query<IQVLSketchVertexDisplayObject>();
    if (!marker)
        return false;
    marker->Move(vm_from_spa(sketch_position));
    return true;
}

bool SketchDisplayObjectMaker::set_vertex_dimensions_shown(ENTITY* dimensions, bool on)
{
    const auto it = vertex_dimensions_.find(dimensions);
    if (it == vertex_dimensions_.end())
        return false;
    for (object_pair& pair : it->second.dimensions)
        for (auto& o : pair) {
            o->set_Visible(on);
            // Cleared on hiding as well as on showing, so a dimension the user hid loses that mark
            // either way. The marker's own mark is left alone.
            o->set_HiddenByUser(false);
        }
    it->second.marker->set_Visible(on);
    return true;
}

// Finds the slot from either of its two objects, flat or model. On false the caller's parameter
// keeps its old value.
bool SketchDisplayObjectMaker::vertex_dimension_parameter(ENTITY* dimensions, IVMDisplayObject* object,
                                                          int& parameter)
{
    const auto it = vertex_dimensions_.find(dimensions);
    if (it == vertex_dimensions_.end() || object == nullptr)
        return false;
    for (int slot : {0, 1})
        for (const auto& o : it->second.dimensions[slot])
            if (is_vertex_dimension_object(o, object)) {
                parameter = it->second.parameters[slot];
                return true;
            }
    return false;
}

// The pointer is borrowed: the entry in vertex_dimensions_ holds the reference.
EntityDisplayObject* SketchDisplayObjectMaker::vertex_dimension_of(const ENTITY* dimensions, int view_type,
                                                                   int slot) const
{
    const auto it = vertex_dimensions_.find(dimensions);
    if (it == vertex_dimensions_.end() || slot < 0 || slot > 1)
        return nullptr;
    return it->second.dimensions[slot][view_type == vertex_flat_view_type ? vertex_flat_widget : vertex_model_widget]
        .get();
}

EntityDisplayObject* SketchDisplayObjectMaker::vertex_marker_of(const ENTITY* dimensions) const
{
    const auto it = vertex_dimensions_.find(dimensions);
    return it == vertex_dimensions_.end() ? nullptr : it->second.marker.get();
}

}  // namespace display
