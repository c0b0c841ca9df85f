/*
 * Keeps one preview object for each fillet or chamfer corner that asks for it, and four point
 * markers besides for a fillet. The create and show calls go through object_for, which makes the
 * objects on first use and finds them again in owned_ and markers_, both keyed by the corner's
 * address. Showing a fillet also places its markers on the ends of its two preview arcs. Since the
 * keys are plain pointers, entries must go when a corner ends: forget_lost_owner does this for
 * every maker in a shared list.
 */
#include "display/corner_display_object_maker.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "display/coordinate_system_display_object.h"
#include "display/corner_owner_sources.h"
#include "display/display_ids.h"
#include "display/register_display_classes.h"
#include "features/chamfer_attributes.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"

namespace display {
namespace {

// The makers alive, told when a corner ends: the kernel's observers are
// plain functions.
std::vector<CornerDisplayObjectMaker*>& live_corner_makers()
{
    // A function-local static exists from its first use, whatever order the program's other
    // statics are built in.
    static std::vector<CornerDisplayObjectMaker*> makers;
    return makers;
}

// The markers' drawing mode of the visualization components.
constexpr int fillet_marker_mode = 2;

// Gives the Z axis when the points coincide to within 1e-12, which avoids a division by zero. From
// (0,0,0) to (0,0,2) the difference is divided by 2 and gives (0,0,1).
vm_vec3 unit_towards(const vm_vec3& from, const vm_vec3& to)
{
    const vm_vec3 d = to - from;
    const double n = length(d);
    return n > 1e-12 ? d / n : vm_vec3{0.0, 0.0, 1.0};
}

}  // namespace

CornerDisplayObjectMaker::CornerDisplayObjectMaker()
{
    // The classes must be registered before object_for asks for instances by class id.
    register_display_object_classes();
    live_corner_makers().push_back(this);
    add_entity_lost_observer(&CornerDisplayObjectMaker::forget_lost_owner);
}

CornerDisplayObjectMaker::~CornerDisplayObjectMaker()
{
    // Leaving the list first keeps forget_lost_owner from reaching this maker, since the observer
    // itself is not taken back here.
    std::erase(live_corner_makers(), this);
    // An object somebody else still holds must not read a corner it outlived.
    for (auto& [corner, object] : owned_) {
        (void)corner;
        object->set_Entity(nullptr);
    }
    for (auto& [corner, markers] : markers_) {
        (void)corner;
        for (InterfacePtr<EntityDisplayObject>& marker : markers)
            marker->set_Entity(nullptr);
    }
}

// Called by the kernel for any lost entity, so most makers may find nothing. A second call for the
// same owner does nothing, because the first removed its entries.
void CornerDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (CornerDisplayObjectMaker* maker : live_corner_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        // The object is hidden and unbound before the map lets go of it: others may hold
        // references that keep it alive after the erase.
        it->second->set_Visible(false);
        it->second->set_Entity(nullptr);
        maker->owned_.erase(it);
        if (const auto markers = maker->markers_.find(owner); markers != maker->markers_.end()) {
            for (InterfacePtr<EntityDisplayObject>& marker : markers->second) {
                marker->set_Visible(false);
                marker->set_Entity(nullptr);
            }
            maker->markers_.erase(markers);
        }
    }
}

// The returned pointer is borrowed. The map holds the reference until the corner is lost or the
// maker is destroyed.
EntityDisplayObject* CornerDisplayObjectMaker::object_for(ENTITY* corner)
{
    const bool fillet = is_ATTRIB_FILLETDATA(corner);
    if (!fillet && !is_ATTRIB_CHAMFERDATA(corner))
        return nullptr;
    if (const auto it = owned_.find(corner); it != owned_.end())
        return it->second.get();
    InterfacePtr<EntityDisplayObject> made =
        vm_create_instance<EntityDisplayObject>(fillet ? CLSID_qvl_fillet : CLSID_qvl_chamfer);
    made->set_Entity(corner);
    if (fillet) {
        // The markers have neither owner nor drag frame yet, and set_Mode keeps them suspended;
        // set_markers_shown supplies both.
        Markers& markers = markers_[corner];
        for (InterfacePtr<EntityDisplayObject>& marker : markers) {
            marker = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
            if (InterfacePtr<IQVLWidget> widget = marker.query<IQVLWidget>())
                widget->set_Mode(fillet_marker_mode);
            // Drawn, never hit: a marker sits right where the corner tools
            // pick the corner's sides, and would take their clicks.
            marker->set_Locked(true);
        }
    }
    return owned_.emplace(corner, std::move(made)).first->second.get();
}

