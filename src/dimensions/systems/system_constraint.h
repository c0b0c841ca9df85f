#pragma once

// Storing a dimension system in the part whose value it drives, freeing it
// again, and solving a free one once; shared by both kinds of system, which
// differ only in what they measure and what they follow in the part.
//
// A System offers get_DrivenFeature, get_DrivenEntity, get_DrivenParameter,
// get_MeasuredParameter, get_WantedValue, get_DoubleParameter, update_Axes,
// insert_into_Part and begin_Solve besides feature's part, name and invalid
// mark.

#include "dimensions/systems/driven_system_solve.h"
#include "dimensions/systems/source_parts_regeneration.h"
#include "dimensions/systems/system_ids.h"
#include "dimensions/systems/system_solving.h"
#include "model/design/feature.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

#include <string>

namespace dimensions {

// Links a system whose part is set into that part's features, right after
// the last one of `follows` (the driven feature and what the measurement
// comes from); at the front when none is in the part.
inline bool insert_system_after(feature& system, const ENTITY_LIST& follows)
{
    smpart* part = system.get_SMPart();
    if (part == nullptr) return false;
    part->remove_Feature(&system);
    feature* after = nullptr;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (f->is_in_list(follows)) after = f;
    part->insert_Feature(&system, after);
    return true;
}

template <class System>
smpart* driven_part_of(const System& system)
{
    const feature* driven = system.get_DrivenFeature();
    return driven != nullptr ? driven->get_SMPart() : nullptr;
}

// Solves a free system once through its driven part's regeneration. True
// only when the measured value reaches the wanted one; otherwise the driven
// value is restored.
template <class System>
bool solve_system_once(System& system)
{
    if (system.get_SMPart() != nullptr || system.get_DrivenFeature() == nullptr) return false;
    smpart* part = driven_part_of(system);
    if (part == nullptr) return false;
    smpart_manager* manager = part->get_SMPartManager();

    driven_parameter_target target = measured_value_target(system);
    free_solve_hooks hooks;
    hooks.regenerate_plain = [part] { (void)regenerate_part_guarded(part); };
    hooks.regenerate_solving = [&system, part, manager] {
        if (manager != nullptr) manager->remove_Feature(&system);
        system.set_SMPart(part);
        // The regeneration begins the solve of the inserted system.
        if (system.insert_into_Part()) {
            (void)regenerate_part_guarded(part);
            part->remove_Feature(&system);
        }
        system.set_SMPart(nullptr);
        if (manager != nullptr) manager->add_Feature(&system);
    };
    secant_solve unused;
    const bool solved = solve_free_system(target, unused, system.get_WantedValue(), hooks);
    (void)system.begin_Solve(false);
    (void)system.set_Invalid(false);
    return solved;
}

// Keeps the system in the driven part, solved at every regeneration, under
// a name unique in the part.
template <class System>
bool store_system_constraint(System& system)
{
    if (system.get_SMPart() != nullptr || system.get_DrivenFeature() == nullptr) return false;
    smpart* part = driven_part_of(system);
    if (part == nullptr) return false;
    if (smpart_manager* manager = part->get_SMPartManager(); manager != nullptr) manager->remove_Feature(&system);
    system.set_SMPart(part);
    if (!system.insert_into_Part()) {
        system.set_SMPart(nullptr);
        if (smpart_manager* manager = part->get_SMPartManager(); manager != nullptr) manager->add_Feature(&system);
        return false;
    }
    // Its own name, already in the part's list, must not count as taken.
    system.set_FeatureName(dimension_system_name);
    std::string name = dimension_system_name;
    make_feature_name(part, name);
    system.set_FeatureName(name);
    return true;
}

// Frees a stored system again, with its plain name.
inline bool remove_system_constraint(feature& system)
{
    smpart* part = system.get_SMPart();
    if (part == nullptr) return false;
    part->remove_Feature(&system);
    system.set_SMPart(nullptr);
    if (smpart_manager* manager = part->get_SMPartManager(); manager != nullptr) manager->add_Feature(&system);
    system.set_FeatureName(dimension_system_name);
    return true;
}

}  // namespace dimensions
