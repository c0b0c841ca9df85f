// Solving a dimension system once, and storing it in (or freeing it from)
// the part whose value it drives.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_constraint.h"
#include "sketch/snap_point.h"

namespace dimensions {

bool dimension_system3d::insert_into_Part()
{
    feature* driven = get_DrivenFeature();
    if (get_SMPart() == nullptr || driven == nullptr || driven->get_SMPart() == nullptr) return false;
    ENTITY_LIST sources;
    sources.add(driven);
    for (const snap_point* reference : reference_list())
        if (reference != nullptr) reference->add_Source_to_list(sources);
    return insert_system_after(*this, sources);
}

bool dimension_system3d::solve_constraint() { return solve_system_once(*this); }

bool dimension_system3d::store_Constraint() { return store_system_constraint(*this); }

bool dimension_system3d::remove_Constraint() { return remove_system_constraint(*this); }

}  // namespace dimensions
