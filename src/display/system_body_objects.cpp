// The drawing of the coordinate and dimension systems' arrows and balls.
// The bodies are model bodies the systems own; their display objects go to
// the document's list of system objects, never to its top-level bodies,
// which are saved and exported with the model.

#include <vector>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "display/display_seams.h"
#include "display/system_display_object_maker.h"
#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "model/part/smpart.h"
#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props.h"

namespace display {
namespace {

// The document a system's bodies are drawn in is its part's: a coordinate
// system's owner, a dimension system's part. A free dimension system has
// none and goes to the active document.
ENTITY* document_owner_of(ENTITY* system)
{
    if (auto* coordinates = dynamic_cast<dimensions::coordinate_system3d*>(system))
        return coordinates->get_OwnerEntity();
    if (auto* f = dynamic_cast<feature*>(system))
        return f->get_SMPart();
    return nullptr;
}

bool draws_bodies(const ENTITY* system)
{
    return dimensions::is_coordinate_system3d(system) || dimensions::is_dimension_system3d(system) ||
           dimensions::is_dimension_system3d_ver2(system);
}

// The body's colour attribute as its drawing's material: the body objects
// of the views take their colour from materials, not from attributes.
void wear_own_colour(BODY* body, IVMDisplayObject* object)
{
    double red = 0.0, green = 0.0, blue = 0.0;
    bool found = false;
    if (!api_rh_get_entity_rgb(body, red, green, blue, false, found).ok() || !found)
        return;
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({red, green, blue});
    object->RemoveAllMaterialProps();
    object->PushMaterialProps(material.get());
}

// What a body of a system whose reference is dragged wears on top of its
// colour: one cyan material, found again by its tag when it comes off.
struct system_highlight {
    InterfacePtr<vm_tag> tag = vm_make<vm_tag>();
    InterfacePtr<vm_material_props> material = vm_make<vm_material_props>();
    system_highlight()
    {
        tag->set_Value(987);
        material->set_BaseColor({0.0, 1.0, 1.0});
        material->set_NumSides(2);
        material->set_Tag(tag.get());
    }
};

system_highlight& dragged_system_highlight()
{
    static system_highlight made;
    return made;
}

bool wears_highlight(IVMDisplayObject* object)
{
    for (const InterfacePtr<IVMMaterialProps>& material : object->get_MaterialProps())
        if (material->get_Tag().get() == dragged_system_highlight().tag.get())
            return true;
    return false;
}

}  // namespace

bool SystemDisplayObjectMaker::highlight_system_body(BODY* body, bool on)
{
    IVMDisplayObject* object = body_object(body);
    if (object == nullptr)
        return false;
    if (on == wears_highlight(object))
        return true;
    if (on)
        object->PushMaterialProps(dragged_system_highlight().material.get());
    else
        object->RemoveMaterialPropByTag(dragged_system_highlight().tag.get());
    object->Redisplay();
    return true;
}

bool SystemDisplayObjectMaker::file(drawn_body& drawn, bool on)
{
    if (drawn.filed == on)
        return true;
    if (on) {
        drawn.filed = document_lists().add_system_object(document_owner_of(drawn.system), drawn.object.get());
    } else {
        (void)document_lists().remove_system_object(drawn.object.get());
        drawn.filed = false;
    }
    return drawn.filed == on;
}

bool SystemDisplayObjectMaker::add_system_body(ENTITY* system, BODY* body)
{
    if (body == nullptr || !draws_bodies(system))
        return false;
    if (bodies_.contains(body))
        return system_body_moved(body);
    InterfacePtr<IVMDisplayObject> object = vm_create_entity_display_object(body);
    if (!object)
        return false;
    wear_own_colour(body, object.get());
    drawn_body& drawn = bodies_.emplace(body, drawn_body{system, std::move(object)}).first->second;
    // A system builds its bodies before it switches its display objects on.
    const auto* owner = static_cast<const entity_qvl*>(system);
    return !owner->get_ShowDisplayObjects() || file(drawn, true);
}

bool SystemDisplayObjectMaker::set_system_bodies_shown(ENTITY* system, bool on)
{
    bool any = false;
    for (auto& [body, drawn] : bodies_)
        if (drawn.system == system) {
            (void)body;
            (void)file(drawn, on);
            any = true;
        }
    return any;
}

bool SystemDisplayObjectMaker::remove_system_body(BODY* body)
{
    const auto it = bodies_.find(body);
    if (it == bodies_.end())
        return false;
    (void)file(it->second, false);
    bodies_.erase(it);
    return true;
}

bool SystemDisplayObjectMaker::system_body_moved(BODY* body)
{
    return bodies_.contains(body) && vm_refresh_entity(body);
}

IVMDisplayObject* SystemDisplayObjectMaker::body_object(const BODY* body) const
{
    const auto it = bodies_.find(body);
    return it == bodies_.end() ? nullptr : it->second.object.get();
}

void SystemDisplayObjectMaker::forget_bodies_of(const ENTITY* lost)
{
    std::vector<const BODY*> gone;
    for (const auto& [body, drawn] : bodies_)
        if (drawn.system == lost || static_cast<const ENTITY*>(body) == lost)
            gone.push_back(body);
    for (const BODY* body : gone) {
        (void)file(bodies_.at(body), false);
        bodies_.erase(body);
    }
}

}  // namespace display
