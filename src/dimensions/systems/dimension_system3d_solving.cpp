// Solving a dimension system once, and storing it in (or freeing it from)
// the part whose value it drives.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/driven_parameter_target.h"
#include "dimensions/systems/source_parts_regeneration.h"
#include "dimensions/systems/system_solving.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "sketch/snap_point.h"

namespace dimensions {

namespace {

smpart* driven_part(const dimension_system3d& system)
{
    const feature* driven = system.get_DrivenFeature();
    return driven != nullptr ? driven->get_SMPart() : nullptr;
}

void regenerate_guarded(smpart* part) { (void)regenerate_part_guarded(part); }

}  // namespace

bool dimension_system3d::insert_into_Part()
{
    smpart* part = get_SMPart();
    feature* driven = get_DrivenFeature();
    if (part == nullptr || driven == nullptr || driven->get_SMPart() == nullptr) return false;
    part->remove_Feature(this);
    ENTITY_LIST sources;
    sources.add(driven);
    for (const snap_point* reference : reference_list())
        if (reference != nullptr) reference->add_Source_to_list(sources);
    feature* after = nullptr;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (f->is_in_list(sources)) after = f;
    part->insert_Feature(this, after);
    return true;
}

bool dimension_system3d::solve_constraint()
{
    if (is_stored_in_part() || get_DrivenFeature() == nullptr) return false;
    smpart* part = driven_part(*this);
    if (part == nullptr) return false;
    smpart_manager* manager = part->get_SMPartManager();

    driven_parameter_target target(driven_entity_, driven_parameter_, [this] {
        update_Axes();
        return get_DoubleParameter(measured_parameter_);
    });
    free_solve_hooks hooks;
    hooks.regenerate_plain = [part] { regenerate_guarded(part); };
    hooks.regenerate_solving = [this, part, manager] {
        if (manager != nullptr) manager->remove_Feature(this);
        set_SMPart(part);
        // The regeneration begins the solve of the inserted system.
        if (insert_into_Part()) {
            regenerate_guarded(part);
            part->remove_Feature(this);
        }
        set_SMPart(nullptr);
        if (manager != nullptr) manager->add_Feature(this);
    };
    const bool solved = solve_free_system(target, solve_, wanted_value_, hooks);
    (void)set_Invalid(false);
    return solved;
}

bool dimension_system3d::store_Constraint()
{
    if (is_stored_in_part() || get_DrivenFeature() == nullptr) return false;
    smpart* part = driven_part(*this);
    if (part == nullptr) return false;
    if (smpart_manager* manager = part->get_SMPartManager(); manager != nullptr) manager->remove_Feature(this);
    set_SMPart(part);
    if (!insert_into_Part()) {
        set_SMPart(nullptr);
        return false;
    }
    std::string name = dimension_system_name;
    make_feature_name(part, name);
    set_FeatureName(name);
    return true;
}

bool dimension_system3d::remove_Constraint()
{
    smpart* part = get_SMPart();
    if (part == nullptr) return false;
    part->remove_Feature(this);
    set_SMPart(nullptr);
    if (smpart_manager* manager = part->get_SMPartManager(); manager != nullptr) manager->add_Feature(this);
    set_FeatureName(dimension_system_name);
    return true;
}

}  // namespace dimensions
