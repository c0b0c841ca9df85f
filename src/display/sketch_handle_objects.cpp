// The handle pairs and radius dimension pairs of sketch features, kept by
// the sketch display object maker: made, moved up on an insertion, placed
// and switched as the sketch asks, and found again by the object the views
// report.

#include "display/sketch_display_object_maker.h"

#include "display/coordinate_system_display_object.h"
#include "display/dimension_display_object.h"
#include "display/display_ids.h"
#include "display/display_seams.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"
#include "sketch/sketch_feature.h"

#include <algorithm>
#include <utility>

namespace display {
namespace {

// The handles' drawing mode of the visualization components.
constexpr int sketch_handle_mode = 2;
// A drag of one unit moves the point by one unit.
constexpr double handle_scale = 1.0;
// These two values index every object_pair and the two-element arrays in the placing methods, so
// slot 0 is the flat view and slot 1 the model view throughout; widget_kinds must keep the same
// order.
constexpr int flat_widget = 0;
constexpr int model_widget = 1;
constexpr int widget_kinds[2] = {display_kind_flat, display_kind_model};

// Compares through the IVMDisplayObject interface because the views report that pointer while the
// pairs hold EntityDisplayObject pointers. An empty slot matches nothing, not even null.
bool same_object(const InterfacePtr<EntityDisplayObject>& o, IVMDisplayObject* object)
{
    return o && o.query<IVMDisplayObject>().get() == object;
}

}  // namespace

// The lookup adds an empty entry the first time a sketch is asked for, so even a call that only
// hides or frees leaves one behind. An entity that is not a sketch feature gets null and no entry.
SketchDisplayObjectMaker::sketch_objects* SketchDisplayObjectMaker::sketch_objects_for(const ENTITY* sketch)
{
    if (!is_sketch_feature(sketch))
        return nullptr;
    return &sketches_[sketch];
}

// Unlike sketch_objects_for, this leaves the map as it is: a sketch without an entry gives null.
// The queries use it so that asking about a sketch does not register it.
const SketchDisplayObjectMaker::sketch_objects* SketchDisplayObjectMaker::sketch_objects_of(
    const ENTITY* sketch) const
{
    const auto it = sketches_.find(sketch);
    return it == sketches_.end() ? nullptr : &it->second;
}

// Both objects of the pair stand for the same sketch entity and differ in display kind. They have
// no position until place_sketch_handle gives them a drag frame.
SketchDisplayObjectMaker::object_pair SketchDisplayObjectMaker::make_handle_pair(ENTITY* sketch)
{
    object_pair pair;
    for (int w : {flat_widget, model_widget}) {
        pair[w] = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        pair[w]->set_Entity(sketch);
        pair[w]->set_DisplayKind(widget_kinds[w]);
        if (InterfacePtr<IQVLWidget> widget = pair[w].query<IQVLWidget>())
            widget->set_Mode(sketch_handle_mode);
    }
    return pair;
}

SketchDisplayObjectMaker::object_pair SketchDisplayObjectMaker::make_dimension_pair(ENTITY* sketch)
{
    object_pair pair;
    for (int w : {flat_widget, model_widget}) {
        pair[w] = vm_create_instance<EntityDisplayObject>(CLSID_qvl_dimension);
        pair[w]->set_Entity(sketch);
        pair[w]->set_DisplayKind(widget_kinds[w]);
        // Nothing to show until the sketch places it as an arc's radius.
        if (InterfacePtr<IQVLDimension> dimension = pair[w].query<IQVLDimension>())
            dimension->set_Suppressed(true);
    }
    return pair;
}

// Objects are hidden and detached from the sketch before the pairs are dropped. Clearing alone
// would leave an object that someone else still references visible and pointing at the entity.
void SketchDisplayObjectMaker::release(std::vector<object_pair>& pairs)
{
    for (object_pair& pair : pairs)
        for (auto& o : pair)
            if (o) {
                o->set_Visible(false);
                o->set_Entity(nullptr);
            }
    pairs.clear();
}

// Makes n pairs of each of the three handle kinds: n = 4 gives 12 pairs, 24 objects. A negative n
// is refused before the old handles are freed, so a failed call leaves them in place.
bool SketchDisplayObjectMaker::create_sketch_handles(ENTITY* sketch, int n)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr || n < 0)
        return false;
    (void)free_sketch_handles(sketch);
    for (auto* pairs : {&objects->vertex, &objects->mid_point, &objects->centre})
        for (int i = 0; i < n; ++i)
            pairs->push_back(make_handle_pair(sketch));
    // Set even when n is 0, so that insert_sketch_slot can later grow the sketch from no handles
    // at all.
    objects->handles = true;
    return true;
}

