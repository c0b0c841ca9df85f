/*
 * Keeps the display objects of coordinate and dimension systems in maps keyed by entity address:
 * lines in owned_, reference widgets in widgets_, body objects in bodies_. A system's four lines
 * are made together at first use and its widgets one by one when placed; later calls with the same
 * system and id reach the same object. For an object reported by a view, line_id and widget_id
 * search the maps backwards for the id. An address is no use as a key once its entity has ended,
 * so an observer of lost entities goes through the list of living makers and drops the entries.
 */
#include "display/system_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "display/coordinate_system_display_object.h"
#include "dimensions/systems/system_ids.h"
#include "display/dimension_display_object.h"
#include "display/display_ids.h"
#include "display/display_seams.h"
#include "display/register_display_classes.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/math/spa_convert.h"

namespace display {
namespace {

// The makers alive, told when a system ends: the kernel's observers are
// plain functions.
std::vector<SystemDisplayObjectMaker*>& live_system_makers()
{
    // Built at first use, inside the first maker's constructor. Even a maker with static lifetime
    // is therefore destroyed before the list that its destructor writes to.
    static std::vector<SystemDisplayObjectMaker*> makers;
    return makers;
}

// The slot of a line id; out of range for other ids.
std::size_t slot_of(int id) { return static_cast<std::size_t>(id - dimensions::measured_x); }
// Must be asked before slot_of, whose result indexes an array unchecked: ids 31 to 34 give slots 0
// to 3, while 30 would wrap round to a huge index.
bool is_line_id(int id) { return id >= dimensions::measured_x && id <= dimensions::measured_distance; }

// The value a drag of the line changes is the system's wanted value.
constexpr int drag_along_line = 2;

// The slot of a reference widget id (25 to 30); out of range for others.
std::size_t reference_widget_slot(int id) { return static_cast<std::size_t>(id - dimensions::system_origin); }
// The range must stay as long as the widgets array: six ids, slots 0 to 5.
bool is_reference_widget_id(int id) { return id >= dimensions::system_origin && id <= dimensions::system_minor_end; }
bool has_reference_widgets(const ENTITY* e)
{
    return dimensions::is_dimension_system3d(e) || dimensions::is_coordinate_system3d(e);
}

}  // namespace

SystemDisplayObjectMaker::SystemDisplayObjectMaker()
{
    // Lines and widgets are created by class id, so the classes are registered before this maker
    // can be asked for one.
    register_display_object_classes();
    live_system_makers().push_back(this);
    add_entity_lost_observer(&SystemDisplayObjectMaker::forget_lost_owner);
}

SystemDisplayObjectMaker::~SystemDisplayObjectMaker()
{
    // Leaves the list first, so that forget_lost_owner no longer reaches a maker whose maps are
    // being taken apart.
    std::erase(live_system_makers(), this);
    // A line somebody else still holds must not read a system it outlived.
    for (auto& [system, made] : owned_) {
        (void)system;
        for (auto& line : made)
            line.object->set_Entity(nullptr);
    }
    for (auto& [system, made] : widgets_) {
        (void)system;
        for (auto& widget : made)
            if (widget)
                widget->set_Entity(nullptr);
    }
    // The document's list of system objects may outlive this maker, so the body objects are taken
    // out of it here.
    for (auto& [body, drawn] : bodies_) {
        (void)body;
        (void)file(drawn, false);
    }
}

// Told of lost entities in general, so a miss in a map is normal and just moves on to the next
// maker.
void SystemDisplayObjectMaker::forget_lost_owner(ENTITY* owner)
{
    for (SystemDisplayObjectMaker* maker : live_system_makers()) {
        const auto it = maker->owned_.find(owner);
        if (it == maker->owned_.end())
            continue;
        for (auto& line : it->second) {
            line.object->set_Visible(false);
            line.object->set_Entity(nullptr);
        }
        maker->owned_.erase(it);
    }
    // Widgets need a loop of their own: a coordinate system has widgets but no lines, and the
    // continue above would pass it by.
    for (SystemDisplayObjectMaker* maker : live_system_makers()) {
        const auto it = maker->widgets_.find(owner);
        if (it == maker->widgets_.end())
            continue;
        for (auto& widget : it->second)
            if (widget) {
                widget->set_Visible(false);
                widget->set_Entity(nullptr);
            }
        maker->widgets_.erase(it);
    }
    // The lost entity may be a system or a single body, and forget_bodies_of compares it with
    // both.
    for (SystemDisplayObjectMaker* maker : live_system_makers())
        maker->forget_bodies_of(owner);
}

// All four lines get their object here, so code that loops over them needs no null test. The
// returned pointer survives later insertions, as unordered_map does not move its elements, but not
// the erasing of this system.
SystemDisplayObjectMaker::lines* SystemDisplayObjectMaker::lines_for(ENTITY* system)
{
    if (!dimensions::is_dimension_system3d(system))
        return nullptr;
    if (const auto it = owned_.find(system); it != owned_.end())
        return &it->second;
    lines made;
    for (auto& line : made) {
        line.object = vm_create_instance<EntityDisplayObject>(CLSID_qvl_dimension);
        line.object->set_Entity(system);
    }
    return &owned_.emplace(system, std::move(made)).first->second;
}

bool SystemDisplayObjectMaker::place_dimension(ENTITY* system, int id, const dimensions::SystemDimensionLine& line)
{
    lines* made = is_line_id(id) ? lines_for(system) : nullptr;
    if (made == nullptr)
        return false;
    auto& kept = (*made)[slot_of(id)];
    // Stored before place, which reads the placement from the line, and kept so that
    // set_dimension_shown can build the text again later.
    kept.placed = line;
    place(kept, id);
    return true;
}

void SystemDisplayObjectMaker::place(line& l, int id)
{
    const dimensions::SystemDimensionLine& at = *l.placed;
    auto dimension = l.object.query<IQVLDimension>();
    const vm_vec3 reference = vm_from_spa(at.reference_point);
    const vm_vec3 direction = vm_from_spa(at.direction);
    // The label goes in before SetLinear, because the placement builds the text that contains it.
    dimension->set_AxisLabel(l.text_kind);
    dimension->SetLinear(vm_from_spa(at.start), vm_from_spa(at.end), vm_from_spa(at.offset_direction),
                         vm_from_spa(at.plane_point), vm_from_spa(at.second_direction), &reference, &direction, id,
                         drag_along_line, display_kind_model);
}

// A text kind given before the first placement is just stored, and place_dimension picks it up
// later. A changed kind is applied even when the call hides the line.
bool SystemDisplayObjectMaker::set_dimension_shown(ENTITY* system, int id, bool on, int text_kind)
{
    // Hiding lines that were never made (a system erased before it was
    // drawn) makes none.
    if (!on && !owned_.contains(system))
        return is_line_id(id) && dimensions::is_dimension_system3d(system);
    lines* made = is_line_id(id) ? lines_for(system) : nullptr;
    if (made == nullptr)
        return false;
    line& kept = (*made)[slot_of(id)];
    if (kept.text_kind != text_kind) {
        kept.text_kind = text_kind;
        // The prefix is part of the text the placement builds.
        if (kept.placed)
            place(kept, id);
    }
    kept.object->set_Visible(on);
    if (on)
        kept.object->Refresh();
    return true;
}

// For a dimension system without lines, lines_for makes them here, while widgets are merely looked
// up. True means the entity is of a fitting kind, not that anything was hidden.
bool SystemDisplayObjectMaker::clear_hidden_by_user(ENTITY* system)
{
    if (!has_reference_widgets(system))
        return false;
    // A coordinate system has widgets but no lines.
    if (lines* made = lines_for(system); made != nullptr)
        for (auto& line : *made)
            line.object->set_HiddenByUser(false);
    if (const auto it = widgets_.find(system); it != widgets_.end())
        for (auto& widget : it->second)
            if (widget)
                widget->set_HiddenByUser(false);
    return true;
}

bool SystemDisplayObjectMaker::place_widget(ENTITY* system, int id, const SPAposition& at, const SPAvector& normal)
{
    if (!is_reference_widget_id(id) || !has_reference_widgets(system))
        return false;
    // A new system gets a row of six empty pointers. The other slots stay null until their own id
    // is placed, which is why loops over widgets test each one.
    InterfacePtr<EntityDisplayObject>& widget = widgets_[system][reference_widget_slot(id)];
    if (!widget) {
        widget = vm_create_instance<EntityDisplayObject>(CLSID_qvl_coordinate_system);
        widget->set_Entity(system);
        widget->set_DisplayKind(display_kind_model);
        // A reference is a point to drag, not an axis.
        widget.query<IQVLWidget>()->set_Size(0.0);
    }
    // Renewed on each call, so placing again moves the same widget; entity, kind and size are set
    // once above.
    widget.query<IQVLWidget>()->SetDragFrame(vm_from_spa(at), vm_from_spa(normal), 1.0, id, widget_drag_by_owner,
                                             display_kind_model);
    widget->set_Visible(true);
    return true;
}

bool SystemDisplayObjectMaker::hide_widget(ENTITY* system, int id)
{
    if (!is_reference_widget_id(id) || !has_reference_widgets(system))
        return false;
    // A widget never shown is not made for hiding it.
    if (EntityDisplayObject* widget = widget_of(system, id); widget != nullptr)
        widget->set_Visible(false);
    return true;
}

// Reverses slot_of: slot 2 gives id 33. Zero can mean "not a line" because it lies outside the id
// range.
int SystemDisplayObjectMaker::line_id(IVMDisplayObject* object)
{
    if (object == nullptr)
        return 0;
    for (const auto& [system, made] : owned_) {
        (void)system;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i].object.query<IVMDisplayObject>().get() == object)
                return dimensions::measured_x + static_cast<int>(i);
    }
    return 0;
}

// Works as line_id does, but skips slots never placed; slot 5 gives id 30.
int SystemDisplayObjectMaker::widget_id(IVMDisplayObject* object)
{
    if (object == nullptr)
        return 0;
    for (const auto& [system, made] : widgets_) {
        (void)system;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] && made[i].query<IVMDisplayObject>().get() == object)
                return dimensions::system_origin + static_cast<int>(i);
    }
    return 0;
}

// Null also when the system has other widgets but this one was never placed. The pointer is
// borrowed from the map.
EntityDisplayObject* SystemDisplayObjectMaker::widget_of(const ENTITY* system, int id) const
{
    const auto it = widgets_.find(system);
    if (it == widgets_.end() || !is_reference_widget_id(id))
        return nullptr;
    return it->second[reference_widget_slot(id)].get();
}

EntityDisplayObject* SystemDisplayObjectMaker::dimension_of(const ENTITY* system, int id) const
{
    const auto it = owned_.find(system);
    return it == owned_.end() || !is_line_id(id) ? nullptr : it->second[slot_of(id)].object.get();
}

}  // namespace display