// Only fillets have an entry in markers_, so the answer is false for a chamfer; set_shown ignores
// it.
bool CornerDisplayObjectMaker::set_markers_shown(ENTITY* corner, bool on)
{
    const auto it = markers_.find(corner);
    if (it == markers_.end())
        return false;
    Markers& markers = it->second;
    if (!on) {
        for (InterfacePtr<EntityDisplayObject>& marker : markers)
            marker->set_Visible(false);
        return true;
    }
    std::optional<FilletReader> reader;
    // The arcs are spans that may point into reader, so reader has to live until the end points
    // are copied below.
    const FilletSource* fillet = fillet_source(corner, reader);
    const auto first_face = fillet != nullptr ? fillet->model_arc1() : std::span<const vm_vec3>();
    const auto second_face = fillet != nullptr ? fillet->model_arc2() : std::span<const vm_vec3>();
    if (first_face.empty() || first_face.size() != second_face.size())
        return true;  // no preview yet: nothing to place them on
    // Each marker stands on its tangent point across the sheet, from the
    // first face towards the second.
    const vm_vec3 across = unit_towards(first_face.front(), second_face.front());
    // The order is the one markers_of promises: both ends of the first face, then both of the
    // second.
    const vm_vec3 points[4] = {first_face.front(), first_face.back(), second_face.front(), second_face.back()};
    // The cast holds because only fillet corners get markers. The markers are bound to the entity
    // that carries the attribute, not to the attribute itself.
    ENTITY* fillet_owner = static_cast<ATTRIB_FILLETDATA*>(corner)->entity();
    for (int i = 0; i < 4; ++i) {
        markers[static_cast<std::size_t>(i)]->set_Entity(fillet_owner);
        // The frame comes before set_Visible: its scale of 1.0 lifts the suspension, without which
        // a visible marker would still not be drawn.
        if (InterfacePtr<IQVLWidget> widget = markers[static_cast<std::size_t>(i)].query<IQVLWidget>())
            widget->SetDragFrame(points[i], across, 1.0, fillet_feature::radius_id, widget_drag_by_owner,
                                 display_kind_model);
        markers[static_cast<std::size_t>(i)]->set_Visible(true);
        markers[static_cast<std::size_t>(i)]->Refresh();
    }
    return true;
}

bool CornerDisplayObjectMaker::create(ENTITY* corner) { return object_for(corner) != nullptr; }

bool CornerDisplayObjectMaker::set_shown(ENTITY* corner, bool on)
{
    // Hiding a corner that has no object yet also makes one.
    EntityDisplayObject* object = object_for(corner);
    if (object == nullptr)
        return false;
    object->set_Visible(on);
    if (on)
        object->Refresh();
    (void)set_markers_shown(corner, on);
    return true;
}

bool CornerDisplayObjectMaker::show_again(ENTITY* corner)
{
    EntityDisplayObject* object = object_for(corner);
    if (object == nullptr)
        return false;
    // Takes back only the user's own hiding; whether the object is visible is still up to
    // set_shown.
    object->set_HiddenByUser(false);
    if (const auto it = markers_.find(corner); it != markers_.end())
        for (InterfacePtr<EntityDisplayObject>& marker : it->second)
            marker->set_HiddenByUser(false);
    return true;
}

EntityDisplayObject* CornerDisplayObjectMaker::object_of(const ENTITY* corner) const
{
    // Looks up without creating, unlike object_for.
    const auto it = owned_.find(corner);
    return it == owned_.end() ? nullptr : it->second.get();
}

std::array<EntityDisplayObject*, 4> CornerDisplayObjectMaker::markers_of(const ENTITY* corner) const
{
    std::array<EntityDisplayObject*, 4> found{};
    if (const auto it = markers_.find(corner); it != markers_.end())
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = it->second[i].get();
    return found;
}

}  // namespace display
