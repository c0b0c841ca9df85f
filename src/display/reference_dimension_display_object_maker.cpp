/*
 * Keeps the display objects of reference dimensions in step with their entities. objects_ holds
 * one object for a dimension and widgets_ one for a pair of owner and widget id; both are made on
 * the first show and reused after that. show copies a picture's placement, text and geometry into
 * the object, and drag_placement reads the placement back after a drag. When an entity is lost, a
 * static observer passes it to all live makers, which hide its objects, cut them loose and drop
 * them.
 */
#include "display/reference_dimension_display_object_maker.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "dimensions/entities/reference_dimension_ids.h"
#include "display/coordinate_system_display_object.h"
#include "display/display_ids.h"
#include "display/display_seams.h"
#include "display/draw_options.h"
#include "display/reference_dimension_display_object.h"
#include "display/register_display_classes.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/math/spa_convert.h"

namespace display {
namespace {

// The lost-entity observer is a static function with no maker of its own, so it finds them through
// this list. The constructor adds to it and the destructor takes out.
std::vector<ReferenceDimensionDisplayObjectMaker*>& live_dimension_makers()
{
    static std::vector<ReferenceDimensionDisplayObjectMaker*> makers;
    return makers;
}

// Shows the object in its owner's document. One shown while that document
// had no list yet (its file being read) kept the flag but joined no list;
// shown again once the document has a window, it joins it now.
void show_in_owners_document(InterfacePtr<EntityDisplayObject>& object, ENTITY* owner, bool on)
{
    IVMDisplayObjectHost* list = display::document_lists().display_list_of(owner);
    // Hiding it first makes the call below a real change from hidden to shown, which is what joins
    // the list.
    if (on && list != nullptr && object->get_Visible() &&
        !list->HasDisplayObject(object.query<IVMDisplayObject>().get()))
        object->set_Visible(false);
    object->set_Visible(on);
}

// Others may still hold the object after the caller erases its entry, so it is left hidden and
// without an entity rather than pointing at a lost one.
void let_go(InterfacePtr<EntityDisplayObject>& object)
{
    if (!object)
        return;
    object->set_Visible(false);
    object->set_Entity(nullptr);
}

// The object keeps its other display types but belongs to the model views
// only: a view-kind type it had (flat pattern, bend simulator) goes.
void belong_to_model_views_only(IVMDisplayObject& object)
{
    const int flat = vm_register_display_type(display_type_flat);
    const int bend_simulator = vm_register_display_type(display_type_bend_simulator);
    // Taken before the clear, which would otherwise lose the types that are to be put back.
    const std::vector<int> types = object.get_DisplayTypes();
    object.ClearDisplayTypes();
    for (int type : types)
        if (type != flat && type != bend_simulator)
            object.set_DisplayType(type);
    object.set_DisplayType(vm_register_display_type(display_type_model));
}

}  // namespace

// The classes are registered first because show and show_widget create their objects by class id.
ReferenceDimensionDisplayObjectMaker::ReferenceDimensionDisplayObjectMaker()
{
    register_display_object_classes();
    live_dimension_makers().push_back(this);
    add_entity_lost_observer(&ReferenceDimensionDisplayObjectMaker::forget_lost_owner);
}

ReferenceDimensionDisplayObjectMaker::~ReferenceDimensionDisplayObjectMaker()
{
    std::erase(live_dimension_makers(), this);
    // An object somebody else still holds must not read an entity it outlived.
    for (auto& [owner, object] : objects_) {
        (void)owner;
        object->set_Entity(nullptr);
    }
    for (auto& [key, widget] : widgets_) {
        (void)key;
        widget->set_Entity(nullptr);
    }
}

void ReferenceDimensionDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (ReferenceDimensionDisplayObjectMaker* maker : live_dimension_makers())
        maker->forget(owner);
}

// Drops what was drawn for this entity: at most one dimension object, but possibly several
// widgets, as their keys also carry an id. Each is let go before its entry is erased, and the loop
// goes on from the iterator that erase returns, since the old one is no longer valid.
void ReferenceDimensionDisplayObjectMaker::forget(ENTITY* entity)
{
    if (const auto it = objects_.find(entity); it != objects_.end()) {
        let_go(it->second);
        objects_.erase(it);
    }
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (it->first.first == entity) {
            let_go(it->second);
            it = widgets_.erase(it);
        } else {
            ++it;
        }
    }
}

EntityDisplayObject* ReferenceDimensionDisplayObjectMaker::object_of(const ENTITY* dimension) const
{
    const auto it = objects_.find(dimension);
    return it == objects_.end() ? nullptr : it->second.get();
}

