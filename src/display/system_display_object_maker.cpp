#include "display/system_display_object_maker.h"

#include <algorithm>
#include <vector>

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_ids.h"
#include "display/dimension_display_object.h"
#include "display/display_ids.h"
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
    static std::vector<SystemDisplayObjectMaker*> makers;
    return makers;
}

// The slot of a line id; out of range for other ids.
std::size_t slot_of(int id) { return static_cast<std::size_t>(id - dimensions::measured_x); }
bool is_line_id(int id) { return id >= dimensions::measured_x && id <= dimensions::measured_distance; }

// The value a drag of the line changes is the system's wanted value.
constexpr int drag_along_line = 2;

}  // namespace

SystemDisplayObjectMaker::SystemDisplayObjectMaker()
{
    register_display_object_classes();
    live_system_makers().push_back(this);
    add_entity_lost_observer(&SystemDisplayObjectMaker::forget_lost_owner);
}

SystemDisplayObjectMaker::~SystemDisplayObjectMaker()
{
    std::erase(live_system_makers(), this);
    // A line somebody else still holds must not read a system it outlived.
    for (auto& [system, made] : owned_) {
        (void)system;
        for (auto& line : made)
            line.object->set_Entity(nullptr);
    }
}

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
}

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
    dimension->set_AxisLabel(l.text_kind);
    dimension->SetLinear(vm_from_spa(at.start), vm_from_spa(at.end), vm_from_spa(at.offset_direction),
                         vm_from_spa(at.plane_point), vm_from_spa(at.second_direction), &reference, &direction, id,
                         drag_along_line, display_kind_model);
}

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

bool SystemDisplayObjectMaker::clear_hidden_by_user(ENTITY* system)
{
    lines* made = lines_for(system);
    if (made == nullptr)
        return false;
    for (auto& line : *made)
        line.object->set_HiddenByUser(false);
    return true;
}

EntityDisplayObject* SystemDisplayObjectMaker::dimension_of(const ENTITY* system, int id) const
{
    const auto it = owned_.find(system);
    return it == owned_.end() || !is_line_id(id) ? nullptr : it->second[slot_of(id)].object.get();
}

}  // namespace display