// One pair for each segment, straight or not, so that a segment number is directly an index into
// radius. The old pairs are replaced, as with the handles, and a negative n changes nothing.
bool SketchDisplayObjectMaker::create_segment_dimensions(ENTITY* sketch, int n)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr || n < 0)
        return false;
    (void)free_segment_dimensions(sketch);
    for (int i = 0; i < n; ++i)
        objects->radius.push_back(make_dimension_pair(sketch));
    objects->dimensions = true;
    return true;
}

// Returns true for any sketch feature, also when it had no handles. Clearing the flag stops
// insert_sketch_slot from making handles until create_sketch_handles runs again; the radius
// dimensions stay.
bool SketchDisplayObjectMaker::free_sketch_handles(ENTITY* sketch)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr)
        return false;
    for (auto* pairs : {&objects->vertex, &objects->mid_point, &objects->centre})
        release(*pairs);
    objects->handles = false;
    return true;
}

bool SketchDisplayObjectMaker::free_segment_dimensions(ENTITY* sketch)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr)
        return false;
    release(objects->radius);
    objects->dimensions = false;
    return true;
}

// Opens one slot in every list the sketch keeps, so that handles and radius dimensions stay in
// step. Pairs from index on move up by one, which changes their ids: the vertex handle with id 2
// answers to 3 after an insertion at 1. The drag frames still carry the old ids and positions, so
// the moved pairs and the new one need placing again.
bool SketchDisplayObjectMaker::insert_sketch_slot(ENTITY* sketch, int index)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr || index < 0)
        return false;
    // An index past the end is held to the end: with 4 pairs, index 9 appends as slot 4. Each list
    // is measured by its own size.
    const auto at = [index](std::vector<object_pair>& pairs) {
        return pairs.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(pairs.size()));
    };
    // The flags, not the list sizes, decide what grows, because an empty list may be one made for
    // zero slots.
    if (objects->handles)
        for (auto* pairs : {&objects->vertex, &objects->mid_point, &objects->centre})
            pairs->insert(at(*pairs), make_handle_pair(sketch));
    if (objects->dimensions)
        objects->radius.insert(at(objects->radius), make_dimension_pair(sketch));
    return true;
}

// Decodes an id into a list and a slot. Negative ids are mid points by complement, so -1 is slot 0
// and -3 is slot 2; ids from centre_handle_base up are centres, counted from that base; the rest
// are vertices. An id outside its list gives null, as does one between the last vertex and the
// base. sketch_handle_id does the reverse and must change together with this.
SketchDisplayObjectMaker::object_pair* SketchDisplayObjectMaker::handle_pair(sketch_objects& objects, int id)
{
    std::vector<object_pair>* pairs = &objects.vertex;
    int index = id;
    if (id < 0) {
        pairs = &objects.mid_point;
        index = ~id;
    } else if (id >= sketch_feature::centre_handle_base) {
        pairs = &objects.centre;
        index = id - sketch_feature::centre_handle_base;
    }
    return index >= 0 && index < static_cast<int>(pairs->size()) ? &(*pairs)[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// The pair is found by kind and index, while h.id is only handed on to the widget. Returns false
// when the slot does not exist, so the handles must be created first.
bool SketchDisplayObjectMaker::place_sketch_handle(ENTITY* sketch, const sketch_handle_placement& h)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr)
        return false;
    std::vector<object_pair>& pairs = h.kind == sketch_handle_kind::vertex      ? objects->vertex
                                      : h.kind == sketch_handle_kind::mid_point ? objects->mid_point
                                                                                : objects->centre;
    if (h.index < 0 || h.index >= static_cast<int>(pairs.size()))
        return false;
    object_pair& pair = pairs[static_cast<std::size_t>(h.index)];
    // Element 0 serves the flat view and element 1 the model view. The flat pattern lies in the xy
    // plane, so its normal is the fixed +z, whereas the model normal comes with the placement.
    const vm_vec3 origins[2] = {vm_from_spa(h.sketch_position), vm_from_spa(h.model_position)};
    const vm_vec3 normals[2] = {vm_vec3(0.0, 0.0, 1.0), vm_from_spa(h.model_normal)};
    for (int w : {flat_widget, model_widget}) {
        if (InterfacePtr<IQVLWidget> widget = pair[w].query<IQVLWidget>())
            widget->SetDragFrame(origins[w], normals[w], handle_scale, h.id, widget_drag_position, widget_kinds[w]);
        pair[w]->set_Locked(h.flag);
        // Hidden handles are not rebuilt here; set_sketch_handles_shown refreshes them when they
        // are switched on.
        if (pair[w]->get_Visible())
            pair[w]->Refresh();
    }
    return true;
}