EntityDisplayObject* ReferenceDimensionDisplayObjectMaker::widget_of(const ENTITY* owner, int widget_id) const
{
    const auto it = widgets_.find({owner, widget_id});
    return it == widgets_.end() ? nullptr : it->second.get();
}

std::vector<EntityDisplayObject*> ReferenceDimensionDisplayObjectMaker::objects_drawn_for(const ENTITY* owner) const
{
    std::vector<EntityDisplayObject*> drawn;
    if (EntityDisplayObject* own = object_of(owner))
        drawn.push_back(own);
    // Keys are ordered by owner and then id, so starting from the smallest int finds the owner's
    // first widget and the loop ends at the next owner. An owner with widgets 3 and 7 yields its
    // own object, then 3, then 7. Hidden ones are included.
    for (auto it = widgets_.lower_bound({owner, std::numeric_limits<int>::min()});
         it != widgets_.end() && it->first.first == owner; ++it)
        drawn.push_back(it->second.get());
    return drawn;
}

// Options, text and placement go in before the Set call, because that call does the rebuild and
// would otherwise lay out the old values. placement_offset changes its meaning with the type: a
// distance for linear dimensions, an angle in radians for radius and diameter, an arc radius for
// angles. An unknown type hides the object but keeps its entry.
void ReferenceDimensionDisplayObjectMaker::show(ENTITY* dimension, const dimensions::ReferenceDimensionPicture& p)
{
    using namespace dimensions;
    if (dimension == nullptr)
        return;
    InterfacePtr<EntityDisplayObject>& object = objects_[dimension];
    if (!object) {
        object = vm_create_instance<EntityDisplayObject>(CLSID_qvl_reference_dimension);
        object->set_Entity(dimension);
    }
    auto shape = object.query<IQVLReferenceDimension>();
    const vm_vec3 plane_point = vm_from_spa(p.plane_point);
    const vm_vec3 x = vm_from_spa(SPAvector(p.x_axis));
    const vm_vec3 y = vm_from_spa(SPAvector(p.y_axis));
    const vm_vec3 n = vm_from_spa(SPAvector(p.normal));
    shape->set_DisplayOptions(p.display_configuration);
    // The entity filled its text with the value; the object only lays it out.
    shape->set_Text(p.display_string, p.overlay_string);
    switch (p.type) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension:
        shape->set_Offset(p.placement_offset);
        shape->SetLinear(vm_from_spa(p.first), vm_from_spa(p.second), vm_from_spa(SPAvector(p.offset_direction)),
                         plane_point, n, p.space);
        break;
    case radius_dimension:
        shape->set_PlacementAngle(p.placement_offset);
        shape->set_LeaderLength(p.text_parameter);
        shape->SetRadius(vm_from_spa(p.centre), p.radius, p.start_angle, p.end_angle, plane_point, x, y, p.space);
        break;
    case diameter_dimension:
        shape->set_PlacementAngle(p.placement_offset);
        shape->set_LeaderLength(p.text_parameter);
        shape->SetDiameter(vm_from_spa(p.centre), p.radius, plane_point, x, y, p.space);
        break;
    case line_angle_dimension:
        shape->set_ArcRadius(p.placement_offset);
        shape->SetAngularByPoints(vm_from_spa(p.line_points[0]), vm_from_spa(p.line_points[1]),
                                  vm_from_spa(p.line_points[2]), vm_from_spa(p.line_points[3]), plane_point, x, y,
                                  p.space);
        break;
    case face_angle_dimension:
        shape->set_ArcRadius(p.placement_offset);
        shape->SetAngularByApex(plane_point, vm_from_spa(SPAvector(p.direction1)),
                                vm_from_spa(SPAvector(p.direction2)), n, p.space);
        break;
    default:
        object->set_Visible(false);
        return;
    }
    object->set_Highlighted(p.highlighted);
    show_in_owners_document(object, dimension, true);
    object->Refresh();
}

// The object stays in objects_, so the next show reuses it; a dimension that was not shown before
// is ignored.
void ReferenceDimensionDisplayObjectMaker::hide(ENTITY* dimension)
{
    if (EntityDisplayObject* object = object_of(dimension))
        object->set_Visible(false);
}

