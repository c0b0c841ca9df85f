#include "dimensions/systems/parametric_dimension_update.h"

#include "dimensions/systems/dimension_system3d_ver2.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"

namespace dimensions {

bool bring_parametric_dimension_up_to_date(ENTITY* parametric_dimension)
{
    if (!is_dimension_system3d_ver2(parametric_dimension)) return false;
    auto* system = static_cast<dimension_system3d_ver2*>(parametric_dimension);
    if (!system->is_stored_in_part()) return system->solve_constraint();
    if (!is_design_entity(system->get_DrivenEntity())) return false;
    // The whole part: a change that reaches a stored system regenerates it
    // all anyway, and the installed pass shows what its stages meet.
    return PartRegeneration().regenerate_part(system->get_SMPart());
}

}  // namespace dimensions