// Places or suppresses the pair of one segment, picked by d.segment. A segment without a slot is
// refused before anything is touched.
bool SketchDisplayObjectMaker::place_radius_dimension(ENTITY* sketch, const sketch_radius_dimension& d)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr || d.segment < 0 || d.segment >= static_cast<int>(objects->radius.size()))
        return false;
    object_pair& pair = objects->radius[static_cast<std::size_t>(d.segment)];
    const vm_vec3 centres[2] = {vm_from_spa(d.sketch_centre), vm_from_spa(d.model_centre)};
    const vm_vec3 directions[2] = {vm_from_spa(d.sketch_direction), vm_from_spa(d.model_direction)};
    const vm_vec3 normals[2] = {vm_vec3(0.0, 0.0, 1.0), vm_from_spa(d.model_normal)};
    for (int w : {flat_widget, model_widget}) {
        InterfacePtr<IQVLDimension> dimension = pair[w].query<IQVLDimension>();
        if (!dimension)
            return false;
        // Switching off only suppresses: the offset and vector set earlier are left alone. The
        // loop goes on so that the model object is suppressed as well as the flat one.
        if (!d.on) {
            dimension->set_Suppressed(true);
            continue;
        }
        dimension->set_Offset(d.offset);
        double measured = 0.0;
        // The line runs beside the radius, set off across it in the plane.
        const vm_vec3 across = cross(normals[w], directions[w]);
        // The measured vector runs from the centre along the direction for the radius, so the
        // direction has to be of unit length. With normal (0, 0, 1), direction (1, 0, 0) and
        // radius 5 it is (5, 0, 0), and across is (0, 1, 0).
        dimension->SetVector(centres[w], directions[w] * d.radius, measured, across, centres[w], normals[w], nullptr,
                             nullptr, d.segment, 0, widget_kinds[w]);
    }
    return true;
}

// Switches the radius dimensions along with the three kinds of handle. Objects are refreshed on
// showing because placing skips the refresh of hidden handles. The suppression of a dimension is a
// separate state and is not changed here.
bool SketchDisplayObjectMaker::set_sketch_handles_shown(ENTITY* sketch, bool on)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr)
        return false;
    for (auto* pairs : {&objects->vertex, &objects->mid_point, &objects->centre, &objects->radius})
        for (object_pair& pair : *pairs)
            for (auto& o : pair) {
                o->set_Visible(on);
                if (on)
                    o->Refresh();
            }
    return true;
}

// Clears only the user's own hiding, on handles and radius dimensions alike. The visible flag
// keeps its value and nothing is refreshed.
bool SketchDisplayObjectMaker::clear_sketch_handles_hidden_by_user(ENTITY* sketch)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    if (objects == nullptr)
        return false;
    for (auto* pairs : {&objects->vertex, &objects->mid_point, &objects->centre, &objects->radius})
        for (object_pair& pair : *pairs)
            for (auto& o : pair)
                o->set_HiddenByUser(false);
    return true;
}

// Marks both objects of the pair so that the flat and model views agree. The id is decoded by
// handle_pair, and one without a pair returns false.
bool SketchDisplayObjectMaker::set_sketch_handle_highlighted(ENTITY* sketch, int id, bool on)
{
    sketch_objects* objects = sketch_objects_for(sketch);
    object_pair* pair = objects != nullptr ? handle_pair(*objects, id) : nullptr;
    if (pair == nullptr)
        return false;
    for (auto& o : *pair)
        o->set_Highlighted(on);
    return true;
}