// Runs again whenever the snap point moves, and the entity and size are set only at creation. With
// w.shown false the widget is still updated, then hidden.
void ReferenceDimensionDisplayObjectMaker::show_widget(ENTITY* owner, const dimensions::ReferenceDimensionWidget& w)
{
    if (owner == nullptr)
        return;
    InterfacePtr<EntityDisplayObject>& widget = widgets_[{owner, w.id}];
    if (!widget) {
        widget = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        widget->set_Entity(owner);
        // A snap point is a place to drag, not an axis; its owner follows
        // the drag and commits it.
        widget.query<IQVLWidget>()->set_Size(0.0);
    }
    widget->set_DisplayKind(w.space);
    widget.query<IQVLWidget>()->SetDragFrame(vm_from_spa(w.position), vm_from_spa(SPAvector(w.normal)), 1.0, w.id,
                                             widget_drag_by_owner, w.space);
    // Placing the frame puts the widget's light out; it shows its owner's.
    widget->set_Highlighted(w.highlighted);
    show_in_owners_document(widget, owner, w.shown);
}

void ReferenceDimensionDisplayObjectMaker::show_intersection_edge(EDGE* edge, bool highlighted)
{
    if (edge == nullptr)
        return;
    // The edge is a free straight line, which the faceter (bodies only)
    // does not draw: its one segment is its mesh, made again as it moves.
    vm_mesh mesh;
    mesh.add_edge(edge, {vm_from_spa(edge->start_pos()), vm_from_spa(edge->end_pos())});
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(edge);
    // An object of the expected class only gets the new mesh, one of another class is kept without
    // it, and a new one is made only when the edge has none. The mesh is moved in one branch at
    // most.
    if (auto* drawn = dynamic_cast<vm_entity_display_object*>(object.get()))
        drawn->set_mesh(std::move(mesh));
    else if (!object)
        object = vm_create_entity_display_object(edge, std::move(mesh));
    if (!object)
        return;
    belong_to_model_views_only(*object);
    const DrawOptions options = current_options();
    const auto material = make_material(highlighted ? options.highlight : options.reference_line);
    // Cleared before the push, or repeated calls would stack one material on another.
    object->RemoveAllMaterialProps();
    object->PushMaterialProps(material.get());
    // An edge is drawn in its own part's look, dark without one: the line's
    // part takes the same material, or it would not show in its colour.
    if (InterfacePtr<IVMDisplayObject> line = GetEdgeDOFromEntity(edge)) {
        line->RemoveAllMaterialProps();
        line->PushMaterialProps(material.get());
    }
    // Filed in the document of the dimension the edge maps back to (the
    // active document for an edge without one).
    const entitymap* dimension = find_entitymap(edge);
    if (IVMDisplayObjectHost* list =
            document_lists().display_list_of(dimension != nullptr ? dimension->get_EntityPointer() : nullptr);
        list != nullptr && !list->HasDisplayObject(object.get()))
        list->AddDisplayObject(object.get());
}

void ReferenceDimensionDisplayObjectMaker::redraw_active_view() { (void)shell_neighbour().redraw_active_view(); }

// Maps a picked object back to a parameter id: the dimension's own object gives the location
// parameter, a widget its own id, and 0 means that it is not one of this maker's. Both sides are
// compared as IVMDisplayObject pointers, because the same object can have another address through
// another interface.
int ReferenceDimensionDisplayObjectMaker::widget_id(IVMDisplayObject* object)
{
    if (object == nullptr)
        return 0;
    for (const auto& [dimension, own] : objects_) {
        (void)dimension;
        if (own.query<IVMDisplayObject>().get() == object)
            return dimensions::parameter::location;
    }
    for (const auto& [key, widget] : widgets_)
        if (widget.query<IVMDisplayObject>().get() == object)
            return key.second;
    return 0;
}

// The reverse of what show puts in: offset gets the value that came from placement_offset, t the
// one from text_parameter. t is written only for a radius or a diameter, so for other kinds the
// caller's value stays. Without an object for the dimension the result is false and neither is
// touched.
bool ReferenceDimensionDisplayObjectMaker::drag_placement(ENTITY* dimension, double& offset, double& t)
{
    EntityDisplayObject* object = object_of(dimension);
    if (object == nullptr)
        return false;
    auto shape = InterfacePtr<EntityDisplayObject>(object).query<IQVLReferenceDimension>();
    switch (shape->get_Shape().kind) {
    case dimension_radius:
    case dimension_diameter:
        offset = shape->get_PlacementAngle();
        t = shape->get_LeaderLength();
        return true;
    case dimension_angular:
        offset = shape->get_ArcRadius();
        return true;
    default:
        offset = shape->get_Offset();
        return true;
    }
}

}  // namespace display