// Finds the id of the handle a view reports, by searching vertices, then mid points, then centres.
// On false, id keeps the value the caller gave it.
bool SketchDisplayObjectMaker::sketch_handle_id(ENTITY* sketch, IVMDisplayObject* object, int& id)
{
    const sketch_objects* objects = std::as_const(*this).sketch_objects_of(sketch);
    if (objects == nullptr || object == nullptr)
        return false;
    // The flat and the model object of a pair both give the pair's slot, so the id does not depend
    // on the view that was picked in.
    const auto find_in = [object](const std::vector<object_pair>& pairs) {
        for (std::size_t i = 0; i < pairs.size(); ++i)
            for (const auto& o : pairs[i])
                if (same_object(o, object))
                    return static_cast<int>(i);
        return -1;
    };
    if (const int i = find_in(objects->vertex); i >= 0) {
        id = i;
        return true;
    }
    if (const int i = find_in(objects->mid_point); i >= 0) {
        // The complement keeps mid point 0 apart from vertex 0: slot 0 becomes -1 and slot 2
        // becomes -3, which handle_pair turns back.
        id = ~i;
        return true;
    }
    if (const int i = find_in(objects->centre); i >= 0) {
        id = sketch_feature::centre_handle_base + i;
        return true;
    }
    return false;
}

// The slot in radius is the segment number itself, with no encoding. The output is written only
// when the object is found.
bool SketchDisplayObjectMaker::sketch_radius_dimension_segment(ENTITY* sketch, IVMDisplayObject* object,
                                                               int& segment)
{
    const sketch_objects* objects = std::as_const(*this).sketch_objects_of(sketch);
    if (objects == nullptr || object == nullptr)
        return false;
    for (std::size_t i = 0; i < objects->radius.size(); ++i)
        for (const auto& o : objects->radius[i])
            if (same_object(o, object)) {
                segment = static_cast<int>(i);
                return true;
            }
    return false;
}

// Reads the keys at the moment of the call and always returns true.
bool SketchDisplayObjectMaker::held_keys(bool& control, bool& shift)
{
    control = key_states().control_down();
    shift = key_states().shift_down();
    return true;
}

// The casts are needed only because handle_pair takes a non-const reference; it changes nothing.
// The result is still owned by the pair, so it must not be kept past the next freeing or
// re-creation of the handles.
EntityDisplayObject* SketchDisplayObjectMaker::sketch_handle_of(const ENTITY* sketch, int id, int widget) const
{
    const auto it = sketches_.find(sketch);
    if (it == sketches_.end() || (widget != flat_widget && widget != model_widget))
        return nullptr;
    const object_pair* pair = const_cast<SketchDisplayObjectMaker*>(this)->handle_pair(
        const_cast<sketch_objects&>(it->second), id);
    return pair != nullptr ? (*pair)[widget].get() : nullptr;
}

// Gives null for an unknown sketch, a segment out of range or a widget other than 0 and 1.
// Ownership stays with the pair, as for the handles.
EntityDisplayObject* SketchDisplayObjectMaker::radius_dimension_of(const ENTITY* sketch, int segment,
                                                                   int widget) const
{
    const sketch_objects* objects = sketch_objects_of(sketch);
    if (objects == nullptr || segment < 0 || segment >= static_cast<int>(objects->radius.size()) ||
        (widget != flat_widget && widget != model_widget))
        return nullptr;
    return objects->radius[static_cast<std::size_t>(segment)][widget].get();
}

// Counts pairs over all three kinds, not objects: handles created with n = 4 count 12.
std::size_t SketchDisplayObjectMaker::sketch_handle_pair_count(const ENTITY* sketch) const
{
    const sketch_objects* objects = sketch_objects_of(sketch);
    return objects == nullptr ? 0 : objects->vertex.size() + objects->mid_point.size() + objects->centre.size();
}

std::size_t SketchDisplayObjectMaker::radius_dimension_pair_count(const ENTITY* sketch) const
{
    const sketch_objects* objects = sketch_objects_of(sketch);
    return objects == nullptr ? 0 : objects->radius.size();
}

}  // namespace display
